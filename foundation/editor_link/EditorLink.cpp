#include "EditorLink.h"

#include "CNumber.h"
#include "pub_XML.h"

#include <libxml/xpath.h>

#include <string_view>
#include <vector>

namespace editor_link {
namespace {

constexpr const char* kLinkTransform = "Xsl/EDITOR/pub_LINK_TAG.xsl";
constexpr const char* kLinkFile = "Dot/dot_EDITOR_LINK.xml";

// A path of the link file goes into an XPath after "//"; it may only be
// element names joined by "/", so that a damaged or foreign file cannot make
// the clean-up select, and empty, anything else.
bool IsElementPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = path.find('/', from);
        const std::string_view name = path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (!vandrel::IsValidXmlName(name)) return false;
        if (slash == std::string_view::npos) return true;
        from = slash + 1;
    }
}

vandrel::XmlError BadLinkError(const std::string& source, const std::string& what) {
    vandrel::XmlError e;
    e.code = XML_XPATH_EXPR_ERROR;
    e.text = "Invalid expression";
    e.source = source;
    e.description = what;
    return e;
}

bool HasAttrValue(const xmlNode* node, const char* name, const std::string& value) {
    const auto v = vandrel::Attr(node, name);
    return v && *v == value;
}

// The act template of the act's form. A DU41A that reads as a positive
// integer marks form ДУ-41а; anything else, also a missing attribute, ДУ-41.
// The Ukrainian template serves every language: it is only the structure of
// the items that matters here.
std::string TemplateOf(const xmlNode* act) {
    const auto du41a = vandrel::Attr(act, "DU41A");
    const bool formA = du41a && !du41a->empty() && cnumber::CInt(*du41a) > 0;
    return std::string("Dot/dot_") + (formA ? "DU41a" : "DU41") + "_ukr.xml";
}

void CleanOneLink(xmlNodePtr act, const xmlNode* link, const std::string& code) {
    const auto itemCode = vandrel::Attr(link, "ITEM_CODE_REF");
    const auto column = vandrel::Attr(link, "COLUMN_CODE_REF");
    const auto field = vandrel::Attr(link, "FIELD_CODE_REF");
    if (!itemCode || itemCode->empty() || !column || column->empty() || !field || field->empty()) return;
    const int columnIndex = cnumber::CInt(*column);
    const int fieldIndex = cnumber::CInt(*field);
    for (xmlNodePtr item : vandrel::ChildElements(act, "ITEM")) {
        if (!HasAttrValue(item, "CODE", *itemCode)) continue;
        for (xmlNodePtr row : vandrel::Select(item, ".//TR")) {
            const auto cells = vandrel::ChildElements(row, "TD");
            if (columnIndex < 1 || static_cast<std::size_t>(columnIndex) > cells.size()) continue;
            const auto fields = vandrel::ChildElements(cells[columnIndex - 1], "FIELD");
            if (fieldIndex < 1 || static_cast<std::size_t>(fieldIndex) > fields.size()) continue;
            // A field never holds the same entry twice, so the first one found is the one.
            for (xmlNodePtr ref : vandrel::ChildElements(fields[fieldIndex - 1], "REF")) {
                if (!HasAttrValue(ref, "CODE", code)) continue;
                xmlUnlinkNode(ref);
                xmlFreeNode(ref);
                break;
            }
        }
    }
}

}  // namespace

bool CleanActItems(CLinkFileAccess& access, xmlDocPtr station, const std::string& textTag, const std::string& code) {
    if (!station || textTag.empty() || !cnumber::IsDecimalCode(code)) return false;
    for (xmlNodePtr act : vandrel::Select(station, "//TRA")) {
        // Whatever goes wrong with one act, the others are still cleaned.
        const auto templatePath = access.ExistingFile(TemplateOf(act));
        if (!templatePath) continue;
        vandrel::XmlDoc actTemplate = access.LoadXmlFile(*templatePath);
        if (!actTemplate) continue;
        const auto transformPath = access.ExistingFile(kLinkTransform);
        if (!transformPath) continue;
        vandrel::XmlDoc links = access.TransformWithParam(actTemplate.get(), *transformPath, "v_TAG", textTag);
        if (!links) continue;
        for (xmlNodePtr link : vandrel::Select(links.get(), "//ITEM")) CleanOneLink(act, link, code);
    }
    return true;
}

bool CleanEditorLinks(CLinkFileAccess& access, xmlDocPtr station, const std::string& tag, const std::string& code) {
    if (!station || tag.empty() || !cnumber::IsDecimalCode(code)) return false;
    const auto linkPath = access.ExistingFile(kLinkFile);
    if (!linkPath) return false;
    vandrel::XmlDoc linkFile = access.LoadXmlFile(*linkPath);
    if (!linkFile) return false;

    // The tag is compared as a value, never put into an expression.
    std::vector<xmlNodePtr> refs;
    for (xmlNodePtr kind : vandrel::Select(linkFile.get(), "//ITEM[@TAG]")) {
        if (!HasAttrValue(kind, "TAG", tag)) continue;
        for (xmlNodePtr ref : vandrel::Select(kind, ".//REF")) refs.push_back(ref);
    }
    for (const xmlNode* ref : refs) {
        const auto path = vandrel::Attr(ref, "TAG");
        const auto attr = vandrel::Attr(ref, "ATTR");
        if (!path || !attr) continue;
        if (path->empty() || attr->empty()) continue;
        if (!IsElementPath(*path)) {
            access.ShowServiceError(BadLinkError(*linkPath, "The link file names \"" + *path +
                                                                "\", which is not a path of element names."));
            return false;
        }
        if (!vandrel::IsValidXmlName(*attr)) {
            access.ShowServiceError(BadLinkError(*linkPath, "The link file names \"" + *attr +
                                                                "\", which is not an attribute name."));
            return false;
        }
        for (xmlNodePtr element : vandrel::Select(station, "//" + *path + "[@" + *attr + "='" + code + "']")) {
            const auto value = vandrel::Attr(element, *attr);
            if (value && !value->empty()) pub_XML::SetAttribute(element->doc, element, *attr, "");
        }
    }
    return true;
}

}  // namespace editor_link
