/*
 * Loads installed dictionaries, templates and stylesheets through pub_PATH, falling back to an
 * empty document, and runs XSLT transforms with libxslt. TransformWith compiles a private copy of
 * the caller's stylesheet on each call. TransformInstalled keeps one compiled stylesheet per
 * installed path in a map guarded by one mutex, and recompiles it when the file's size or change
 * time differs. Both end in Apply, which returns an owned document, empty on failure. The
 * remaining functions are thin libxml2 DOM helpers that check names before they create nodes or
 * attributes.
 */
#include "pub_XML.h"

#include "pub_PATH.h"

#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <QDateTime>
#include <QFileInfo>

#include <map>
#include <memory>
#include <mutex>

namespace pub_XML {
namespace {

struct StylesheetDeleter {
    void operator()(xsltStylesheet* style) const { xsltFreeStylesheet(style); }
};
struct TransformContextDeleter {
    void operator()(xsltTransformContext* ctxt) const { xsltFreeTransformContext(ctxt); }
};
using Stylesheet = std::unique_ptr<xsltStylesheet, StylesheetDeleter>;
using TransformContext = std::unique_ptr<xsltTransformContext, TransformContextDeleter>;

// A file that is missing or fails to parse yields a new empty document in place of a failure.
vandrel::XmlDoc LoadOrEmpty(const std::string& path) {
    vandrel::XmlDoc doc = vandrel::ParseXmlFile(pub_PATH::InstalledFile(path), {});
    return doc ? std::move(doc) : vandrel::NewEmptyDoc();
}

// Matches by namespace URI rather than prefix, so a stylesheet that binds XSLT to a prefix other
// than xsl is still found.
bool IsXslParam(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST "http://www.w3.org/1999/XSL/Transform") &&
           xmlStrEqual(node->name, BAD_CAST "param");
}

// Depth-first over each sibling and then its element descendants, so the first matching param in
// document order wins.
xmlNodePtr FindXslParam(xmlNodePtr node, const std::string& name) {
    for (; node; node = node->next) {
        if (IsXslParam(node) && vandrel::Attr(node, "name") == name) return node;
        if (node->type == XML_ELEMENT_NODE)
            if (xmlNodePtr found = FindXslParam(node->children, name)) return found;
    }
    return nullptr;
}

// Applies a compiled stylesheet; `url` names it in errors.
TransformResult Apply(xsltStylesheet* style, xmlDocPtr source, const std::string& url) {
    TransformResult result;
    const TransformContext ctxt(xsltNewTransformContext(style, source));
    // The context is made separately so its state can be checked afterwards: an output document
    // can come back even when an error stopped processing.
    vandrel::XmlDoc out(ctxt ? xsltApplyStylesheetUser(style, source, nullptr, nullptr, nullptr, ctxt.get()) : nullptr);
    if (!out || !ctxt || ctxt->state != XSLT_STATE_OK) {
        result.error = vandrel::XmlError(vandrel::CoreError::TransformFailed, "The transform stopped with an error", url);
        // Any partial output is dropped and replaced by an empty document carrying the error.
        out = vandrel::NewEmptyDoc();
    }
    result.owned = std::move(out);
    result.doc = result.owned.get();
    return result;
}

// The default empty error serves an installed stylesheet that is missing or has no root, which
// gives an empty result without an error.
TransformResult EmptyResult(vandrel::XmlError error = {}) {
    TransformResult result;
    result.error = std::move(error);
    result.owned = vandrel::NewEmptyDoc();
    result.doc = result.owned.get();
    return result;
}

// The compiled installed stylesheets, by file, with the size and time of
// change they were compiled from.
struct CompiledXsl {
    qint64 size = -1;
    QDateTime changed;
    Stylesheet style;
};
// One mutex guards the whole cache and every transform run from it.
std::mutex compiledLock;
std::map<std::string, CompiledXsl>& Compiled() {
    static std::map<std::string, CompiledXsl> compiled;
    return compiled;
}

}  // namespace

vandrel::XmlDoc LoadDic(const std::string& name) {
    const std::string base = pub_PATH::DicFilePath(name);
    // An empty base means no dictionary path, so nothing named just ".xml" is loaded.
    return base.empty() ? vandrel::NewEmptyDoc() : LoadOrEmpty(base + ".xml");
}

vandrel::XmlDoc LoadDot(const std::string& name) { return LoadOrEmpty(pub_PATH::DotFilePath(name)); }

vandrel::XmlDoc LoadXsl(const std::string& name, const std::string& paramName, const std::string& paramValue) {
    vandrel::XmlDoc doc = LoadOrEmpty(pub_PATH::XslFilePath(name));
    // With an empty paramName the stylesheet is left untouched.
    if (!paramName.empty()) SetXslParam(doc.get(), paramName, paramValue);
    return doc;
}

void SetXslParam(xmlDocPtr stylesheet, const std::string& paramName, const std::string& paramValue) {
    if (!stylesheet) return;
    if (xmlNodePtr param = FindXslParam(stylesheet->children, paramName))
        xmlSetProp(param, BAD_CAST "select", BAD_CAST paramValue.c_str());
}

TransformResult TransformWith(xmlDocPtr source, xmlDocPtr stylesheet) {
    TransformResult result;
    if (!source) {
        // Unlike the other failures, here owned stays empty and doc stays null.
        result.error = vandrel::XmlError(vandrel::CoreError::NoSource, "There is no source document");
        return result;
    }
    if (!stylesheet || !xmlDocGetRootElement(stylesheet)) {
        // An empty stylesheet gives an empty result.
        result.owned = vandrel::NewEmptyDoc();
        result.doc = result.owned.get();
        return result;
    }
    // libxslt takes the stylesheet document over; it gets a copy.
    const std::string url = stylesheet->URL ? reinterpret_cast<const char*>(stylesheet->URL) : "";
    // The deep copy (flag 1) is compiled and owned by the Stylesheet, and is freed at the end of
    // this call with it.
    const Stylesheet style(xsltParseStylesheetDoc(xmlCopyDoc(stylesheet, 1)));
    if (!style) {
        result.error = vandrel::XmlError(vandrel::CoreError::StylesheetInvalid, "The stylesheet cannot be compiled", url);
        result.owned = vandrel::NewEmptyDoc();
        result.doc = result.owned.get();
        return result;
    }
    return Apply(style.get(), source, url);
}

TransformResult TransformInstalled(xmlDocPtr source, const std::string& xslName) {
    if (!source) return EmptyResult(vandrel::XmlError(vandrel::CoreError::NoSource, "There is no source document"));
    // A missing file gets size -1, so it never matches the size of a stylesheet compiled from an
    // existing file.
    const std::string path = pub_PATH::InstalledFile(pub_PATH::XslFilePath(xslName));
    const QFileInfo file(QString::fromStdString(path));
    const qint64 size = file.exists() ? file.size() : -1;
    const QDateTime changed = file.lastModified();
    // The lock is held through the transform as well: a stylesheet is not
    // recompiled under a transform that uses it.
    const std::lock_guard<std::mutex> lock(compiledLock);
    // operator[] adds an empty entry on first use; its null style forces a compile.
    CompiledXsl& entry = Compiled()[path];
    if (!entry.style || entry.size != size || entry.changed != changed) {
        // Cleared before parsing so a failed compile leaves no stale stylesheet, and the next call
        // tries again.
        entry = CompiledXsl{};
        vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {});
        // A missing or rootless file gives an empty result with no error, as an empty stylesheet
        // does in TransformWith.
        if (!doc || !xmlDocGetRootElement(doc.get())) return EmptyResult();
        // libxslt takes the document over.
        entry.style.reset(xsltParseStylesheetDoc(doc.release()));
        if (!entry.style)
            return EmptyResult(
                vandrel::XmlError(vandrel::CoreError::StylesheetInvalid, "The stylesheet cannot be compiled", path));
        // Size and time are recorded only after a successful compile.
        entry.size = size;
        entry.changed = changed;
    }
    return Apply(entry.style.get(), source, path);
}

TransformResult Transform(const std::string& sourceFile, const std::string& xslName, const std::string& paramName,
                          const std::string& paramValue, xmlDocPtr openDocument) {
    vandrel::XmlDoc file;
    xmlDocPtr source = openDocument;
    // A sourceFile overrides openDocument; an unreadable file becomes an empty source, not an
    // error.
    if (!sourceFile.empty()) {
        file = vandrel::ParseXmlFile(sourceFile + ".xml", {});
        if (!file) file = vandrel::NewEmptyDoc();
        source = file.get();
    }
    // Without a stylesheet, owned holds the parsed file or nothing, and doc is the source itself,
    // null when openDocument was null.
    if (xslName.empty()) {
        TransformResult result;
        result.owned = std::move(file);
        result.doc = source;
        return result;
    }
    vandrel::XmlDoc stylesheet = LoadXsl(xslName, paramName, paramValue);
    return TransformWith(source, stylesheet.get());
}

xmlNodePtr GetOrAddChild(xmlDocPtr document, xmlNodePtr element, const std::string& tag) {
    // When the selection finds nothing, tag is used as an element name, so a selection that is not
    // a valid name gives null.
    if (xmlNodePtr found = vandrel::SelectFirst(element, tag)) return found;
    return AddChild(document, element, tag);
}

xmlNodePtr AddChild(xmlDocPtr, xmlNodePtr element, const std::string& tag) {
    if (!element || !vandrel::IsValidXmlName(tag)) return nullptr;
    return xmlNewChild(element, nullptr, BAD_CAST tag.c_str(), nullptr);
}

std::optional<std::string> GetAttr(xmlNodePtr element, const std::string& name) { return vandrel::Attr(element, name); }

// xmlSetProp replaces an existing attribute of the same name.
bool SetAttribute(xmlDocPtr, xmlNodePtr element, const std::string& name, const std::string& value) {
    if (!element || !vandrel::IsValidXmlName(name)) return false;
    return xmlSetProp(element, BAD_CAST name.c_str(), BAD_CAST value.c_str()) != nullptr;
}

void RemoveChildren(xmlNodePtr element) {
    if (!element) return;
    for (xmlNodePtr child : vandrel::ChildElements(element)) {
        // Each child is unlinked before it is freed, so the parent never points at freed memory.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

vandrel::XmlNode RemoveElement(xmlNodePtr element) {
    if (!element) return nullptr;
    // After unlinking, the returned XmlNode owns the element and its subtree.
    xmlUnlinkNode(element);
    return vandrel::XmlNode(element);
}

}  // namespace pub_XML
