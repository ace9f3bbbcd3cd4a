// The station document open in the shunting-areas editor, and every operation
// on its MANEVRY subtree: areas of work of shunting locomotives (MREGION) and
// their groups of tracks (MGROUP with TRACK_REF).
//
// The document is Data/<code>_TRA.xml under the current directory, opened,
// locked and unlocked by the foundation's editing session, saved by its
// cls_XML. Each operation
// changes the document in memory and saves it at once with a new change date,
// so that the change is on disk before the next action of the user.
//
// The start, the close and every operation return a typed result with what
// its message needs; nothing of that is shown here. The windows tell the user
// (ShuntmapMessages.h in the window layer): the start's message, the error box
// of the XML services with LastError() for a close or a save that failed. A
// refusal is left to the dialog that asked. Nothing is thrown. The lists and
// the clean-up of a deletion read installed files through the application's
// file access, which reports a broken installed file itself. Element pointers
// are not handed out: areas, groups, parks and tracks are named by their
// codes. The application object passed in must outlive the document object.
#pragma once

#include "CEditorApp.h"
#include "EditingSession.h"
#include "Xml.h"
#include "cls_XML.h"

#include <optional>
#include <string>
#include <vector>

namespace shuntmap {

// The editor's windows, by their FORM names in Lang/Shuntmap.xml.
inline constexpr const char* kMainForm = "frm_MANEVRY";
inline constexpr const char* kAreaForm = "frm_MREGION";
inline constexpr const char* kGroupForm = "frm_MGROUP";

// The application object of the editor: Lang/Shuntmap.xml, main window frm_MANEVRY.
class CShuntmapApp : public editor_link::CEditorApp {
public:
    CShuntmapApp() : CEditorApp("Lang/Shuntmap.xml", kMainForm) {}
};

enum class StartResult {
    Ready,        // loaded and locked by this program
    MissingFile,  // the settings, the language file or the station document is not there
    Locked,       // another editor holds the document (its flag reads as a number other than 0)
    Failed,       // the document could not be read or locked
};

// How the start ended, with what its message needs.
struct StartOutcome {
    StartResult result = StartResult::Failed;
    // MissingFile: the file as the message names it, relative to the
    // installation folder ("vandrel.ini", "Lang/Shuntmap.xml",
    // "Data/<code as given>_TRA.xml"); empty otherwise.
    std::string missingFile;
};

// How the close ended.
enum class CloseResult {
    Closed,      // the flag is cleared and the file in its on-disk form, or nothing was held
    NotWritten,  // a write failed; LastError() says which. The lock is given up all the same
};

// One line of a list the transforms give: the listed object's code and the
// text in the editor's language.
struct ListItem {
    int code = 0;
    std::string text;
};

// How an operation on the areas ended.
enum class Result {
    Done,           // changed and saved
    NumberTaken,    // another area has that number; nothing changed
    InvalidNumber,  // the number is empty or not decimal digits; nothing changed
    NoTrack,        // a group of chosen tracks without any track; nothing changed
    NotFound,       // no such element (or no neighbour to move past); nothing changed
    NoStation,      // the document has no STATION element to hold the areas; nothing
                    // changed, LastError() says so
    SaveFailed,     // changed in memory, but the file could not be written; LastError() says why
};

struct AreaValues {
    std::string num;
    bool showNum = true;
};

struct GroupValues {
    int parkCode = 0;
    std::string name;  // the side of the park (station) the shunting is done from
    bool allTracks = false;
    std::vector<int> trackCodes;  // in the order of the park's track list; only without allTracks
};

class CShuntmapDoc {
public:
    // `stationCode` exactly as given on the command line; anything but one to
    // six digits never reaches a path, and the start message names the file
    // of the code as it was given.
    CShuntmapDoc(CShuntmapApp& app, std::string stationCode);
    // Releases the lock when this program still holds it; a failure then is
    // not told (close the document first to learn of it).
    ~CShuntmapDoc();
    CShuntmapDoc(const CShuntmapDoc&) = delete;
    CShuntmapDoc& operator=(const CShuntmapDoc&) = delete;

    // Finds vandrel.ini, reads the language and loads Lang/Shuntmap.xml, then
    // loads and locks the station document. Only Ready leaves the document
    // open; a document locked by another editor is left byte for byte. For
    // Failed, LastError() says what the XML services reported.
    [[nodiscard]] StartOutcome Start();
    // Clears the lock flag when this program set it and leaves the file in
    // its on-disk form (a line break between every two adjacent tags), as
    // every editor leaves a document it closes.
    [[nodiscard]] CloseResult Close();
    // What the XML services said of the last start, close, save or operation
    // that failed.
    const vandrel::XmlError& LastError() const { return m_error; }

    const std::string& StationCode() const { return m_code; }
    const std::string& FilePath() const { return Xml().FilePath(); }
    xmlDocPtr Document() const { return Xml().Source(); }
    bool LockedByUs() const { return m_session.IsOpen(); }
    // "<station type> <station name>", the root of the area tree.
    std::string StationTitle() const;

    // --- lists of the transforms -----------------------------------------------
    // Items of Xsl/Editor/<xslName>.xsl run on the station document with one
    // parameter (a number); empty when the transform is missing or gives nothing.
    std::vector<ListItem> List(const std::string& xslName, const std::string& paramName = {},
                               std::optional<int> paramValue = std::nullopt);
    std::vector<ListItem> Areas() { return List("Shuntmap_LIST"); }
    std::vector<ListItem> GroupsOf(int areaCode) {
        return List("Shuntmap_MGROUP_BY_MREGION", "v_MREGION_CODE_REF", areaCode);
    }
    std::vector<ListItem> TracksOf(int parkCode) {
        return List("Shuntmap_TRACK_BY_PARK", "v_PARK_CODE_REF", parkCode);
    }

    // --- areas and groups ----------------------------------------------------------
    // The smallest code from 1 that no element named `tag` carries.
    int NewCode(const std::string& tag) const;
    // Whether some area's NUM equals `num` as a number.
    bool NumberTaken(const std::string& num) const;

    std::optional<AreaValues> ReadArea(int code) const;
    std::optional<GroupValues> ReadGroup(int code) const;

    // `code` receives the new area's or group's code. The first area creates
    // MANEVRY under STATION. An area's number must not be another area's; a group
    // of chosen tracks needs at least one.
    Result AddArea(const AreaValues& values, int& code);
    Result EditArea(int code, const AreaValues& values);
    Result AddGroup(int areaCode, const GroupValues& values, int& code);
    Result EditGroup(int code, const GroupValues& values);
    // Clean the references to the area (and to each of its groups) in the
    // acts and in other editors' data, then remove the element. MANEVRY stays.
    Result DeleteArea(int code);
    Result DeleteGroup(int code);
    // Exchange with the neighbour of the same kind in document order.
    Result MoveArea(int code, bool up) { return Move("MREGION", code, up); }
    Result MoveGroup(int code, bool up) { return Move("MGROUP", code, up); }

    // Writes the document; with changes since the last save, HEAD/date_update
    // first becomes the current time. SaveFailed (LastError() says why) or Done.
    Result Save();

private:
    xmlNodePtr Find(const char* tag, int code) const;
    void WriteTrackRefs(xmlNodePtr group, const GroupValues& values);
    void CleanReferences(const char* tag, int code);
    Result Move(const char* tag, int code, bool up);
    Result Changed();  // marks the document changed and saves

    CShuntmapApp& m_app;
    std::string m_given;  // the command line's code, for the start message only
    std::string m_code;
    cls_XML& Xml() { return m_session.Document(); }
    const cls_XML& Xml() const { return m_session.Document(); }
    vandrel::EditingSession m_session;
    vandrel::XmlError m_error;
    bool m_changed = false;
};

}  // namespace shuntmap
