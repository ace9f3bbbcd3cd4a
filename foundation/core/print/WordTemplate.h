// The core of every WordprocessingML 2003 writer of the workstation: a print
// template loaded from Dot/, its bookmarked rows and cells found, cell texts
// written one paragraph per line with soft hyphens, justification and
// vertical merges set, the result saved into Tmp/ and shown in the viewer.
//
// A WordTemplate owns the loaded document (`Source`) until UnloadDot or its
// destruction; the nodes its functions return belong to that document and
// live as long as it does. Failures are returned, never shown: the window
// layer tells a template that did not load as public message 2 with its path.
#pragma once

#include "Xml.h"
#include "pub_WORDVIEWER.h"

#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// Namespaces of WordprocessingML 2003 and of the drawings inside it.
inline constexpr const char* kWordNs = "http://schemas.microsoft.com/office/word/2003/wordml";
inline constexpr const char* kAnnotationNs = "http://schemas.microsoft.com/aml/2001/core";
inline constexpr const char* kVmlNs = "urn:schemas-microsoft-com:vml";

enum class VerticalMerge { Restart, Continue };
enum class DotLoad { Loaded, Missing, Unreadable };
enum class SaveResult { Saved, NothingLoaded, WriteFailed };

class WordTemplate {
public:
    // When a file of `path` exists, loads it (white space between elements
    // dropped, a document type declaration refused) as Source. Missing and
    // Unreadable both read as public message 2 with the path.
    DotLoad Load(const std::string& path);

    xmlDocPtr Source() const { return m_source.get(); }
    bool Loaded() const { return static_cast<bool>(m_source); }

    // The element of local name `kind` ("tr", "tc") marked by the bookmark
    // `name`: the first sibling after the bookmark that is such an element,
    // or the first such element inside a sibling. Null when the bookmark or
    // the element is missing.
    xmlNodePtr FindMarkedNode(std::string_view kind, std::string_view name) const;

    // Replaces the content of the cell by `text`, one paragraph per line,
    // each a copy of the cell's first paragraph with copies of its first run;
    // with `hyphenate` every syllable boundary becomes a run that starts
    // with a w:softHyphen. The cell keeps its properties and any further
    // paragraphs. An empty text is written as a single blank.
    void WriteCellText(xmlNodePtr cell, const std::string& text, bool hyphenate) const;
    // WriteCellText on the cell marked `name`; false when there is none.
    bool FillMark(std::string_view name, const std::string& text, bool hyphenate) const;

    // The w:val of the cell's first w:jc, or of a new one in its first w:pPr.
    void SetJustification(xmlNodePtr cell, const std::string& value) const;
    // A new w:vmerge in the cell's properties: "restart" starts a merged
    // block, without value it continues the block above.
    void SetVerticalMerge(xmlNodePtr cell, VerticalMerge merge) const;
    // The cell's properties (w:tcPr), made when it has none.
    xmlNodePtr CellProperties(xmlNodePtr cell) const;
    // Puts `property` (a new w:... element) into the cell's properties at
    // its place among the others, so the document stays valid.
    void PutCellProperty(xmlNodePtr cell, XmlNode property) const;

    // Removes every bookmark of the document.
    void RemoveAnnotations() const;

    std::string OutFilePath;
    // Writes Source to OutFilePath (through a temporary file in its folder).
    SaveResult Save(std::string* error = nullptr) const;
    // Starts `viewer` on OutFilePath without waiting (pub_WORDVIEWER::
    // ShowDocument): Shown, or what kept the document from the viewer.
    pub_WORDVIEWER::ViewerOutcome Show(const std::string& viewer) const;
    // Releases Source.
    void UnloadDot() { m_source.reset(); }

    // New w: element in the document (not linked anywhere yet).
    XmlNode NewWordElement(const char* localName) const;
    void SetWordAttr(xmlNodePtr element, const char* localName, const std::string& value) const;

private:
    xmlNsPtr WordNs() const;
    XmlDoc m_source;
};

// FindMarkedNode among the elements below `root` (a row, a table, the
// document's root element).
xmlNodePtr FindMarkedNodeIn(xmlNodePtr root, std::string_view kind, std::string_view name);

// A deep copy of `node` put in place (as the last child of `parent`, before or
// after `sibling`), using the namespaces declared around it. Owned by the
// document like any node of it.
xmlNodePtr AppendCopy(xmlNodePtr parent, xmlNodePtr node);
xmlNodePtr InsertCopyBefore(xmlNodePtr sibling, xmlNodePtr node);
xmlNodePtr InsertCopyAfter(xmlNodePtr sibling, xmlNodePtr node);

// Element helpers for WordprocessingML: local names in the w: namespace.
bool IsWord(const xmlNode* node, std::string_view localName);
// The first child element of `parent` named w:<localName>, or null.
xmlNodePtr WordChild(const xmlNode* parent, std::string_view localName);
// The first w:<localName> below `node` (the node itself included), or null.
xmlNodePtr FirstWord(xmlNodePtr node, std::string_view localName);
// The child elements w:<localName> of `parent`, in order.
std::vector<xmlNodePtr> WordChildren(const xmlNode* parent, std::string_view localName);
// w:<attribute> of an element, "" when absent.
std::string WordAttr(const xmlNode* node, const char* localName);

}  // namespace vandrel
