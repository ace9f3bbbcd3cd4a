/*
 * Maps a report code to its template and output file name, and builds the document in two stages.
 * WriteDocument loads the template, fills it through FillDocument, removes its annotations and
 * saves it at a given path. MakeDocument first asks the viewer layer whether a new document may be
 * shown, writes into Tmp/ and then hands the file to that same viewer. Each failure comes back as
 * a DocumentResult with the path or viewer outcome its message needs, and nothing is reported
 * here.
 */
#include "ShoecalcDocuments.h"

#include "Number.h"
#include "cls_TRACK.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <filesystem>

namespace shoecalc {

// Codes 3, 4, 7 and 8 share the classical template, and 5 and 6 share the graphical one. Code 9
// and every other unlisted code reach default and return an empty string, which WriteDocument
// turns into NoTemplate.
std::string TemplatePath(int reportCode) {
    const char* kind = nullptr;
    switch (reportCode) {
        case 1: kind = "PROFILE"; break;
        case 2: kind = "RAW_DATA"; break;
        case 3: case 4: case 7: case 8: kind = "CLASSICAL_CALC"; break;
        case 5: case 6: kind = "GRAPHICAL_CALC"; break;
        case 10: kind = "TRA_EXAMPLE"; break;
        default: return {};
    }
    return pub_PATH::InstalledFile(pub_PATH::DotPath() + "CD0051/dot_" + kind + ".xml");
}

// Adds the formula to twice one more than the method's underlying value. For example, a method
// valued 1 with formula 2 gives 2 + 2 * 2 = 6.
int ReportCodeOf(Method method, int formula) { return formula + 2 * (static_cast<int>(method) + 1); }

// The whole name passes through CleanFileName with "_" as the replacement, the track's full name
// and the stamp included, so characters taken from the track name cannot break the path.
std::string OutputFileName(const std::string& trackNameFull, int reportCode, const std::string& stamp) {
    return pub_CONV::CleanFileName("Ковилар - " + trackNameFull + " (" + vandrel::number::Integer(reportCode) + ") " + stamp + ".xml",
                                   "_");
}

DocumentResult WriteDocument(int reportCode, const DocumentSource& source, const std::string& outPath,
                             std::string* error) {
    // An empty path, meaning a code without a template, stops the test before Load is tried, so
    // the error then names no file.
    const std::string path = TemplatePath(reportCode);
    vandrel::WordTemplate document;
    if (path.empty() || document.Load(path) != vandrel::DotLoad::Loaded) {
        if (error) *error = "no template " + path;
        return DocumentResult::NoTemplate;
    }
    // A false return from FillDocument becomes NoData, and nothing is saved.
    if (!FillDocument(document, reportCode, source)) {
        if (error) *error = "nothing to fill the document of report code " + vandrel::number::Integer(reportCode) + " with";
        return DocumentResult::NoData;
    }
    document.RemoveAnnotations();
    document.OutFilePath = outPath;
    if (document.Save(error) != vandrel::SaveResult::Saved) return DocumentResult::WriteFailed;
    return DocumentResult::Made;
}

DocumentOutcome MakeDocument(int reportCode, const DocumentSource& source) {
    // The viewer is checked before anything is written, so a missing viewer or one already showing
    // a document leaves no file in Tmp/.
    const pub_WORDVIEWER::ViewerOutcome found = pub_WORDVIEWER::ViewerForNextDocument();
    if (found.result == pub_WORDVIEWER::ViewerResult::NoViewer) return {DocumentResult::NoViewer, {}, found};
    if (found.result != pub_WORDVIEWER::ViewerResult::Found) return {DocumentResult::ViewerOpen, {}, found};
    // A null track is refused here because the output name below needs the track's full name.
    if (!source.track) return {DocumentResult::NoData, {}, {}};
    // Tmp/ is made by the launcher; a calculator started otherwise makes it.
    std::error_code ec;
    // The error_code overload keeps a failure here from throwing; such a failure is not reported
    // on its own and can show only through the save.
    std::filesystem::create_directories(pub_PATH::TmpPath(), ec);
    const std::string out =
        pub_PATH::TmpPath() + OutputFileName(source.track->NameFull(), reportCode, pub_CONV::FileStamp());
    const DocumentResult written = WriteDocument(reportCode, source, out);
    // For NoTemplate the path is computed again so that the caller's message can name the missing
    // template. It is empty for a code that has no template.
    if (written == DocumentResult::NoTemplate) return {written, TemplatePath(reportCode), {}};
    if (written == DocumentResult::WriteFailed) return {written, out, {}};
    if (written != DocumentResult::Made) return {written, {}, {}};
    // found.detail carries what the viewer lookup found, so the document is shown by the viewer
    // that was checked above.
    const pub_WORDVIEWER::ViewerOutcome shown = pub_WORDVIEWER::ShowDocument(found.detail, out);
    if (shown.result != pub_WORDVIEWER::ViewerResult::Shown) return {DocumentResult::ViewerFailed, {}, shown};
    return {DocumentResult::Made, {}, {}};
}

}  // namespace shoecalc
