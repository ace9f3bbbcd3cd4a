/*
 * Implements the station document of the shunting-areas editor on top of an editing session that
 * loads, locks, saves and unlocks the XML. Start checks the installed files and the station file
 * before the session opens and locks the document, and Close gives the lock back. Reads find
 * elements anywhere in the tree by their numeric CODE, and lists come from installed XSL
 * transforms. Each edit of areas and groups is checked first, then changes the tree, then goes
 * through Changed, which marks the document changed and saves it at once. A failed save leaves the
 * change in memory and m_changed still set.
 */
#include "CShuntmapDoc.h"

#include "EditorLink.h"
#include "Number.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <set>

namespace shuntmap {

namespace number = vandrel::number;

namespace {

// This editor reads the flag of a document it opens by its own rule: any
// number other than 0 is another editor's lock.
constexpr vandrel::LockFlagRule kLockFlagRule = vandrel::LockFlagRule::NonZero;

// Written as the comment attribute of a MANEVRY element that AddArea creates; it is never read
// back.
constexpr const char* kManevryComment = "Районы работы маневровых локомотивов";

// A missing attribute gives nullopt without parsing; otherwise the result is whatever ParseInteger
// accepts.
std::optional<long long> AsNumber(const std::optional<std::string>& text) {
    return text ? number::ParseInteger(*text) : std::nullopt;
}

// Only ASCII decimal digits count, and an empty string is refused, so "", "-3" and "1a" all fail
// while "007" passes.
bool IsDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The next (or previous) element sibling with the same name.
xmlNodePtr Neighbour(xmlNodePtr element, bool before) {
    // Text nodes such as whitespace and elements of other names are skipped, so the exchange in
    // Move only ever happens between two elements of the same kind.
    for (xmlNodePtr n = before ? element->prev : element->next; n; n = before ? n->prev : n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, element->name)) return n;
    return nullptr;
}

// Errors that come from this class and not from the XML services get code -1, with the document
// path as their source.
vandrel::XmlError ServiceError(const std::string& text, const std::string& source) {
    vandrel::XmlError error;
    error.code = -1;
    error.text = text;
    error.source = source;
    return error;
}

}  // namespace

// m_given is copied before m_code takes the moved string; this depends on m_given being declared
// before m_code.
CShuntmapDoc::CShuntmapDoc(CShuntmapApp& app, std::string stationCode)
    : m_app(app), m_given(stationCode), m_code(std::move(stationCode)), m_session(kLockFlagRule) {
    // A code that is no station code must never become part of a path.
    if (!pub_PATH::IsValidStationCode(m_code)) m_code.clear();
}

// The result of Close is dropped, so a failed write during destruction goes unreported.
CShuntmapDoc::~CShuntmapDoc() { static_cast<void>(Close()); }

// The steps run in a fixed order: settings, language file, loading the language, code check,
// station file, base path, and only then the session. A missing file therefore stops the start
// before anything is locked.
StartOutcome CShuntmapDoc::Start() {
    const auto missing = [](const std::string& relative) {
        return StartOutcome{StartResult::MissingFile, relative};
    };
    if (!m_app.ExistingFile("vandrel.ini")) return missing("vandrel.ini");
    if (!m_app.ExistingFile("Lang/Shuntmap.xml")) return missing("Lang/Shuntmap.xml");
    m_app.LoadLanguage();
    // The message names the file of the code as it was given; only a valid
    // code is ever looked up.
    if (m_code.empty()) return missing("Data/" + m_given + "_TRA.xml");
    const std::string stationFile = "Data/" + m_code + "_TRA.xml";
    if (!m_app.ExistingFile(stationFile)) return missing(stationFile);

    // The station writer finds Data/ under the installation folder, which for
    // this editor is the current directory.
    pub_PATH::SetBasePath(m_app.CurrentFolder());
    // NotLoaded and LockFailed both become Failed, with the session's error kept for LastError.
    switch (m_session.Open(m_code)) {
        case vandrel::SessionResult::Opened: return {StartResult::Ready, {}};
        case vandrel::SessionResult::LockedByOther: return {StartResult::Locked, {}};
        case vandrel::SessionResult::NotLoaded:
        case vandrel::SessionResult::LockFailed: break;
    }
    m_error = m_session.LastError();
    return {StartResult::Failed, {}};
}

CloseResult CShuntmapDoc::Close() {
    // When no document is held, Closed is returned without touching the session.
    if (!m_session.IsOpen() || m_session.Close()) return CloseResult::Closed;
    m_error = m_session.LastError();
    return CloseResult::NotWritten;
}

std::string CShuntmapDoc::StationTitle() const {
    const xmlNodePtr station = Document() ? vandrel::FindDescendant(xmlDocGetRootElement(Document()), "STATION")
                                          : nullptr;
    if (!station) return {};
    // With no language code set, UKR is used, so the name is read from NAME_FULL_UKR.
    const std::string lang = m_app.LangCode().empty() ? std::string("UKR") : m_app.LangCode();
    std::string type;
    if (const auto typeCode = AsNumber(vandrel::Attr(station, "TYPE_CODE_REF")))
        type = m_app.LookupName(number::Integer(*typeCode), "dic_STATION_TYPE");
    // The language code goes into an attribute name, so it is used only if it is a valid XML name;
    // otherwise the name is empty.
    const std::string name = vandrel::IsValidXmlName(lang) ? vandrel::AttrOr(station, ("NAME_FULL_" + lang).c_str())
                                                           : std::string();
    // Both parts may be empty, which gives a single space.
    return type + " " + name;
}

// --- lists ---------------------------------------------------------------------

std::vector<ListItem> CShuntmapDoc::List(const std::string& xslName, const std::string& paramName,
                                         std::optional<int> paramValue) {
    std::vector<ListItem> items;
    if (!Document()) return items;
    // Without a parameter value, the parameter is passed as an empty string.
    const vandrel::XmlDoc result =
        m_app.TransformWithParam(Document(), m_app.FindFile("Xsl/Editor/" + xslName + ".xsl"), paramName,
                                 paramValue ? number::Integer(*paramValue) : std::string());
    if (!result) return items;
    for (xmlNodePtr item : vandrel::Select(result.get(), "//ITEM")) {
        // Items without a numeric CODE_OBJ are dropped rather than listed with code 0.
        const auto code = AsNumber(vandrel::Attr(item, "CODE_OBJ"));
        if (!code) continue;
        items.push_back({static_cast<int>(*code),
                         pub_LANG::LangText(item, m_app.LangCode(), pub_LANG::Fallback::Empty)});
    }
    return items;
}

// --- codes and numbers ---------------------------------------------------------

xmlNodePtr CShuntmapDoc::Find(const char* tag, int code) const {
    if (!Document()) return nullptr;
    // Searches the whole tree and returns the first match in document order. An element with no
    // numeric CODE never matches, because nullopt never equals an int.
    for (xmlNodePtr e : vandrel::Select(Document(), std::string("//") + tag))
        if (AsNumber(vandrel::Attr(e, "CODE")) == code) return e;
    return nullptr;
}

// Example: with codes 1, 2 and 4 taken, the loop stops at 3. A tag that is not a valid XML name is
// never put into the XPath, so the result is then 1.
int CShuntmapDoc::NewCode(const std::string& tag) const {
    std::set<long long> taken;
    if (Document() && vandrel::IsValidXmlName(tag))
        for (xmlNodePtr e : vandrel::Select(Document(), "//" + tag))
            if (const auto code = AsNumber(vandrel::Attr(e, "CODE"))) taken.insert(*code);
    int candidate = 1;
    while (taken.count(candidate)) ++candidate;
    return candidate;
}

bool CShuntmapDoc::NumberTaken(const std::string& num) const {
    // The comparison is numeric, so "07" is taken when some area has NUM 7. A text that does not
    // parse is never taken.
    const auto wanted = number::ParseInteger(num);
    if (!wanted || !Document()) return false;
    for (xmlNodePtr area : vandrel::Select(Document(), "//MREGION"))
        if (AsNumber(vandrel::Attr(area, "NUM")) == wanted) return true;
    return false;
}

std::optional<AreaValues> CShuntmapDoc::ReadArea(int code) const {
    const xmlNodePtr area = Find("MREGION", code);
    if (!area) return std::nullopt;
    // A missing or unparsable PR_SHOW_NUM compares nullopt with 0, which is unequal, so the number
    // reads as shown.
    return AreaValues{vandrel::AttrOr(area, "NUM"), AsNumber(vandrel::Attr(area, "PR_SHOW_NUM")) != 0};
}

std::optional<GroupValues> CShuntmapDoc::ReadGroup(int code) const {
    const xmlNodePtr group = Find("MGROUP", code);
    if (!group) return std::nullopt;
    GroupValues values;
    // A missing park code or missing PR_ALL_TRACK reads as 0, that is no park and chosen tracks.
    values.parkCode = static_cast<int>(AsNumber(vandrel::Attr(group, "PARK_CODE_REF")).value_or(0));
    values.name = vandrel::AttrOr(group, "NAME");
    values.allTracks = AsNumber(vandrel::Attr(group, "PR_ALL_TRACK")).value_or(0) != 0;
    for (xmlNodePtr ref : vandrel::ChildElements(group, "TRACK_REF"))
        if (const auto track = AsNumber(vandrel::Attr(ref, "STATION_TRACK_CODE_REF")))
            values.trackCodes.push_back(static_cast<int>(*track));
    return values;
}

// --- areas -----------------------------------------------------------------------

Result CShuntmapDoc::AddArea(const AreaValues& values, int& code) {
    // The digit check comes before the duplicate check, so an empty number reports InvalidNumber
    // and never NumberTaken.
    if (!IsDigits(values.num)) return Result::InvalidNumber;
    if (NumberTaken(values.num)) return Result::NumberTaken;
    if (!Document()) return Result::NotFound;
    xmlNodePtr manevry = vandrel::FindDescendant(xmlDocGetRootElement(Document()), "MANEVRY");
    if (!manevry) {
        const xmlNodePtr station = vandrel::FindDescendant(xmlDocGetRootElement(Document()), "STATION");
        if (!station) {
            m_error = ServiceError("The document has no STATION element", FilePath());
            return Result::NoStation;
        }
        // MANEVRY is created only when the first area is added, and it is placed under the first
        // STATION found.
        manevry = Xml().NewChild(station, "MANEVRY");
        Xml().SetAttr(manevry, "comment", kManevryComment);
    }
    code = NewCode("MREGION");
    const xmlNodePtr area = Xml().NewChild(manevry, "MREGION");
    Xml().SetAttr(area, "CODE", number::Integer(code));
    Xml().SetAttr(area, "NUM", values.num);
    Xml().SetAttr(area, "PR_SHOW_NUM", values.showNum ? "1" : "0");
    return Changed();
}

Result CShuntmapDoc::EditArea(int code, const AreaValues& values) {
    const xmlNodePtr area = Find("MREGION", code);
    if (!area) return Result::NotFound;
    if (!IsDigits(values.num)) return Result::InvalidNumber;
    // The area's own number is no conflict; any other area's is.
    if (AsNumber(vandrel::Attr(area, "NUM")) != number::ParseInteger(values.num) && NumberTaken(values.num))
        return Result::NumberTaken;
    Xml().SetAttr(area, "NUM", values.num);
    Xml().SetAttr(area, "PR_SHOW_NUM", values.showNum ? "1" : "0");
    return Changed();
}

Result CShuntmapDoc::DeleteArea(int code) {
    const xmlNodePtr area = Find("MREGION", code);
    if (!area) return Result::NotFound;
    // References are cleaned while the area is still in the tree. Freeing the area also frees its
    // groups, so their codes must be read before that.
    CleanReferences("MREGION", code);
    // The groups come from the document itself: a list from a transform that
    // is missing or outdated would leave references to groups that are gone.
    for (xmlNodePtr group : vandrel::ChildElements(area, "MGROUP"))
        if (const auto groupCode = AsNumber(vandrel::Attr(group, "CODE")))
            CleanReferences("MGROUP", static_cast<int>(*groupCode));
    xmlUnlinkNode(area);
    xmlFreeNode(area);
    return Changed();
}

// --- groups ----------------------------------------------------------------------

void CShuntmapDoc::WriteTrackRefs(xmlNodePtr group, const GroupValues& values) {
    // Every existing TRACK_REF of the group is removed, so an edit replaces the whole set of
    // tracks rather than merging with it.
    for (xmlNodePtr ref : vandrel::ChildElements(group, "TRACK_REF")) {
        xmlUnlinkNode(ref);
        xmlFreeNode(ref);
    }
    // A group of all tracks keeps no TRACK_REF at all.
    if (values.allTracks) return;
    for (int track : values.trackCodes) {
        // NewCode scans the whole document, including the refs just added, so consecutive tracks
        // get distinct codes such as 3, 5, 6 around codes already used elsewhere.
        const int code = NewCode("TRACK_REF");
        const xmlNodePtr ref = Xml().NewChild(group, "TRACK_REF");
        Xml().SetAttr(ref, "CODE", number::Integer(code));
        Xml().SetAttr(ref, "STATION_TRACK_CODE_REF", number::Integer(track));
    }
}

Result CShuntmapDoc::AddGroup(int areaCode, const GroupValues& values, int& code) {
    const xmlNodePtr area = Find("MREGION", areaCode);
    if (!area) return Result::NotFound;
    // The area is looked up first, so an unknown area reports NotFound even when the tracks are
    // also missing.
    if (!values.allTracks && values.trackCodes.empty()) return Result::NoTrack;
    code = NewCode("MGROUP");
    const xmlNodePtr group = Xml().NewChild(area, "MGROUP");
    Xml().SetAttr(group, "CODE", number::Integer(code));
    Xml().SetAttr(group, "PARK_CODE_REF", number::Integer(values.parkCode));
    Xml().SetAttr(group, "NAME", values.name);
    Xml().SetAttr(group, "PR_ALL_TRACK", values.allTracks ? "1" : "0");
    WriteTrackRefs(group, values);
    return Changed();
}

Result CShuntmapDoc::EditGroup(int code, const GroupValues& values) {
    const xmlNodePtr group = Find("MGROUP", code);
    if (!group) return Result::NotFound;
    if (!values.allTracks && values.trackCodes.empty()) return Result::NoTrack;
    Xml().SetAttr(group, "PARK_CODE_REF", number::Integer(values.parkCode));
    Xml().SetAttr(group, "NAME", values.name);
    Xml().SetAttr(group, "PR_ALL_TRACK", values.allTracks ? "1" : "0");
    WriteTrackRefs(group, values);
    return Changed();
}

Result CShuntmapDoc::DeleteGroup(int code) {
    const xmlNodePtr group = Find("MGROUP", code);
    if (!group) return Result::NotFound;
    CleanReferences("MGROUP", code);
    xmlUnlinkNode(group);
    xmlFreeNode(group);
    return Changed();
}

// --- shared steps ------------------------------------------------------------------

void CShuntmapDoc::CleanReferences(const char* tag, int code) {
    // A clean-up that is not installed is skipped; the deletion goes on.
    const std::string text = number::Integer(code);
    // The acts clean-up gets the tag in single quotes and the link clean-up gets it bare; both get
    // the code as decimal text.
    editor_link::CleanActItems(m_app, Document(), std::string("'") + tag + "'", text);
    editor_link::CleanEditorLinks(m_app, Document(), tag, text);
}

Result CShuntmapDoc::Move(const char* tag, int code, bool up) {
    const xmlNodePtr element = Find(tag, code);
    if (!element) return Result::NotFound;
    // For an upward move the preceding same-named sibling is used, for a downward move the
    // following one. The first or last element has none and reports NotFound.
    const xmlNodePtr neighbour = Neighbour(element, up);
    if (!neighbour) return Result::NotFound;
    // libxml2 unlinks the element before inserting it next to its neighbour, so the two exchange
    // places within the same parent.
    if (up) xmlAddPrevSibling(neighbour, element);
    else xmlAddNextSibling(neighbour, element);
    return Changed();
}

Result CShuntmapDoc::Changed() {
    // The flag is set before saving so that Save stamps the change date.
    m_changed = true;
    return Save();
}

Result CShuntmapDoc::Save() {
    // m_changed is cleared only after a successful write, so after SaveFailed the next Save still
    // updates the change date.
    if (Xml().Save(m_changed)) {
        m_changed = false;
        return Result::Done;
    }
    m_error = Xml().LastError();
    return Result::SaveFailed;
}

}  // namespace shuntmap
