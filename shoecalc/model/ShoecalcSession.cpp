#include "ShoecalcSession.h"

#include "Number.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

namespace shoecalc {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& pieces) {
    if (pieces.size() < 3) return std::nullopt;
    CommandLine line;
    if (!pub_PATH::IsValidStationCode(pieces[0])) return std::nullopt;
    line.station = std::string(6 - pieces[0].size(), '0') + pieces[0];
    if (!vandrel::IsValidXmlName(pieces[1])) return std::nullopt;
    line.parent = pieces[1];
    // A 16-bit code: a larger one would wrap round to another track.
    const auto code = vandrel::number::ParseInteger(pieces[2]);
    if (!code || *code < 0 || *code > 32767 || pieces[2].find_first_of(" \t+-") != std::string::npos)
        return std::nullopt;
    line.track = static_cast<int>(*code);
    return line;
}

OpenResult Session::Open(const CommandLine& line) {
    switch (m_doc.OpenForEditing(line.station)) {
        case cls_XML::EditorOpen::Opened: break;
        case cls_XML::EditorOpen::NotLoaded: return OpenResult::NotLoaded;
        case cls_XML::EditorOpen::Locked: return OpenResult::Locked;
        case cls_XML::EditorOpen::LockFailed: return OpenResult::LockFailed;
    }
    m_locked = true;
    xmlNodePtr x_TRACK = vandrel::SelectFirst(
        m_doc.Source(), "//" + line.parent + "/TRACK[@CODE=" + vandrel::number::Integer(line.track) + "]");
    if (!x_TRACK) {
        Close();
        return OpenResult::NoTrack;
    }
    m_track = std::make_unique<cls_TRACK>();
    m_track->Load(m_doc, x_TRACK);
    return OpenResult::Opened;
}

bool Session::Close() {
    if (!m_locked) return true;
    m_track.reset();
    m_locked = false;
    return m_doc.EndEditing();
}

}  // namespace shoecalc
