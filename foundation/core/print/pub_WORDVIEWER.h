// The viewer of printable documents: the command in `Pub`/`Viewer` of the
// settings when set, else LibreOffice (`soffice`) found on the PATH. The
// workstation starts it for documents of Tmp/ and remembers what it started,
// so that no new document is shown while an earlier one is still open.
#pragma once

#include <string>
#include <vector>

namespace pub_WORDVIEWER {

// Full path of the viewer, or "" after public message 2.
std::string FindWordViewer();
// True, after public message 5, when a viewer the workstation started still
// shows a window (mapped or minimised, on the X display; LibreOffice's start
// centre does not count). A viewer that has ended, or that runs without a
// window, never blocks. LibreOffice is then asked for the document it shows,
// which brings its window to the front. Where windows cannot be seen (a
// build without xcb), a running viewer counts as open.
bool IsWordViewerOpen();
// Converts the WordprocessingML `document` into its package beside it
// (vandrel::ConvertToPackage) and starts the viewer on that package without
// waiting (LibreOffice with a private profile under Tmp/, so that it is a
// process of its own); records it in Tmp/. False after public message 2
// when it could not: with the document's path when the package could not be
// made, with the viewer's path when it did not start, or, for LibreOffice
// without a display, with that reason and the document's path (the document
// stays in Tmp/).
bool ShowDocument(const std::string& viewer, const std::string& document);

enum class PdfResult { Converted, NoOffice, Failed };
// Converts WordprocessingML documents to PDF through their packages (the
// form the viewer shows), with one headless LibreOffice process for the
// whole batch (its start-up is paid once) in a fresh profile of its own:
// `documents[i]` becomes `outFolder`/<its base name>.pdf.
// Failed, with `error` naming what is missing, when the process did not end
// well or some PDF was not written.
PdfResult ConvertToPdf(const std::vector<std::string>& documents, const std::string& outFolder,
                       std::string* error = nullptr);

}  // namespace pub_WORDVIEWER
