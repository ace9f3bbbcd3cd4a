// Actwriter's start and end around one station: the command line, the
// station document loaded and locked, the act list; and at the end the
// document unlocked and rewritten in its on-disk form. Also the two rules
// of the new act dialog that need no window: which objects of the station
// may get an act, and which forms the station may use.
//
// The session owns the foundation's editing session and the act list.
// Failures come back as typed results; the program shows what they map to.
#pragma once

#include "EditingSession.h"
#include "cls_TRA.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace actwriter {

// The station code of the command line as six digits; nullopt when there is
// none or it is not one to six digits (it would reach a path). Pieces after
// the first are ignored.
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& pieces);

using OpenResult = vandrel::SessionResult;

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { Close(); }

    // Opens the document for editing (vandrel::EditingSession::Open) and
    // reads the acts.
    OpenResult Open(const std::string& code);

    cls_XML& Document() { return m_editing.Document(); }
    cls_TRAs& Acts() { return *m_acts; }
    bool IsOpen() const { return m_editing.IsOpen(); }

    // Drops the act list, clears the lock (a save without a new date: what
    // the windows left in the document, such as table rows kept on closing,
    // is written with it) and rewrites the file in its on-disk form. Does
    // nothing when the session holds no lock; false when a write failed.
    bool Close();

private:
    vandrel::EditingSession m_editing;
    std::unique_ptr<cls_TRAs> m_acts;
};

// An object of the station that has no act yet: key "T" + its act code,
// the text the dialog shows.
struct ActObject {
    std::string key;
    std::string text;
};
// The station, each park system with a non-zero code and, after each park
// system, its parks with a non-zero code, in document order, leaving out
// those for which a TRA element with that TID exists anywhere in `doc`.
// `stationName` is the station's full name (type name, blank, name).
std::vector<ActObject> ObjectsWithoutAct(xmlDocPtr doc, const std::string& stationName);

// The forms a station may use, decided from its header codes.
enum class FormOffer { DU41Only, DU41AOnly, BothDU41Chosen };
FormOffer OfferedForms(std::optional<int> type, std::optional<int> character, std::optional<int> stationClass);

}  // namespace actwriter
