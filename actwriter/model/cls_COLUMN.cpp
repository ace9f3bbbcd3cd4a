/*
 * Builds the column and field objects of a table item from the template's COL and FIELD elements,
 * and gives each field's attributes, help text and entry sources. cls_COLUMNs makes one cls_COLUMN
 * per COL, numbered from 1, and each column makes one cls_FIELD per FIELD. TIDs chain item TID,
 * column and field number with two digits each. A field builds its sources through MakeSource,
 * from a dictionary or the station document, optionally through a stylesheet. DataSource and
 * GroupSource are made on first call and cached. IndexSource maps the data source once, when
 * EntryText or FillUnits first needs it.
 */
#include "cls_COLUMN.h"

#include "Number.h"
#include "Text.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <QString>

namespace actwriter {

namespace {

// Pads a single digit: 3 gives "03", 12 gives "12", and three digits stay as they are.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + vandrel::number::Integer(n); }

}  // namespace

// --- cls_COLUMNs ---------------------------------------------------------------

cls_COLUMNs::cls_COLUMNs(cls_ITEM* item, xmlNodePtr colgroup) : m_item(item), m_colgroup(colgroup) {
    int index = 0;
    // The index counts COL elements only, so other children do not shift the numbers.
    for (xmlNodePtr col : vandrel::ChildElements(colgroup, "COL"))
        m_columns.push_back(std::make_unique<cls_COLUMN>(item, col, ++index));
}

cls_COLUMNs::~cls_COLUMNs() = default;

// Positions start at 1: Item(0) and Item(Count() + 1) are both null.
cls_COLUMN* cls_COLUMNs::Item(int n) const { return n >= 1 && n <= Count() ? m_columns[n - 1].get() : nullptr; }

// --- cls_COLUMN ----------------------------------------------------------------

cls_COLUMN::cls_COLUMN(cls_ITEM* item, xmlNodePtr col, int index)
    : m_item(item), m_col(col), m_index(index), m_fields(std::make_unique<cls_FIELDs>(this, col)) {}

cls_COLUMN::~cls_COLUMN() = default;

// Item TID "X1" and column 4 give "X1_04"; a column without an item gives "_04".
std::string cls_COLUMN::TID() const { return (m_item ? m_item->TID() : std::string()) + "_" + TwoDigits(m_index); }

int cls_COLUMN::Width() const {
    std::string width = vandrel::AttrOr(m_col, "WIDTH");
    // The last character is dropped whatever it is, so a trailing unit sign is ignored; a bare
    // "255" would parse as 25.
    if (!width.empty()) width.pop_back();
    const auto n = vandrel::number::ParseInteger(width);
    // A value that is not a number or lies outside 0..255 gives 0.
    return n && *n >= 0 && *n <= 255 ? static_cast<int>(*n) : 0;
}

bool cls_COLUMN::ShowDash() const { return TemplateFlag(m_col, "SHOW_DASH"); }
bool cls_COLUMN::FirstLitBig() const { return TemplateFlag(m_col, "FIRST_LIT_BIG"); }
bool cls_COLUMN::VMerge() const { return TemplateFlag(m_col, "MERGE"); }

std::string cls_COLUMN::HtmlAlign() const {
    return QString::fromStdString(vandrel::AttrOr(m_col, "ALIGN")).toLower().toStdString();
}

// Any alignment other than center, including none, is shown as left.
cls_COLUMN::Align cls_COLUMN::FlexAlign() const { return HtmlAlign() == "center" ? Align::Center : Align::Left; }

// Invariant means exactly one field, and that field's DOT_TEXT is not empty.
bool cls_COLUMN::IsInvariant() const { return m_fields->Count() == 1 && !m_fields->Item(1)->DotText().empty(); }

bool cls_COLUMN::HasMergedField() const { return MergedFieldIndex() != 0; }

int cls_COLUMN::MergedFieldIndex() const {
    for (int f = 1; f <= m_fields->Count(); ++f)
        if (m_fields->Item(f)->IsMerged()) return f;
    return 0;
}

// Only merged fields that have no source yet are loaded, so a second call rebuilds nothing.
void cls_COLUMN::LoadMergeSource() {
    for (int f = 1; f <= m_fields->Count(); ++f)
        if (m_fields->Item(f)->IsMerged() && !m_fields->Item(f)->MergeSource()) m_fields->Item(f)->LoadMergeSource();
}

// --- cls_FIELDs ----------------------------------------------------------------

cls_FIELDs::cls_FIELDs(cls_COLUMN* parent, xmlNodePtr col) : m_parent(parent) {
    int index = 0;
    for (xmlNodePtr field : vandrel::ChildElements(col, "FIELD"))
        m_fields.push_back(std::make_unique<cls_FIELD>(parent, field, ++index));
}

cls_FIELDs::~cls_FIELDs() = default;

cls_FIELD* cls_FIELDs::Item(int n) const { return n >= 1 && n <= Count() ? m_fields[n - 1].get() : nullptr; }

// A linear search; the first field with that TID wins.
cls_FIELD* cls_FIELDs::Item(const std::string& tid) const {
    for (const auto& field : m_fields)
        if (field->TID() == tid) return field.get();
    return nullptr;
}

// --- cls_FIELD -----------------------------------------------------------------

cls_FIELD::cls_FIELD(cls_COLUMN* column, xmlNodePtr field, int index) : m_column(column), m_field(field), m_index(index) {}

xmlDocPtr cls_FIELD::DataSource() const {
    // Fields that are not choices get null. MakeSource never returns null here, so even an empty
    // source is cached and the transform runs only once per field.
    if (m_dataSource || !IsChoice()) return m_dataSource.get();
    const cls_TRA* act = m_column && m_column->ParentItem() ? m_column->ParentItem()->ParentTRA() : nullptr;
    // The act's TID is passed quoted as v_TRA_CODE, so the stylesheet receives a string literal.
    // Without an act the plain source is built instead.
    if (UseTRACode() && act) m_dataSource = MakeSource(Attr("SRC_DIC"), Attr("SRC_XSL"), "v_TRA_CODE", "'" + act->TID() + "'");
    else m_dataSource = MakeSource(Attr("SRC_DIC"), Attr("SRC_XSL"), {}, {});
    return m_dataSource.get();
}

xmlDocPtr cls_FIELD::GroupSource() const {
    if (!m_groupSource && IsChoice() && IsGrouped()) m_groupSource = MakeSource(Attr("GRP_DIC"), Attr("GRP_XSL"), {}, {});
    return m_groupSource.get();
}

cls_FIELD::~cls_FIELD() = default;

std::string cls_FIELD::Attr(const char* name) const { return vandrel::AttrOr(m_field, name); }

vandrel::XmlDoc cls_FIELD::MakeSource(const std::string& dic, const std::string& xsl, const std::string& param,
                                      const std::string& value) const {
    const cls_TRA* act = m_column && m_column->ParentItem() ? m_column->ParentItem()->ParentTRA() : nullptr;
    xmlDocPtr station = act ? act->StationDocument() : nullptr;
    vandrel::XmlDoc dictionary;
    // With no dictionary named, the input is the station document of the item's act.
    xmlDocPtr source = station;
    if (!dic.empty()) {
        dictionary = pub_XML::LoadDic(dic);
        source = dictionary.get();
    }
    // With neither a station document nor a dictionary document at hand, a new empty document
    // stands in for null.
    if (!source) return vandrel::NewEmptyDoc();
    // Without a stylesheet, the dictionary is handed over as loaded, while the station document is
    // deep-copied so the field owns its own document.
    if (xsl.empty()) return dictionary ? std::move(dictionary) : vandrel::XmlDoc(xmlCopyDoc(source, 1));
    vandrel::XmlDoc stylesheet = pub_XML::LoadXsl(xsl, param, value);
    auto result = pub_XML::TransformWith(source, stylesheet.get());
    // A transform that yields no owned document also gives an empty document.
    return result.owned ? std::move(result.owned) : vandrel::NewEmptyDoc();
}

std::string cls_FIELD::TID() const { return (m_column ? m_column->TID() : std::string()) + "_" + TwoDigits(m_index); }

cls_FIELD::Type cls_FIELD::FieldType() const {
    const int t = TemplateNumber(m_field, "TYPE_CODE_REF");
    // A TYPE_CODE_REF outside 0..3 reads as Fixed.
    return t >= 0 && t <= 3 ? static_cast<Type>(t) : Type::Fixed;
}

std::string cls_FIELD::DataType() const {
    // Only input fields have a data type, returned in upper case.
    if (FieldType() != Type::Input) return {};
    return QString::fromStdString(Attr("DATA_TYPE")).toUpper().toStdString();
}

int cls_FIELD::MaxLength() const { return TemplateNumber(m_field, "MAX_LENGTH"); }
std::string cls_FIELD::DataFormat() const { return Attr("FORMAT"); }
std::string cls_FIELD::ShortHelp() const { return Attr("HELP"); }

std::string cls_FIELD::Help(const std::string& languageCode) const {
    const bool rus = languageCode == "RUS";
    std::string help;
    switch (FieldType()) {
        case Type::Fixed: help = rus ? "Значение не редактируется " : "Значення не редагується "; break;
        // The input text is the same in both languages.
        case Type::Input: help = "Ввод "; break;
        case Type::Choice:
        case Type::FillChoice:
            if (MultiSelect()) help = rus ? "Множественный выбор " : "Множинний вибір ";
            else help = rus ? "Выбор " : "Вибір ";
            break;
    }
    help += ShortHelp();
    // The Ctrl hint is added only for a choice field with TEXT_EDIT.
    if (IsChoice() && TextEdit()) help += std::string(" (+Ctrl - ") + (rus ? "редактировать текст)" : "редагувати текст)");
    // The final blank is always added, so a fixed field without HELP ends in two blanks.
    return help + " ";
}

std::string cls_FIELD::Help() const { return Help(pub_LANG::Code()); }

std::string cls_FIELD::DotText() const { return Attr("DOT_TEXT"); }
std::string cls_FIELD::TextBefore() const { return WithLineBreaks(Attr("DIV_BEFORE")); }
std::string cls_FIELD::TextAfter() const { return WithLineBreaks(Attr("DIV_AFTER")); }
bool cls_FIELD::UseTRACode() const { return TemplateFlag(m_field, "PR_USE_TRA_CODE"); }
int cls_FIELD::ParentColumnRef() const { return TemplateNumber(m_field, "PARENT_COLUMN_REF"); }
int cls_FIELD::ParentFieldRef() const { return TemplateNumber(m_field, "PARENT_FIELD_REF"); }
bool cls_FIELD::TextEdit() const { return TemplateFlag(m_field, "TEXT_EDIT"); }
bool cls_FIELD::MultiSelect() const { return TemplateFlag(m_field, "MULTI_SELECT"); }
std::string cls_FIELD::MultiSeparator() const { return MultiSelect() ? WithLineBreaks(Attr("MULTI_SEPARATOR")) : std::string(); }

vandrel::XmlDoc cls_FIELD::DataSourceLimited(const std::string& code) const {
    const auto n = vandrel::number::ParseInteger(code);
    // Text that is not a whole number is passed as 0. The document is built on every call and
    // never cached.
    return MakeSource(Attr("SRC_DIC"), Attr("SRC_XSL"), "v_CODE_LIMIT", vandrel::number::Integer(n.value_or(0)));
}

void cls_FIELD::IndexSource() const {
    if (m_indexed) return;
    // The flag is set before scanning, so a source with no entries is not scanned again.
    m_indexed = true;
    for (xmlNodePtr item : vandrel::Select(DataSource(), "//ITEM[@CODE_OBJ]")) {
        // XPath compares CODE_OBJ with a number as a number: "05" is 5.
        const auto n = vandrel::number::ParseDouble(vandrel::AttrOr(item, "CODE_OBJ"));
        // Only whole values are indexed: "05" and "5.0" both index as 5, while "2.5" is left out.
        if (n && *n == static_cast<double>(static_cast<long long>(*n)))
            m_items.emplace(static_cast<long long>(*n), item);  // the first in document order stays
    }
    // Rows are keyed by CODE as plain text, unlike the numeric ITEM keys, so "05" and "5" are
    // different keys; TRs sharing a CODE keep document order.
    for (xmlNodePtr tr : vandrel::Select(DataSource(), "//BODY/TR")) m_rows[vandrel::AttrOr(tr, "CODE")].push_back(tr);
}

std::string cls_FIELD::EntryText(long long code) const {
    IndexSource();
    const auto it = m_items.find(code);
    // An unknown code gives an empty text.
    return it == m_items.end() ? std::string() : pub_LANG::LangText(vandrel::FirstChildElement(it->second, "NAME"));
}

std::vector<xmlNodePtr> cls_FIELD::FillUnits(const std::string& code) const {
    IndexSource();
    std::vector<xmlNodePtr> units;
    const auto it = m_rows.find(code);
    if (it == m_rows.end()) return units;
    // The UNITs of all matching TRs are joined in order: two TRs with two UNITs each give four.
    for (xmlNodePtr tr : it->second)
        for (xmlNodePtr unit : vandrel::ChildElements(tr, "UNIT")) units.push_back(unit);
    return units;
}

bool cls_FIELD::IsGrouped() const { return !Attr("GRP_XSL").empty(); }
bool cls_FIELD::IsMerged() const { return !Attr("MRG_XSL").empty(); }

void cls_FIELD::LoadMergeSource() {
    // Unlike the cached sources, this one is rebuilt on every call; for a field that is not
    // merged, the source is left as it was.
    if (IsMerged()) m_mergeSource = MakeSource({}, Attr("MRG_XSL"), {}, {});
}

}  // namespace actwriter
