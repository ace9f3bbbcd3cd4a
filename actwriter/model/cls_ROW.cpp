/*
 * Models the rows of a table item as row, cell, unit and reference objects, composes their display
 * and print texts, and copies them to and from the TR/TD/FIELD elements under the item's data
 * element. SetSource reads each stored TR into a fresh cls_ROW, whose cells and units mirror the
 * item's current columns and fields. SaveData later replaces every TR from these objects. A unit's
 * text comes from its own text, its field's template text, or its references resolved against the
 * field's choice, group or merge sources. Positions start at 1 throughout, and Renumber keeps row
 * indexes equal to positions after each insert, delete or move.
 */
#include "cls_ROW.h"

#include "Number.h"
#include "Text.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <QString>

#include <optional>

namespace actwriter {

namespace {

// A reference code as it may go into a query: a whole number, or nothing.
std::optional<std::string> QueryCode(const std::string& code) {
    // The code is trimmed, parsed and written out again, so only a formatted whole number is
    // spliced into the XPath queries below; " 12a" or "" gives nullopt and the caller finds no
    // entry.
    const auto n = vandrel::number::ParseInteger(vandrel::Trimmed(code));
    if (!n) return std::nullopt;
    return vandrel::number::Integer(*n);
}

std::string ChildText(const xmlNode* element, const char* name) {
    return pub_LANG::LangText(vandrel::FirstChildElement(element, name));
}

// The first field of the first column of the peregon items: their printed
// text carries the number of tracks of the peregon.
bool IsPeregonField(const std::string& tid) {
    return tid == "0_010201_01_01" || tid == "0_010202_01_01" || tid == "1_010101_01_01" || tid == "1_010102_01_01";
}

}  // namespace

// --- cls_REF / cls_REFs ----------------------------------------------------------

void cls_REF::SetCode(const std::string& code) {
    m_code = code;
    const cls_FIELD* field = m_unit ? m_unit->Field() : nullptr;
    // Only a single-select FillChoice field with a non-empty code fills other units; every other
    // ref just stores its code.
    if (!field || field->FieldType() != cls_FIELD::Type::FillChoice || field->MultiSelect() || code.empty()) return;
    cls_ROW* row = m_unit->ParentCell()->ParentRow();
    // Each unit element from FillUnits names its target by COLUMN and FIELD attributes, counted
    // from 1 like Unit(c, f), and supplies the language text.
    for (xmlNodePtr unit : field->FillUnits(code)) {
        const int c = vandrel::number::CInt(vandrel::AttrOr(unit, "COLUMN"));
        const int f = vandrel::number::CInt(vandrel::AttrOr(unit, "FIELD"));
        // A source naming a unit outside the row is a faulty installation: ignored.
        if (cls_UNIT* target = row->Unit(c, f)) target->SetText(pub_LANG::LangText(unit));
    }
}

std::string cls_REF::Text() const {
    const auto code = QueryCode(m_code);
    if (!code || !m_unit) return {};
    // The code is parsed again from the normalized form, which QueryCode has already shown to be a
    // whole number.
    return m_unit->Field()->EntryText(*vandrel::number::ParseInteger(*code));
}

cls_REF* cls_REFs::Add(const std::string& code) {
    // SetCode runs after the ref is stored, so adding a FillChoice ref also fills its row. During
    // LoadData, fill texts overwrite units loaded earlier in the row and are overwritten by units
    // loaded after it.
    m_refs.push_back(std::make_unique<cls_REF>(m_unit));
    m_refs.back()->SetCode(code);
    return m_refs.back().get();
}

cls_REF* cls_REFs::Item(int n) const { return n >= 1 && n <= Count() ? m_refs[n - 1].get() : nullptr; }

// --- cls_UNIT ------------------------------------------------------------------

cls_UNIT::cls_UNIT(cls_CELL* cell, cls_FIELD* field)
    : m_cell(cell), m_field(field), m_refs(std::make_unique<cls_REFs>(this)) {}

cls_UNIT::~cls_UNIT() = default;

std::string cls_UNIT::FullText() const {
    std::string text;
    switch (m_field->FieldType()) {
        case cls_FIELD::Type::Fixed: {
            text = m_field->DotText();
            if (!text.empty()) break;
            const cls_ROW* row = m_cell->ParentRow();
            // A Fixed field with no template text shows the row number only in the first field of
            // the first column of an auto-numbered item, for example "3" in the third row;
            // elsewhere it shows the unit's own text.
            if (row->ParentItem()->AutoNum() && m_cell->Column()->Index() == 1 && m_field->Index() == 1)
                text = vandrel::number::Integer(row->Index());
            else
                text = m_text;
            break;
        }
        case cls_FIELD::Type::Input:
        case cls_FIELD::Type::FillChoice: text = m_text; break;
        case cls_FIELD::Type::Choice:
            // A Choice field with free text editing shows the typed text. Otherwise the references
            // are rendered, either grouped or joined by the field's separator; refs named "a" and
            // "b" with ", " give "a, b".
            if (m_field->TextEdit()) {
                text = m_text;
            } else if (m_field->IsGrouped()) {
                text = GroupText();
            } else {
                const std::string separator = m_field->MultiSeparator();
                for (int r = 1; r <= m_refs->Count(); ++r) {
                    if (r > 1) text += separator;
                    text += m_refs->Item(r)->Text();
                }
            }
            break;
    }
    // Stored "<BR>" markers become line breaks whichever branch produced the text.
    return WithLineBreaks(text);
}

std::string cls_UNIT::GroupText() const {
    std::string condition;
    for (int r = 1; r <= m_refs->Count(); ++r)
        if (const auto code = QueryCode(m_refs->Item(r)->Code()))
            condition += (condition.empty() ? "@ITEM_CODE=" : " or @ITEM_CODE=") + *code;
    // With no usable code no query is run and the text is empty.
    if (condition.empty()) return {};
    const auto selected = vandrel::Select(m_field->GroupSource(), "//ITEM[" + condition + "]");
    if (selected.empty()) return {};
    // The divider between groups comes from the first selected entry and may itself contain
    // "<BR>".
    const std::string divider = WithLineBreaks(vandrel::AttrOr(selected.front(), "GROUP_DIVIDER"));
    const std::string separator = m_field->MultiSeparator();
    std::string result;
    for (std::size_t i = 0; i < selected.size();) {
        const std::string group = vandrel::AttrOr(selected[i], "GROUP_CODE");
        std::size_t end = i;
        std::string joined;
        // Only consecutive entries with the same GROUP_CODE form one group. Entries A and B of
        // group 1 followed by C of group 2 give BEFORE_MULTI, A, separator, B, AFTER_MULTI, then
        // the divider, then BEFORE_SINGLE, C, AFTER_SINGLE.
        while (end < selected.size() && vandrel::AttrOr(selected[end], "GROUP_CODE") == group) {
            if (end > i) joined += separator;
            joined += ChildText(selected[end], "ITEM_TEXT");
            ++end;
        }
        const bool single = end - i == 1;
        if (!result.empty()) result += divider;
        result += ChildText(selected[i], single ? "GROUP_TEXT_BEFORE_SINGLE" : "GROUP_TEXT_BEFORE_MULTI");
        result += joined;
        result += ChildText(selected[i], single ? "GROUP_TEXT_AFTER_SINGLE" : "GROUP_TEXT_AFTER_MULTI");
        i = end;
    }
    return result;
}

xmlNodePtr cls_UNIT::MergeNode() const {
    // Only a merged field with exactly one reference can have a merge entry; no refs or several
    // refs give null.
    if (!m_field->IsMerged() || m_refs->Count() != 1) return nullptr;
    const auto code = QueryCode(m_refs->Item(1)->Code());
    if (!code) return nullptr;
    // number(@CODE_OBJ) compares numerically, so a stored CODE_OBJ of "007" still matches code 7.
    return vandrel::SelectFirst(m_field->MergeSource(), "//ITEM[number(@CODE_OBJ)=" + *code + "]");
}

int cls_UNIT::MergeCode() const {
    xmlNodePtr node = MergeNode();
    return node ? vandrel::number::CInt(vandrel::AttrOr(node, "MERGE_CODE")) : 0;
}

std::string cls_UNIT::MergeText() const { return ChildText(MergeNode(), "MERGE_TEXT"); }

std::string cls_UNIT::PeregonTracksText() const {
    const cls_ROW* row = m_cell->ParentRow();
    // Column 2, field 1 of the same row holds the reference whose code selects the entry from the
    // transformed list.
    const cls_UNIT* kind = row->Unit(2, 1);
    if (!kind || kind->Refs()->Count() == 0) return {};
    const auto code = QueryCode(kind->Refs()->Item(1)->Code());
    const cls_ITEM* item = row->ParentItem();
    const cls_TRA* act = item->ParentTRA();
    if (!code || !act) return {};
    // The first stylesheet gets the act's TID and the item's code as quoted string parameters and
    // runs over the station document. The second runs over that output, and DicText looks up the
    // kind's code in the result.
    vandrel::XmlDoc first = pub_XML::LoadXsl("GROUP/PEREGON_TRACK_COUNT1", "v_TRA_CODE", "'" + act->TID() + "'");
    pub_XML::SetXslParam(first.get(), "v_ITEM_CODE", "'" + item->Code() + "'");
    auto counted = pub_XML::TransformWith(act->StationDocument(), first.get());
    vandrel::XmlDoc second = pub_XML::LoadXsl("GROUP/PEREGON_TRACK_COUNT2");
    auto named = pub_XML::TransformWith(counted.doc, second.get());
    return pub_LANG::DicText(named.doc, *vandrel::number::ParseInteger(*code), "NAME", false);
}

std::string cls_UNIT::PrintText() const {
    xmlNodePtr merge = MergeNode();
    // In print, a merge entry's PRINT_TEXT replaces the unit's own text.
    std::string text = merge ? WithLineBreaks(ChildText(merge, "PRINT_TEXT")) : FullText();
    if (IsPeregonField(m_field->TID())) {
        const cls_UNIT* kind = m_cell->ParentRow()->Unit(2, 1);
        // The track text is added only when column 2, field 1 has a reference; the space is added
        // even when that lookup yields nothing.
        if (kind && kind->Refs()->Count() > 0) text += " " + PeregonTracksText();
    }
    return text;
}

bool cls_UNIT::Locked() const {
    const std::string tid = m_field->TID();
    // The exception list is loaded again on every call.
    vandrel::XmlDoc exceptions = pub_XML::LoadDot("FIELD_EXCEPTION");
    xmlNodePtr group = vandrel::SelectFirst(exceptions.get(), "//ITEM[FIELD[@TID='" + tid + "']]");
    if (!group) return false;
    const cls_FIELDs* fields = m_cell->Column()->Fields();
    // Group members that are not fields of this column are skipped. A member in this cell whose
    // FullText is non-empty locks the unit.
    for (xmlNodePtr other : vandrel::Select(group, "FIELD[@TID!='" + tid + "']")) {
        const cls_FIELD* field = fields->Item(vandrel::AttrOr(other, "TID"));
        if (!field) continue;
        const cls_UNIT* unit = m_cell->Unit(field->Index());
        if (unit && !unit->FullText().empty()) return true;
    }
    return false;
}

xmlNodePtr cls_UNIT::Source(xmlDocPtr doc) const {
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, BAD_CAST "FIELD", nullptr);
    switch (m_field->FieldType()) {
        // Fixed values come from the template or the row number, so an empty TEXT is stored.
        case cls_FIELD::Type::Fixed: pub_XML::SetAttribute(doc, element, "TEXT", ""); break;
        case cls_FIELD::Type::Input: pub_XML::SetAttribute(doc, element, "TEXT", ToStore(m_text)); break;
        case cls_FIELD::Type::Choice:
        case cls_FIELD::Type::FillChoice:
            // With text editing the typed text is stored and references are not. Otherwise only
            // the REF codes are stored, so a FillChoice unit's own text is not saved.
            if (m_field->TextEdit()) {
                pub_XML::SetAttribute(doc, element, "TEXT", ToStore(m_text));
            } else {
                for (int r = 1; r <= m_refs->Count(); ++r) {
                    xmlNodePtr ref = xmlNewChild(element, nullptr, BAD_CAST "REF", nullptr);
                    pub_XML::SetAttribute(doc, ref, "CODE", m_refs->Item(r)->Code());
                }
            }
            break;
    }
    // The element is returned unattached; SaveData adds it to a TD.
    return element;
}

// --- cls_CELL ------------------------------------------------------------------

cls_CELL::cls_CELL(cls_ROW* row, cls_COLUMN* column) : m_row(row), m_column(column) {
    const cls_FIELDs* fields = column->Fields();
    // Units mirror the column's fields at construction, and columns rebuilt later are not
    // reflected here, which is why LoadColumns drops the rows.
    for (int f = 1; f <= fields->Count(); ++f) m_units.push_back(std::make_unique<cls_UNIT>(this, fields->Item(f)));
}

cls_CELL::~cls_CELL() = default;

cls_UNIT* cls_CELL::Unit(int n) const { return n >= 1 && n <= Count() ? m_units[n - 1].get() : nullptr; }

std::string cls_CELL::Text(bool forPrint) const {
    std::string s;
    for (int i = 1; i <= Count(); ++i) {
        const cls_UNIT* unit = m_units[i - 1].get();
        const std::string t = forPrint ? unit->PrintText() : unit->FullText();
        // Blank units add nothing, not even their TextBefore or TextAfter.
        if (vandrel::Trimmed(t).empty()) continue;
        // TextBefore is left out only when it would lead the cell after skipped units: with units
        // "" and "B" the cell starts with "B", while the first unit always gets its TextBefore.
        if (!(s.empty() && i > 1)) s += unit->Field()->TextBefore();
        s += t;
        s += unit->Field()->TextAfter();
    }
    if (m_column->FirstLitBig() && !s.empty()) {
        QString q = QString::fromStdString(s);
        // The first UTF-16 character is upper-cased through QChar, so a non-Latin first letter is
        // capitalized too.
        q[0] = q[0].toUpper();
        s = q.toStdString();
    }
    if (m_column->ShowDash()) s = pub_CONV::DashIfEmpty(s);
    return s;
}

// --- cls_ROW -------------------------------------------------------------------

cls_ROW::cls_ROW(cls_ITEM* item) : m_item(item) {
    const cls_COLUMNs* columns = item->Columns();
    // Without loaded columns the row has no cells.
    for (int c = 1; columns && c <= columns->Count(); ++c)
        m_cells.push_back(std::make_unique<cls_CELL>(this, columns->Item(c)));
}

cls_ROW::~cls_ROW() = default;

cls_CELL* cls_ROW::Cell(int n) const { return n >= 1 && n <= Count() ? m_cells[n - 1].get() : nullptr; }

cls_UNIT* cls_ROW::Unit(int c, int f) const {
    const cls_CELL* cell = Cell(c);
    return cell ? cell->Unit(f) : nullptr;
}

// --- cls_ROWs ------------------------------------------------------------------

cls_ROWs::cls_ROWs(cls_ITEM* item) : m_item(item) {}
cls_ROWs::~cls_ROWs() = default;

void cls_ROWs::SetSource(xmlNodePtr data) {
    m_source = data;
    m_rows.clear();
    // Earlier rows are discarded, and each stored TR is appended as a new row and then filled.
    for (xmlNodePtr tr : vandrel::ChildElements(data, "TR")) LoadData(tr, AddNew());
}

cls_ROW* cls_ROWs::AddNew(int position) {
    auto row = std::make_unique<cls_ROW>(m_item);
    cls_ROW* made = row.get();
    // A position outside 1..Count, including the default 0, appends. AddNew(2) on three rows
    // inserts before the second row, and Renumber then gives indexes 1 to 4.
    if (position >= 1 && position <= Count()) {
        m_rows.insert(m_rows.begin() + (position - 1), std::move(row));
        Renumber();
    } else {
        m_rows.push_back(std::move(row));
        made->m_index = Count();
    }
    return made;
}

void cls_ROWs::LoadData(xmlNodePtr tr, cls_ROW* row) {
    if (!tr || !row) return;
    const auto tds = vandrel::ChildElements(tr, "TD");
    // TDs and FIELDs are matched to cells and units by position. Extra stored elements are
    // ignored, and missing ones leave the unit as built.
    for (int c = 1; c <= row->Count() && c <= static_cast<int>(tds.size()); ++c) {
        const cls_CELL* cell = row->Cell(c);
        const auto fields = vandrel::ChildElements(tds[c - 1], "FIELD");
        for (int f = 1; f <= cell->Count() && f <= static_cast<int>(fields.size()); ++f) {
            cls_UNIT* unit = cell->Unit(f);
            const cls_FIELD* field = unit->Field();
            // Fixed units keep no stored value, so their TEXT attribute is not read.
            if (field->FieldType() == cls_FIELD::Type::Fixed) continue;
            const auto text = vandrel::Attr(fields[f - 1], "TEXT");
            const std::string type = field->DataType();
            if (type == "NUMERIC") {
                // A NUMERIC text that does not parse leaves the unit's text unchanged; a parsed
                // one is written again by number::Single.
                const auto value = text ? pub_CONV::ParseSingle(text) : std::nullopt;
                if (value) unit->SetText(vandrel::number::Single(*value));
            } else if (type == "DATE") {
                unit->SetText(text.value_or(std::string()));
            } else {
                unit->SetText(pub_CONV::TextFromStore(text));
            }
            // References are appended to any the unit already holds.
            for (xmlNodePtr ref : vandrel::ChildElements(fields[f - 1], "REF")) unit->Refs()->Add(vandrel::AttrOr(ref, "CODE"));
        }
    }
}

void cls_ROWs::SaveData() {
    if (!m_source) return;
    for (xmlNodePtr tr : vandrel::ChildElements(m_source, "TR")) {
        // All stored TRs are removed first, so rows deleted in memory also disappear from the
        // element.
        xmlUnlinkNode(tr);
        xmlFreeNode(tr);
    }
    xmlDocPtr doc = m_source->doc;
    // Rows go before a note (TEXT) so that the stored order stays rows, then note.
    xmlNodePtr note = vandrel::FirstChildElement(m_source, "TEXT");
    for (const auto& row : m_rows) {
        xmlNodePtr tr = xmlNewDocNode(doc, nullptr, BAD_CAST "TR", nullptr);
        if (note) xmlAddPrevSibling(note, tr);
        else xmlAddChild(m_source, tr);
        for (int c = 1; c <= row->Count(); ++c) {
            xmlNodePtr td = xmlNewChild(tr, nullptr, BAD_CAST "TD", nullptr);
            const cls_CELL* cell = row->Cell(c);
            for (int f = 1; f <= cell->Count(); ++f) xmlAddChild(td, cell->Unit(f)->Source(doc));
        }
    }
}

bool cls_ROWs::Delete(int position) {
    if (position < 1 || position > Count()) return false;
    m_rows.erase(m_rows.begin() + (position - 1));
    Renumber();
    return true;
}

// No renumbering is needed once the list is empty.
void cls_ROWs::DeleteAll() { m_rows.clear(); }

bool cls_ROWs::MoveUp(int position) {
    // The first row cannot move up; MoveDown likewise refuses the last row.
    if (position < 2 || position > Count()) return false;
    std::swap(m_rows[position - 1], m_rows[position - 2]);
    Renumber();
    return true;
}

bool cls_ROWs::MoveDown(int position) {
    if (position < 1 || position >= Count()) return false;
    std::swap(m_rows[position - 1], m_rows[position]);
    Renumber();
    return true;
}

cls_ROW* cls_ROWs::Item(int position) const { return position >= 1 && position <= Count() ? m_rows[position - 1].get() : nullptr; }

void cls_ROWs::Renumber() {
    int i = 0;
    // Indexes restart from 1 in list order, so Index matches the position used by Item, Delete and
    // the moves.
    for (auto& row : m_rows) row->m_index = ++i;
}

}  // namespace actwriter
