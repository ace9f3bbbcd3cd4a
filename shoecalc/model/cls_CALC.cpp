/*
 * Gives a calculation record its dictionary texts and mark names, and keeps the track's records in
 * a list read from and written to CALC elements. Each text helper loads the installed dictionary
 * anew on every call and looks up the record's code in it. Mark names come from the first mark
 * whose ordinate equals the stored one exactly. Load fills records attribute by attribute through
 * two lambdas that go on past bad values, and WriteTo rebuilds the whole element, each record
 * followed by its norms.
 */
#include "cls_CALC.h"

#include "ShoeMath.h"
#include "Text.h"
#include "Xml.h"
#include "cls_MARK.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <cmath>

namespace shoecalc {

namespace {

// The language text of the child `name` of the dictionary's item `code`;
// empty when the item is missing.
std::string DictionaryText(const char* dictionary, int code, const char* name) {
    const auto doc = pub_XML::LoadDic(dictionary);
    return pub_LANG::DicText(doc.get(), code, name, false);
}

// The WIDTH attribute of the item whose CODE_OBJ is `code`, followed by a blank and the metre
// sign; empty when there is no such item.
std::string WidthText(const char* dictionary, int code) {
    const auto doc = pub_XML::LoadDic(dictionary);
    xmlNodePtr item = vandrel::SelectFirst(doc.get(), "//ITEM[@CODE_OBJ=" + std::to_string(code) + "]");
    if (!item) return {};
    return vandrel::AttrOr(item, "WIDTH") + " м";
}

// Exact float equality: a mark moved by even a small amount no longer names the record, and the
// first of several marks at one ordinate wins.
const cls_MARK* MarkAt(const cls_MARKs& marks, float value) {
    for (const cls_MARK& m : marks.Items())
        if (m.Value == value) return &m;
    return nullptr;
}

}  // namespace

bool cls_CALC::SameParameters(const cls_CALC& o) const {
    // Norms and zones are left out as well, so two records with different results still count as
    // the same.
    return CodeType == o.CodeType && MarkFromValue == o.MarkFromValue && MarkToValue == o.MarkToValue &&
           Profile == o.Profile && Vagon == o.Vagon && Loco == o.Loco && Side == o.Side && Formula == o.Formula;
}

std::string cls_CALC::TypeText() const { return DictionaryText("RNZ_CALC_TYPE", CodeType, "NAME_SHORT"); }

std::string cls_CALC::SideText() const {
    // A type 2 record shows no side text whatever Side holds.
    if (CodeType == 2) return {};
    return DictionaryText("RNZ_SIDE_TYPE", Side, "NAME_SHORT");
}

std::string cls_CALC::ProfileText() const { return DictionaryText("RNZ_PROFILE_TYPE", Profile, "NAME"); }
std::string cls_CALC::VagonWidth() const { return WidthText("VAGON", Vagon); }
std::string cls_CALC::LocoWidth() const { return WidthText("LOCOMOTIVE", Loco); }

std::string cls_CALC::MarkFromShort(const cls_MARKs& marks) const {
    const cls_MARK* m = MarkAt(marks, MarkFromValue);
    return m ? m->NameShort() : std::string();
}
std::string cls_CALC::MarkFromFull(const cls_MARKs& marks) const {
    const cls_MARK* m = MarkAt(marks, MarkFromValue);
    return m ? m->NameFull() : std::string();
}
std::string cls_CALC::MarkToShort(const cls_MARKs& marks) const {
    const cls_MARK* m = MarkAt(marks, MarkToValue);
    return m ? m->NameShort() : std::string();
}
std::string cls_CALC::MarkToFull(const cls_MARKs& marks) const {
    const cls_MARK* m = MarkAt(marks, MarkToValue);
    return m ? m->NameFull() : std::string();
}

std::string cls_CALC::NameFull(const std::string& trackNum, const cls_MARKs& marks) const {
    // Type 2 gives the track number alone; otherwise the preposition follows the language code,
    // e.g. "5\r\nвід <from> до <to>" for UKR and "от" for any other code.
    if (CodeType == 2) return trackNum;
    return trackNum + "\r\n" + (pub_LANG::Code() == "UKR" ? "від " : "от ") + MarkFromFull(marks) + " до " +
           MarkToFull(marks);
}

// Records hold no index field, so Add, Remove and the moves need no reindexing.
cls_CALC* cls_CALCs::Add() {
    if (Count() >= kMaxCount) return nullptr;
    return &m_items.emplace_back();
}

bool cls_CALCs::Remove(int i) {
    if (i < 1 || i > Count()) return false;
    m_items.erase(m_items.begin() + (i - 1));
    return true;
}

bool cls_CALCs::MoveUp(int i) {
    if (i < 2 || i > Count()) return false;
    std::swap(m_items[static_cast<std::size_t>(i - 1)], m_items[static_cast<std::size_t>(i - 2)]);
    return true;
}

bool cls_CALCs::MoveDown(int i) {
    if (i < 1 || i >= Count()) return false;
    std::swap(m_items[static_cast<std::size_t>(i - 1)], m_items[static_cast<std::size_t>(i)]);
    return true;
}

bool cls_CALCs::Load(xmlNodePtr x_CALCs, std::string* problem) {
    m_items.clear();
    bool ok = true;
    // Both lambdas capture ok and problem by reference: a bad attribute marks the load as failed,
    // overwrites `problem` with the latest failure and yields 0, and the load goes on. Count() is
    // the position of the record being filled, because it was added before its attributes are
    // read.
    auto byte = [&](xmlNodePtr x, const char* name) {
        const auto v = shoecalc::ReadByte(vandrel::Attr(x, name));
        if (!v) {
            ok = false;
            if (problem) *problem = std::string("calculation ") + std::to_string(Count()) + ": " + name + " is not a code";
        }
        return v.value_or(0);
    };
    auto single = [&](xmlNodePtr x, const char* name) {
        const auto v = shoecalc::ReadSingle(vandrel::Attr(x, name));
        if (!v) {
            ok = false;
            if (problem) *problem = std::string("calculation ") + std::to_string(Count()) + ": " + name + " is not a number";
        }
        return v.value_or(0.0f);
    };
    for (xmlNodePtr x : vandrel::ChildElements(x_CALCs, "CALC")) {
        // A CALC without NORM children is skipped before Add, so it takes no position and does not
        // count toward the 255.
        if (!vandrel::FirstChildElement(x, "NORM")) continue;
        cls_CALC* calc = Add();
        if (!calc) {
            ok = false;
            if (problem) *problem = "the track has more than 255 calculations";
            // The 256th record with norms ends the reading, and the first 255 stay loaded.
            break;
        }
        calc->CodeType = byte(x, "TYPE_CODE_REF");
        // A type of 0, an unreadable one included, is taken as 1.
        if (calc->CodeType == 0) calc->CodeType = 1;
        calc->MarkFromValue = single(x, "MARK_FROM_VALUE");
        calc->MarkToValue = single(x, "MARK_TO_VALUE");
        calc->Vagon = byte(x, "VAGON_CODE_REF");
        calc->Loco = byte(x, "LOCOMOTIVE_CODE_REF");
        calc->Profile = byte(x, "PROFILE_CODE_REF");
        calc->Side = byte(x, "SIDE_CODE_REF");
        calc->Formula = byte(x, "FORMULA");
        calc->WhoSet = vandrel::AttrOr(x, "WHO_SET");
        calc->WhoRemove = vandrel::AttrOr(x, "WHO_REMOVE");
        // A name of only whitespace is stored as empty.
        if (vandrel::Trimmed(calc->WhoSet).empty()) calc->WhoSet.clear();
        if (vandrel::Trimmed(calc->WhoRemove).empty()) calc->WhoRemove.clear();
        calc->Norms.Load(x);
    }
    return ok;
}

void cls_CALCs::WriteTo(xmlNodePtr x_CALCs) const {
    xmlDocPtr doc = x_CALCs->doc;
    // Every existing child is removed first, so records dropped from the list, or skipped at Load
    // for lacking norms, vanish from the document.
    pub_XML::RemoveChildren(x_CALCs);
    for (const cls_CALC& c : m_items) {
        xmlNodePtr x = pub_XML::AddChild(doc, x_CALCs, "CALC");
        pub_XML::SetAttribute(doc, x, "TYPE_CODE_REF", std::to_string(c.CodeType));
        pub_XML::SetAttribute(doc, x, "MARK_FROM_VALUE", shoecalc::SingleText(c.MarkFromValue));
        pub_XML::SetAttribute(doc, x, "MARK_TO_VALUE", shoecalc::SingleText(c.MarkToValue));
        pub_XML::SetAttribute(doc, x, "VAGON_CODE_REF", std::to_string(c.Vagon));
        pub_XML::SetAttribute(doc, x, "LOCOMOTIVE_CODE_REF", std::to_string(c.Loco));
        pub_XML::SetAttribute(doc, x, "PROFILE_CODE_REF", std::to_string(c.Profile));
        pub_XML::SetAttribute(doc, x, "SIDE_CODE_REF", std::to_string(c.Side));
        pub_XML::SetAttribute(doc, x, "FORMULA", std::to_string(c.Formula));
        pub_XML::SetAttribute(doc, x, "WHO_SET", c.WhoSet);
        pub_XML::SetAttribute(doc, x, "WHO_REMOVE", c.WhoRemove);
        // The norms go under the freshly made CALC, after its attributes.
        c.Norms.WriteTo(x);
    }
}

}  // namespace shoecalc
