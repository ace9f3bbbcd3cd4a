// The settings of the programs in `vandrel.ini` of the installation folder.
// Each program keeps its keys in the section named after its executable; the
// section `Pub` is shared.
#pragma once

#include <string>

namespace pub_INI {

// At most 254 characters; "" when the file, the section or the key is absent.
std::string GetIni(const std::string& section, const std::string& key);
std::string GetOwnIni(const std::string& key);

// An empty value leaves the key present with an empty value. The callers of
// the original system ignore failures; the result is there for those that
// want it.
bool SetIni(const std::string& section, const std::string& key, const std::string& value);
bool SetOwnIni(const std::string& key, const std::string& value);

}  // namespace pub_INI
