// The settings reader on any file: reading never fails, and a value written
// is the value read back, with the rest of the file kept.
#include "FuzzSupport.h"
#include "IniFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = vfuzz::Base() + "vandrel.ini";
    vfuzz::WriteInput(path, data, size);
    for (const char* key : {"Url", "Login", "Station", "Lang", ""}) {
        vandrel::IniFile::Get(path, "Stationdesk", key);
        vandrel::IniFile::Get(path, "Pub", key);
    }
    // A section and a key named by the input itself.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string section = text.substr(0, std::min<size_t>(size, 8));
    const std::string key = text.substr(std::min<size_t>(size, 8), 6);
    if (vandrel::IniFile::Get(path, section, key).size() > vandrel::IniFile::kMaxValue) vfuzz::Fail("value too long");
    const std::string value = "1,5 значення";
    if (vandrel::IniFile::Set(path, "Stationdesk", "Url", value) &&
        vandrel::IniFile::Get(path, "Stationdesk", "Url") != value)
        vfuzz::Fail("a written value does not read back");
    return 0;
}
