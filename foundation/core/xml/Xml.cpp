/*
 * Wraps libxml2 and libxslt for the programs. InitXml is called first by every parse and by
 * NewEmptyDoc, and runs once: it silences the libraries' error output, puts LocalOnlyLoader in
 * front of the default entity loader and forbids XSLT writes and network access. Parses go through
 * Finish, which takes ownership of the result, checks well-formedness, a document type and the
 * declared encoding, and fills an XmlError. Serialization writes either into a buffer or through a
 * caller's write function. The remaining helpers read attributes and text, run XPath and walk the
 * tree.
 */
#include "Xml.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <cctype>
#include <cstring>
#include <mutex>

namespace vandrel {
namespace {

// Matches the variadic signature of the libraries' generic error handlers and drops every message;
// parse errors are still recorded in the parser context.
void Silent(void*, const char*, ...) {}

// Filled once in InitXml before LocalOnlyLoader is installed, so that the latter can hand local
// requests on.
xmlExternalEntityLoader g_defaultLoader = nullptr;

// Only local files may be loaded by a parse or a transform.
xmlParserInputPtr LocalOnlyLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    if (url && std::strstr(url, "://") && std::strncmp(url, "file://", 7) != 0) return nullptr;
    return g_defaultLoader ? g_defaultLoader(url, id, ctxt) : nullptr;
}

std::string OneLine(const char* message) {
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

void FillParseError(XmlError* error, const xmlError* e, const std::string& source) {
    if (!error) return;
    // With no recorded error, or a code of 0, the parser stopped without a cause (for example on
    // an empty file), and the result is reported as unreadable.
    if (e && e->code != 0) {
        *error = XmlError{};
        error->code = e->code;
        error->text = OneLine(e->message);
        error->line = e->line;
        // libxml2 keeps the column of a parse error in int2.
        error->column = e->int2;
    } else {
        *error = XmlError(CoreError::Unreadable, "The document is empty or cannot be read");
    }
    error->source = source;
    error->description = "The file is not a well-formed XML document";
}

namespace {

XmlDoc Finish(XmlParserCtxt ctxt, xmlDocPtr raw, const ParseOptions& options, const std::string& source,
              XmlError* error) {
    // The raw document is owned at once, so every early return below frees it.
    XmlDoc doc(raw);
    if (!doc || !ctxt->wellFormed || !xmlDocGetRootElement(doc.get())) {
        FillParseError(error, xmlCtxtGetLastError(ctxt.get()), source);
        return nullptr;
    }
    if (options.refuseDoctype && (doc->intSubset || doc->extSubset)) {
        if (error)
            *error = XmlError(CoreError::DocumentType, "The document carries a document type declaration", source,
                              "Station documents carry no document type; this file is refused unread");
        return nullptr;
    }
    // A document without an encoding declaration has a null encoding, which IsStationEncoding
    // accepts.
    if (options.stationEncodings && !IsStationEncoding(doc->encoding)) {
        if (error)
            *error = XmlError(CoreError::Encoding,
                              std::string("The document is declared in the encoding ") +
                                  reinterpret_cast<const char*>(doc->encoding),
                              source, "Station documents are windows-1251 or UTF-8; the file is refused and left as it is");
        return nullptr;
    }
    // On success, any earlier content of error is cleared.
    if (error) *error = XmlError{};
    return doc;
}

int ParseFlags(const ParseOptions& options) {
    // XML_PARSE_NONET stops the parser itself from fetching over the network. NOERROR and
    // NOWARNING keep reports off the output while the context still records them for
    // xmlCtxtGetLastError.
    int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (options.blanks == Blanks::Drop) flags |= XML_PARSE_NOBLANKS;
    return flags;
}

bool SaveWith(xmlDocPtr doc, xmlNodePtr node, const std::string& encoding, std::string& out, XmlError* error) {
    out.clear();
    const XmlBuffer buffer(xmlBufferCreate());
    if (!buffer) return false;
    // The encoding is the requested one, otherwise the one the document declares, otherwise UTF-8.
    const char* enc = encoding.empty() ? (doc && doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8")
                                       : encoding.c_str();
    // A single node is written without an XML declaration, since it is a fragment.
    XmlSaveContext save(xmlSaveToBuffer(buffer.get(), enc, node ? XML_SAVE_NO_DECL : 0));
    bool ok = static_cast<bool>(save);
    if (ok) {
        const long written = node ? xmlSaveTree(save.get(), node) : xmlSaveDoc(save.get(), doc);
        // Closing flushes the encoder into the buffer, so it must come before the content is
        // copied. Its result counts toward success.
        ok = save.Close() && written >= 0;
    }
    if (ok) out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), xmlBufferLength(buffer.get()));
    else if (error)
        *error = XmlError(CoreError::CannotEncode, std::string("The document cannot be written in the encoding ") + enc);
    return ok;
}

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

bool IsStationEncoding(const xmlChar* encoding) {
    // Null means no declaration, which an XML parser reads as UTF-8, and is accepted.
    if (!encoding) return true;
    std::string name = reinterpret_cast<const char*>(encoding);
    // Names compare without case: "Windows-1251" and "UTF-8" pass, "KOI8-R" does not.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "windows-1251" || name == "cp1251" || name == "utf-8" || name == "utf8";
}

// Ownership moves to the shared pointer, which frees the document through XmlDocDeleter.
SharedDoc Share(XmlDoc doc) { return SharedDoc(doc.release(), XmlDocDeleter{}); }

std::string XmlError::ToString() const {
    std::string s = "Error " + std::to_string(code) + ": " + text;
    if (!source.empty()) {
        s += " (" + source;
        if (line > 0) s += ", line " + std::to_string(line) + ", column " + std::to_string(column);
        s += ")";
    }
    if (!description.empty()) s += ". " + description;
    return s;
}

void InitXml() {
    static std::once_flag once;
    // call_once runs the setup exactly once, even when several threads start parsing at the same
    // time.
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, Silent);
        xsltSetGenericErrorFunc(nullptr, Silent);
        g_defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(LocalOnlyLoader);
        // Registers the EXSLT extension functions for every later transform.
        exsltRegisterAll();
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        // Every transform using the default preferences may not write files, create folders or use
        // the network. Reading local files stays allowed.
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

XmlDoc ParseXmlFile(const std::string& path, const ParseOptions& options, XmlError* error) {
    InitXml();
    XmlParserCtxt ctxt(xmlNewParserCtxt());
    // If no parser context can be made, nullptr is returned and error is left as it was.
    if (!ctxt) return nullptr;
    xmlDocPtr raw = xmlCtxtReadFile(ctxt.get(), path.c_str(), nullptr, ParseFlags(options));
    return Finish(std::move(ctxt), raw, options, path, error);
}

XmlDoc ParseXmlMemory(std::string_view data, const std::string& url, const ParseOptions& options, XmlError* error) {
    InitXml();
    XmlParserCtxt ctxt(xmlNewParserCtxt());
    if (!ctxt) return nullptr;
    xmlDocPtr raw = xmlCtxtReadMemory(ctxt.get(), data.data(), static_cast<int>(data.size()),
                                      url.empty() ? nullptr : url.c_str(), nullptr, ParseFlags(options));
    return Finish(std::move(ctxt), raw, options, url, error);
}

XmlDoc NewEmptyDoc() {
    InitXml();
    // The new document has no root element yet.
    return XmlDoc(xmlNewDoc(BAD_CAST "1.0"));
}

bool SerializeDoc(xmlDocPtr doc, const std::string& encoding, std::string& out, XmlError* error) {
    return doc && SaveWith(doc, nullptr, encoding, out, error);
}

namespace {

int WriteThrough(void* context, const char* buffer, int len) {
    // context is the address of SerializeDocTo's write function, valid for that call. Returning -1
    // tells libxml2 that the write failed.
    const auto* write = static_cast<const std::function<bool(const char*, std::size_t)>*>(context);
    return (*write)(buffer, static_cast<std::size_t>(len)) ? len : -1;
}

// The sink belongs to the caller, so closing has nothing to release.
int CloseNothing(void*) { return 0; }

}  // namespace

bool SerializeDocTo(xmlDocPtr doc, const std::string& encoding,
                    const std::function<bool(const char*, std::size_t)>& write, XmlError* error) {
    if (!doc) return false;
    const char* enc = encoding.empty() ? (doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8")
                                       : encoding.c_str();
    XmlSaveContext save(
        xmlSaveToIO(&WriteThrough, &CloseNothing, const_cast<void*>(static_cast<const void*>(&write)), enc, 0));
    bool ok = save && xmlSaveDoc(save.get(), doc) >= 0;
    // Close is evaluated before ok so it still runs after a failed save, flushing whatever remains
    // through write.
    ok = save.Close() && ok;
    if (!ok && error)
        *error = XmlError(CoreError::CannotEncode, std::string("The document cannot be written in the encoding ") + enc);
    return ok;
}

bool SerializeNode(xmlNodePtr node, const std::string& encoding, std::string& out, XmlError* error) {
    return node && SaveWith(node->doc, node, encoding, out, error);
}

std::string NodeText(const xmlNode* node) {
    if (!node) return {};
    // xmlNodeGetContent joins the text of all descendants; the copy it returns is freed by
    // XmlString.
    const XmlString content(xmlNodeGetContent(node));
    return content ? reinterpret_cast<const char*>(content.get()) : "";
}

std::optional<std::string> Attr(const xmlNode* node, const char* name) {
    if (!node || node->type != XML_ELEMENT_NODE) return std::nullopt;
    xmlAttrPtr a = xmlHasProp(node, BAD_CAST name);
    if (!a) return std::nullopt;
    const XmlString value(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
    // An attribute present with an empty value gives "", while an absent one gives nullopt.
    return value ? reinterpret_cast<const char*>(value.get()) : "";
}

std::optional<std::string> Attr(const xmlNode* node, const std::string& name) { return Attr(node, name.c_str()); }

std::string AttrOr(const xmlNode* node, const char* name, std::string fallback) {
    auto v = Attr(node, name);
    return v ? *v : std::move(fallback);
}

bool IsValidXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front()))) return false;
    // Only ASCII letters, digits, "_", "-" and "." are accepted, and a colon is not. "_a-1.b"
    // passes, while "1abc", "a:b" and non-ASCII names fail.
    for (unsigned char c : name)
        if (!(IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
    return true;
}

std::vector<xmlNodePtr> Select(xmlNodePtr context, const std::string& xpath) {
    std::vector<xmlNodePtr> nodes;
    if (!context || !context->doc) return nodes;
    const XPathContext ctx(xmlXPathNewContext(context->doc));
    if (!ctx) return nodes;
    // The xsl prefix is bound so that expressions can name elements of XSLT stylesheets.
    xmlXPathRegisterNs(ctx.get(), BAD_CAST "xsl", BAD_CAST "http://www.w3.org/1999/XSL/Transform");
    // Relative paths are evaluated from context.
    ctx->node = context;
    const XPathObject result(xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx.get()));
    // An invalid expression, or a result that is not a node set such as a number, gives an empty
    // vector. The pointers belong to the document and stay valid only while it and those nodes
    // exist.
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        nodes.reserve(result->nodesetval->nodeNr);
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) nodes.push_back(result->nodesetval->nodeTab[i]);
    }
    return nodes;
}

std::vector<xmlNodePtr> Select(xmlDocPtr doc, const std::string& xpath) {
    // The document node serves as the context, so relative paths start above the root element.
    return doc ? Select(reinterpret_cast<xmlNodePtr>(doc), xpath) : std::vector<xmlNodePtr>{};
}

xmlNodePtr SelectFirst(xmlNodePtr context, const std::string& xpath) {
    auto nodes = Select(context, xpath);
    return nodes.empty() ? nullptr : nodes.front();
}

xmlNodePtr SelectFirst(xmlDocPtr doc, const std::string& xpath) {
    return doc ? SelectFirst(reinterpret_cast<xmlNodePtr>(doc), xpath) : nullptr;
}

bool NameIs(const xmlNode* node, std::string_view name) {
    // node->name is the local name, so the prefix of a namespaced element is not compared.
    return node && node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

xmlNodePtr FirstChildElement(const xmlNode* parent, std::string_view name) {
    if (!parent) return nullptr;
    // An empty name matches any element.
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (name.empty() || NameIs(c, name))) return c;
    return nullptr;
}

std::vector<xmlNodePtr> ChildElements(const xmlNode* parent, std::string_view name) {
    std::vector<xmlNodePtr> out;
    if (!parent) return out;
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (name.empty() || NameIs(c, name))) out.push_back(c);
    return out;
}

xmlNodePtr FindDescendant(xmlNodePtr root, std::string_view name) {
    // Iterative pre-order walk: documents can be deep enough to make recursion a risk.
    xmlNodePtr node = root;
    while (node) {
        if (NameIs(node, name)) return node;
        // Only element and document nodes are entered, and root itself is tested first.
        if (node->children && (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE)) {
            node = node->children;
            continue;
        }
        while (node != root && !node->next) node = node->parent;
        // The loop above climbs to the nearest ancestor that has a following sibling. Reaching
        // root ends the walk, so root's own siblings are never visited.
        if (node == root) return nullptr;
        node = node->next;
    }
    return nullptr;
}

}  // namespace vandrel
