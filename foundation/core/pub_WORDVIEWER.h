// The viewer of printable documents: the command in `Pub`/`Viewer` of the
// settings when set, else LibreOffice (`soffice`) found on the PATH. The
// workstation starts it for documents of Tmp/ and remembers what it started,
// so that no new document is shown while an earlier one is still open.
#pragma once

#include <string>

namespace pub_WORDVIEWER {

// Full path of the viewer, or "" after public message 2.
std::string FindWordViewer();
// True, after public message 5, when a viewer the workstation started is
// still running.
bool IsWordViewerOpen();
// Starts the viewer on `document` with a private profile under Tmp/, so that
// it is a process of its own; false when it could not be started.
bool ShowDocument(const std::string& viewer, const std::string& document);

}  // namespace pub_WORDVIEWER
