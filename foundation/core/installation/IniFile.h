// Reader and writer of the initialisation-file format of `vandrel.ini`:
// "[section]" headers and "key=value" lines in code page 1251, ";" comments.
//
// Sections and keys are matched without regard to letter case, blanks around
// names and values do not count, and a value enclosed in matching quotes loses
// them, as the system calls of the original platform read such files. A value
// is read into a buffer of 255 characters, so at most 254 come back.
//
// Writing changes one line and keeps every other section, key, comment, blank
// line and the order of lines; the file is replaced atomically. Failure is
// returned as false with a text in `error`; nothing is thrown.
#pragma once

#include <string>

namespace vandrel {

class IniFile {
public:
    static constexpr std::size_t kMaxValue = 254;

    // Text of the key, UTF-8, at most kMaxValue characters; "" when the file,
    // the section or the key is absent.
    static std::string Get(const std::string& path, const std::string& section, const std::string& key);

    // Writes key=value (value in UTF-8; line breaks in it become blanks).
    // Creates the file, the section or the key when absent.
    static bool Set(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value, std::string* error = nullptr);
};

}  // namespace vandrel
