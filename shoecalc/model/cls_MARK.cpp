/*
 * Builds the names of a mark from its kind and name, and keeps a track's marks in a vector capped
 * at 255, read from and written to MARK elements attribute by attribute. Load keeps document
 * order, so a caller that needs ascending ordinates calls Sort after it. MinMark and MaxMark read
 * the first and last item and so rely on that order.
 */
#include "cls_MARK.h"

#include "ShoeMath.h"
#include "Text.h"
#include "Xml.h"
#include "pub_XML.h"

#include <algorithm>

namespace shoecalc {

// Blanks are not checked here: an empty kind gives a leading blank and an empty name a trailing
// one.
std::string cls_MARK::NameFull() const { return TypeNameFull + " " + Name; }

std::string cls_MARK::NameShort() const {
    // A kind of only blanks counts as absent, e.g. kind "  " and name "12" give "12".
    if (vandrel::Trimmed(TypeNameShort).empty()) return Name;
    return TypeNameShort + " " + Name;
}

cls_MARK* cls_MARKs::Add() {
    if (Count() >= kMaxCount) return nullptr;
    return &m_items.emplace_back();
}

bool cls_MARKs::Remove(int i) {
    if (i < 1 || i > Count()) return false;
    m_items.erase(m_items.begin() + (i - 1));
    return true;
}

void cls_MARKs::Sort() {
    // Only neighbours that are out of order change places, so equal
    // ordinates keep the order in which the marks were added.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const cls_MARK& a, const cls_MARK& b) { return a.Value < b.Value; });
}

bool cls_MARKs::Load(xmlNodePtr x_MARKs, std::string* problem) {
    m_items.clear();
    bool ok = true;
    for (xmlNodePtr x : vandrel::ChildElements(x_MARKs, "MARK")) {
        cls_MARK* mark = Add();
        if (!mark) {
            // The marks read so far stay in the list.
            if (problem) *problem = "the track has more than 255 marks";
            return false;
        }
        mark->TypeNameFull = vandrel::AttrOr(x, "TYPE_NAME_FULL");
        mark->TypeNameShort = vandrel::AttrOr(x, "TYPE_NAME_SHORT");
        mark->Name = vandrel::AttrOr(x, "NAME");
        const auto value = shoecalc::ReadSingle(vandrel::Attr(x, "VALUE"));
        mark->Value = value.value_or(0.0f);
        // An unreadable VALUE leaves the mark at 0 and reading goes on; Count() in the message is
        // that mark's 1-based position.
        if (!value) {
            ok = false;
            if (problem) *problem = "the ordinate of mark " + std::to_string(Count()) + " is not a number";
        }
    }
    return ok;
}

void cls_MARKs::WriteTo(xmlNodePtr x_MARKs) const {
    pub_XML::RemoveChildren(x_MARKs);
    for (const cls_MARK& mark : m_items) {
        xmlNodePtr x = pub_XML::AddChild(x_MARKs->doc, x_MARKs, "MARK");
        pub_XML::SetAttribute(x_MARKs->doc, x, "TYPE_NAME_FULL", mark.TypeNameFull);
        pub_XML::SetAttribute(x_MARKs->doc, x, "TYPE_NAME_SHORT", mark.TypeNameShort);
        pub_XML::SetAttribute(x_MARKs->doc, x, "NAME", mark.Name);
        pub_XML::SetAttribute(x_MARKs->doc, x, "VALUE", shoecalc::SingleText(mark.Value));
    }
}

}  // namespace shoecalc
