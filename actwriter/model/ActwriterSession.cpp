/*
 * Parses the command line, opens and closes the station document together with its act list, and
 * holds two new-act rules that need no window. Session keeps the act list only while editing is
 * open. Open drops the old list and builds a new cls_TRAs over the document only on success. Close
 * drops the list before closing the document.
 */
#include "ActwriterSession.h"

#include "Number.h"
#include "StationCode.h"
#include "Xml.h"
#include "pub_PATH.h"

#include <set>

namespace actwriter {

std::optional<std::string> ParseCommandLine(const std::vector<std::string>& pieces) {
    // Only the first piece is checked; a valid code is then rewritten by StationCodeText.
    if (pieces.empty() || !pub_PATH::IsValidStationCode(pieces[0])) return std::nullopt;
    return vandrel::StationCodeText(pieces[0]);
}

OpenResult Session::Open(const std::string& code) {
    // The old list is dropped first, so no list over a previous document survives a failed Open.
    m_acts.reset();
    const OpenResult opened = m_editing.Open(code);
    if (opened == OpenResult::Opened) m_acts = std::make_unique<cls_TRAs>(m_editing.Document());
    return opened;
}

bool Session::Close() {
    m_acts.reset();
    return m_editing.Close();
}

namespace {

std::string TwoDigits(long long n) {
    const std::string s = vandrel::number::Integer(n);
    // Pads to at least two characters: 7 gives "07", while 123 stays "123".
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

}  // namespace

std::vector<ActObject> ObjectsWithoutAct(xmlDocPtr doc, const std::string& stationName) {
    std::vector<ActObject> objects;
    // Without a STATION element under the root, no object is offered.
    xmlNodePtr station = vandrel::SelectFirst(doc, "/*/STATION");
    if (!station) return objects;
    std::set<std::string> taken;
    // A TRA with a TID anywhere in the document marks that TID as taken, wherever the TRA sits.
    for (xmlNodePtr tra : vandrel::Select(doc, "//TRA[@TID]")) taken.insert(vandrel::AttrOr(tra, "TID"));
    const std::string code = vandrel::StationCodeText(vandrel::AttrOr(station, "CODE"));
    const auto add = [&](const std::string& tid, const std::string& text) {
        if (!taken.count(tid)) objects.push_back({"T" + tid, text});
    };
    add(code, stationName + " ");
    for (xmlNodePtr system : vandrel::Select(doc, "//PARK_SYSTEM")) {
        const long long systemCode = vandrel::number::CInt(vandrel::AttrOr(system, "CODE"));
        // The system TID is the station code plus two digits. Station 123456 with system 3 gives
        // 12345603, and its park 12 gives 1234560312.
        const std::string systemTid = code + TwoDigits(systemCode);
        // A system with code 0 gets no entry of its own, but its parks are still offered under its
        // TID.
        if (systemCode != 0) add(systemTid, stationName + " " + vandrel::AttrOr(system, "NAME_FULL"));
        for (xmlNodePtr park : vandrel::ChildElements(system, "PARK")) {
            const long long parkCode = vandrel::number::CInt(vandrel::AttrOr(park, "CODE"));
            if (parkCode != 0) add(systemTid + TwoDigits(parkCode), stationName + " " + vandrel::AttrOr(park, "NAME_FULL"));
        }
    }
    return objects;
}

FormOffer OfferedForms(std::optional<int> type, std::optional<int> character, std::optional<int> stationClass) {
    // A missing code counts as 0.
    const int t = type.value_or(0), ch = character.value_or(0), cl = stationClass.value_or(0);
    // A type of 2 or more decides alone, before character and class are looked at.
    if (t >= 2) return FormOffer::DU41AOnly;
    switch (ch) {
        case 1: case 2: case 3: return FormOffer::DU41Only;
        // Character 4 offers DU41 alone for classes 1, 2 and 6; class 3, for example, offers both
        // forms.
        case 4: return (cl == 1 || cl == 2 || cl == 6) ? FormOffer::DU41Only : FormOffer::BothDU41Chosen;
        case 5: return (cl == 4 || cl == 5) ? FormOffer::DU41AOnly : FormOffer::BothDU41Chosen;
        // Character 0, which a missing value also gives, and any value outside 1 to 5 offer DU41
        // only.
        default: return FormOffer::DU41Only;
    }
}

}  // namespace actwriter
