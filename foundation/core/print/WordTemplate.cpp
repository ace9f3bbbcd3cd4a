/*
 * Fills WordprocessingML 2003 print templates in place. WordTemplate owns the parsed document:
 * Load parses it, FindMarkedNode locates a row or cell by the element that follows a named
 * bookmark, and then WriteCellText, SetJustification, SetVerticalMerge and PutCellProperty edit
 * that cell. RemoveAnnotations, Save and Show come last. New w: elements are made through WordNs,
 * which declares the w: prefix on the root when it is missing. Copies of existing nodes go through
 * Settle, so they reuse the document's namespace declarations. Helpers compare namespace URI and
 * local name, never prefixes.
 */
#include "WordTemplate.h"

#include "TextFile.h"
#include "pub_CONV.h"
#include "pub_WORDVIEWER.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace vandrel {
namespace {

// Only elements with a namespace whose URI equals `ns` pass; prefixes are ignored.
bool InNs(const xmlNode* node, const char* ns) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0;
}

// Compares the local name alone; callers check the namespace separately.
bool LocalIs(const xmlNode* node, std::string_view name) {
    return name == reinterpret_cast<const char*>(node->name);
}

// The bookmark of that name, in document order, among `node`, its
// following siblings and everything below them.
xmlNodePtr FindAnnotation(xmlNodePtr node, std::string_view name) {
    // Walks depth first. A matching bookmark is returned without looking inside it.
    for (xmlNodePtr n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (InNs(n, kAnnotationNs) && LocalIs(n, "annotation") && WordAttr(n, "name") == name) return n;
        if (xmlNodePtr found = FindAnnotation(n->children, name)) return found;
    }
    return nullptr;
}

void CollectAnnotations(xmlNodePtr node, std::vector<xmlNodePtr>& out) {
    // Nothing inside a bookmark is collected, and the nodes are only gathered here, so the caller
    // can unlink them without breaking this walk.
    for (xmlNodePtr n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (InNs(n, kAnnotationNs) && LocalIs(n, "annotation")) out.push_back(n);
        else CollectAnnotations(n->children, out);
    }
}

// The place of each cell property in the schema's sequence.
int PropertyRank(const xmlNode* node) {
    // Names outside this list rank 11, after every known property.
    static constexpr std::array<std::string_view, 11> order = {
        "tcW", "gridSpan", "hmerge", "vmerge", "tcBorders", "shd", "noWrap", "tcMar", "textFlow", "vAlign", "hideMark"};
    for (std::size_t i = 0; i < order.size(); ++i)
        if (LocalIs(node, order[i])) return static_cast<int>(i);
    return static_cast<int>(order.size());
}

void SetText(xmlNodePtr element, const std::string& text) {
    // Every child goes, not just text, before the single new text node.
    while (element->children) {
        xmlNodePtr child = element->children;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    // The explicit length copies the whole string, including any embedded zero bytes.
    xmlAddChild(element, xmlNewDocTextLen(element->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                          static_cast<int>(text.size())));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR, LF and CR LF each end one line: "a\r\nb\n" gives "a", "b", "".
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // The text after the last break is always pushed, so a text without breaks is one line.
    lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitAt(const std::string& text, std::string_view marker) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // "ab&shy;cd" gives "ab" and "cd". Without the marker, the whole text is the single piece.
    for (std::size_t at; (at = text.find(marker, from)) != std::string::npos; from = at + marker.size())
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace

namespace {

// A copy made outside the tree declares the namespaces it uses on itself;
// once it is in place those declarations repeat the document's and go.
xmlNodePtr Settle(xmlNodePtr copy) {
    // 1: libxml2's option that removes redundant declarations (not in its headers).
    if (copy) xmlDOMWrapReconcileNamespaces(nullptr, copy, 1);
    return copy;
}

}  // namespace

xmlNodePtr AppendCopy(xmlNodePtr parent, xmlNodePtr node) {
    // Copied into the target's document first, then linked, then settled.
    return Settle(xmlAddChild(parent, xmlDocCopyNode(node, parent->doc, 1)));
}

xmlNodePtr InsertCopyBefore(xmlNodePtr sibling, xmlNodePtr node) {
    return Settle(xmlAddPrevSibling(sibling, xmlDocCopyNode(node, sibling->doc, 1)));
}

xmlNodePtr InsertCopyAfter(xmlNodePtr sibling, xmlNodePtr node) {
    return Settle(xmlAddNextSibling(sibling, xmlDocCopyNode(node, sibling->doc, 1)));
}

bool IsWord(const xmlNode* node, std::string_view localName) {
    return InNs(node, kWordNs) && LocalIs(node, localName);
}

// Only direct children are checked, in order.
xmlNodePtr WordChild(const xmlNode* parent, std::string_view localName) {
    if (!parent) return nullptr;
    for (xmlNodePtr n = parent->children; n; n = n->next)
        if (IsWord(n, localName)) return n;
    return nullptr;
}

std::vector<xmlNodePtr> WordChildren(const xmlNode* parent, std::string_view localName) {
    std::vector<xmlNodePtr> out;
    if (!parent) return out;
    for (xmlNodePtr n = parent->children; n; n = n->next)
        if (IsWord(n, localName)) out.push_back(n);
    return out;
}

// Searches depth first, the node itself included.
xmlNodePtr FirstWord(xmlNodePtr node, std::string_view localName) {
    if (!node) return nullptr;
    if (IsWord(node, localName)) return node;
    for (xmlNodePtr n = node->children; n; n = n->next)
        if (xmlNodePtr found = FirstWord(n, localName)) return found;
    return nullptr;
}

std::string WordAttr(const xmlNode* node, const char* localName) {
    if (!node) return {};
    XmlString value(xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(localName),
                                 reinterpret_cast<const xmlChar*>(kWordNs)));
    // An absent attribute gives null from xmlGetNsProp, read here as "".
    return value ? reinterpret_cast<const char*>(value.get()) : std::string();
}

DotLoad WordTemplate::Load(const std::string& path) {
    // Reset first, so a failed load leaves Loaded() false.
    m_source.reset();
    std::error_code ec;
    // The error_code overload does not throw. A missing or unreachable path reports Missing.
    if (!std::filesystem::is_regular_file(path, ec)) return DotLoad::Missing;
    ParseOptions options;
    options.blanks = Blanks::Drop;
    options.refuseDoctype = true;
    m_source = ParseXmlFile(path, options);
    return m_source ? DotLoad::Loaded : DotLoad::Unreadable;
}

xmlNodePtr FindMarkedNodeIn(xmlNodePtr root, std::string_view kind, std::string_view name) {
    // Only the first bookmark of that name in document order is used.
    const xmlNodePtr mark = root ? FindAnnotation(root->children, name) : nullptr;
    if (!mark) return nullptr;
    // Sibling elements after the bookmark are tested themselves first, then their descendants;
    // text and other nodes are skipped.
    for (xmlNodePtr n = mark->next; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (IsWord(n, kind)) return n;
        if (xmlNodePtr inside = FirstWord(n, kind)) return inside;
    }
    return nullptr;
}

xmlNodePtr WordTemplate::FindMarkedNode(std::string_view kind, std::string_view name) const {
    return m_source ? FindMarkedNodeIn(xmlDocGetRootElement(m_source.get()), kind, name) : nullptr;
}

void WordTemplate::WriteCellText(xmlNodePtr cell, const std::string& text, bool hyphenate) const {
    if (!cell) return;
    // The patterns stay in the tree while they are copied, so that the
    // copies find the document's namespaces instead of declaring their own;
    // the pattern paragraph leaves the cell at the end.
    xmlNodePtr paragraph = WordChild(cell, "p");
    // A cell without a paragraph gets an empty one to serve as the pattern.
    if (!paragraph) paragraph = xmlAddChild(cell, NewWordElement("p").release());
    // Holds the pattern paragraph, which is unlinked from the cell once all lines are written.
    XmlNode taken(paragraph);
    xmlNodePtr run = WordChild(paragraph, "r");
    if (!run) run = xmlAddChild(paragraph, NewWordElement("r").release());
    // An empty text still produces one paragraph containing one blank run.
    for (const std::string& line : SplitLines(text.empty() ? std::string(" ") : text)) {
        // Each line's paragraph is appended as the cell's last child. It keeps the pattern's
        // properties and other children.
        xmlNodePtr p = AppendCopy(cell, paragraph);
        // The copy of the pattern run leaves the paragraph's copy.
        for (xmlNodePtr n = p->children, o = paragraph->children; n && o; n = n->next, o = o->next) {
            // The copy mirrors the pattern child for child, so the child at the run's position is
            // the run's copy.
            if (o == run) {
                xmlUnlinkNode(n);
                xmlFreeNode(n);
                break;
            }
        }
        const std::string marked = hyphenate ? pub_CONV::InsertSoftHyphens(line) : line;
        // For "Signal" marked as "Sig&shy;nal", two runs are written: "Sig", then "nal" preceded
        // by a w:softHyphen.
        const std::vector<std::string> pieces = hyphenate ? SplitAt(marked, "&shy;") : std::vector<std::string>{marked};
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            xmlNodePtr r = AppendCopy(p, run);
            xmlNodePtr t = WordChild(r, "t");
            if (!t) t = xmlAddChild(r, NewWordElement("t").release());
            SetText(t, pieces[i]);
            // The soft hyphen goes inside the run, before its w:t.
            if (i > 0) xmlAddPrevSibling(t, NewWordElement("softHyphen").release());
        }
    }
    // The original paragraph leaves the cell only after it has served as the pattern for every
    // copy.
    xmlUnlinkNode(paragraph);
}

bool WordTemplate::FillMark(std::string_view name, const std::string& text, bool hyphenate) const {
    xmlNodePtr cell = FindMarkedNode("tc", name);
    if (!cell) return false;
    WriteCellText(cell, text, hyphenate);
    return true;
}

void WordTemplate::SetJustification(xmlNodePtr cell, const std::string& value) const {
    if (!cell) return;
    // Any existing w:jc in the cell is reused, even one in a later paragraph.
    xmlNodePtr jc = FirstWord(cell, "jc");
    if (!jc) {
        xmlNodePtr pPr = FirstWord(cell, "pPr");
        if (!pPr) {
            xmlNodePtr p = FirstWord(cell, "p");
            if (!p) return;
            pPr = NewWordElement("pPr").release();
            // w:pPr must come first in a paragraph, so it is put before the paragraph's existing
            // children.
            if (p->children) xmlAddPrevSibling(p->children, pPr);
            else xmlAddChild(p, pPr);
        }
        jc = xmlAddChild(pPr, NewWordElement("jc").release());
    }
    SetWordAttr(jc, "val", value);
}

xmlNodePtr WordTemplate::CellProperties(xmlNodePtr cell) const {
    if (xmlNodePtr props = WordChild(cell, "tcPr")) return props;
    xmlNodePtr props = NewWordElement("tcPr").release();
    // w:tcPr is made the cell's first child, where the schema expects it.
    if (cell->children) xmlAddPrevSibling(cell->children, props);
    else xmlAddChild(cell, props);
    return props;
}

void WordTemplate::PutCellProperty(xmlNodePtr cell, XmlNode property) const {
    xmlNodePtr props = CellProperties(cell);
    const int rank = PropertyRank(property.get());
    for (xmlNodePtr n = props->children; n; n = n->next) {
        // Inserting before the first higher-ranked property keeps the schema order: a vmerge put
        // among tcW and shd lands between them. Equal ranks go after the existing ones.
        if (n->type == XML_ELEMENT_NODE && PropertyRank(n) > rank) {
            xmlAddPrevSibling(n, property.release());
            return;
        }
    }
    xmlAddChild(props, property.release());
}

void WordTemplate::SetVerticalMerge(xmlNodePtr cell, VerticalMerge merge) const {
    if (!cell) return;
    XmlNode vmerge = NewWordElement("vmerge");
    // Continue leaves w:val off; a w:vmerge without a value continues the block.
    if (merge == VerticalMerge::Restart) SetWordAttr(vmerge.get(), "val", "restart");
    PutCellProperty(cell, std::move(vmerge));
}

void WordTemplate::RemoveAnnotations() const {
    if (!m_source) return;
    std::vector<xmlNodePtr> marks;
    CollectAnnotations(xmlDocGetRootElement(m_source.get()), marks);
    // Each bookmark is freed with all its content.
    for (xmlNodePtr mark : marks) {
        xmlUnlinkNode(mark);
        xmlFreeNode(mark);
    }
}

SaveResult WordTemplate::Save(std::string* error) const {
    if (!m_source) return SaveResult::NothingLoaded;
    XmlError serializeError;
    const bool written = WriteFileAtomic(
        OutFilePath,
        [&](const std::function<bool(const char*, std::size_t)>& write) {
            return SerializeDocTo(m_source.get(), {}, write, &serializeError);
        },
        error);
    // When the writer gave no reason, the serializer's error is reported instead.
    if (!written && error && error->empty()) *error = serializeError.ToString();
    return written ? SaveResult::Saved : SaveResult::WriteFailed;
}

pub_WORDVIEWER::ViewerOutcome WordTemplate::Show(const std::string& viewer) const {
    return pub_WORDVIEWER::ShowDocument(viewer, OutFilePath);
}

xmlNsPtr WordTemplate::WordNs() const {
    xmlNodePtr root = m_source ? xmlDocGetRootElement(m_source.get()) : nullptr;
    if (!root) return nullptr;
    xmlNsPtr ns = xmlSearchNsByHref(m_source.get(), root, reinterpret_cast<const xmlChar*>(kWordNs));
    // The prefix w is declared on the root only when no declaration of the WordprocessingML URI is
    // in scope there.
    if (!ns) ns = xmlNewNs(root, reinterpret_cast<const xmlChar*>(kWordNs), reinterpret_cast<const xmlChar*>("w"));
    return ns;
}

XmlNode WordTemplate::NewWordElement(const char* localName) const {
    // The element belongs to the document but stays unlinked until the caller places it.
    return XmlNode(xmlNewDocNode(m_source.get(), WordNs(), reinterpret_cast<const xmlChar*>(localName), nullptr));
}

void WordTemplate::SetWordAttr(xmlNodePtr element, const char* localName, const std::string& value) const {
    xmlSetNsProp(element, WordNs(), reinterpret_cast<const xmlChar*>(localName),
                 reinterpret_cast<const xmlChar*>(value.c_str()));
}

}  // namespace vandrel
