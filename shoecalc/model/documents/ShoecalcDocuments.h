// The documents Shoecalc shows in the document viewer: the reports of the
// new calculation dialog and the sample of the act's item 3.10, each made
// from a template of Dot/CD0051/ chosen by its report code, filled from the
// track, the current part and the record just calculated, and saved into
// Tmp/ (or, for the norms tool, where it is told).
//
// MakeDocument is the whole way of a window: the viewer found, no earlier
// viewer window open, the template present, the document filled, saved and
// shown. WriteDocument is the same without the viewer, for the tool and
// tests. Nothing here shows a message: each refusal comes back with what
// its message needs, and Shoecalc's windows tell it (TellDocumentOutcome).
#pragma once

#include "WordTemplate.h"
#include "cls_CALC.h"
#include "pub_WORDVIEWER.h"

#include <string>

namespace shoecalc {

class cls_PART;
class cls_TRACK;

// Report codes: 1 the profile drawing, 2 the initial data, 3 to 8 a
// calculation (classical 3, 4; graphical 5, 6; from the steepest element
// 7, 8; formula 1 or 2), 10 the sample of item 3.10.
enum class DocumentResult { Made, NoViewer, ViewerOpen, NoTemplate, WriteFailed, ViewerFailed, NoData };

// The template of a report code: Dot/CD0051/dot_<kind>.xml, found without
// regard to letter case; "" for a code that has none.
std::string TemplatePath(int reportCode);

// The report code of a run: formula + 2 classical, + 4 graphical, + 6 from
// the element with the maximum gradient.
int ReportCodeOf(Method method, int formula);

// What a document is made from. The sample needs the track alone (its
// stored calculations); the reports the part of the dialog as well, and
// codes 3 to 8 the record just calculated (with its zones and points).
// Nothing here is owned; everything must outlive the call. The part is
// turned for the reports that show it in the order of the track and turned
// back before the call returns.
struct DocumentSource {
    const cls_TRACK* track = nullptr;
    cls_PART* part = nullptr;
    const cls_CALC* record = nullptr;
    std::string fromText, toText, sideText;  // the texts of the dialog's lists
    int wagon = 1;    // the wagon's code
    int profile = 1;  // the chosen profile type
    int formula = 1;
    NormSettings settings;
};

// "Ковилар - <track's full name> (<code>) <stamp>.xml", every character a
// file name may not hold replaced by "_".
std::string OutputFileName(const std::string& trackNameFull, int reportCode, const std::string& stamp);

// Fills a loaded template for the report code; false when the source lacks
// what the code needs (NoData).
bool FillDocument(vandrel::WordTemplate& document, int reportCode, const DocumentSource& source);

// Loads the template, fills it, removes its bookmarks and saves it at
// `outPath`. No viewer is involved. Made, or NoTemplate (missing or not
// readable), NoData, WriteFailed, with `error` saying what in English.
DocumentResult WriteDocument(int reportCode, const DocumentSource& source, const std::string& outPath,
                             std::string* error = nullptr);

// What came of a window's document and what its message needs:
//   NoViewer, ViewerOpen, ViewerFailed: `viewer` says what the viewer
//     reported (pub_WORDVIEWER::ViewerOutcome, public message 2 or 5);
//   NoTemplate: `path` is the template's path, told by public message 2
//     ("" for a report code without a template: nothing to tell);
//   WriteFailed: `path` is the document's path, public message 6;
//   Made, NoData: nothing to tell.
struct DocumentOutcome {
    DocumentResult result = DocumentResult::Made;
    std::string path;
    pub_WORDVIEWER::ViewerOutcome viewer;
};

// The whole way of a window, into Tmp/ under OutputFileName.
DocumentOutcome MakeDocument(int reportCode, const DocumentSource& source);

}  // namespace shoecalc
