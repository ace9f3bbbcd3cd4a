/*
 * Maps report codes to template files. Before a document would be filled, it checks in order that
 * the document viewer is found, that it is not already open, and that the template file exists.
 */
#include "ShoecalcDocuments.h"

#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <filesystem>

namespace shoecalc {

std::string TemplatePath(int reportCode) {
    const char* kind = nullptr;
    switch (reportCode) {
        case 1: kind = "PROFILE"; break;
        case 2: kind = "RAW_DATA"; break;
        // Codes 3, 4, 7 and 8 all use the classical template.
        case 3: case 4: case 7: case 8: kind = "CLASSICAL_CALC"; break;
        case 5: case 6: kind = "GRAPHICAL_CALC"; break;
        case 10: kind = "TRA_EXAMPLE"; break;
        default: return {};
    }
    return pub_PATH::InstalledFile(pub_PATH::DotPath() + "CD0051/dot_" + kind + ".xml");
}

// With m as the method's underlying value, the code is formula + 2m + 2; formula 2 with m 1 gives
// 6.
int ReportCodeOf(Method method, int formula) { return formula + 2 * (static_cast<int>(method) + 1); }

DocumentResult MakeDocument(int reportCode) {
    if (pub_WORDVIEWER::FindWordViewer().empty()) return DocumentResult::NoViewer;
    if (pub_WORDVIEWER::IsWordViewerOpen()) return DocumentResult::ViewerOpen;
    const std::string path = TemplatePath(reportCode);
    std::error_code ec;
    // An unknown report code gives an empty path and takes this branch, so message 2 is shown with
    // the empty path.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        pub_LANG::ShowMessage(2, path, {}, true);
        return DocumentResult::NoTemplate;
    }
    // Filling the templates belongs to the printable documents, which are
    // not part of the calculator yet.
    return DocumentResult::NotFilled;
}

}  // namespace shoecalc
