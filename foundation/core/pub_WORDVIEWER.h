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
// True, after public message 5, when a viewer the workstation started is
// still running; LibreOffice is then asked for the document it shows, which
// brings its window to the front.
bool IsWordViewerOpen();
// Converts the WordprocessingML `document` into its package beside it
// (vandrel::ConvertToPackage) and starts the viewer on that package without
// waiting (LibreOffice with a private profile under Tmp/, so that it is a
// process of its own); records it in Tmp/. False when the package could not
// be made or the viewer not started.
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
