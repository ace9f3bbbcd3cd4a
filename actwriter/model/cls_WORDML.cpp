#include "cls_WORDML.h"

#include "Number.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_STAT.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>
#include <filesystem>

namespace actwriter {

using vandrel::FirstWord;
using vandrel::IsWord;
using vandrel::WordChild;
using vandrel::WordChildren;

namespace {

constexpr const char* kDash = "—";

bool IsTitlePage(const std::string& tid) { return tid == "0_000100" || tid == "1_000100"; }
bool ForcesBlocks(const std::string& tid) { return tid == "0_031000" || tid == "1_270000"; }

// The first element of local name `name` in the auxiliary namespace, the
// node itself included.
xmlNodePtr FirstAux(xmlNodePtr node, const char* name) {
    if (!node) return nullptr;
    if (node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
        std::strcmp(reinterpret_cast<const char*>(node->ns->href), kWordAuxNs) == 0 &&
        std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0)
        return node;
    for (xmlNodePtr n = node->children; n; n = n->next)
        if (xmlNodePtr found = FirstAux(n, name)) return found;
    return nullptr;
}

xmlNodePtr Root(xmlDocPtr doc) { return doc ? xmlDocGetRootElement(doc) : nullptr; }

void Remove(xmlNodePtr node) {
    if (!node) return;
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

xmlNodePtr Ancestor(xmlNodePtr node, const char* localName) {
    for (xmlNodePtr n = node ? node->parent : nullptr; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        if (IsWord(n, localName)) return n;
    return nullptr;
}

std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// The element w:<name> of `parent`, appended when it has none.
xmlNodePtr WordChildOrNew(const vandrel::WordTemplate& doc, xmlNodePtr parent, const char* name) {
    if (xmlNodePtr found = WordChild(parent, name)) return found;
    return xmlAddChild(parent, doc.NewWordElement(name).release());
}

// The text element of a merge heading row: its first w:t, else one made in
// the first run of its first cell (and that run or paragraph made too when
// the pattern has none), so that a heading whose pattern run is empty still
// prints its text in the run's face. Null for a row without cells.
xmlNodePtr HeadingText(const vandrel::WordTemplate& doc, xmlNodePtr row) {
    if (xmlNodePtr t = FirstWord(row, "t")) return t;
    xmlNodePtr cell = FirstWord(row, "tc");
    if (!cell) return nullptr;
    xmlNodePtr paragraph = WordChildOrNew(doc, cell, "p");
    xmlNodePtr run = WordChildOrNew(doc, paragraph, "r");
    return xmlAddChild(run, doc.NewWordElement("t").release());
}

// Runs a loader for the export when the item has nothing loaded, and
// unloads afterwards; leaves data a window loaded as it is.
template <typename Loaded, typename Load, typename Unload>
void WithLoaded(Loaded loaded, Load load, Unload unload, const std::function<void()>& work) {
    const bool own = !loaded();
    if (own && !load()) return;
    work();
    if (own) unload();
}

}  // namespace

cls_WORDML::cls_WORDML(cls_TRA* act) : m_act(act) {}

void cls_WORDML::SetItem(cls_ITEM* item) {
    m_item = item;
    if (!m_start) m_start = item;
    OutFilePath = pub_PATH::TmpPath() + m_act->TID() + " " + (m_start ? m_start->Code() : std::string()) + " " +
                  pub_CONV::FileStamp() + ".xml";
}

bool cls_WORDML::InsertOwnSectionProperties() {
    if (!m_item || !Loaded() || IsTitlePage(m_item->TID())) return false;
    xmlNodePtr old = FirstWord(Root(Source()), "sectPr");
    if (!old) return false;
    vandrel::XmlDoc pages = pub_XML::LoadDic("PAGE_LIT");
    vandrel::XmlDoc xsl = pub_XML::LoadXsl("WML/wml_SECTION_PROP_" + pub_LANG::Code());
    pub_XML::SetXslParam(xsl.get(), "v_START_PAGE_NUM", vandrel::number::Integer(m_item->StartPageNum()));
    pub_XML::SetXslParam(xsl.get(), "v_PAGES_COUNT", vandrel::number::Integer(ReservedPages()));
    pub_XML::TransformResult made = pub_XML::TransformWith(pages.get(), xsl.get());
    xmlNodePtr props = made.doc ? FirstWord(Root(made.doc), "sectPr") : nullptr;
    if (!props) return false;
    vandrel::InsertCopyBefore(old, props);
    Remove(old);
    // The result also holds the properties of the pages beyond the reserve.
    if (made.owned) m_sectionProps = std::move(made.owned);
    return true;
}

void cls_WORDML::ExportTableToWord() {
    cls_ITEM* item = m_item;
    if (!item || item->ItemType() != cls_ITEM::Type::Table) return;
    WithLoaded([&] { return item->Rows() != nullptr; }, [&] { return item->LoadTableData(); },
               [&] { item->UnloadTableData(); }, [&] {
        cls_COLUMNs* columns = item->Columns();
        cls_ROWs* rows = item->Rows();
        if (!columns || !rows) return;
        for (int c = 1; c <= columns->Count(); ++c) columns->Item(c)->LoadMergeSource();
        xmlNodePtr pattern = FindMarkedNode("tr", "TABLE_" + item->Code());
        if (!pattern) return;
        const bool merged = item->HasMergedField();
        xmlNodePtr mergePattern = merged ? FindMarkedNode("tr", "MERGE_" + item->Code()) : nullptr;

        // The print texts first: the merge rule looks at the rows around.
        const int n = rows->Count();
        const int m = columns->Count();
        std::vector<std::vector<std::string>> texts(n, std::vector<std::string>(m));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < m; ++c)
                if (cls_CELL* cell = rows->Item(r + 1)->Cell(c + 1)) texts[r][c] = cell->Text(true);
        const bool forced = ForcesBlocks(item->TID());

        int lastMerge = 0;
        for (int r = 0; r < n; ++r) {
            cls_ROW* row = rows->Item(r + 1);
            xmlNodePtr copy = vandrel::InsertCopyBefore(pattern, pattern);
            const std::vector<xmlNodePtr> cells = WordChildren(copy, "tc");
            for (int c = 0; c < m; ++c) {
                cls_COLUMN* column = columns->Item(c + 1);
                if (column->HasMergedField()) {
                    cls_UNIT* unit = row->Unit(c + 1, column->MergedFieldIndex());
                    const int code = unit ? unit->MergeCode() : 0;
                    if (unit && code != lastMerge) {
                        lastMerge = code;
                        if (mergePattern) {
                            xmlNodePtr heading = vandrel::InsertCopyBefore(copy, mergePattern);
                            if (xmlNodePtr t = HeadingText(*this, heading)) {
                                while (t->children) Remove(t->children);
                                const std::string text = unit->MergeText();
                                xmlAddChild(t, xmlNewDocTextLen(Source(), reinterpret_cast<const xmlChar*>(text.data()),
                                                                static_cast<int>(text.size())));
                            }
                        }
                    }
                }
                if (c >= static_cast<int>(cells.size())) continue;
                xmlNodePtr tc = cells[c];
                const std::string& s = texts[r][c];
                SetJustification(tc, s == kDash ? std::string("center") : column->HtmlAlign());
                if (column->VMerge() && !s.empty() && s != kDash) {
                    const std::string p = r > 0 ? texts[r - 1][c] : std::string();
                    const std::string x = r + 1 < n ? texts[r + 1][c] : std::string();
                    const bool force = forced && (r == 0 || texts[r][0] != texts[r - 1][0]);
                    if ((p != s && x == s) || force) SetVerticalMerge(tc, vandrel::VerticalMerge::Restart);
                    else if (p == s) SetVerticalMerge(tc, vandrel::VerticalMerge::Continue);
                }
                if (!column->IsInvariant()) WriteCellText(tc, s, true);
            }
        }
        if (n > 0) Remove(pattern);
        if (merged && mergePattern) Remove(mergePattern);
    });
}

void cls_WORDML::ExportTextToWord() {
    cls_ITEM* item = m_item;
    if (!item) return;
    xmlNodePtr pattern = FindMarkedNode("tr", "TEXT_" + item->Code());
    if (!pattern) return;
    std::vector<std::string> texts;
    WithLoaded([&] { return item->TextFields() != nullptr; }, [&] { return item->LoadTextData(); },
               [&] { item->UnloadTextData(); }, [&] {
        cls_TEXTs* fields = item->TextFields();
        for (int i = 1; fields && i <= fields->Count(); ++i)
            if (!fields->Item(i)->Text().empty()) texts.push_back(fields->Item(i)->Text());
    });
    if (!texts.empty()) {
        for (const std::string& text : texts) {
            xmlNodePtr copy = vandrel::InsertCopyBefore(pattern, pattern);
            xmlNodePtr cell = WordChild(copy, "tc");
            SetJustification(cell, "both");
            WriteCellText(cell, text, true);
        }
        Remove(pattern);
        return;
    }
    if (item->ItemType() == cls_ITEM::Type::Text) {
        xmlNodePtr cell = WordChild(pattern, "tc");
        if (!cell) return;
        WriteCellText(cell, " ", false);
        xmlNodePtr borders = WordChild(CellProperties(cell), "tcBorders");
        if (!borders) {
            vandrel::XmlNode made = NewWordElement("tcBorders");
            borders = made.get();
            PutCellProperty(cell, std::move(made));
        }
        xmlNodePtr bottom = WordChildOrNew(*this, borders, "bottom");
        SetWordAttr(bottom, "val", "single");
        SetWordAttr(bottom, "sz", "8");
        xmlNodePtr root = Root(Source());
        xmlNsPtr aux = xmlSearchNsByHref(Source(), root, reinterpret_cast<const xmlChar*>(kWordAuxNs));
        if (!aux) aux = xmlNewNs(root, reinterpret_cast<const xmlChar*>(kWordAuxNs), reinterpret_cast<const xmlChar*>("wx"));
        xmlSetNsProp(bottom, aux, reinterpret_cast<const xmlChar*>("bdrwidth"), reinterpret_cast<const xmlChar*>("20"));
    } else {
        Remove(Ancestor(pattern, "tbl"));
    }
}

void cls_WORDML::ExportOtherToWord() {
    if (!m_item) return;
    const std::string code = m_item->Code();
    std::shared_ptr<cls_STAT> station = CurrentStation();
    const std::string typeGenitive = station ? station->TypeName(true) : std::string();
    const std::string prefix = m_act->DU41A() ? typeGenitive + " " : std::string();
    const std::string name = prefix + m_act->Name();
    const std::string tid = m_item->TID();
    // The title page and the confirmation share one template and one
    // MARK_TRA_NAME: whichever item fills it first keeps it, so the title's
    // name in capitals is not overwritten by the confirmation's.
    auto fillName = [&](const std::string& text) {
        if (m_nameFilled) return;
        m_nameFilled = FillMark("MARK_TRA_NAME", text, false);
    };
    if (IsTitlePage(tid)) {
        fillName(prefix + Upper(m_act->Name()) + "\n" + (station ? station->RoadName() : ""));
    } else if (tid == "0_000200" || tid == "1_000200") {
        FillMark("MARK_CONFIRM_POST", m_act->ConfirmDocType() + " " + m_act->ConfirmPost(), false);
        FillMark("MARK_CONFIRM_DOC", m_act->ConfirmDocDate() + " " + m_act->ConfirmDocNum(), true);
        fillName(name);
    } else if (tid == "0_060100" || tid == "1_350100") {
        // "Начальник станції" already names the kind of station: the name
        // follows it without the type a second time.
        const QString post = QString::fromStdString(m_act->MakePost()).trimmed();
        const QString type = QString::fromStdString(typeGenitive);
        const bool typeNamed = !type.isEmpty() && (post.compare(type, Qt::CaseInsensitive) == 0 ||
                                                   post.endsWith(" " + type, Qt::CaseInsensitive));
        FillMark("MARK_MAKE_POST",
                 m_act->MakePost() + " " + (typeNamed ? std::string() : typeGenitive + " ") +
                     (station ? station->Name() : std::string()),
                 false);
        FillMark("MARK_MAKE_DATE", m_act->MakeDate(), false);
        FillMark("MARK_MAKE_NAME", m_act->MakeName(), false);
        fillName(name);
    } else if (tid == "0_060200" || tid == "1_350200") {
        FillMark("MARK_INSPECT_POST", m_act->InspectPost(), false);
        FillMark("MARK_INSPECT_DATE", m_act->InspectDate(), false);
        FillMark("MARK_INSPECT_NAME", m_act->InspectName(), false);
    }
}

int cls_WORDML::ReservedPages() const {
    const std::vector<cls_ITEM*> group = m_group.empty() && m_start ? actwriter::GroupItems(m_start) : m_group;
    int pages = 0;
    for (cls_ITEM* item : group) {
        if (item->IsAddition()) return 0;
        pages = std::max(pages, item->PagesCount());
    }
    return pages;
}

int cls_WORDML::InsertBlankPages(int pagesNow) {
    const int reserved = ReservedPages();
    if (!Loaded() || !m_item || reserved < 2 || pagesNow < 1 || pagesNow >= reserved) return 0;
    xmlNodePtr root = Root(Source());
    xmlNodePtr props = FirstWord(root, "sectPr");
    if (!props) return 0;
    // The heading to repeat is that of the item's own table; a template
    // without its bookmark falls back on the document's first table.
    xmlNodePtr table = nullptr;
    if (m_item->ItemType() == cls_ITEM::Type::Table) {
        table = Ancestor(FindMarkedNode("tr", "TABLE_" + m_item->Code()), "tbl");
        if (!table) table = FirstWord(root, "tbl");
        // A table without heading rows would repeat nothing (and a table
        // without rows is not a valid document).
        if (table && !FirstWord(table, "tblHeader")) table = nullptr;
    }
    const int missing = reserved - pagesNow;
    for (int i = 0; i < missing; ++i) {
        vandrel::XmlNode p = NewWordElement("p");
        xmlNodePtr r = xmlAddChild(p.get(), NewWordElement("r").release());
        xmlNodePtr br = xmlAddChild(r, NewWordElement("br").release());
        SetWordAttr(br, "type", "page");
        xmlAddPrevSibling(props, p.release());
        if (!table) continue;
        xmlNodePtr heading = vandrel::InsertCopyBefore(props, table);
        for (xmlNodePtr n = heading->children, next; n; n = next) {
            next = n->next;
            const bool keep = IsWord(n, "tblPr") || IsWord(n, "tblGrid") || (IsWord(n, "tr") && FirstWord(n, "tblHeader"));
            if (!keep) Remove(n);
        }
    }
    return missing;
}

namespace {

constexpr const char* kLayoutMark = "vpg";
// Far above the ids the templates' own bookmarks use.
constexpr int kLayoutMarkIds = 900000;

xmlNodePtr NewAnnotation(xmlDocPtr doc, int id, const std::string* name) {
    xmlNodePtr root = Root(doc);
    xmlNsPtr aml = xmlSearchNsByHref(doc, root, reinterpret_cast<const xmlChar*>(vandrel::kAnnotationNs));
    if (!aml) aml = xmlNewNs(root, reinterpret_cast<const xmlChar*>(vandrel::kAnnotationNs), reinterpret_cast<const xmlChar*>("aml"));
    xmlNsPtr w = xmlSearchNsByHref(doc, root, reinterpret_cast<const xmlChar*>(vandrel::kWordNs));
    xmlNodePtr a = xmlNewDocNode(doc, aml, reinterpret_cast<const xmlChar*>("annotation"), nullptr);
    const std::string number = vandrel::number::Integer(id);
    xmlSetNsProp(a, aml, reinterpret_cast<const xmlChar*>("id"), reinterpret_cast<const xmlChar*>(number.c_str()));
    xmlSetNsProp(a, w, reinterpret_cast<const xmlChar*>("type"),
                 reinterpret_cast<const xmlChar*>(name ? "Word.Bookmark.Start" : "Word.Bookmark.End"));
    if (name) xmlSetNsProp(a, w, reinterpret_cast<const xmlChar*>("name"), reinterpret_cast<const xmlChar*>(name->c_str()));
    return a;
}

bool IsLayoutMark(xmlNodePtr n) {
    if (!n || n->type != XML_ELEMENT_NODE || !n->ns || !n->ns->href ||
        std::strcmp(reinterpret_cast<const char*>(n->ns->href), vandrel::kAnnotationNs) != 0)
        return false;
    xmlChar* id = xmlGetNsProp(n, reinterpret_cast<const xmlChar*>("id"), reinterpret_cast<const xmlChar*>(vandrel::kAnnotationNs));
    const auto value = id ? vandrel::number::ParseInteger(reinterpret_cast<const char*>(id)) : std::nullopt;
    xmlFree(id);
    return value && *value >= kLayoutMarkIds;
}

bool IsHeadingRow(xmlNodePtr tr) {
    return FirstWord(WordChild(tr, "trPr"), "tblHeader") != nullptr;
}

// The blocks of the group's section: its wx:sect, or the body.
xmlNodePtr SectionOf(xmlDocPtr doc) {
    xmlNodePtr root = Root(doc);
    if (xmlNodePtr sect = FirstAux(root, "sect")) return sect;
    return FirstWord(root, "body");
}

}  // namespace

int cls_WORDML::PlaceLayoutMarks() {
    m_marked.clear();
    xmlNodePtr section = Loaded() ? SectionOf(Source()) : nullptr;
    if (!section) return 0;
    std::vector<xmlNodePtr> blocks;
    for (xmlNodePtr n = section->children; n; n = n->next) {
        if (IsWord(n, "tbl")) {
            for (xmlNodePtr tr : WordChildren(n, "tr")) {
                if (IsHeadingRow(tr)) continue;
                blocks.push_back(tr);
                // A row of one cell holds a text, a paragraph for each of its
                // lines: a long text may run over the reserve inside its
                // row, which is then cut between two of its paragraphs.
                const std::vector<xmlNodePtr> cells = WordChildren(tr, "tc");
                if (cells.size() != 1) continue;
                const std::vector<xmlNodePtr> lines = WordChildren(cells.front(), "p");
                blocks.insert(blocks.end(), lines.begin() + (lines.empty() ? 0 : 1), lines.end());
            }
        } else if (IsWord(n, "p") && !FirstWord(WordChild(n, "pPr"), "sectPr")) {
            blocks.push_back(n);
        }
    }
    for (xmlNodePtr block : blocks) {
        // The mark goes at the start of the block's first paragraph, so the
        // layout places it where the block begins.
        xmlNodePtr p = IsWord(block, "p") ? block : FirstWord(block, "p");
        if (!p) continue;
        const int id = kLayoutMarkIds + static_cast<int>(m_marked.size());
        const std::string name = kLayoutMark + vandrel::number::Integer(static_cast<long long>(m_marked.size()));
        xmlNodePtr after = WordChild(p, "pPr");
        xmlNodePtr start = NewAnnotation(Source(), id, &name);
        xmlNodePtr end = NewAnnotation(Source(), id, nullptr);
        if (after) {
            xmlAddNextSibling(after, start);
        } else if (p->children) {
            xmlAddPrevSibling(p->children, start);
        } else {
            xmlAddChild(p, start);
        }
        xmlAddNextSibling(start, end);
        m_marked.push_back(block);
    }
    return static_cast<int>(m_marked.size());
}

void cls_WORDML::RemoveLayoutMarks() {
    for (xmlNodePtr block : m_marked) {
        xmlNodePtr p = IsWord(block, "p") ? block : FirstWord(block, "p");
        for (xmlNodePtr n = p ? p->children : nullptr, next; n; n = next) {
            next = n->next;
            if (IsLayoutMark(n)) Remove(n);
        }
    }
}

bool cls_WORDML::NeedsLayout() const {
    const int reserved = ReservedPages();
    return reserved >= 2 ||
           (reserved == 1 && m_sectionProps &&
            vandrel::Select(m_sectionProps.get(), "/*/*[local-name()='sectPr']").size() >= 2);
}

bool cls_WORDML::InsertOverflowSection(const std::map<std::string, int>& markPages) {
    const int reserved = ReservedPages();
    xmlNodePtr section = Loaded() ? SectionOf(Source()) : nullptr;
    const std::vector<xmlNodePtr> props =
        m_sectionProps ? vandrel::Select(m_sectionProps.get(), "/*/*[local-name()='sectPr']") : std::vector<xmlNodePtr>{};
    if (!section || reserved < 1 || props.size() < 2) return false;
    xmlNodePtr own = nullptr;
    for (xmlNodePtr n = section->last; n && !own; n = n->prev)
        if (IsWord(n, "sectPr")) own = n;
    if (!own) return false;

    xmlNodePtr first = nullptr;
    for (std::size_t i = 0; i < m_marked.size() && !first; ++i) {
        const auto page = markPages.find(kLayoutMark + vandrel::number::Integer(static_cast<long long>(i)));
        if (page == markPages.end() || page->second <= reserved) continue;
        first = m_marked[i];
        // A row may run over a page break (a tall row, a merged block): the
        // row before the first one past the reserve goes along, so that no
        // part of it is left on a page of the reserved numbering; the same
        // for a line of a text before the first line past the reserve.
        const xmlNodePtr before = i > 0 ? m_marked[i - 1] : nullptr;
        if (before && IsWord(first, "tr") && before->parent == first->parent) first = before;
        if (before && IsWord(first->parent, "tc") && (before->parent == first->parent || before == first->parent->parent))
            first = before;
    }
    if (!first) return false;

    // A text cut inside its row: the lines from `first` on go to a copy of
    // the row that follows it, and the cut is made before that copy.
    if (IsWord(first, "p") && IsWord(first->parent, "tc")) {
        xmlNodePtr row = first->parent->parent;
        const std::vector<xmlNodePtr> lines = WordChildren(first->parent, "p");
        const std::size_t cut = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), first) - lines.begin());
        xmlNodePtr rest = vandrel::InsertCopyAfter(row, row);
        const std::vector<xmlNodePtr> copied = WordChildren(WordChild(rest, "tc"), "p");
        for (std::size_t j = 0; j < lines.size(); ++j) Remove(j < cut ? copied[j] : lines[j]);
        first = rest;
    }

    // What moves to the new section: a whole table when its first row is
    // the first past the reserve, else the rows from there on, in a copy of
    // the table that keeps its properties and heading rows.
    xmlNodePtr splitBefore = first;
    if (IsWord(first, "tr")) {
        xmlNodePtr table = first->parent;
        xmlNodePtr firstRow = nullptr;
        for (xmlNodePtr tr : WordChildren(table, "tr"))
            if (!firstRow && !IsHeadingRow(tr)) firstRow = tr;
        if (first == firstRow) {
            splitBefore = table;
        } else {
            xmlNodePtr rest = vandrel::InsertCopyAfter(table, table);
            for (xmlNodePtr n = rest->children, next; n; n = next) {
                next = n->next;
                const bool keep = IsWord(n, "tblPr") || IsWord(n, "tblGrid") || (IsWord(n, "tr") && IsHeadingRow(n));
                if (!keep) Remove(n);
            }
            for (xmlNodePtr n = first, next; n; n = next) {
                next = n->next;
                xmlUnlinkNode(n);
                xmlAddChild(rest, n);
            }
            // A merged block cut by the break starts anew on the new page.
            for (xmlNodePtr tc : WordChildren(first, "tc"))
                if (xmlNodePtr merge = WordChild(WordChild(tc, "tcPr"), "vmerge"))
                    if (vandrel::WordAttr(merge, "val") != "restart") SetWordAttr(merge, "val", "restart");
            splitBefore = rest;
        }
    }

    // The reserved pages end with a paragraph that closes their section; it
    // is kept as small as a paragraph can be, so that it still fits on the
    // last reserved page.
    const auto tinyParagraph = [&] {
        vandrel::XmlNode p = NewWordElement("p");
        xmlNodePtr pPr = xmlAddChild(p.get(), NewWordElement("pPr").release());
        xmlNodePtr spacing = xmlAddChild(pPr, NewWordElement("spacing").release());
        SetWordAttr(spacing, "before", "0");
        SetWordAttr(spacing, "after", "0");
        SetWordAttr(spacing, "line", "20");
        SetWordAttr(spacing, "line-rule", "exact");
        xmlNodePtr rPr = xmlAddChild(pPr, NewWordElement("rPr").release());
        SetWordAttr(xmlAddChild(rPr, NewWordElement("sz").release()), "val", "2");
        return xmlAddPrevSibling(splitBefore, p.release());
    };
    xmlNodePtr breakParagraph = tinyParagraph();
    // A section that begins with a table does not begin a new page in every
    // office program: the new one begins with an empty paragraph as small.
    if (IsWord(splitBefore, "tbl")) tinyParagraph();
    xmlUnlinkNode(own);
    xmlAddChild(WordChild(breakParagraph, "pPr"), own);
    vandrel::AppendCopy(section, props[1]);
    return true;
}

void cls_WORDML::ExportItem(cls_ITEM* item) {
    SetItem(item);
    if (item == m_start && !item->IsAddition()) InsertOwnSectionProperties();
    ExportTableToWord();
    ExportTextToWord();
    ExportOtherToWord();
}

void cls_WORDML::ExportGroup(cls_ITEM* start) {
    m_start = start;
    m_group = actwriter::GroupItems(start);
    for (cls_ITEM* item : m_group) ExportItem(item);
    // The output is named after the start item, whatever was exported last.
    if (m_group.empty()) SetItem(start);
}

std::vector<cls_ITEM*> GroupItems(cls_ITEM* start) {
    if (!start) return {};
    if (start->IsAddition()) return {start};
    std::vector<cls_ITEM*> items;
    cls_ITEMs* all = start->Items();
    for (int i = 1; i <= all->Count(); ++i) {
        cls_ITEM* item = all->Item(i);
        if (!item->IsAddition() && item->StartPageNum() == start->StartPageNum()) items.push_back(item);
    }
    return items;
}

void CloseSection(xmlNodePtr section) {
    // A group split at its reserve already holds a closed section; its own
    // properties are the ones at its end.
    xmlNodePtr props = nullptr;
    for (xmlNodePtr n = section ? section->last : nullptr; n && !props; n = n->prev)
        if (IsWord(n, "sectPr")) props = n;
    if (!props) props = FirstWord(section, "sectPr");
    if (!props) return;
    xmlNsPtr ns = props->ns;
    xmlNodePtr p = xmlNewDocNode(section->doc, ns, reinterpret_cast<const xmlChar*>("p"), nullptr);
    xmlNodePtr pPr = xmlNewChild(p, ns, reinterpret_cast<const xmlChar*>("pPr"), nullptr);
    xmlAddPrevSibling(props, p);
    xmlUnlinkNode(props);
    xmlAddChild(pPr, props);
}

std::vector<PrintGroup> PrintableGroups(const cls_TRA& act) {
    std::vector<PrintGroup> groups;
    if (!act.ITEMs()) return groups;
    vandrel::XmlDoc xsl = pub_XML::LoadXsl("TRA/TRA_FOR_PRINT");
    pub_XML::TransformResult listed = pub_XML::TransformWith(act.ITEMs()->DotDocument(), xsl.get());
    for (xmlNodePtr item : vandrel::Select(listed.doc, "//ITEM[@CODE]"))
        groups.push_back({vandrel::AttrOr(item, "CODE"), pub_LANG::LangText(item)});
    return groups;
}

std::string PrintFilePath(const cls_TRA& act) {
    return pub_PATH::TmpPath() + act.TID() + " " + pub_CONV::FileStamp() + ".xml";
}

PrintOutcome PrintGroups(cls_TRA& act, const std::vector<cls_ITEM*>& starts, const std::string& outPath,
                         const PrintOptions& options) {
    PrintOutcome out;
    if (starts.empty()) return out;
    std::vector<std::unique_ptr<cls_WORDML>> groups;
    int done = 0;
    for (cls_ITEM* start : starts) {
        auto writer = std::make_unique<cls_WORDML>(&act);
        const std::string dot = start->PrintDotPath();
        if (writer->Load(dot) == vandrel::DotLoad::Loaded) {
            writer->ExportGroup(start);
            groups.push_back(std::move(writer));
        } else {
            out.missing.push_back(dot);
        }
        if (options.progress) options.progress(++done, static_cast<int>(starts.size()));
    }
    if (groups.empty()) {
        out.result = PrintResult::NoTemplate;
        return out;
    }

    // Reserved pages: every group that reserves pages is laid out in one go,
    // with marks that tell where each row begins. A short group is padded
    // to its reserve; a long one gets a section of lettered pages from the
    // first row past it.
    out.result = PrintResult::Printed;
    std::vector<cls_WORDML*> counted;
    std::vector<std::string> files;
    if (options.counter) {
        for (auto& g : groups) {
            if (!g->NeedsLayout()) continue;
            g->PlaceLayoutMarks();
            const vandrel::SaveResult saved = g->Save(&out.error);
            g->RemoveLayoutMarks();
            if (saved != vandrel::SaveResult::Saved) {
                out.result = PrintResult::WriteFailed;
                return out;
            }
            counted.push_back(g.get());
            files.push_back(g->OutFilePath);
        }
    }
    if (!files.empty()) {
        const std::vector<PageLayout> layouts = options.counter(files);
        for (std::size_t i = 0; i < counted.size(); ++i) {
            const PageLayout layout = i < layouts.size() ? layouts[i] : PageLayout{};
            if (layout.pages < 1) {
                out.result = PrintResult::PageCountFailed;
                out.error = files[i];
                continue;
            }
            if (layout.pages > counted[i]->ReservedPages()) counted[i]->InsertOverflowSection(layout.marks);
            else counted[i]->InsertBlankPages(layout.pages);
        }
        // The first group's file stays in Tmp/ like a print of its item; the
        // others were only needed for their layout.
        std::error_code ec;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (counted[i] != groups.front().get()) std::filesystem::remove(files[i], ec);
    }

    // Joining: the first group's document takes the sections of the others.
    cls_WORDML& result = *groups.front();
    const std::size_t t = groups.size();
    xmlNodePtr body = FirstWord(xmlDocGetRootElement(result.Source()), "body");
    if (t > 1) CloseSection(FirstAux(body, "sect"));
    for (std::size_t d = 1; d < t && body; ++d) {
        xmlNodePtr section = FirstAux(xmlDocGetRootElement(groups[d]->Source()), "sect");
        if (!section) continue;
        xmlNodePtr moved = vandrel::AppendCopy(body, section);
        if (d + 1 < t) CloseSection(moved);
        groups[d]->UnloadDot();
    }
    out.groups = static_cast<int>(t);
    result.OutFilePath = outPath;
    if (result.Save(&out.error) != vandrel::SaveResult::Saved) out.result = PrintResult::WriteFailed;
    return out;
}

}  // namespace actwriter
