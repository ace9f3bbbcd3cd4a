#include "pub_XML.h"

#include "pub_PATH.h"

#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

namespace pub_XML {
namespace {

vandrel::XmlDoc LoadOrEmpty(const std::string& path) {
    vandrel::XmlDoc doc = vandrel::ParseXmlFile(pub_PATH::InstalledFile(path), {});
    return doc ? std::move(doc) : vandrel::NewEmptyDoc();
}

bool IsXslParam(const xmlNode* node) {
    return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST "http://www.w3.org/1999/XSL/Transform") &&
           xmlStrEqual(node->name, BAD_CAST "param");
}

xmlNodePtr FindXslParam(xmlNodePtr node, const std::string& name) {
    for (; node; node = node->next) {
        if (IsXslParam(node) && vandrel::Attr(node, "name") == name) return node;
        if (node->type == XML_ELEMENT_NODE)
            if (xmlNodePtr found = FindXslParam(node->children, name)) return found;
    }
    return nullptr;
}

}  // namespace

vandrel::XmlDoc LoadDic(const std::string& name) {
    const std::string base = pub_PATH::DicFilePath(name);
    return base.empty() ? vandrel::NewEmptyDoc() : LoadOrEmpty(base + ".xml");
}

vandrel::XmlDoc LoadDot(const std::string& name) { return LoadOrEmpty(pub_PATH::DotFilePath(name)); }

vandrel::XmlDoc LoadXsl(const std::string& name, const std::string& paramName, const std::string& paramValue) {
    vandrel::XmlDoc doc = LoadOrEmpty(pub_PATH::XslFilePath(name));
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
        result.error.code = -1;
        result.error.text = "There is no source document";
        return result;
    }
    if (!stylesheet || !xmlDocGetRootElement(stylesheet)) {
        // An empty stylesheet gives an empty result.
        result.owned = vandrel::NewEmptyDoc();
        result.doc = result.owned.get();
        return result;
    }
    // libxslt takes the stylesheet document over; it gets a copy.
    xsltStylesheetPtr style = xsltParseStylesheetDoc(xmlCopyDoc(stylesheet, 1));
    if (!style) {
        result.error.code = -4;
        result.error.text = "The stylesheet cannot be compiled";
        result.error.source = stylesheet->URL ? reinterpret_cast<const char*>(stylesheet->URL) : "";
        result.owned = vandrel::NewEmptyDoc();
        result.doc = result.owned.get();
        return result;
    }
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, source);
    xmlDocPtr out = ctxt ? xsltApplyStylesheetUser(style, source, nullptr, nullptr, nullptr, ctxt) : nullptr;
    const bool failed = !out || (ctxt && ctxt->state != XSLT_STATE_OK);
    if (ctxt) xsltFreeTransformContext(ctxt);
    xsltFreeStylesheet(style);
    if (failed) {
        if (out) xmlFreeDoc(out);
        result.error.code = -5;
        result.error.text = "The transform stopped with an error";
        result.error.source = stylesheet->URL ? reinterpret_cast<const char*>(stylesheet->URL) : "";
        out = xmlNewDoc(BAD_CAST "1.0");
    }
    result.owned.reset(out);
    result.doc = out;
    return result;
}

TransformResult Transform(const std::string& sourceFile, const std::string& xslName, const std::string& paramName,
                          const std::string& paramValue, xmlDocPtr openDocument) {
    vandrel::XmlDoc file;
    xmlDocPtr source = openDocument;
    if (!sourceFile.empty()) {
        file = vandrel::ParseXmlFile(sourceFile + ".xml", {});
        if (!file) file = vandrel::NewEmptyDoc();
        source = file.get();
    }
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
    if (xmlNodePtr found = vandrel::SelectFirst(element, tag)) return found;
    return AddChild(document, element, tag);
}

xmlNodePtr AddChild(xmlDocPtr, xmlNodePtr element, const std::string& tag) {
    if (!element || !vandrel::IsValidXmlName(tag)) return nullptr;
    return xmlNewChild(element, nullptr, BAD_CAST tag.c_str(), nullptr);
}

std::optional<std::string> GetAttr(xmlNodePtr element, const std::string& name) { return vandrel::Attr(element, name); }

bool SetAttribute(xmlDocPtr, xmlNodePtr element, const std::string& name, const std::string& value) {
    if (!element || !vandrel::IsValidXmlName(name)) return false;
    return xmlSetProp(element, BAD_CAST name.c_str(), BAD_CAST value.c_str()) != nullptr;
}

void RemoveChildren(xmlNodePtr element) {
    if (!element) return;
    for (xmlNodePtr child : vandrel::ChildElements(element)) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

vandrel::XmlNode RemoveElement(xmlNodePtr element) {
    if (!element) return nullptr;
    xmlUnlinkNode(element);
    return vandrel::XmlNode(element);
}

}  // namespace pub_XML
