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
// Starts the viewer on `document` without waiting (LibreOffice with a
// private profile under Tmp/, so that it is a process of its own) and
// records it in Tmp/. False after public message 2 when it could not be
// started: with the viewer's path, or, for LibreOffice without a display,
// with that reason and the document's path (the document stays in Tmp/).
bool ShowDocument(const std::string& viewer, const std::string& document);

// Makes `profileFolder` a LibreOffice profile that imports WordprocessingML
// 2003 with the installed correction Xsl/WML/wml_LIBREOFFICE_IMPORT (column
// widths, row heights and drawing positions); `office` is the soffice the
// profile is for. An existing profile keeps its other settings. False when
// the profile could not be written; an office without LibreOffice's import
// stylesheet gets the profile unchanged (true).
bool PrepareOfficeProfile(const std::string& profileFolder, const std::string& office);

enum class PdfResult { Converted, NoOffice, Failed };
// Converts WordprocessingML documents to PDF with one headless LibreOffice
// process for the whole batch (its start-up is paid once), in a private
// profile of its own: `documents[i]` becomes `outFolder`/<its base name>.pdf.
// Failed, with `error` naming what is missing, when the process did not end
// well or some PDF was not written.
PdfResult ConvertToPdf(const std::vector<std::string>& documents, const std::string& outFolder,
                       std::string* error = nullptr);

}  // namespace pub_WORDVIEWER
