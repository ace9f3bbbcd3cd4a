/*
 * Turns the three command-line pieces into a CommandLine, then opens a Session on it. Open opens
 * the station document through the owned editing session, finds the track by an XPath built from
 * the parent name and track code, and loads it. Open first drops any track from before, and Track
 * may be used only after Open returned Opened. Close releases the track before the editing session
 * closes.
 */
#include "ShoecalcSession.h"

#include "Number.h"
#include "StationCode.h"
#include "Xml.h"
#include "pub_PATH.h"

namespace shoecalc {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& pieces) {
    if (pieces.size() < 3) return std::nullopt;
    CommandLine line;
    if (!pub_PATH::IsValidStationCode(pieces[0])) return std::nullopt;
    line.station = vandrel::StationCodeText(pieces[0]);
    // The name goes unescaped into the XPath that Open builds, so only a valid element name is
    // taken.
    if (!vandrel::IsValidXmlName(pieces[1])) return std::nullopt;
    line.parent = pieces[1];
    // A 16-bit code: a larger one would wrap round to another track.
    const auto code = vandrel::number::ParseInteger(pieces[2]);
    // A piece holding a blank, tab, plus or minus is refused whatever the parse gives, so a signed
    // or padded code never becomes a track.
    if (!code || *code < 0 || *code > 32767 || pieces[2].find_first_of(" \t+-") != std::string::npos)
        return std::nullopt;
    line.track = static_cast<int>(*code);
    return line;
}

OpenResult Session::Open(const CommandLine& line) {
    m_track.reset();
    m_documentResult = m_editing.Open(line.station);
    if (m_documentResult != vandrel::SessionResult::Opened) return OpenResult::DocumentRefused;
    xmlNodePtr x_TRACK = vandrel::SelectFirst(
        Document().Source(), "//" + line.parent + "/TRACK[@CODE=" + vandrel::number::Integer(line.track) + "]");
    if (!x_TRACK) {
        // Close unlocks the document again, so NoTrack leaves nothing locked.
        Close();
        return OpenResult::NoTrack;
    }
    m_track = std::make_unique<cls_TRACK>();
    m_track->Load(Document(), x_TRACK);
    return OpenResult::Opened;
}

bool Session::Close() {
    m_track.reset();
    return m_editing.Close();
}

}  // namespace shoecalc
