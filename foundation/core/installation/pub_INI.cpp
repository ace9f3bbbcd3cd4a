/*
 * Wrappers over IniFile for the settings file at pub_PATH::SettingsPath(); the Own variants use
 * the running executable's base name as the section.
 */
#include "pub_INI.h"

#include "IniFile.h"
#include "pub_PATH.h"

namespace pub_INI {

std::string GetIni(const std::string& section, const std::string& key) {
    return vandrel::IniFile::Get(pub_PATH::SettingsPath(), section, key);
}

std::string GetOwnIni(const std::string& key) { return GetIni(pub_PATH::ExecutableBaseName(), key); }

bool SetIni(const std::string& section, const std::string& key, const std::string& value) {
    return vandrel::IniFile::Set(pub_PATH::SettingsPath(), section, key, value);
}

bool SetOwnIni(const std::string& key, const std::string& value) {
    return SetIni(pub_PATH::ExecutableBaseName(), key, value);
}

}  // namespace pub_INI
