// Whole-file reads and atomic writes. A file is replaced by writing a
// temporary file in the same folder and renaming it over the old one, so a
// crash or a full disk never leaves half a file. A file whose owner may not
// write it (the read-only attribute of the original platform) is refused and
// left as it is, also when the program runs with rights that would allow it.
// The new file has the mode of any file the process creates (read and write
// for all but what the file mode mask takes away), also when it replaces one,
// and the group its folder gives it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vandrel {

bool ReadWholeFile(const std::string& path, std::string& data);
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
// The same, with the content written by `produce` through `write`, which
// takes a piece of bytes and tells whether it was written; for content that
// need not be held in memory whole.
bool WriteFileAtomic(const std::string& path,
                     const std::function<bool(const std::function<bool(const char*, std::size_t)>& write)>& produce,
                     std::string* error = nullptr);
bool IsReadOnlyFile(const std::string& path);

// The permissions a file this process creates gets: read and write for all,
// and execute for an `executable` one, but what the file mode mask takes away.
std::filesystem::perms CreatedFilePermissions(bool executable = false);

// For tests of what happens while a file is being replaced: called with the
// path when its new content is written in full and the rename over it is
// next. Empty by default.
void SetBeforeReplaceHook(std::function<void(const std::string& path)> hook);

}  // namespace vandrel
