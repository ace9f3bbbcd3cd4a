// The documents Shoecalc shows in the document viewer: the reports of the
// new calculation dialog and the sample of the act's item 3.10, each made
// from a template of Dot/CD0051/ chosen by its report code.
//
// The steps before a document is filled are here: the viewer found, no
// earlier viewer window open, the template present. Each refusal has shown
// its numbered message when the function returns.
#pragma once

#include "cls_CALC.h"

#include <string>

namespace shoecalc {

// Report codes: 1 the profile drawing, 2 the initial data, 3 to 8 a
// calculation (classical 3, 4; graphical 5, 6; from the steepest element
// 7, 8; formula 1 or 2), 10 the sample of item 3.10.
enum class DocumentResult { Made, NoViewer, ViewerOpen, NoTemplate, NotFilled };

// The template of a report code: Dot/CD0051/dot_<kind>.xml, found without
// regard to letter case; "" for a code that has none.
std::string TemplatePath(int reportCode);

// The report code of a run: formula + 2 classical, + 4 graphical, + 6 from
// the element with the maximum gradient.
int ReportCodeOf(Method method, int formula);

// NoViewer and ViewerOpen after the viewer lookup's messages; NoTemplate
// after public message 2 with the template's path. A template that is there
// is not filled yet: NotFilled, without a message.
DocumentResult MakeDocument(int reportCode);

}  // namespace shoecalc
