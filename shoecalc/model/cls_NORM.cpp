/*
 * Reads and writes the NORM children of one CALC element, keeping the vector in document order.
 */
#include "cls_NORM.h"

#include "ShoeMath.h"
#include "Xml.h"
#include "pub_XML.h"

#include <cmath>

namespace shoecalc {

bool cls_NORMs::Remove(int i) {
    if (i < 1 || i > Count()) return false;
    m_items.erase(m_items.begin() + (i - 1));
    return true;
}

// Clears the list and rebuilds it; unreadable attributes read as 0 with no report.
void cls_NORMs::Load(xmlNodePtr x_CALC) {
    m_items.clear();
    for (xmlNodePtr x : vandrel::ChildElements(x_CALC, "NORM")) {
        cls_NORM& n = Add();
        n.Side = shoecalc::ReadByte(vandrel::Attr(x, "SIDE")).value_or(0);
        n.Length = shoecalc::ReadSingle(vandrel::Attr(x, "LENGTH")).value_or(0.0f);
        n.Gradient = shoecalc::ReadSingle(vandrel::Attr(x, "GRADIENT")).value_or(0.0f);
        // Capacity and boot count are read as decimals and rounded to a whole number, e.g. 12.6
        // gives 13.
        n.Capacity = std::nearbyintf(shoecalc::ReadSingle(vandrel::Attr(x, "CAPACITY")).value_or(0.0f));
        n.BootNum = std::nearbyintf(shoecalc::ReadSingle(vandrel::Attr(x, "BOOT")).value_or(0.0f));
    }
}

// Appends without removing existing NORM children, so the CALC must be freshly made or emptied
// first; cls_CALCs::WriteTo passes a newly made one.
void cls_NORMs::WriteTo(xmlNodePtr x_CALC) const {
    xmlDocPtr doc = x_CALC->doc;
    for (const cls_NORM& n : m_items) {
        xmlNodePtr x = pub_XML::AddChild(doc, x_CALC, "NORM");
        pub_XML::SetAttribute(doc, x, "SIDE", std::to_string(n.Side));
        pub_XML::SetAttribute(doc, x, "GRADIENT", shoecalc::SingleText(n.Gradient));
        pub_XML::SetAttribute(doc, x, "LENGTH", shoecalc::SingleText(n.Length));
        pub_XML::SetAttribute(doc, x, "CAPACITY", shoecalc::SingleText(n.Capacity));
        pub_XML::SetAttribute(doc, x, "BOOT", shoecalc::SingleText(n.BootNum));
    }
}

}  // namespace shoecalc
