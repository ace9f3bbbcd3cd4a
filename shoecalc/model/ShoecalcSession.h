// Shoecalc's start and end around one track: the command line of three
// pieces, the station document loaded and locked, the track found and
// loaded; and at the end the document unlocked and written in its on-disk
// form, on every way out.
//
// The session owns the foundation's editing session and the track. Failures
// come back as typed results; the program shows what they map to.
#pragma once

#include "EditingSession.h"
#include "cls_TRACK.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shoecalc {

struct CommandLine {
    std::string station;  // six digits
    std::string parent;   // the element name of the track's parent, "PARK" from the parks-and-tracks editor
    int track = 0;        // 0 to 32767
};

// The station code, the parent's element name and the track code. nullopt
// when a piece is missing, the station code is not one to six digits, the
// parent is not an element name (it reaches an XPath) or the track code is
// not a whole number from 0 to 32767. Pieces after the third are ignored.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& pieces);

enum class OpenResult {
    Opened,
    DocumentRefused,  // the document could not be opened for editing: DocumentResult() says how
    NoTrack,          // no such track; the document is unlocked again
};

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { Close(); }

    // Opens the document for editing (vandrel::EditingSession::Open), finds
    // the track by "//<parent>/TRACK[@CODE=<code>]" and loads it.
    OpenResult Open(const CommandLine& line);
    // How the last Open opened the document.
    vandrel::SessionResult DocumentResult() const { return m_documentResult; }

    cls_XML& Document() { return m_editing.Document(); }
    cls_TRACK& Track() { return *m_track; }
    bool IsOpen() const { return m_editing.IsOpen(); }

    // Releases the track, unlocks the document and writes its on-disk form.
    // Does nothing when the session holds no lock; false when the unlock or
    // the write failed.
    bool Close();

private:
    vandrel::EditingSession m_editing;
    std::unique_ptr<cls_TRACK> m_track;
    vandrel::SessionResult m_documentResult = vandrel::SessionResult::NotLoaded;
};

}  // namespace shoecalc
