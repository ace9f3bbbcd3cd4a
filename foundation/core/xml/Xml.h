// libxml2 plumbing shared by every module that reads XML: owned documents,
// parsing with the rules for outside input, errors as values, XPath.
//
// Parsing never touches the network, never loads a DTD and never substitutes
// external entities. Functions report failure by their result and an XmlError;
// nothing is thrown.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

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
struct XmlParserCtxtDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct XmlBufferDeleter {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
struct XmlSaveCtxtDeleter {
    void operator()(xmlSaveCtxt* save) const { xmlSaveClose(save); }
};
struct XPathContextDeleter {
    void operator()(xmlXPathContext* ctx) const { xmlXPathFreeContext(ctx); }
};
struct XPathObjectDeleter {
    void operator()(xmlXPathObject* obj) const { xmlXPathFreeObject(obj); }
};
struct XmlCharDeleter {
    void operator()(xmlChar* s) const { xmlFree(s); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocDeleter>;
using XmlNode = std::unique_ptr<xmlNode, XmlNodeDeleter>;
using XmlParserCtxt = std::unique_ptr<xmlParserCtxt, XmlParserCtxtDeleter>;
using XmlBuffer = std::unique_ptr<xmlBuffer, XmlBufferDeleter>;
using XPathContext = std::unique_ptr<xmlXPathContext, XPathContextDeleter>;
using XPathObject = std::unique_ptr<xmlXPathObject, XPathObjectDeleter>;
using XmlString = std::unique_ptr<xmlChar, XmlCharDeleter>;
using SharedDoc = std::shared_ptr<xmlDoc>;

// A save context that is closed (flushed) explicitly, since the close reports
// whether the output was complete; the owner only closes one left open.
class XmlSaveContext {
public:
    explicit XmlSaveContext(xmlSaveCtxtPtr save) : m_save(save) {}
    xmlSaveCtxtPtr get() const { return m_save.get(); }
    explicit operator bool() const { return static_cast<bool>(m_save); }
    // Flushes and closes; false when any output failed.
    bool Close() { return m_save && xmlSaveClose(m_save.release()) >= 0; }

private:
    std::unique_ptr<xmlSaveCtxt, XmlSaveCtxtDeleter> m_save;
};

SharedDoc Share(XmlDoc doc);

// The foundation's own errors, beside libxml2's and libxslt's (positive)
// codes in XmlError::code.
enum class CoreError : int {
    None = 0,
    Unreadable = -1,         // empty, or not a file that can be read
    DocumentType = -2,       // carries a document type declaration
    CannotEncode = -3,       // cannot be written in the asked encoding
    StylesheetInvalid = -4,  // a transform that does not compile
    TransformFailed = -5,    // a transform that stopped with an error
    NoSource = -6,           // a transform without a source document
    Encoding = -7,           // declared in an encoding station documents never use
    NotStationCode = -10,    // not one to six digits
    NoHead = -11,            // a station document without HEAD
    Busy = -12,              // another program is opening the document
    WriteFailed = -13,       // the file could not be written
    NoDocument = -14,        // nothing is loaded
    Link = -15,              // a symbolic link where a file or folder is written
    ReadBack = -16,          // the written bytes would not read back
    ChangedOnDisk = -17,     // another program wrote the file since this one read it
};

// What the error box of the XML services shows: number, text, where, and a
// description a person can act on.
struct XmlError {
    XmlError() = default;
    XmlError(CoreError e, std::string t, std::string src = {}, std::string desc = {})
        : code(static_cast<int>(e)), text(std::move(t)), source(std::move(src)), description(std::move(desc)) {}
    bool Is(CoreError e) const { return code == static_cast<int>(e); }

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
    // Station documents are windows-1251 or UTF-8; a document declared in
    // another encoding is refused, since the programs would write it back in
    // that encoding as bytes that may never read again.
    bool stationEncodings = false;
};

// Whether a document declared in `encoding` (null: none, which is UTF-8) is
// in an encoding of station documents: windows-1251 or UTF-8.
bool IsStationEncoding(const xmlChar* encoding);

// Sets up libxml2 and libxslt once per process (error output, network use,
// the extensions the transforms may use). Every entry point calls it.
void InitXml();

// Fills `error` from a parser's last error `e` (or "cannot be read" when
// there is none) for the file or URL `source`.
void FillParseError(XmlError* error, const xmlError* e, const std::string& source);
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
