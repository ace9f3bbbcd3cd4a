// The viewer of printable documents: the command in `Pub`/`Viewer` of the
// settings when set, else LibreOffice (`soffice`) found on the PATH. The
// workstation starts it for documents of Tmp/ and remembers what it started,
// so that no new document is shown while an earlier one is still open.
#pragma once

#include <string>
#include <vector>

namespace pub_WORDVIEWER {

// What came of finding the viewer or of showing a document in it. Nothing
// here shows a message: the window layer tells the user through
// vandrel::TellViewerOutcome (ResultMessages.h in the widgets), which takes
// the message from PublicMessageOf. Each result names its public message of
// the program's language file and what `detail` holds.
enum class ViewerResult {
    Found,       // a viewer to show documents: detail is its full path; nothing to tell
    Shown,       // the viewer started on the document; nothing to tell
    NoViewer,    // no viewer: public message 2 with detail, the configured
                 // command or "LibreOffice (soffice)"
    ViewerOpen,  // a viewer the workstation started still shows a window:
                 // public message 5; detail is empty
    NoDisplay,   // LibreOffice without a display, so not started: public
                 // message 2 with the reason (viewer.no_display), CR LF and
                 // detail, the document's path (it stays in Tmp/)
    NoPackage,   // the package could not be made from the document: public
                 // message 2 with detail, the package's path
    NotStarted,  // the viewer did not start: public message 2 with detail,
                 // the viewer's path
};

struct ViewerOutcome {
    ViewerResult result = ViewerResult::Shown;
    std::string detail;  // see ViewerResult
};

// The public message that tells the user of `outcome`: its number (0 when
// there is nothing to tell) and the text for its %1, in the language loaded.
struct ViewerMessage {
    int number = 0;
    std::string text;
};
ViewerMessage PublicMessageOf(const ViewerOutcome& outcome);

// Found with the viewer's full path, or NoViewer with the name to show.
ViewerOutcome FindWordViewer();
// True when a viewer the workstation started still shows a window (mapped
// or minimised, on the X display; LibreOffice's start centre does not
// count). A viewer that has ended, or that runs without a window, never
// blocks. LibreOffice is then asked for the document it shows, which brings
// its window to the front. Where windows cannot be seen (a build without
// xcb), a running viewer counts as open. Shows nothing: a caller that is
// refused tells ViewerResult::ViewerOpen.
bool IsWordViewerOpen();
// The viewer for the next document of a window: FindWordViewer, then
// ViewerOpen when an earlier document's viewer is still open.
ViewerOutcome ViewerForNextDocument();
// Converts the WordprocessingML `document` into its package beside it
// (vandrel::ConvertToPackage) and starts the viewer on that package without
// waiting (LibreOffice with a private profile under Tmp/, so that it is a
// process of its own); records it in Tmp/. Shown, or NoDisplay for
// LibreOffice without a display (not started; the document stays in Tmp/),
// NoPackage when the package could not be made, NotStarted when the viewer
// did not start.
ViewerOutcome ShowDocument(const std::string& viewer, const std::string& document);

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
