/*
 * Keeps the editor's remembered selection in the Yardbook_Editor section of vandrel.ini and takes
 * the station code from the command line, reading every number with CInt.
 */
#include "CYardbookApp.h"

#include "CNumber.h"
#include "IniFile.h"

namespace yardbook {
namespace {

constexpr const char* kSection = "Yardbook_Editor";

}  // namespace

void CYardbookApp::ReadSettings(int stationCode) {
    // Reset first, so a settings file for another station, or no file at all, leaves all three at
    // 0.
    m_remembered = RememberedSelection{};
    const auto ini = ExistingFile("vandrel.ini");
    if (!ini) return;
    const int station = cnumber::CInt(vandrel::IniFile::Get(*ini, kSection, "Station"));
    if (station < 1 || station != stationCode) return;
    const auto read = [&](const char* key, int& value) {
        const std::string text = vandrel::IniFile::Get(*ini, kSection, key);
        // An empty or missing key keeps the 0 set above.
        if (!text.empty()) value = cnumber::CInt(text);
    };
    read("ParkSystem", m_remembered.parkSystem);
    read("Park", m_remembered.park);
    read("Track", m_remembered.track);
}

bool CYardbookApp::WriteSettings(int stationCode) {
    const auto ini = ExistingFile("vandrel.ini");
    if (!ini) return false;
    const std::pair<const char*, long long> values[] = {{"Station", stationCode < 1 ? -1 : stationCode},
                                                        {"ParkSystem", m_remembered.parkSystem},
                                                        {"Park", m_remembered.park},
                                                        {"Track", m_remembered.track}};
    bool ok = true;
    for (const auto& [key, value] : values)
        ok = vandrel::IniFile::Set(*ini, kSection, key, vandrel::number::Integer(value)) && ok;
    return ok;
}

int CYardbookApp::StationCodeArgument(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument[0] == '/' || argument[0] == '-') continue;
        const int code = cnumber::CInt(argument);
        // Only the first non-option argument counts: "1234567", or "abc" read as 0, gives -1
        // without looking at later arguments.
        return code >= 1 && code <= 999999 ? code : -1;
    }
    return -1;
}

}  // namespace yardbook
