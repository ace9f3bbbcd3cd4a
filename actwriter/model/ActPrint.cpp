/*
 * Counts the pages of printed documents and prints chosen groups of an act without windows.
 * PdfLayout opens a PDF with poppler and reads its page total and the page of each "vpg" named
 * destination. CountPagesByOffice converts a whole batch in one call into a temporary folder and
 * reads back one layout per document, matched by base name. OfficePageCounter, and the counter set
 * inside PrintActTo, hand that count to PrintGroups. PrintActTo turns group codes into start
 * items, runs the print, maps the outcome to a ToolPrintResult with an error text, and can convert
 * the written file to PDF.
 */
#include "ActPrint.h"

#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "pub_WORDVIEWER.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <poppler-destination.h>
#include <poppler-document.h>

#include <memory>

namespace actwriter {

int PdfPageCount(const std::string& pdf) {
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
    // A PDF that failed to load or is password-locked counts as 0 pages, the same value a missing
    // file gives.
    if (!doc || doc->is_locked()) return 0;
    return doc->pages();
}

PageLayout PdfLayout(const std::string& pdf) {
    PageLayout layout;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
    if (!doc || doc->is_locked()) return layout;
    layout.pages = doc->pages();
    // Bookmarks reach the PDF as named destinations; only the layout marks
    // are of interest.
    for (const auto& [name, destination] : doc->create_destination_map())
        if (name.rfind("vpg", 0) == 0) layout.marks[name] = destination.page_number();
    return layout;
}

std::vector<PageLayout> CountPagesByOffice(const std::vector<std::string>& documents, std::string* error) {
    // The result always has one entry per input document, in input order, so any early return
    // hands back default layouts rather than a shorter vector.
    std::vector<PageLayout> counts(documents.size());
    if (documents.empty()) return counts;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error) *error = "no temporary folder for the page count";
        return counts;
    }
    const std::string out = folder.path().toStdString();
    // When the batch conversion fails, every layout stays at its default and is returned as it is.
    if (pub_WORDVIEWER::ConvertToPdf(documents, out, error) != pub_WORDVIEWER::PdfResult::Converted) return counts;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // The PDF is looked up by the complete base name plus ".pdf": for "/x/act.part.docx" that
        // is "act.part.pdf" in the temporary folder.
        const QString base = QFileInfo(QString::fromStdString(documents[i])).completeBaseName();
        // A document whose PDF was not produced reads as 0 pages through PdfLayout.
        counts[i] = PdfLayout(QDir(folder.path()).filePath(base + ".pdf").toStdString());
    }
    return counts;
}

PageCounter OfficePageCounter() {
    // This counter passes no error pointer, so the reason for a failed count is lost.
    return [](const std::vector<std::string>& documents) { return CountPagesByOffice(documents); };
}

ToolPrintResult PrintActTo(cls_TRA& act, const std::string& groups, const std::string& outPath, bool pdf,
                           std::string* error) {
    const std::vector<PrintGroup> printable = PrintableGroups(act);
    std::vector<cls_ITEM*> starts;
    // Empty pieces between commas are skipped, so "A,,B" asks for A and B; each piece is trimmed
    // below.
    const QStringList wanted = QString::fromStdString(groups).split(',', Qt::SkipEmptyParts);
    for (const QString& one : wanted) {
        const std::string code = one.trimmed().toStdString();
        bool found = false;
        for (const PrintGroup& g : printable) {
            // "all" matches every printable group, and a group named twice adds its start item
            // twice.
            if (code != "all" && g.code != code) continue;
            // The start item has the key "T" plus the group code. A group without such an item
            // still counts as found but adds no start.
            if (cls_ITEM* item = act.ITEMs()->Item("T" + g.code)) starts.push_back(item);
            found = true;
        }
        if (!found) {
            if (error) *error = "no printable group " + code;
            return ToolPrintResult::UnknownGroup;
        }
    }
    // Reached when `groups` holds only commas or blanks, or when none of the named groups has a
    // start item.
    if (starts.empty()) {
        if (error) *error = "no group to print";
        return ToolPrintResult::UnknownGroup;
    }
    PrintOptions options;
    std::string countError;
    // The lambda captures countError by reference, so the PageCountFailed case below can say why
    // counting failed.
    options.counter = [&](const std::vector<std::string>& documents) { return CountPagesByOffice(documents, &countError); };
    const PrintOutcome outcome = PrintGroups(act, starts, outPath, options);
    switch (outcome.result) {
        case PrintResult::Printed: break;
        // NothingTicked falls through and is reported exactly like NoTemplate.
        case PrintResult::NothingTicked:
        case PrintResult::NoTemplate:
            if (error) *error = "no print template: " + (outcome.missing.empty() ? std::string() : outcome.missing.front());
            return ToolPrintResult::NoTemplate;
        case PrintResult::PageCountFailed:
            if (error) *error = "the pages of " + outcome.error + " could not be counted: " + countError;
            return ToolPrintResult::PageCountFailed;
        case PrintResult::WriteFailed:
            if (error) *error = outcome.error;
            return ToolPrintResult::WriteFailed;
    }
    // A run that printed but skipped groups whose template was missing still fails as NoTemplate,
    // naming the first such group.
    if (!outcome.missing.empty()) {
        if (error) *error = "no print template: " + outcome.missing.front();
        return ToolPrintResult::NoTemplate;
    }
    if (pdf) {
        // The PDF is written into the output file's own folder, which is passed to ConvertToPdf as
        // its output folder.
        const std::string folder = QFileInfo(QString::fromStdString(outPath)).absolutePath().toStdString();
        if (pub_WORDVIEWER::ConvertToPdf({outPath}, folder, error) != pub_WORDVIEWER::PdfResult::Converted)
            return ToolPrintResult::PdfFailed;
    }
    return ToolPrintResult::Printed;
}

}  // namespace actwriter
