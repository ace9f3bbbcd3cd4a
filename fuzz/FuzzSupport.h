// What the fuzz targets share: a scratch installation folder of their own,
// made the base folder of the process once, and a way to hand an input to a
// loader that reads files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vfuzz {

// The scratch installation (ends with "/"), in /dev/shm where there is one:
// Data/, Tmp/, Lang/ and Dic/ copied from the installed data when
// VANDREL_INSTALLATION names it. Made on first use, removed at exit.
const std::string& Base();

// Writes the input to `path`; aborts when it cannot, since every later
// verdict would be about a file that is not there.
void WriteInput(const std::string& path, const uint8_t* data, std::size_t size);

// Ends the run as a crash: the fuzzer keeps the input that led here.
[[noreturn]] void Fail(const char* what);

}  // namespace vfuzz
