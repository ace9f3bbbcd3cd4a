// Filling the templates of Shoecalc's documents: the sample of item 3.10 and
// the four reports. Every template holds one cell (or row) per bookmark; the
// cells that stand for one area each are split into one copy per area, and
// the drawings inside cells are VML lines and text shapes found by their ids.
#include "Number.h"
#include "LabelLayout.h"
#include "ShoeMath.h"
#include "ShoecalcDocuments.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace shoecalc {
namespace {

using vandrel::WordTemplate;
namespace num = vandrel::number;

// Only the code "UKR" picks the Ukrainian texts where this is asked; every other code gets the
// Russian ones.
bool Ukrainian() { return pub_LANG::Code() == "UKR"; }

// --- numbers -----------------------------------------------------------------

long long RoundHalfEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

std::string Whole(double v) { return num::Integer(RoundHalfEven(v)); }
// A number inside a drawing: 1 decimal and a point.
std::string DrawingNumber(double v) { return num::Fixed(v, 1, '.'); }
// Used for VML coordinates and style lengths: 12.34 becomes "12.3pt".
std::string Pt(double v) { return DrawingNumber(v) + "pt"; }

// The font size of the per-area cells, in points, for n areas.
int AreaFontPoints(int n) {
    // The more per-area copies share a row, the smaller their text: 15 areas keep 14 pt, 18 get 11
    // pt, and 25 or more get 7 pt.
    if (n < 16) return 14;
    if (n <= 17) return 12;
    if (n == 18) return 11;
    if (n <= 20) return 10;
    if (n <= 22) return 9;
    if (n <= 24) return 8;
    return 7;
}

// --- texts of values -----------------------------------------------------------

struct AreaTexts {
    std::string length, gradient, capacity, f1, f2, f, accumLength, accumGradient, accumF;
};

// Capacity is the area's length times 4 over the wagon length, to 1 decimal, so 60 m with 15 m
// wagons gives 16. Forces and the accumulated gradient are rounded up, not to the nearest value.
// The area's own force stays empty for an area marked Mount.
AreaTexts TextsOf(const cls_AREA& a, const AreaFigures& fig, float wagonLength) {
    AreaTexts t;
    t.length = num::Single(RoundTo(a.Length, 1));
    t.gradient = FixedText(RoundTo(a.Gradient, 1), 1);
    t.capacity = num::Single(RoundTo(a.Length * 4.0f / wagonLength, 1));
    t.f1 = FixedText(RoundUpTo(fig.F1, 3), 3);
    t.f2 = FixedText(RoundUpTo(fig.F2, 3), 3);
    t.f = a.Mount ? std::string() : FixedText(RoundUpTo(fig.F, 3), 3);
    t.accumLength = num::Single(RoundTo(fig.AccumLength, 1));
    t.accumGradient = FixedText(RoundUpTo(fig.AccumGradient, 2), 2);
    t.accumF = FixedText(fig.AccumF, 3);
    return t;
}

struct ListTexts {
    std::string length, gradient, capacity;
};

// The gradient is rounded up to 1 decimal. The capacity is rounded down to a multiple of the axle
// rounding setting, taken as at least 1, so 71.4 axles with a setting of 2 print as 70. The
// asterisk points to the footnote that FillInitialData writes for a wagon value of 2 or more.
ListTexts TextsOf(const cls_AREAs& list, const DocumentSource& src, float wagonLength) {
    ListTexts t;
    t.length = num::Single(RoundTo(list.Length(), 1));
    t.gradient = FixedText(RoundUpTo(list.Gradient(), 1), 1);
    const float capacity = list.Length() * 4.0f / wagonLength;
    t.capacity = Whole(RoundDownToMultiple(capacity, std::max(1, src.settings.AxisRoundDownNum))) +
                 (src.wagon >= 2 ? "*" : "");
    return t;
}

// --- cells, rows and the grid ---------------------------------------------------

int CellTwips(xmlNodePtr cell) {
    const xmlNodePtr props = cell ? vandrel::WordChild(cell, "tcPr") : nullptr;
    return static_cast<int>(num::ParseInteger(vandrel::WordAttr(vandrel::WordChild(props, "tcW"), "w")).value_or(0));
}

// There are 20 twips to the point, so 1440 twips are 72 pt.
double CellPoints(xmlNodePtr cell) { return CellTwips(cell) / 20.0; }

// The height of the row that holds the cell, in whole points.
int RowPoints(xmlNodePtr cell) {
    // A trHeight of 567 twips gives 28 pt. A row without a height, or a cell already taken out of
    // its row, gives 0, which flattens a drawing's scale.
    if (!cell || !cell->parent) return 0;
    const xmlNodePtr props = vandrel::WordChild(cell->parent, "trPr");
    const xmlNodePtr height = props ? vandrel::WordChild(props, "trHeight") : nullptr;
    return static_cast<int>(RoundHalfEven(num::ParseInteger(vandrel::WordAttr(height, "val")).value_or(0) / 20.0));
}

// The node itself counts, so a tbl passed in is its own table. The result is null when no table
// encloses the node.
xmlNodePtr TableOf(xmlNodePtr node) {
    for (xmlNodePtr n = node; n; n = n->parent)
        if (vandrel::IsWord(n, "tbl")) return n;
    return nullptr;
}

// Widths of n parts of `total` twips: in proportion to the areas' lengths,
// or equal.
std::vector<int> PartWidths(int total, const cls_AREAs& areas, bool byLength) {
    // Each width is rounded on its own, so the sum can miss the total by a few twips: 1000 twips
    // over three equal parts give 333 each. By length, 3000 twips over areas of 100 and 200 give
    // 1000 and 2000. A zero total length falls back to equal parts.
    std::vector<int> widths;
    const int n = areas.Count();
    const float length = areas.Length();
    for (const cls_AREA& a : areas.Items())
        widths.push_back(static_cast<int>(RoundHalfEven(byLength && length > 0.0f ? total * static_cast<double>(a.Length) / length
                                                                                     : static_cast<double>(total) / n)));
    return widths;
}

// The width element is created where the template's cell has none; the type dxa marks the value as
// twips.
void SetCellTwips(const WordTemplate& doc, xmlNodePtr cell, int twips) {
    xmlNodePtr width = vandrel::WordChild(doc.CellProperties(cell), "tcW");
    if (!width) {
        auto made = doc.NewWordElement("tcW");
        width = made.get();
        doc.PutCellProperty(cell, std::move(made));
    }
    doc.SetWordAttr(width, "w", num::Integer(twips));
    doc.SetWordAttr(width, "type", "dxa");
}

// The size of a cell's own text. The text shapes of a drawing in the cell
// keep the sizes their rows and boxes are made for.
void SetFontHalfPoints(const WordTemplate& doc, xmlNodePtr node, int halfPoints) {
    // The walk does not enter pict elements, so the text boxes of drawings keep their own sizes.
    // Both size elements of every run below the node are set.
    for (xmlNodePtr n = node->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || vandrel::IsWord(n, "pict")) continue;
        if (vandrel::IsWord(n, "sz") || vandrel::IsWord(n, "sz-cs")) doc.SetWordAttr(n, "val", num::Integer(halfPoints));
        SetFontHalfPoints(doc, n, halfPoints);
    }
}

void SetFontSizes(const WordTemplate& doc, xmlNodePtr node, int points) { SetFontHalfPoints(doc, node, points * 2); }

// The first sz in the cell decides; with none, the size is 20 half-points (10 pt).
int FontHalfPoints(xmlNodePtr cell) {
    const xmlNodePtr sz = vandrel::FirstWord(cell, "sz");
    return static_cast<int>(num::ParseInteger(vandrel::WordAttr(sz, "val")).value_or(20));
}

// Every run's size element of the cell, in points (the template's first).
int FontPoints(xmlNodePtr cell) { return FontHalfPoints(cell) / 2; }

// The room for text in a cell of the table, in points: its width less the
// table's cell margins (Word's 108 twips a side where the table sets none).
double TextRoomPoints(xmlNodePtr cell) {
    // Only the innermost table is read. A table without tblCellMar keeps 108 twips a side, and a
    // side missing from a tblCellMar that exists counts as 108. A 1000-twip cell with the defaults
    // leaves (1000 - 216) / 20 = 39.2 pt.
    int margins = 2 * 108;
    for (xmlNodePtr n = cell; n; n = n->parent) {
        if (!vandrel::IsWord(n, "tbl")) continue;
        const xmlNodePtr mar = vandrel::FirstWord(vandrel::WordChild(n, "tblPr"), "tblCellMar");
        if (!mar) break;
        margins = 0;
        for (const char* side : {"left", "right"})
            margins += static_cast<int>(num::ParseInteger(vandrel::WordAttr(vandrel::WordChild(mar, side), "w")).value_or(108));
        break;
    }
    return (CellTwips(cell) - margins) / 20.0;
}

// Numbers in narrow per-area columns must not break over lines: where the
// widest of `cells` would not fit at its size, all of them are set in the
// largest size at which it does (never below 5 pt).
void FitOnOneLine(const WordTemplate& doc, const std::vector<xmlNodePtr>& cells) {
    // The common size is the smallest of the cells' current sizes and of what each text fits. A
    // text 4.9 pt wide per point of size, in 39.2 pt of room, fits floor(78.4 / 4.9) = 16
    // half-points, which is 8 pt. Empty texts do not limit the size, and 10 half-points is the
    // floor.
    int size = 0;  // half-points
    for (xmlNodePtr cell : cells) {
        const int current = FontHalfPoints(cell);
        size = size == 0 ? current : std::min(size, current);
        const double perPoint = shoecalc::SerifTextWidth(vandrel::NodeText(cell), 1.0);
        if (perPoint <= 0.0) continue;
        const int fits = static_cast<int>(std::floor(2.0 * TextRoomPoints(cell) / perPoint));
        size = std::min(size, std::max(10, fits));
    }
    // Cells already at or below the common size are left as they are.
    for (xmlNodePtr cell : cells)
        if (FontHalfPoints(cell) > size) SetFontHalfPoints(doc, cell, size);
}

// Replaces the cell by one copy per area, in its place; one area leaves the
// template's cell as it is. Null cells give nothing.
std::vector<xmlNodePtr> SplitCell(const WordTemplate& doc, xmlNodePtr cell, const cls_AREAs& areas, bool byLength) {
    // Each copy is inserted before the original, so the copies stand in area order where the cell
    // was, and the original is then unlinked. The widths are split from the original's width, and
    // every copy gets the font size for n areas.
    if (!cell) return {};
    const int n = areas.Count();
    if (n <= 1) return {cell};
    std::vector<xmlNodePtr> copies;
    const std::vector<int> widths = PartWidths(CellTwips(cell), areas, byLength);
    for (int i = 0; i < n; ++i) {
        xmlNodePtr copy = vandrel::InsertCopyBefore(cell, cell);
        SetCellTwips(doc, copy, widths[static_cast<std::size_t>(i)]);
        SetFontSizes(doc, copy, AreaFontPoints(n));
        copies.push_back(copy);
    }
    vandrel::XmlNode gone(cell);
    xmlUnlinkNode(cell);
    return copies;
}

// A bookmark missing from the template gives no cells, and the writers that fill them skip it.
std::vector<xmlNodePtr> SplitMark(const WordTemplate& doc, std::string_view name, const cls_AREAs& areas, bool byLength) {
    return SplitCell(doc, doc.FindMarkedNode("tc", name), areas, byLength);
}

// The table's grid column at `column` becomes one column per area.
void SplitGrid(const WordTemplate& doc, xmlNodePtr table, int column, const cls_AREAs& areas, bool byLength) {
    // The column is counted from 0 among the gridCol elements. Nothing changes for one area, a
    // missing grid or a column past the end. The widths follow the same rule as SplitCell, so the
    // grid agrees with the split cells.
    const int n = areas.Count();
    const xmlNodePtr grid = table ? vandrel::WordChild(table, "tblGrid") : nullptr;
    if (n <= 1 || !grid) return;
    const auto cols = vandrel::WordChildren(grid, "gridCol");
    if (column >= static_cast<int>(cols.size())) return;
    const xmlNodePtr col = cols[static_cast<std::size_t>(column)];
    const std::vector<int> widths =
        PartWidths(static_cast<int>(num::ParseInteger(vandrel::WordAttr(col, "w")).value_or(0)), areas, byLength);
    for (int w : widths) {
        xmlNodePtr copy = vandrel::InsertCopyBefore(col, col);
        doc.SetWordAttr(copy, "w", num::Integer(w));
    }
    vandrel::XmlNode gone(col);
    xmlUnlinkNode(col);
}

// A cell that spans all n areas' grid columns.
void SpanMark(const WordTemplate& doc, std::string_view name, int n) {
    // Sets an existing gridSpan to n, or adds one, so the cell spans the columns that SplitGrid
    // made.
    xmlNodePtr cell = doc.FindMarkedNode("tc", name);
    if (!cell || n <= 1) return;
    if (xmlNodePtr span = vandrel::WordChild(doc.CellProperties(cell), "gridSpan")) {
        doc.SetWordAttr(span, "val", num::Integer(n));
        return;
    }
    auto span = doc.NewWordElement("gridSpan");
    doc.SetWordAttr(span.get(), "val", num::Integer(n));
    doc.PutCellProperty(cell, std::move(span));
}

// --- shapes of drawings ------------------------------------------------------------

xmlNodePtr FindShape(xmlNodePtr node, const char* id) {
    // Searches depth first through the node's descendants, not the node itself, for the first VML
    // line or shape whose id matches. A null node gives null.
    for (xmlNodePtr n = node ? node->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), vandrel::kVmlNs) == 0 &&
            (vandrel::NameIs(n, "line") || vandrel::NameIs(n, "shape")) && vandrel::AttrOr(n, "id") == id)
            return n;
        if (xmlNodePtr found = FindShape(n, id)) return found;
    }
    return nullptr;
}

void SetAttr(xmlNodePtr element, const char* name, const std::string& value) {
    pub_XML::SetAttribute(element ? element->doc : nullptr, element, name, value);
}

// A segment from (x1, y1) to (x2, y2), in points.
void SetLine(xmlNodePtr line, double x1, double y1, double x2, double y2) {
    // Each end is written in points as an "x,y" pair, such as "0.0pt,12.0pt".
    if (!line) return;
    SetAttr(line, "from", Pt(x1) + "," + Pt(y1));
    SetAttr(line, "to", Pt(x2) + "," + Pt(y2));
}

// A property of the shape's style, in points (0 when it is not there).
double StyleValue(xmlNodePtr shape, const std::string& key) {
    // A key matches only at the start of the style or right after a ';' with no space, so "width"
    // does not match "min-width". The value ends at the next ';' and loses a trailing "pt"; a
    // value that does not parse reads as 0.
    const std::string style = vandrel::AttrOr(shape, "style");
    const std::size_t at = (";" + style).find(";" + key + ":");
    if (at == std::string::npos) return 0.0;
    std::string value = style.substr(at + key.size() + 1);
    value = value.substr(0, value.find(';'));
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "pt") == 0) value.resize(value.size() - 2);
    return num::ParseDouble(value).value_or(0.0);
}

void SetStyleValue(xmlNodePtr shape, const std::string& key, double points) {
    if (!shape) return;
    std::string style = vandrel::AttrOr(shape, "style");
    const std::string entry = key + ":" + Pt(points);
    // The same prefix search finds the entry. An existing entry is replaced up to the next ';',
    // and a missing one is appended.
    const std::size_t at = (";" + style).find(";" + key + ":");
    if (at == std::string::npos) {
        style += (style.empty() ? "" : ";") + entry;
    } else {
        const std::size_t end = style.find(';', at);
        style.replace(at, end == std::string::npos ? std::string::npos : end - at, entry);
    }
    SetAttr(shape, "style", style);
}

void SetShapeText(const WordTemplate& doc, xmlNodePtr shape, const std::string& text) {
    xmlNodePtr paragraph = vandrel::FirstWord(shape, "p");
    if (!paragraph) return;
    xmlNodePtr run = vandrel::WordChild(paragraph, "r");
    if (!run) run = xmlAddChild(paragraph, doc.NewWordElement("r").release());
    xmlNodePtr t = vandrel::WordChild(run, "t");
    if (!t) t = xmlAddChild(run, doc.NewWordElement("t").release());
    // Clearing and then adding keeps the text literal, because xmlNodeAddContent does not read '&'
    // as the start of an entity reference, as xmlNodeSetContent would.
    xmlNodeSetContent(t, nullptr);
    xmlNodeAddContent(t, reinterpret_cast<const xmlChar*>(text.c_str()));
}

// A copy of the text shape `pattern` with `text` in the box laid out for it
// (the drawing's coordinates), inside the cell whose left edge is at
// `cellLeft`.
void WriteLabel(const WordTemplate& doc, xmlNodePtr pattern, const std::string& text, const shoecalc::LabelBox& box,
                double cellLeft) {
    // Copies go before the pattern so that it can be removed once all labels are written. The box
    // is laid out across the whole drawing, so its left edge is shifted into the coordinates of
    // the label's own cell.
    xmlNodePtr copy = vandrel::InsertCopyBefore(pattern, pattern);
    SetShapeText(doc, copy, text);
    SetStyleValue(copy, "width", box.width);
    SetStyleValue(copy, "margin-left", box.left - cellLeft);
    SetStyleValue(copy, "margin-top", box.top);
}

// Null is ignored, so template shapes that are absent may be passed in.
void Remove(xmlNodePtr node) {
    if (!node) return;
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// --- parts of every report ------------------------------------------------------------

void FillHeader(const WordTemplate& doc, const DocumentSource& src) {
    doc.FillMark("MARK_TRACK_NAME_FULL", src.track->NameFull(), false);
    // "до" is the same word in both languages.
    doc.FillMark("MARK_FROM_TO", std::string(Ukrainian() ? "від " : "от ") + src.fromText + " до " + src.toText, false);
    std::string loco;
    // Only a positive locomotive length gets a text; otherwise the bookmark is filled with an
    // empty string.
    if (src.part && src.part->LocoLength > 0.0f)
        loco = std::string(pub_LANG::Code() == "RUS" ? "с учётом длины локомотива " : "з урахуванням довжини локомотива ") +
               num::Single(src.part->LocoLength) + " м";
    doc.FillMark("MARK_LOCO", loco, false);
}

void FillMethodHeader(const WordTemplate& doc, const DocumentSource& src) {
    // A stored record's formula takes precedence over the one in the source.
    doc.FillMark("MARK_FORMULA", num::Integer(src.record ? src.record->Formula : src.formula), false);
    doc.FillMark("MARK_SIDE", src.sideText, false);
}

// Writes texts[i] into cells[i] (as many as both have).
void WriteAll(const WordTemplate& doc, const std::vector<xmlNodePtr>& cells, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < cells.size() && i < texts.size(); ++i) doc.WriteCellText(cells[i], texts[i], false);
}

// The three area rows: numbers, lengths and gradients, one column each.
void FillAreaRows(const WordTemplate& doc, const cls_AREAs& areas, bool byLength, bool onlyWhenFits) {
    // Numbers, lengths and gradients are taken from each area in list order, and a row whose
    // bookmark is missing is skipped cell by cell.
    const auto nums = SplitMark(doc, "MARK_AREA_NUM", areas, byLength);
    const auto lengths = SplitMark(doc, "MARK_AREA_LENGTH", areas, byLength);
    const auto gradients = SplitMark(doc, "MARK_AREA_GRADIENT", areas, byLength);
    for (int i = 1; i <= areas.Count(); ++i) {
        const cls_AREA& a = areas.Item(i);
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const std::string texts[3] = {num::Integer(a.Index), num::Single(RoundTo(a.Length, 1)), FixedText(RoundTo(a.Gradient, 1), 1)};
        const std::vector<xmlNodePtr>* cells[3] = {&nums, &lengths, &gradients};
        for (int r = 0; r < 3; ++r) {
            if (k >= cells[r]->size()) continue;
            xmlNodePtr cell = (*cells[r])[k];
            std::string text = texts[r];
            // In the drawing a text that does not fit its column is left out.
            if (onlyWhenFits) {
                // Characters are counted as UTF-8 lead bytes, and each one is taken as wide as the
                // font size. "-12.5" at 8 pt needs 40 pt, so a 30 pt column is left empty.
                const std::size_t chars = static_cast<std::size_t>(
                    std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
                if (CellPoints(cell) < static_cast<double>(chars) * FontPoints(cell)) text.clear();
            }
            doc.WriteCellText(cell, text, false);
        }
    }
    // In tables the numbers are shrunk instead, one common size per row.
    if (!onlyWhenFits)
        for (const auto* row : {&nums, &lengths, &gradients}) FitOnOneLine(doc, *row);
}

// --- the sample of item 3.10 ---------------------------------------------------------

std::string SideText(const cls_CALC& record, const cls_NORM& norm, const cls_MARKs& marks) {
    const bool uk = Ukrainian();
    // Side 0 names the record's first mark, side 1 its last mark, and any other value both sides.
    switch (norm.Side) {
        case 0: return std::string(uk ? "з боку " : "со стороны ") + record.MarkFromFull(marks);
        case 1: return std::string(uk ? "з боку " : "со стороны ") + record.MarkToFull(marks);
        default: return uk ? "з обох боків" : "с обеих сторон";
    }
}

// Writes one row per norm of every stored record, each copied from the row that holds MARK_TABLE.
// A template without that row is left as filled and still reports success. A record without norms
// gives no rows.
bool FillSample(const WordTemplate& doc, const DocumentSource& src) {
    const cls_TRACK& track = *src.track;
    doc.FillMark("MARK_TRACK_NAME_FULL", track.NameFull(), false);
    xmlNodePtr markCell = doc.FindMarkedNode("tc", "MARK_TABLE");
    xmlNodePtr pattern = markCell ? markCell->parent : nullptr;
    if (!pattern || !vandrel::IsWord(pattern, "tr")) return true;
    xmlNodePtr table = pattern->parent;
    for (const cls_CALC& record : track.Calcs.Items()) {
        const int count = record.Norms.Count();
        for (int j = 1; j <= count; ++j) {
            const cls_NORM& norm = record.Norms.Item(j);
            xmlNodePtr row = vandrel::AppendCopy(table, pattern);
            const auto cells = vandrel::WordChildren(row, "tc");
            // A copied row with fewer than nine cells stays in the table unfilled.
            if (cells.size() < 9) continue;
            const bool first = j == 1;
            // The record's name and who sets and removes the securing are written in its first row
            // and merged down over the rest of its norms.
            const auto merge = first ? vandrel::VerticalMerge::Restart : vandrel::VerticalMerge::Continue;
            doc.WriteCellText(cells[0], first ? record.NameFull(track.Num(), track.Marks) : std::string(), true);
            doc.SetVerticalMerge(cells[0], merge);
            doc.WriteCellText(cells[1], SingleText(norm.Gradient), false);
            doc.WriteCellText(cells[2], SideText(record, norm, track.Marks), false);
            doc.WriteCellText(cells[3], Whole(norm.BootNum), false);
            // The capacity goes into the 7th cell for formula 2 and into the 6th otherwise.
            xmlNodePtr capacityCell = cells[record.Formula == 2 ? 6 : 5];
            doc.WriteCellText(capacityCell, Whole(norm.Capacity), false);
            doc.WriteCellText(cells[7], first ? record.WhoSet : std::string(), true);
            doc.SetVerticalMerge(cells[7], merge);
            doc.WriteCellText(cells[8], first ? record.WhoRemove : std::string(), true);
            doc.SetVerticalMerge(cells[8], merge);
            // The two sides of one zone have equal capacities and show one
            // gradient and one capacity over their rows.
            const bool likePrevious = j > 1 && record.Norms.Item(j - 1).Capacity == norm.Capacity;
            const bool likeNext = j < count && record.Norms.Item(j + 1).Capacity == norm.Capacity;
            // Norms with capacities 40, 40 and 60 merge rows 1 and 2 (restart, then continue) and
            // leave row 3 alone. j starts again with each record, so merges never cross records.
            if (likePrevious || likeNext) {
                const auto m = likePrevious ? vandrel::VerticalMerge::Continue : vandrel::VerticalMerge::Restart;
                doc.SetVerticalMerge(cells[1], m);
                doc.SetVerticalMerge(capacityCell, m);
            }
        }
    }
    // The pattern row goes last, after every copy has been made from it.
    Remove(pattern);
    return true;
}

// --- the profile drawing (code 1) -----------------------------------------------------

void FillProfile(const WordTemplate& doc, const DocumentSource& src, cls_PART& part) {
    FillHeader(doc, src);
    const cls_AREAs& areas = part.Areas;
    const int n = areas.Count();
    xmlNodePtr zone = doc.FindMarkedNode("tc", "MARK_ZONE_PROFILE");
    // The zone cell's row height is the full height of the drawing. It must be read before the
    // cell is split, because the split takes the cell out of its row.
    const int H = RowPoints(zone);
    // Grid column 1 is split by length before the cell is, so each column of the drawing is as
    // wide as its area is long.
    SplitGrid(doc, TableOf(zone), 1, areas, true);
    const auto cells = SplitCell(doc, zone, areas, true);
    FillAreaRows(doc, areas, true, true);

    // Heights: the running sum of length × gradient, in millimetres.
    double s = 0.0, lo = 0.0, hi = 0.0;
    // lo and hi start at 0, so the start of the part is always within range. Areas of 100 m at +2
    // and 50 m at -6 reach 200 and then -100, giving lo = -100 and hi = 200.
    for (const cls_AREA& a : areas.Items()) {
        s += static_cast<double>(a.Length) * a.Gradient;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    // The range is mapped onto the row with y growing downwards. With H = 60, lo = -100 and hi =
    // 200, k is 0.2, so 200 lands at 0 and -100 at 60. A level profile (k = 0) lies along the
    // bottom.
    const double k = hi == lo ? 0.0 : H / (hi - lo);
    auto y = [&](double v) { return static_cast<double>(RoundHalfEven(H - k * (v - lo))); };

    // The drawing runs across the areas' cells; labels are laid out over
    // the whole of it, each then written into the cell of its area.
    const int drawn = std::min(n, static_cast<int>(cells.size()));
    // cellLeft[i] is the left edge of the cell of area i + 1 within the drawing, and its last
    // entry is the drawing's full width.
    std::vector<double> cellLeft(static_cast<std::size_t>(drawn) + 1, 0.0);
    for (int i = 1; i <= drawn; ++i)
        cellLeft[static_cast<std::size_t>(i)] = cellLeft[static_cast<std::size_t>(i - 1)] + CellPoints(cells[static_cast<std::size_t>(i - 1)]);
    std::vector<shoecalc::LinePoint> profileLine;

    struct Pending {
        int area;           // from 1
        xmlNodePtr pattern; // the shape copied
        std::string text;
        shoecalc::LabelRequest request;
        xmlNodePtr line = nullptr;  // the line of the mark, hung from its name
    };
    std::vector<Pending> names, ordinates;
    std::vector<xmlNodePtr> patterns;
    double h = 0.0;
    for (int i = 1; i <= drawn; ++i) {
        const cls_AREA& a = areas.Item(i);
        xmlNodePtr cell = cells[static_cast<std::size_t>(i - 1)];
        const double w = CellPoints(cell), left = cellLeft[static_cast<std::size_t>(i - 1)];
        const double before = h;
        // The height is rounded at each area, so the drawn heights can drift slightly from the
        // unrounded sums that set the scale.
        h = static_cast<double>(RoundHalfEven(h + static_cast<double>(a.Length) * a.Gradient));
        SetLine(FindShape(cell, "LINE_PROFILE"), 0.0, y(h), w, y(before));
        // profileLine is the whole profile in drawing coordinates; the label layout gets it as a
        // line that labels must not cover.
        if (profileLine.empty()) profileLine.push_back({left, y(before)});
        profileLine.push_back({left + w, y(h)});
        const float m1 = areas.Mark1(i), m2 = areas.Mark2(i);
        auto request = [](xmlNodePtr shape, const std::string& text, double x, shoecalc::LabelAnchor anchor) {
            shoecalc::LabelRequest r;
            r.x = x;
            // Without a shape, the request carries only its position.
            if (!shape) return r;
            r.width = shoecalc::SerifTextWidth(text, FontPoints(shape));
            r.height = StyleValue(shape, "height");
            r.anchor = anchor;
            return r;
        };
        xmlNodePtr label = FindShape(cell, "AREA_MARK1");
        xmlNodePtr markName = FindShape(cell, "MARK_NAME");
        for (xmlNodePtr pattern : {label, markName})
            if (pattern) patterns.push_back(pattern);
        // Each area labels its starting ordinate at its left edge, centred on it, and the last
        // area also labels its end.
        if (label) {
            const std::string start = DrawingNumber(m1);
            ordinates.push_back({i, label, start, request(label, start, left, shoecalc::LabelAnchor::Centre)});
            if (i == n) {
                const std::string end = DrawingNumber(m2);
                ordinates.push_back({i, label, end, request(label, end, left + w, shoecalc::LabelAnchor::Centre)});
            }
        }
        xmlNodePtr markLine = FindShape(cell, "LINE_MARK");
        if (markLine) patterns.push_back(markLine);
        for (const cls_MARK& m : part.Marks.Items()) {
            const float v = m.Value;
            // A mark belongs to the area that holds it, counting the area's start but not its end;
            // the last area also takes a mark at its end. Areas of zero length take no marks.
            if (!((m1 <= v && v < m2) || (i == n && v == m2)) || a.Length <= 0.0f) continue;
            // The position is proportional: a mark 30 m into a 120 m area drawn 60 pt wide sits 15
            // pt from the cell's left edge.
            const double x = (v - m1) / a.Length * w;
            const std::string text = m.NameShort() + " (" + DrawingNumber(v) + ")";
            // A name ends at its mark in the last area and on the right half
            // of the drawing, so that names crowd outwards from the middle.
            shoecalc::LabelRequest r = request(markName, text, left + x, shoecalc::LabelAnchor::Start);
            if (i == n || left + x > cellLeft.back() / 2.0 || left + x + r.width > cellLeft.back())
                r.anchor = shoecalc::LabelAnchor::End;
            Pending p{i, markName, text, r};
            p.line = markLine;
            names.push_back(p);
        }
    }

    // Ordinates from the bottom up, then names from the top down, none over
    // another or over the line of the profile.
    std::vector<shoecalc::LabelBox> taken;
    const double width = cellLeft.back();
    // Each kind of label is laid out in one strip whose edges reach half a label beyond the
    // drawing, so labels centred on its ends still fit. taken is shared between the two calls, so
    // names avoid the ordinates already placed.
    auto place = [&](const std::vector<Pending>& labels, double firstTop, double step, int rows, bool hanging) {
        if (labels.empty()) return;
        std::vector<shoecalc::LabelRequest> requests;
        for (const Pending& p : labels) requests.push_back(p.request);
        shoecalc::LabelStrip strip;
        strip.firstTop = firstTop;
        strip.step = step;
        strip.rows = std::max(1, rows);
        strip.left = std::min(0.0, -requests.front().width / 2.0);
        strip.right = width + requests.back().width / 2.0;
        strip.clearance = 0.75;
        // Hanging labels get leaders down to the bottom of the drawing.
        if (hanging) strip.leaderTo = H;
        const auto boxes = shoecalc::PlaceLabels(requests, strip, taken, {profileLine});
        for (std::size_t j = 0; j < labels.size(); ++j) {
            const Pending& p = labels[j];
            // The label's position is turned back into the coordinates of its own area's cell.
            const double cellX = p.request.x - cellLeft[static_cast<std::size_t>(p.area - 1)];
            // A mark's line runs down from its name; a mark whose name found
            // no room keeps its line over the whole height.
            if (p.line)
                SetLine(vandrel::InsertCopyBefore(p.line, p.line), cellX, boxes[j] ? boxes[j]->bottom() : 0.0, cellX, H);
            if (!boxes[j] || !p.pattern) continue;
            WriteLabel(doc, p.pattern, p.text, *boxes[j], cellLeft[static_cast<std::size_t>(p.area - 1)]);
        }
    };
    if (!ordinates.empty()) {
        const double rowHeight = StyleValue(ordinates.front().pattern, "height");
        const double top = StyleValue(ordinates.front().pattern, "margin-top");
        // Ordinates step upwards from the template's top, so a top of 40 and a height of 12 give
        // rows at 40, 28, 16 and 4. A pattern without a height places no ordinates.
        if (rowHeight > 0.0) place(ordinates, top, -rowHeight, static_cast<int>(top / rowHeight) + 1, false);
    }
    if (!names.empty()) {
        // Without a name pattern the lines are still drawn, over the whole height.
        const double rowHeight = names.front().pattern ? StyleValue(names.front().pattern, "height") : 0.0;
        const double top = names.front().pattern ? StyleValue(names.front().pattern, "margin-top") : 0.0;
        // Names step downwards to the bottom of the row: H = 100, a top of 10 and a height of 12
        // give (100 - 10) / 12 = 7 rows.
        place(names, top, rowHeight, rowHeight > 0.0 ? static_cast<int>((H - top) / rowHeight) : 0, true);
    }
    // The patterns are removed only after every copy has been made from them. They were collected
    // cell by cell, and each cell holds its own set.
    for (xmlNodePtr pattern : patterns) Remove(pattern);
}

// --- the initial data (code 2) ---------------------------------------------------------

void FillInitialData(const WordTemplate& doc, const DocumentSource& src, cls_PART& part) {
    FillHeader(doc, src);
    const cls_AREAs& areas = part.Areas;
    const int n = areas.Count();
    // Grid column 5 is split into equal columns, matching the cells that are split below with
    // byLength false.
    SplitGrid(doc, TableOf(doc.FindMarkedNode("tc", "MARK_AREA_NUM")), 5, areas, false);
    // figures[i] belongs to area i, counted from 1.
    const auto figures = AreaFiguresOf(part, src.profile, src.formula);
    const ListTexts whole = TextsOf(areas, src, part.WagonLength);
    doc.FillMark("MARK_NUM_AREAS", num::Integer(n), false);
    doc.FillMark("MARK_TRACK_LENGTH", whole.length, false);
    doc.FillMark("MARK_TRACK_GRADIENT", whole.gradient, false);
    doc.FillMark("MARK_TRACK_CAPACITY", whole.capacity, false);
    for (const char* name : {"MARK_TABLE_TITLE", "MARK_NUM_AREAS", "MARK_TRACK_LENGTH", "MARK_TRACK_GRADIENT", "MARK_TRACK_CAPACITY"})
        SpanMark(doc, name, n);

    std::string footnote;
    // A wagon value of 2 or more adds the footnote that the asterisked capacities refer to; its
    // wording comes from the VAGON dictionary.
    if (src.wagon >= 2) {
        const vandrel::XmlDoc wagons = pub_XML::LoadDic("VAGON");
        footnote = std::string(pub_LANG::Code() == "RUS" ? "* Вместимость пути и участков указана в "
                                                          : "* Місткість колії та ділянок наведена в ") +
                   pub_LANG::DicText(wagons.get(), src.wagon, "NAME_PREDL", false);
    }
    doc.FillMark("MARK_VAGON", footnote, false);

    FillAreaRows(doc, areas, false, false);
    const auto capacity = SplitMark(doc, "MARK_AREA_CAPACITY", areas, false);
    const auto f1 = SplitMark(doc, "MARK_AREA_F1", areas, false);
    const auto f2 = SplitMark(doc, "MARK_AREA_F2", areas, false);
    const auto gradF = SplitMark(doc, "MARK_AREA_GRAD_F", areas, false);
    const auto lenF = SplitMark(doc, "MARK_AREA_LEN_F", areas, false);
    std::vector<std::string> tCapacity, tF1, tF2, tGradF, tLenF;
    for (int i = 1; i <= n; ++i) {
        const AreaTexts t = TextsOf(areas.Item(i), figures[static_cast<std::size_t>(i)], part.WagonLength);
        tCapacity.push_back(t.capacity);
        tF1.push_back(t.f1);
        tF2.push_back(t.f2);
        tGradF.push_back(t.accumGradient);
        tLenF.push_back(t.accumLength);
    }
    WriteAll(doc, capacity, tCapacity);
    WriteAll(doc, f1, tF1);
    WriteAll(doc, f2, tF2);
    WriteAll(doc, gradF, tGradF);
    WriteAll(doc, lenF, tLenF);

    // From the other end: the part turned, its areas taken from the last,
    // so that each column shows what is accumulated up to its own area.
    part.Turn();
    const auto back = AreaFiguresOf(part, src.profile, src.formula);
    // With equal widths the split reads only the number of areas, which the turn does not change.
    const auto gradB = SplitMark(doc, "MARK_AREA_GRAD_B", areas, false);
    const auto lenB = SplitMark(doc, "MARK_AREA_LEN_B", areas, false);
    std::vector<std::string> tGradB, tLenB;
    // Area i of the turned part is the track's area n - i + 1, so walking i down from n gives the
    // columns in the track's order. For n = 3 the first text comes from turned area 3, which is
    // the track's first area.
    for (int i = n; i >= 1; --i) {
        const AreaTexts t = TextsOf(part.Areas.Item(i), back[static_cast<std::size_t>(i)], part.WagonLength);
        tGradB.push_back(t.accumGradient);
        tLenB.push_back(t.accumLength);
    }
    // The part is turned back before the fitting, so the caller's part is as it was.
    part.Turn();
    WriteAll(doc, gradB, tGradB);
    WriteAll(doc, lenB, tLenB);
    // Each row gets its own common size.
    for (const auto* row : {&capacity, &f1, &f2, &gradF, &lenF, &gradB, &lenB}) FitOnOneLine(doc, *row);
}

// --- the classical report (codes 3, 4, 7, 8) -----------------------------------------------

void FillClassical(const WordTemplate& doc, const DocumentSource& src, cls_PART& part) {
    const cls_CALC& record = *src.record;
    FillHeader(doc, src);
    FillMethodHeader(doc, src);
    const cls_AREAs& areas = part.Areas;
    const int n = areas.Count();
    // The column of an area among the cells of a row, from 0: the area's
    // place in the track.
    auto column = [&](const cls_AREA& a) {
        // Area columns start at cell 3. A record of CodeType 2 places an area by MaxIndex, its
        // position before the sort from the steepest. Otherwise an area is placed by Index,
        // mirrored for a reversed part: with 4 areas, Index 1 goes to cell 6 and Index 4 to cell
        // 3.
        if (record.CodeType == 2) return a.MaxIndex + 2;
        return part.Reversed ? n - a.Index + 3 : a.Index + 2;
    };
    xmlNodePtr title = doc.FindMarkedNode("tc", "MARK_TABLE_TITLE");
    xmlNodePtr table = TableOf(title);
    // Grid column 4 becomes one column per area.
    SplitGrid(doc, table, 4, areas, false);
    SpanMark(doc, "MARK_TABLE_TITLE", n);
    SpanMark(doc, "MARK_GRAD", n);

    const auto nums = SplitMark(doc, "MARK_AREA_NUM", areas, false);
    const auto signs = SplitMark(doc, "MARK_AREA_SIGN", areas, false);
    for (const cls_AREA& a : areas.Items()) {
        // The split header cells hold only the area columns, hence the offset of 3.
        const std::size_t at = static_cast<std::size_t>(column(a) - 3);
        if (at < nums.size()) doc.WriteCellText(nums[at], num::Integer(a.Index), false);
        if (at >= signs.size()) continue;
        // The slope as drawn in the track's order: the diagonal that rises
        // or falls from left to right stays.
        const float g = part.Reversed ? -a.Gradient : a.Gradient;
        xmlNodePtr borders = vandrel::FirstWord(signs[at], "tcBorders");
        if (!borders) continue;
        // A rising area keeps the tr2bl diagonal and a falling one keeps tl2br. A level area loses
        // all the borders of its sign cell.
        if (g > 0.0f) Remove(vandrel::WordChild(borders, "tl2br"));
        else if (g < 0.0f) Remove(vandrel::WordChild(borders, "tr2bl"));
        else Remove(borders);
    }
    // These bookmarked cells are split only so that their rows have a cell per area column.
    SplitMark(doc, "MARK_AREA_F", areas, false);
    SplitMark(doc, "MARK_AREA_LENGTH", areas, false);
    SplitMark(doc, "MARK_AREA_CAPACITY", areas, false);

    // The four rows of a zone, taken out as patterns.
    xmlNodePtr resCell = doc.FindMarkedNode("tc", "MARK_ZONE_RES");
    if (!resCell || !table) return;
    std::vector<vandrel::XmlNode> patterns;
    // The four rows from the MARK_ZONE_RES row on, skipping siblings that are not rows, are
    // unlinked and held as patterns.
    xmlNodePtr row = resCell->parent;
    for (int r = 0; r < 4 && row; ++r) {
        xmlNodePtr next = row->next;
        while (next && !vandrel::IsWord(next, "tr")) next = next->next;
        xmlUnlinkNode(row);
        patterns.emplace_back(row);
        row = next;
    }
    // With fewer than four rows there is no zone table to fill, and the rows already taken out
    // stay out.
    if (patterns.size() < 4) return;
    const auto figures = AreaFiguresOf(part, record.Profile, record.Formula);
    std::vector<xmlNodePtr> zoneCells[3];
    for (const cls_ZONE& z : record.Zones.Items()) {
        const ListTexts whole = TextsOf(z.Areas, src, part.WagonLength);
        xmlNodePtr rows[4];
        // Each zone appends its own copy of the four rows at the end of the table, in the order of
        // the zones.
        for (int r = 0; r < 4; ++r) rows[r] = vandrel::AppendCopy(table, patterns[static_cast<std::size_t>(r)].get());
        const auto resCells = vandrel::WordChildren(rows[0], "tc");
        const auto capCells = vandrel::WordChildren(rows[1], "tc");
        const auto lenCells = vandrel::WordChildren(rows[2], "tc");
        if (!resCells.empty()) doc.WriteCellText(resCells[0], z.s_RES, true);
        for (std::size_t k = 0; k < z.Areas.Items().size(); ++k) {
            const cls_AREA& a = z.Areas.Items()[k];
            const std::size_t c = static_cast<std::size_t>(column(a));
            // The area as the zone holds it: the last one cut at the zone's
            // end, with the force the calculation gave that cut length.
            AreaFigures fig = a.Index >= 1 && a.Index < static_cast<int>(figures.size())
                                  ? figures[static_cast<std::size_t>(a.Index)]
                                  : AreaFigures{};
            fig.F = k < z.AreaF.size() ? z.AreaF[k] : 0.0f;
            const AreaTexts t = TextsOf(a, fig, part.WagonLength);
            if (c < resCells.size()) doc.WriteCellText(resCells[c], t.f, false);
            if (c < capCells.size()) doc.WriteCellText(capCells[c], t.capacity, false);
            if (c < lenCells.size()) doc.WriteCellText(lenCells[c], t.length, false);
        }
        const auto fill = [&](xmlNodePtr r, const char* name, const std::string& text) {
            if (xmlNodePtr cell = vandrel::FindMarkedNodeIn(r, "tc", name)) doc.WriteCellText(cell, text, false);
        };
        // The zone's own force, as the calculation counted its shoes from it.
        fill(rows[0], "MARK_ZONE_F", num::Single(RoundTo(z.F, 3)));
        fill(rows[1], "MARK_ZONE_CAPACITY", whole.capacity);
        fill(rows[2], "MARK_ZONE_LENGTH", whole.length);
        fill(rows[3], "MARK_ZONE_GRADIENT", whole.gradient);
        // The area cells of every zone (cells 3 to n + 2) are gathered by row kind, so that
        // forces, capacities and lengths each get one size across all zones.
        const std::vector<xmlNodePtr>* kinds[3] = {&resCells, &capCells, &lenCells};
        for (int kind = 0; kind < 3; ++kind)
            for (std::size_t c = 3; c < kinds[kind]->size() && c < static_cast<std::size_t>(n) + 3; ++c)
                zoneCells[kind].push_back((*kinds[kind])[c]);
    }
    // Forces, capacities and lengths each in one size through all zones.
    if (n > 1)
        for (const auto& cells : zoneCells) FitOnOneLine(doc, cells);
}

// --- the graphical report (codes 5, 6) ---------------------------------------------------

void FillGraphical(const WordTemplate& doc, const DocumentSource& src, cls_PART& part) {
    const cls_CALC& record = *src.record;
    FillHeader(doc, src);
    FillMethodHeader(doc, src);
    const cls_AREAs& areas = part.Areas;
    const int n = areas.Count();
    const auto figures = AreaFiguresOf(part, record.Profile, record.Formula);
    xmlNodePtr centre = doc.FindMarkedNode("tc", "MARK_ZONE_CENTER");
    xmlNodePtr left = doc.FindMarkedNode("tc", "MARK_ZONE_LEFT");
    xmlNodePtr right = doc.FindMarkedNode("tc", "MARK_ZONE_RIGHT");
    const int H = RowPoints(centre);

    // Both curves share one scale. lo and hi start at 0 and are widened to whole numbers, so
    // values from -2.3 to 4.1 give a scale from -3 to 5.
    double lo = 0.0, hi = 0.0;
    for (int i = 1; i <= n; ++i) {
        const AreaFigures& f = figures[static_cast<std::size_t>(i)];
        lo = std::min({lo, static_cast<double>(f.AccumF), static_cast<double>(f.AccumGradient)});
        hi = std::max({hi, static_cast<double>(f.AccumF), static_cast<double>(f.AccumGradient)});
    }
    lo = std::floor(lo);
    hi = std::ceil(hi);
    const double k = hi == lo ? 0.0 : H / (hi - lo);
    // As in the profile, lo maps to the bottom of the row (H) and hi to its top (0).
    auto y = [&](double v) { return static_cast<double>(RoundHalfEven(H - k * (v - lo))); };

    // Scale lines.
    const double leftWidth = CellPoints(left), centreWidth = CellPoints(centre);
    xmlNodePtr leftText = FindShape(left, "TBX_LEFT");
    xmlNodePtr rightText = FindShape(right, "TBX_RIGHT");
    xmlNodePtr scaleLine = FindShape(left, "LINE_LEFT");
    // A line for every whole number; where the numbers would stand closer
    // than their height, only every 2nd, 5th, 10th... is written.
    long long every = 1;
    // every becomes the first step whose spacing, k × step, is at least the text height plus 1 pt.
    // With k = 3 pt and 10 pt text, steps 1 and 2 give 3 and 6 pt and step 5 gives 15, so every
    // fifth number is written. With k = 0 it stays 1, and if no step is enough it ends at 1000.
    if (const double textHeight = std::max(StyleValue(leftText, "height"), StyleValue(rightText, "height")); k > 0.0)
        for (const long long step : {1LL, 2LL, 5LL, 10LL, 20LL, 50LL, 100LL, 200LL, 500LL, 1000LL}) {
            every = step;
            if (k * static_cast<double>(step) >= textHeight + 1.0) break;
        }
    // Every whole value gets a line; only the multiples of every get a number, on both sides,
    // centred on its line.
    for (long long v = static_cast<long long>(lo); v <= static_cast<long long>(hi); ++v) {
        for (xmlNodePtr pattern : {leftText, rightText}) {
            if (!pattern || v % every != 0) continue;
            xmlNodePtr copy = vandrel::InsertCopyBefore(pattern, pattern);
            SetShapeText(doc, copy, num::Integer(v));
            SetStyleValue(copy, "margin-top", y(static_cast<double>(v)) - StyleValue(copy, "height") / 2.0);
        }
        if (scaleLine)
            SetLine(vandrel::InsertCopyBefore(scaleLine, scaleLine), leftWidth, y(static_cast<double>(v)),
                    leftWidth + centreWidth, y(static_cast<double>(v)));
    }
    Remove(leftText);
    Remove(rightText);
    Remove(scaleLine);

    // Grid column 2 is split by length, like the three rows of cells below it.
    SplitGrid(doc, TableOf(centre), 2, areas, true);
    const auto tops = SplitMark(doc, "MARK_ZONE_TOP", areas, true);
    const auto centres = SplitCell(doc, centre, areas, true);
    const auto bottoms = SplitMark(doc, "MARK_ZONE_BOTTOM", areas, true);
    // The distances under the chart are measured from the first area's start.
    const float firstMark1 = n > 0 ? areas.Mark1(1) : 0.0f;
    // A zero wagon length falls back to 1.
    const float wagonLength = part.WagonLength > 0.0f ? part.WagonLength : 1.0f;
    // The lookup is 1-based and gives null past the end of the list, so a missing row yields null
    // shapes, which FindShape and Remove accept.
    auto at = [](const std::vector<xmlNodePtr>& v, int i) {
        return static_cast<std::size_t>(i - 1) < v.size() ? v[static_cast<std::size_t>(i - 1)] : nullptr;
    };

    // The axles over the chart and the distances under it are laid out along
    // the whole chart, each then written into the cell of its area.
    std::vector<double> cellLeft(1, 0.0);
    struct Pending {
        xmlNodePtr pattern;
        double cellLeft;
        std::string text;
        shoecalc::LabelRequest request;
    };
    std::vector<Pending> above, starts, below;
    std::vector<xmlNodePtr> patterns;
    auto pending = [&](xmlNodePtr pattern, double left, double x, const std::string& text) {
        shoecalc::LabelRequest r;
        r.x = left + x;
        r.width = shoecalc::SerifTextWidth(text, FontPoints(pattern));
        r.height = StyleValue(pattern, "height");
        r.anchor = shoecalc::LabelAnchor::Centre;
        return Pending{pattern, left, text, r};
    };

    // Holds the sum of gradient × length over the areas before the current one, the numerator of
    // the mean gradient.
    double weightedBefore = 0.0;
    for (int i = 1; i <= n && i <= static_cast<int>(centres.size()); ++i) {
        const cls_AREA& a = areas.Item(i);
        const AreaFigures& f = figures[static_cast<std::size_t>(i)];
        const AreaFigures& prev = figures[static_cast<std::size_t>(i - 1)];
        xmlNodePtr cell = centres[static_cast<std::size_t>(i - 1)];
        xmlNodePtr top = at(tops, i);
        xmlNodePtr bottom = at(bottoms, i);
        const double w = CellPoints(cell);
        const double left = cellLeft.back();
        cellLeft.push_back(left + w);
        SetLine(FindShape(cell, "LINE_NORM"), 0.0, y(f.AccumF), w, y(i == 1 ? 0.0 : prev.AccumF));

        // The mean gradient from the start of the part, metre by metre.
        if (xmlNodePtr curve = FindShape(cell, "LINE_GRADIENT")) {
            // In the first area, the mean gradient from the start is the area's own gradient, so
            // it is drawn as one flat segment.
            if (i == 1) {
                SetLine(vandrel::InsertCopyBefore(curve, curve), 0.0, y(f.AccumGradient), w, y(f.AccumGradient));
            } else if (a.Length > 0.0f) {
                const double L = a.Length;
                // Later areas are drawn one metre at a time. After 100 m at a mean of 2
                // (weightedBefore = 200), an area at -4 gives a mean of (200 - 40) / 110 ≈ 1.45
                // after 10 m.
                auto m = [&](double t) {
                    const double length = prev.AccumLength + t;
                    return length > 0.0 ? (weightedBefore + a.Gradient * t) / length : 0.0;
                };
                for (int t = 0; t < L; ++t)
                    SetLine(vandrel::InsertCopyBefore(curve, curve), w * t / L, y(m(t + 1.0)), w * (t + 1) / L, y(m(t)));
            }
            // The curve pattern goes once its copies are made.
            Remove(curve);
        }
        // The sum is added to only after the area is drawn, so m uses the earlier areas alone.
        weightedBefore += static_cast<double>(a.Gradient) * a.Length;

        if (xmlNodePtr distance = FindShape(bottom, "TBX_BOTTOM")) {
            patterns.push_back(distance);
            // Each area's start is labelled with the distance from the start of the part:
            // AccumLength less the area's own length.
            starts.push_back(pending(distance, left, 0.0, DrawingNumber(f.AccumLength - a.Length)));
        }

        const float m1 = areas.Mark1(i), m2 = areas.Mark2(i);
        xmlNodePtr lineNorm = FindShape(cell, "LINE_CENTER_NORM"), lineGrad = FindShape(cell, "LINE_CENTER_GRAD");
        xmlNodePtr topNorm = FindShape(top, "TBX_TOP_NORM"), topGrad = FindShape(top, "TBX_TOP_GRAD");
        xmlNodePtr bottomNorm = FindShape(bottom, "TBX_BOTTOM_NORM"), bottomGrad = FindShape(bottom, "TBX_BOTTOM_GRAD");
        for (const cls_POINT& p : record.Zones.Points) {
            // A point goes to the area whose span holds it, counting the area's end but not its
            // start. Turns (kinds 0 and 1) get nothing; kind 3 uses the gradient shapes, and kinds
            // 2 and 4 the norm shapes.
            if (!(m1 < p.Mark && p.Mark <= m2) || a.Length <= 0.0f) continue;
            if (p.PROP < 2) continue;
            const bool grad = p.PROP == 3;
            const double x = (p.Mark - m1) * w / a.Length;
            const double d = p.Mark - firstMark1;
            // The axles up to the point are the distance times 4 over the wagon length, rounded
            // down to the setting's multiple. 105 m with 14 m wagons gives 30, which prints as 28
            // with a setting of 4.
            const float axles = RoundDownToMultiple(static_cast<float>(d) * 4.0f / wagonLength,
                                                    std::max(1, src.settings.AxisRoundDownNum));
            if (xmlNodePtr l = grad ? lineGrad : lineNorm) SetLine(vandrel::InsertCopyBefore(l, l), x, 0.0, x, H);
            if (xmlNodePtr t = grad ? topGrad : topNorm) above.push_back(pending(t, left, x, Whole(axles)));
            if (xmlNodePtr t = grad ? bottomGrad : bottomNorm) below.push_back(pending(t, left, x, DrawingNumber(d)));
        }
        Remove(lineNorm);
        Remove(lineGrad);
        for (xmlNodePtr pattern : {topNorm, topGrad, bottomNorm, bottomGrad})
            if (pattern) patterns.push_back(pattern);
    }

    // Each strip's labels take the first row of their cell where they print
    // over no other: the rows the template's cell has room for.
    const double width = cellLeft.back();
    // A strip starts at the highest margin-top among its labels and steps by the tallest label. It
    // has as many rows as fit in the cell's height, at least 1, and reaches one row height past
    // either end of the chart. The boxes in taken are shared by the strips on one side of the
    // chart.
    auto place = [&](const std::vector<Pending>& labels, int cellPoints, std::vector<shoecalc::LabelBox>& taken) {
        if (labels.empty()) return;
        double firstTop = StyleValue(labels.front().pattern, "margin-top");
        double rowHeight = 0.0;
        for (const Pending& p : labels) {
            firstTop = std::min(firstTop, StyleValue(p.pattern, "margin-top"));
            rowHeight = std::max(rowHeight, p.request.height);
        }
        if (rowHeight <= 0.0) return;
        std::vector<shoecalc::LabelRequest> requests;
        for (const Pending& p : labels) requests.push_back(p.request);
        shoecalc::LabelStrip strip;
        strip.firstTop = firstTop;
        strip.step = rowHeight;
        strip.rows = std::max(1, static_cast<int>((cellPoints - firstTop) / rowHeight));
        strip.left = -rowHeight;
        strip.right = width + rowHeight;
        strip.clearance = 0.75;
        const auto boxes = shoecalc::PlaceLabels(requests, strip, taken);
        for (std::size_t j = 0; j < labels.size(); ++j) {
            if (!boxes[j]) continue;
            WriteLabel(doc, labels[j].pattern, labels[j].text, *boxes[j], labels[j].cellLeft);
        }
    };
    // The sort is stable, so labels at equal positions keep their order.
    auto byX = [](std::vector<Pending>& v) {
        std::stable_sort(v.begin(), v.end(), [](const Pending& a, const Pending& b) { return a.request.x < b.request.x; });
    };
    byX(above);
    byX(below);
    std::vector<shoecalc::LabelBox> overChart, underChart;
    place(above, RowPoints(at(tops, 1)), overChart);
    // The starts of the areas first: they are the chart's scale.
    place(starts, RowPoints(at(bottoms, 1)), underChart);
    // The point distances go under the area starts and avoid them through underChart.
    place(below, RowPoints(at(bottoms, 1)), underChart);
    for (xmlNodePtr pattern : patterns) Remove(pattern);
}

}  // namespace

bool FillDocument(WordTemplate& document, int reportCode, const DocumentSource& src) {
    if (!src.track || !document.Loaded()) return false;
    // The sample needs only the track's stored records. Every other report needs a part with areas
    // and a positive wagon length.
    if (reportCode == 10) return FillSample(document, src);
    if (!src.part || src.part->Areas.Count() == 0 || src.part->WagonLength <= 0.0f) return false;
    cls_PART& part = *src.part;
    switch (reportCode) {
        case 1:
        case 2: {
            // Shown in the order of the track, from left to right.
            const bool turned = part.Reversed;
            if (turned) part.Turn();
            if (reportCode == 1) FillProfile(document, src, part);
            else FillInitialData(document, src, part);
            // The part is turned back, so the caller keeps it in the direction of the calculation.
            if (turned) part.Turn();
            return true;
        }
        // Both report families read a calculated record, and any other code gives false.
        case 3: case 4: case 7: case 8:
            if (!src.record) return false;
            FillClassical(document, src, part);
            return true;
        case 5: case 6:
            if (!src.record) return false;
            FillGraphical(document, src, part);
            return true;
        default: return false;
    }
}

}  // namespace shoecalc
