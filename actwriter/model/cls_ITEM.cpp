/*
 * Reads the items of an act template and, for each item, derives its number, tree position and
 * print template path from its CODE and attributes. It also attaches the item's table rows and
 * text fields to a data element of the parent act's station document. cls_ITEMs builds one
 * cls_ITEM per template ITEM when constructed. Each item holds only its template element and, once
 * found or made, its data element. Columns, rows and texts are built on demand, columns before
 * rows, because rows are built from the columns present at that moment.
 */
#include "cls_ITEM.h"

#include "Number.h"
#include "Text.h"
#include "cls_COLUMN.h"
#include "cls_ROW.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

namespace actwriter {

int TemplateNumber(const xmlNode* element, const char* name) {
    return vandrel::number::CInt(pub_CONV::NzZero(vandrel::Attr(element, name)));
}

bool TemplateFlag(const xmlNode* element, const char* name) { return TemplateNumber(element, name) == 1; }

std::string WithLineBreaks(std::string s) {
    // Each stored "<BR>" marker becomes CR LF; ToStore below does the reverse.
    vandrel::ReplaceAll(s, "<BR>", "\r\n");
    return s;
}

std::string ToStore(std::string s) {
    vandrel::ReplaceAll(s, "\r\n", "\n");
    // CR LF is collapsed to LF first so it yields one "<BR>", not two: "a\r\nb\nc" becomes
    // "a<BR>b<BR>c".
    vandrel::ReplaceAll(s, "\n", "<BR>");
    return s;
}

// --- cls_ITEMs -----------------------------------------------------------------

cls_ITEMs::cls_ITEMs(cls_TRA* parent, vandrel::XmlDoc dot, xmlNodePtr body)
    : m_parent(parent), m_dot(std::move(dot)), m_body(body) {
    // Building the items here means a later LoadItems call destroys these items, so pointers to
    // them must not be kept across a reload.
    LoadItems();
}

cls_ITEMs::~cls_ITEMs() = default;

void cls_ITEMs::LoadItems() {
    m_items.clear();
    for (xmlNodePtr item : vandrel::ChildElements(m_body, "ITEM")) m_items.push_back(std::make_unique<cls_ITEM>(this, item));
}

cls_ITEM* cls_ITEMs::Item(int n) const { return n >= 1 && n <= Count() ? m_items[n - 1].get() : nullptr; }

cls_ITEM* cls_ITEMs::Item(const std::string& id) const {
    for (const auto& item : m_items)
        if (item->ID() == id) return item.get();
    return nullptr;
}

// --- cls_ITEM ------------------------------------------------------------------

cls_ITEM::cls_ITEM(cls_ITEMs* items, xmlNodePtr dotSource) : m_items(items), m_dot(dotSource) {}

cls_ITEM::~cls_ITEM() {
    // Rows refer to the columns; they go first.
    m_rows.reset();
    m_texts.reset();
    m_columns.reset();
}

cls_TRA* cls_ITEM::ParentTRA() const { return m_items ? m_items->ParentTRA() : nullptr; }

std::string cls_ITEM::Code() const { return vandrel::AttrOr(m_dot, "CODE"); }
std::string cls_ITEM::Text() const { return vandrel::AttrOr(m_dot, "NAME"); }
cls_ITEM::Type cls_ITEM::ItemType() const {
    const int t = TemplateNumber(m_dot, "TYPE_CODE_REF");
    // A TYPE_CODE_REF outside 0..3 gives Heading, and so does a missing one, which reads as 0;
    // Heading's Image is "CLOSE".
    return t >= 0 && t <= 3 ? static_cast<Type>(t) : Type::Heading;
}
bool cls_ITEM::HideNum() const { return TemplateFlag(m_dot, "HIDE_NUM"); }
bool cls_ITEM::IsAddition() const { return TemplateFlag(m_dot, "PR_ADDITION"); }
int cls_ITEM::StartPageNum() const { return TemplateNumber(m_dot, "START_PAGE_NUM"); }
int cls_ITEM::PagesCount() const { return TemplateNumber(m_dot, "PAGES_COUNT"); }

xmlNodePtr cls_ITEM::Table() const { return vandrel::FirstChildElement(m_dot, "TABLE"); }
bool cls_ITEM::AutoNum() const { return TemplateFlag(Table(), "AUTO_NUM"); }
bool cls_ITEM::AllowAdd() const { return TemplateFlag(Table(), "ALLOW_ADD"); }
bool cls_ITEM::AllowDel() const { return TemplateFlag(Table(), "ALLOW_DEL"); }
bool cls_ITEM::AllowEdit() const { return TemplateFlag(Table(), "ALLOW_EDIT"); }
int cls_ITEM::MaxRowNum() const { return TemplateNumber(Table(), "MAX_ROW_NUM"); }

std::string cls_ITEM::ID() const { return "T" + Code(); }

std::string cls_ITEM::TID() const {
    const cls_TRA* act = ParentTRA();
    return std::string(act && act->DU41A() ? "1_" : "0_") + Code();
}

namespace {
int Part(const std::string& code, std::size_t at) {
    // Reads the two-digit pair starting at `at`; a code too short for it counts as 0, so the code
    // "03" is level 1.
    return code.size() >= at + 2 ? vandrel::number::CInt(code.substr(at, 2)) : 0;
}
}  // namespace

int cls_ITEM::Level() const {
    const std::string code = Code();
    // For a six-digit code each pair is one level: "030401" is level 3, "030400" level 2, "030000"
    // level 1.
    if (Part(code, 4) != 0) return 3;
    if (Part(code, 2) != 0) return 2;
    return 1;
}

std::string cls_ITEM::Num() const {
    if (HideNum()) return {};
    const std::string code = Code();
    const std::string a = vandrel::number::Integer(Part(code, 0));
    switch (Level()) {
        case 1: return a + ". ";
        case 2: return a + "." + vandrel::number::Integer(Part(code, 2)) + " ";
        default:
            return a + "." + vandrel::number::Integer(Part(code, 2)) + "." + vandrel::number::Integer(Part(code, 4)) + " ";
    }
}

std::string cls_ITEM::Parent() const {
    const std::string id = ID();
    switch (Level()) {
        case 1: return "R";
        // The parent's ID zeroes the deeper pairs of this ID: "T030401" has parent "T030400", and
        // "T030400" has parent "T030000".
        case 2: return id.substr(0, 3) + "0000";
        default: return id.substr(0, 5) + "00";
    }
}

std::string cls_ITEM::Image() const {
    switch (ItemType()) {
        case Type::Text: return "TEXT";
        case Type::Table: return "TABLE";
        case Type::Title: return "TITLE";
        case Type::Heading: break;
    }
    return "CLOSE";
}

std::string cls_ITEM::PrintDotPath() const {
    const cls_TRA* act = ParentTRA();
    const std::string folder = pub_PATH::DotPath() + "DU41" + (act && act->DU41A() ? "A" : "") + "/";
    const std::string tail = "_" + pub_LANG::Code() + ".xml";
    std::string code = Code();
    // Additions keep their own template. Any other item uses the template of the first
    // non-addition item that starts on the same page, which may be itself, so all items of one
    // page share one print file.
    if (!IsAddition() && m_items) {
        const int page = StartPageNum();
        for (int i = 1; i <= m_items->Count(); ++i) {
            const cls_ITEM* other = m_items->Item(i);
            if (!other->IsAddition() && other->StartPageNum() == page) {
                code = other->Code();
                break;
            }
        }
    }
    return folder + "ITEM_" + code + tail;
}

bool cls_ITEM::CanHaveNote() const { return vandrel::SelectFirst(m_dot, "TEXT//FIELD") != nullptr; }

bool cls_ITEM::HasMergedField() {
    // Columns are built only on first use here, so rows already loaded are kept.
    if (!m_columns) LoadColumns();
    for (int c = 1; c <= m_columns->Count(); ++c)
        if (m_columns->Item(c)->HasMergedField()) return true;
    return false;
}

void cls_ITEM::LoadColumns() {
    // Rows point at the columns being replaced, so they are dropped before the new columns are
    // built.
    m_rows.reset();
    m_columns = std::make_unique<cls_COLUMNs>(this, vandrel::FirstChildElement(Table(), "COLGROUP"));
}

xmlNodePtr cls_ITEM::EnsureDataSource() {
    // The element found or made is cached, and later calls return it without searching.
    if (m_data) return m_data;
    cls_TRA* act = ParentTRA();
    // Without a parent act there is no station document, so this returns null and the Load methods
    // return false.
    if (!act) return nullptr;
    const std::string code = Code();
    // An existing ITEM with the same CODE under the act's source is reused; otherwise a new one is
    // appended and stays in the document.
    for (xmlNodePtr data : vandrel::ChildElements(act->Source(), "ITEM"))
        if (vandrel::Attr(data, "CODE") == code) return m_data = data;
    m_data = pub_XML::AddChild(act->StationDocument(), act->Source(), "ITEM");
    pub_XML::SetAttribute(act->StationDocument(), m_data, "CODE", code);
    return m_data;
}

bool cls_ITEM::LoadTableData() {
    if (ItemType() != Type::Table) return false;
    if (!EnsureDataSource()) return false;
    if (!m_columns) LoadColumns();
    // Rows are rebuilt from the stored TRs on each call, so unsaved changes to rows loaded earlier
    // are discarded.
    m_rows = std::make_unique<cls_ROWs>(this);
    m_rows->SetSource(m_data);
    return true;
}

void cls_ITEM::UnloadTableData() { m_rows.reset(); }

bool cls_ITEM::LoadTextData() {
    xmlNodePtr dotText = vandrel::FirstChildElement(m_dot, "TEXT");
    if (!dotText || !EnsureDataSource()) return false;
    // The TEXT child of the data element is made when missing, so loading texts changes the
    // station document even when nothing is entered.
    xmlNodePtr dataText = pub_XML::GetOrAddChild(ParentTRA()->StationDocument(), m_data, "TEXT");
    m_texts = std::make_unique<cls_TEXTs>(this, dotText, dataText);
    m_texts->LoadData();
    return true;
}

void cls_ITEM::UnloadTextData() { m_texts.reset(); }

void cls_ITEM::SaveUpdateDate() {
    if (xmlNodePtr data = EnsureDataSource())
        pub_XML::SetAttribute(ParentTRA()->StationDocument(), data, "DATE_UPDATE", pub_CONV::DateStamp());
}

}  // namespace actwriter
