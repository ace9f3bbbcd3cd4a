/*
 * Reads error entries lazily from the ITEM elements of a catalogue document and builds the
 * analysis tree from them. cls_ERRORs keeps the parsed catalogue alive in m_catalogue while its
 * entries hold raw pointers into it, so LoadErrors must come before any entry is used.
 * BuildAnalysisTree walks the catalogue in order and totals critical and non-critical findings.
 * For each section it adds a node, plus a placeholder when the section has no findings. For each
 * catalogued error it adds one node per finding.
 */
#include "cls_ERRORs.h"

#include "Number.h"
#include "Text.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <cstdio>
#include <map>

std::string cls_ERROR::Attribute(const char* name) const { return vandrel::AttrOr(m_source, name); }

std::string cls_ERROR::Code() const { return Attribute("CODE_OBJ"); }
std::string cls_ERROR::ID() const { return "E" + Code(); }

namespace {

// Reads the two characters at `from` as a number. A code that is too short or not numeric gives 0,
// so a code shorter than six characters reads as a section. For "010203", `from` 2 gives 2 and
// `from` 4 gives 3.
int TwoDigits(const std::string& code, std::size_t from) {
    if (code.size() < from + 2) return 0;
    const auto v = vandrel::number::ParseDouble(code.substr(from, 2));
    return v ? static_cast<int>(*v) : 0;
}

}  // namespace

int cls_ERROR::SectionNumber() const { return TwoDigits(Code(), 2); }
int cls_ERROR::ErrorNumber() const { return TwoDigits(Code(), 4); }

int cls_ERROR::EditorCode() const {
    const auto v = vandrel::number::ParseDouble(Attribute("EDITOR_CODE_REF"));
    return v ? static_cast<int>(*v) : 0;
}

bool cls_ERROR::IsSection() const { return ErrorNumber() == 0; }

bool cls_ERROR::IsCritical() const {
    if (IsSection()) return false;
    const std::string v(vandrel::Trimmed(Attribute("PR_CRITICAL")));
    return v == "1" || v == "-1" || v == "true" || v == "True";
}

std::string cls_ERROR::Text() const {
    if (IsSection() && EditorCode() != 0) {
        const auto editors = pub_XML::LoadDic("EDITOR");
        return pub_LANG::DicText(editors.get(), EditorCode(), "NAME", false);
    }
    return pub_LANG::LangText(vandrel::FirstChildElement(m_source, "NAME"));
}

std::string cls_ERROR::Num() const { return IsSection() ? std::to_string(SectionNumber()) + ". " : std::string(); }

// For ID "E010203", the first five characters "E0102" plus "00" give "E010200", which is the ID of
// section 02's entry.
std::string cls_ERROR::Parent() const { return IsSection() ? std::string("R") : ID().substr(0, 5) + "00"; }

std::string cls_ERROR::Image() const {
    if (IsSection()) return "CLOSE";
    return IsCritical() ? "CRITICAL" : "NOT_CRITICAL";
}

void cls_ERRORs::LoadErrors(const std::string& s_dot) {
    m_catalogue = pub_XML::LoadDot(s_dot);
    m_items.clear();
    for (xmlNodePtr item : vandrel::Select(m_catalogue.get(), "//ITEM")) m_items.emplace_back(item);
}

// Positions start at 1; 0, negatives and anything past Count() give null.
const cls_ERROR* cls_ERRORs::Item(int position) const {
    return position >= 1 && position <= Count() ? &m_items[static_cast<std::size_t>(position - 1)] : nullptr;
}

const cls_ERROR* cls_ERRORs::Item(const std::string& id) const {
    for (const auto& e : m_items)
        if (e.ID() == id) return &e;
    return nullptr;
}

AnalysisTree BuildAnalysisTree(const cls_ERRORs& catalogue, xmlDocPtr result, const std::string& rootText,
                               const std::string& noErrorText) {
    AnalysisTree tree;
    tree.nodes.push_back({"R", "", rootText, "ROOT", false});

    // The findings, grouped once by section and by error.
    std::map<std::string, int> perSection;
    std::map<std::string, std::vector<xmlNodePtr>> perError;
    for (xmlNodePtr finding : vandrel::Select(result, "//ITEM")) {
        ++perSection[vandrel::AttrOr(finding, "PARENT_CODE_REF")];
        perError[vandrel::AttrOr(finding, "ERROR_CODE_REF")].push_back(finding);
    }

    // Nodes follow catalogue order, so an error's parent node comes before it only when the
    // catalogue lists its section first.
    for (const cls_ERROR& entry : catalogue) {
        const std::string code = entry.Code();
        if (entry.IsSection()) {
            tree.nodes.push_back({entry.ID(), entry.Parent(), entry.Num() + entry.Text(), "CLOSE", true});
            // A section code "010200" is matched against findings whose PARENT_CODE_REF is its
            // first four characters, "0102". When there are none, a placeholder child keyed by the
            // ID plus "000" is added.
            if (perSection[code.substr(0, 4)] == 0)
                tree.nodes.push_back({entry.ID() + "000", entry.ID(), noErrorText, "NO_ERROR", false});
            continue;
        }
        const auto found = perError.find(code);
        // A finding whose error code has no catalogue entry adds no node and is not counted, and
        // neither does an entry without findings.
        if (found == perError.end()) continue;
        const std::string text = entry.Text();
        int k = 0;
        for (xmlNodePtr finding : found->second) {
            std::string line = text;
            vandrel::ReplaceAll(line, "%1", pub_LANG::LangText(vandrel::FirstChildElement(finding, "FREE_TEXT")));
            char suffix[16];
            // Each finding gets a three-digit index, which gives keys such as "E010203000" and
            // "E010203001" for two findings of one error.
            std::snprintf(suffix, sizeof suffix, "%03d", k++);
            tree.nodes.push_back({entry.ID() + suffix, entry.Parent(), "[" + code + "] - " + line, entry.Image(), false});
        }
        (entry.IsCritical() ? tree.critical : tree.notCritical) += static_cast<int>(found->second.size());
    }
    return tree;
}
