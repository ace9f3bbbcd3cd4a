/*
 * Loads the dictionaries behind the dialogs' drop-down lists and turns them into ListItem values.
 * Each list either reads a dictionary as it is or first runs it through a named transform,
 * optionally with one parameter. ListFromDocument then takes every ITEM element: the language text
 * of its first child element becomes the shown text, and its first attribute's text becomes the
 * data.
 */
#include "ShoecalcLists.h"

#include "ShoeMath.h"
#include "Text.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_XML.h"

namespace shoecalc {
namespace {

// The parameter and value go to the transform load, so one transform can select items by a passed
// value such as the computed profile type.
std::vector<ListItem> Transformed(const char* dictionary, const char* transform, const std::string& param = {},
                                  const std::string& value = {}) {
    const vandrel::XmlDoc dic = pub_XML::LoadDic(dictionary);
    const vandrel::XmlDoc xsl = pub_XML::LoadXsl(transform, param, value);
    const pub_XML::TransformResult result = pub_XML::TransformWith(dic.get(), xsl.get());
    return ListFromDocument(result.doc);
}

std::vector<ListItem> Plain(const char* dictionary) {
    const vandrel::XmlDoc dic = pub_XML::LoadDic(dictionary);
    return ListFromDocument(dic.get());
}

}  // namespace

std::vector<ListItem> ListFromDocument(xmlDocPtr doc) {
    std::vector<ListItem> items;
    // A failed load or transform gives an empty list rather than an error.
    if (!doc) return items;
    for (xmlNodePtr item : vandrel::Select(doc, "//ITEM")) {
        ListItem entry;
        entry.text = pub_LANG::LangText(vandrel::FirstChildElement(item));
        // Only the first attribute is read, and only when it has content; an item without one
        // keeps empty data.
        if (item->properties && item->properties->children)
            entry.data = vandrel::NodeText(reinterpret_cast<xmlNodePtr>(item->properties));
        items.push_back(std::move(entry));
    }
    return items;
}

std::vector<ListItem> WagonList() { return Transformed("VAGON", "EDITOR/Shoecalc_VAGON_LIST"); }
std::vector<ListItem> LocomotiveList() { return Transformed("LOCOMOTIVE", "EDITOR/Shoecalc_LOCO_LIST"); }
std::vector<ListItem> SideList() { return Plain("RNZ_SIDE_TYPE"); }
std::vector<ListItem> FormulaList() { return Plain("RNZ_FORMULA"); }
std::vector<ListItem> WhoSetsList() { return Transformed("JOB", "JOB/BOOT_SET"); }
std::vector<ListItem> WhoRemovesList() { return Transformed("JOB", "JOB/BOOT_REMOVE"); }
std::vector<ListItem> MarkTypeList() { return Plain("RNZ_MARK_TYPE"); }

std::vector<ListItem> ProfileTypeList(int computedType) {
    // The computed type is passed as text to the transform's v_PROFILE_CODE_REF parameter, which
    // decides the types offered.
    return Transformed("RNZ_PROFILE_TYPE", "EDITOR/Shoecalc_PROFILE_TYPE", "v_PROFILE_CODE_REF",
                       std::to_string(computedType));
}

std::string MarkTypeShort(int n) {
    const vandrel::XmlDoc dic = pub_XML::LoadDic("RNZ_MARK_TYPE");
    // The entry looked up is n + 1, so mark type 0 reads entry 1.
    return pub_LANG::DicText(dic.get(), n + 1, "NAME_SHORT", false);
}

std::optional<float> LengthFromItemText(const std::string& text) {
    // The length is the text before the first space: "12.5 m" reads 12.5, and text with no space
    // is read whole.
    const std::string head = text.substr(0, text.find(' '));
    // A blank head gives nullopt here, although ReadSingle would read it as 0.
    if (vandrel::Trimmed(head).empty()) return std::nullopt;
    const auto v = ReadSingle(head);
    if (!v) return std::nullopt;
    return RoundTo(*v, 1);
}

}  // namespace shoecalc
