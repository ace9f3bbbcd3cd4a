// The parks-and-tracks editor's own access to its files, the language file
// Lang/Yardbook.xml and the messages of its main window frm_PARKS_TRACKS;
// see CEditorApp for how these editors find and read their files. Here also
// what only this editor keeps: the selection remembered between runs and the
// station code of its command line.
#pragma once

#include "CEditorApp.h"
#include "YardbookMessages.h"

#include <string>
#include <vector>

namespace yardbook {

using editor_link::BuiltIn;
using editor_link::MessageInfo;
using editor_link::MissingFile;

// The selection remembered between runs in `Yardbook_Editor` of vandrel.ini.
struct RememberedSelection {
    int parkSystem = 0;
    int park = 0;
    int track = 0;
};

class CYardbookApp : public editor_link::CEditorApp {
public:
    CYardbookApp() : CEditorApp("Lang/Yardbook.xml", "frm_PARKS_TRACKS") {}

    // `Yardbook_Editor` of vandrel.ini: the remembered selection, taken only
    // when `Station` names the station being opened; read by the C library's
    // integer rule. Nothing without the settings file.
    void ReadSettings(int stationCode);
    // Writes Station (-1 without one) and the selection; false when there is
    // no settings file (nothing is written then) or it cannot be written.
    bool WriteSettings(int stationCode);
    RememberedSelection& Remembered() { return m_remembered; }
    const RememberedSelection& Remembered() const { return m_remembered; }

    // The station code of the command line: the first argument that is not an
    // option ("/" or "-" first), read by the C library's integer rule; -1
    // without one or when it is no code of 1 to 999999 (the six digits of a
    // station document's name), so that nothing else ever reaches a path.
    static int StationCodeArgument(const std::vector<std::string>& arguments);

    // What the data layer tells goes to the handler the window layer
    // installs, which shows it and returns the answer (6 for Yes). Without a
    // handler a notice is not shown and the answer is 0, never a Yes.
    void SetNoticeHandler(NoticeHandler handler) { m_notices = std::move(handler); }
    int Report(const Notice& notice) const { return m_notices ? m_notices(notice) : 0; }

private:
    RememberedSelection m_remembered;
    NoticeHandler m_notices;
};

}  // namespace yardbook
