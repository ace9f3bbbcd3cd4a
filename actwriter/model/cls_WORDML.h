// The printable act: a page group (or an addition) filled into a copy of its
// print template of Dot/DU41[A]/, and several groups joined into one
// WordprocessingML document, each a section with its own page numbering.
//
// cls_WORDML is one print run of one template: the loaded template
// (`Source`, filled in place) and the item being exported. It does not own
// the act or its items; they must outlive it. Rows and text fields an export
// loads are unloaded again, so the windows' own loaded data are not touched.
// A missing bookmark leaves its part unfilled and is not an error.
#pragma once

#include "WordTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace actwriter {

class cls_ITEM;
class cls_TRA;

// Namespace of the auxiliary elements of WordprocessingML 2003 (wx:sect).
inline constexpr const char* kWordAuxNs = "http://schemas.microsoft.com/office/word/2003/auxHint";

class cls_WORDML : public vandrel::WordTemplate {
public:
    explicit cls_WORDML(cls_TRA* act);

    cls_TRA* Act() const { return m_act; }
    // The item being exported. Setting it computes OutFilePath anew: Tmp/ +
    // the act's TID + " " + the code of the item the print was started for
    // + " " + a file stamp + ".xml".
    void SetItem(cls_ITEM* item);
    cls_ITEM* Item() const { return m_item; }
    // The item the print was started for (names the output file).
    void SetStartItem(cls_ITEM* item) { m_start = item; }

    // The first w:sectPr of Source becomes the section properties made for
    // the item by WML/wml_SECTION_PROP_<language> over the dictionary
    // PAGE_LIT (its first page number and its reserved pages). Nothing for a
    // title page, or when the transform gives no w:sectPr (false then).
    bool InsertOwnSectionProperties();
    // The item's rows into copies of its pattern row TABLE_<code>, with a
    // merge heading row MERGE_<code> where the merged field's code changes
    // and vertical merges in MERGE columns. Uses the rows loaded on the item
    // when there are any, else loads them for the export.
    void ExportTableToWord();
    // Each non-empty text field into a copy of the pattern row TEXT_<code>.
    // With no text at all: a text item gets one blank cell with a bottom
    // border (for handwriting), any other item loses the note's table.
    void ExportTextToWord();
    // The act's names and endorsements into the MARK_ cells of the title
    // page, the confirmation and the signatures. MARK_TRA_NAME is filled
    // once per document, by the first item that fills it.
    void ExportOtherToWord();
    // Pads the group to its reserved pages: `pagesNow` is the page count of
    // the document as laid out; each missing page gets a page break and,
    // when the last exported item is a table item, the heading rows of its
    // table (of the document's first table when its bookmark is missing).
    // Returns the pages added.
    int InsertBlankPages(int pagesNow);

    // Bookmarks "vpg" + n on every row of the document's top-level tables
    // that is not a heading row, and on every top-level paragraph, for a
    // layout that tells on which page each begins (the rendering copy for
    // the page count). Returns how many were placed; RemoveLayoutMarks takes
    // them out again.
    int PlaceLayoutMarks();
    void RemoveLayoutMarks();
    // A group that runs over its reserved pages: given the page on which
    // each layout mark begins, the group's section is split before the
    // first row (or paragraph) that begins after the reserve. The pages from
    // there on form a section of their own, numbered by the second section
    // properties of the transform (the last reserved number and a letter:
    // 12а, 12б); a table split there repeats its heading rows. False when
    // nothing could be split (no mark past the reserve, no such section
    // properties).
    bool InsertOverflowSection(const std::map<std::string, int>& markPages);

    // Exports one item of the group: the start item gets its own section
    // properties (unless it is an addition); table rows, texts and marks
    // follow.
    void ExportItem(cls_ITEM* item);
    // Exports the group of `start` into the loaded template: an addition
    // alone, else every non-addition item of its first page in template
    // order.
    void ExportGroup(cls_ITEM* start);
    // The pages the group reserves (its largest PAGES_COUNT), 0 for an
    // addition.
    int ReservedPages() const;
    // Whether the group's page count matters: it is padded to a reserve of
    // two or more pages, or it has the numbering for pages past its reserve
    // (not a title page).
    bool NeedsLayout() const;

private:
    cls_TRA* m_act;
    cls_ITEM* m_item = nullptr;
    cls_ITEM* m_start = nullptr;
    std::vector<cls_ITEM*> m_group;
    bool m_nameFilled = false;
    vandrel::XmlDoc m_sectionProps;     // the transform's result: own and overflow section properties
    std::vector<xmlNodePtr> m_marked;   // rows and paragraphs that carry layout marks, by number
};

// Items of a page group: the addition alone, or the non-addition items
// sharing the start item's first page, in template order.
std::vector<cls_ITEM*> GroupItems(cls_ITEM* start);

// Turns a section that another follows into a closed one: its own w:sectPr
// (the last child of the section; else its first w:sectPr) goes into the
// w:pPr of a new paragraph at its place.
void CloseSection(xmlNodePtr section);

// A document as the viewer lays it out: its pages, and for each layout mark
// (bookmark "vpg" + n, cls_WORDML::PlaceLayoutMarks) the page it begins on.
struct PageLayout {
    int pages = 0;
    std::map<std::string, int> marks;
};
// Lays out WordprocessingML documents as the viewer does, all in one go; one
// layout per document, 0 pages where none could be had.
using PageCounter = std::function<std::vector<PageLayout>(const std::vector<std::string>& documents)>;

enum class PrintResult { Printed, NothingTicked, NoTemplate, PageCountFailed, WriteFailed };

struct PrintOptions {
    PageCounter counter;  // no counter: no padding
    // Called after each group with the groups done and the groups asked for.
    std::function<void(int done, int total)> progress;
};

struct PrintOutcome {
    PrintResult result = PrintResult::NothingTicked;
    int groups = 0;                    // groups in the document
    std::vector<std::string> missing;  // templates not loaded, in order: the windows tell each as public message 2
    std::string error;
};

// Fills the group of each start item, lays out every group that reserves
// pages (their page counts from one call of the counter), pads a short one
// and letters the pages of a long one past its reserve, and joins
// them into one document saved at `outPath`: each group a section, the
// first ones closed by a paragraph section break. A group whose template is
// missing is left out; NoTemplate only when no group is left.
PrintOutcome PrintGroups(cls_TRA& act, const std::vector<cls_ITEM*>& starts, const std::string& outPath,
                         const PrintOptions& options);

// The act's printable page groups, by TRA/TRA_FOR_PRINT over the act's
// loaded template: the code of each group's first item and its text, in
// order. Empty when the template is not loaded.
struct PrintGroup {
    std::string code;
    std::string text;
};
std::vector<PrintGroup> PrintableGroups(const cls_TRA& act);

// The print's output name in Tmp/: the act's TID, " ", a file stamp, ".xml".
std::string PrintFilePath(const cls_TRA& act);

}  // namespace actwriter
