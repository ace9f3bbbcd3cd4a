// libxml2 plumbing shared by every module that reads XML: owned documents,
// parsing with the rules for outside input, errors as values, XPath.
//
// Parsing never touches the network, never loads a DTD and never substitutes
// external entities. Functions report failure by their result and an XmlError;
// nothing is thrown.
#pragma once

#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

struct XmlDocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct XmlNodeDeleter {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocDeleter>;
using XmlNode = std::unique_ptr<xmlNode, XmlNodeDeleter>;
using SharedDoc = std::shared_ptr<xmlDoc>;

SharedDoc Share(XmlDoc doc);

// What the error box of the XML services shows: number, text, where, and a
// description a person can act on.
struct XmlError {
    int code = 0;
    std::string text;         // the parser's message, one line
    std::string source;       // file name
    int line = 0;
    int column = 0;
    std::string description;  // what it means for the user

    bool Empty() const { return code == 0 && text.empty(); }
    std::string ToString() const;
};

enum class Blanks { Drop, Keep };

struct ParseOptions {
    Blanks blanks = Blanks::Drop;
    // Station documents and other outside input carry no document type; one
    // that does is refused, so that nothing it declares takes effect.
    bool refuseDoctype = false;
};

// Sets up libxml2 and libxslt once per process (error output, network use,
// the extensions the transforms may use). Every entry point calls it.
void InitXml();

XmlDoc ParseXmlFile(const std::string& path, const ParseOptions& options, XmlError* error = nullptr);
XmlDoc ParseXmlMemory(std::string_view data, const std::string& url, const ParseOptions& options,
                      XmlError* error = nullptr);
XmlDoc NewEmptyDoc();

// Serialises the whole document in `encoding` (its own when empty), with the
// declaration and no added indentation.
bool SerializeDoc(xmlDocPtr doc, const std::string& encoding, std::string& out, XmlError* error = nullptr);
// Serialises the whole document as SerializeDoc does, handing the bytes to
// `write` as they come instead of holding them.
bool SerializeDocTo(xmlDocPtr doc, const std::string& encoding,
                    const std::function<bool(const char*, std::size_t)>& write, XmlError* error = nullptr);
// Serialises one node without a declaration.
bool SerializeNode(xmlNodePtr node, const std::string& encoding, std::string& out, XmlError* error = nullptr);

// UTF-8 text content of a node (all descendants' text); "" for null.
std::string NodeText(const xmlNode* node);
std::optional<std::string> Attr(const xmlNode* node, const char* name);
std::optional<std::string> Attr(const xmlNode* node, const std::string& name);
std::string AttrOr(const xmlNode* node, const char* name, std::string fallback = {});

// XML element and attribute names that may be put into an XPath or an
// element: a letter or "_" first, then letters, digits, "_", "-", ".".
bool IsValidXmlName(std::string_view name);

// XPath 1.0 from `context` (a node or a document). The prefix "xsl" is bound
// to the XSLT namespace. A bad expression selects nothing.
std::vector<xmlNodePtr> Select(xmlNodePtr context, const std::string& xpath);
std::vector<xmlNodePtr> Select(xmlDocPtr doc, const std::string& xpath);
xmlNodePtr SelectFirst(xmlNodePtr context, const std::string& xpath);
xmlNodePtr SelectFirst(xmlDocPtr doc, const std::string& xpath);

// Child elements without XPath, for the hot paths.
xmlNodePtr FirstChildElement(const xmlNode* parent, std::string_view name = {});
std::vector<xmlNodePtr> ChildElements(const xmlNode* parent, std::string_view name = {});
// First element named `name` in document order below (and including) `node`.
xmlNodePtr FindDescendant(xmlNodePtr node, std::string_view name);
bool NameIs(const xmlNode* node, std::string_view name);

}  // namespace vandrel
