/*
 * Keeps the areas of a profile in a vector whose Index fields mirror their 1-based positions: each
 * insert, removal or swap ends in ReIndex, and Append sets only the new last index. Start
 * ordinates come either from each area's stored Mark1 or, once DeriveStartsFrom has given marks,
 * from the first mark plus the lengths of the earlier areas. Totals, the mean gradient and the
 * steepest area follow the current order. Load and WriteTo map each area to an AREA element with
 * LENGTH and GRADIENT only, so Mark1, Mount and MaxIndex are not written.
 */
#include "cls_AREA.h"

#include "ShoeMath.h"
#include "Xml.h"
#include "cls_MARK.h"
#include "pub_XML.h"

#include <cmath>

namespace shoecalc {

int cls_AREA::Sign() const { return shoecalc::SignOf(Gradient); }

cls_AREA* cls_AREAs::AddNew(std::optional<int> after) {
    if (Count() >= kMaxCount) return nullptr;
    std::size_t at = m_items.size();
    // An out-of-range `after` appends instead; e.g. after 2 in a list of 5 inserts at vector slot
    // 2, which is position 3.
    if (after && *after >= 0 && *after < Count()) at = static_cast<std::size_t>(*after);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), cls_AREA{});
    ReIndex();
    return &m_items[at];
}

cls_AREA* cls_AREAs::Append(const cls_AREA& area) {
    if (Count() >= kMaxCount) return nullptr;
    m_items.push_back(area);
    // The list is kept indexed, so the new last area is the only one whose
    // position is new.
    m_items.back().Index = Count();
    return &m_items.back();
}

bool cls_AREAs::Remove(int i) {
    if (i < 1 || i > Count()) return false;
    m_items.erase(m_items.begin() + (i - 1));
    ReIndex();
    return true;
}

bool cls_AREAs::MoveUp(int i) {
    if (i < 2 || i > Count()) return false;
    std::swap(m_items[static_cast<std::size_t>(i - 1)], m_items[static_cast<std::size_t>(i - 2)]);
    ReIndex();
    return true;
}

bool cls_AREAs::MoveDown(int i) {
    if (i < 1 || i >= Count()) return false;
    std::swap(m_items[static_cast<std::size_t>(i - 1)], m_items[static_cast<std::size_t>(i)]);
    ReIndex();
    return true;
}

void cls_AREAs::ReIndex() {
    int k = 0;
    for (cls_AREA& a : m_items) a.Index = ++k;
}

float cls_AREAs::Mark1(int i) const {
    if (!m_startMarks) return Item(i).Mark1;
    // With a first mark at 100 and areas of length 50 and 30, area 3 starts at 100 + 50 + 30 =
    // 180; without marks the sum starts from 0.
    float s = m_startMarks->Count() > 0 ? m_startMarks->Item(1).Value : 0.0f;
    for (int k = 1; k < i; ++k) s += Item(k).Length;
    return shoecalc::RoundTo(s, 2);
}

float cls_AREAs::Mark2(int i) const { return shoecalc::RoundTo(Mark1(i) + Item(i).Length, 2); }

float cls_AREAs::Length() const {
    float s = 0.0f;
    for (const cls_AREA& a : m_items) s += a.Length;
    return s;
}

float cls_AREAs::Gradient() const {
    float s = 0.0f;
    for (const cls_AREA& a : m_items) s += a.Gradient * a.Length;
    // Each gradient counts by its length, e.g. 2 over 100 m and -4 over 50 m give (200 - 200) /
    // 150 = 0.
    return s / Length();
}

int cls_AREAs::Sign() const { return Gradient() < 0.0f ? -1 : 1; }

int cls_AREAs::MaxGradientIndex() const {
    int found = 0;
    float best = 0.0f;
    for (const cls_AREA& a : m_items)
        if (std::fabs(a.Gradient) > best) {
            best = std::fabs(a.Gradient);
            found = a.Index;
        }
    return found;
}

bool cls_AREAs::Load(xmlNodePtr x_AREAs, std::string* problem) {
    m_items.clear();
    bool ok = true;
    for (xmlNodePtr x : vandrel::ChildElements(x_AREAs, "AREA")) {
        // A 256th AREA child stops the load at once, and the first 255 areas stay in the list.
        if (Count() >= kMaxCount) {
            if (problem) *problem = "the track has more than 255 areas";
            return false;
        }
        cls_AREA a;
        a.Index = Count() + 1;
        const auto length = shoecalc::ReadSingle(vandrel::Attr(x, "LENGTH"));
        const auto gradient = shoecalc::ReadSingle(vandrel::Attr(x, "GRADIENT"));
        a.Length = length.value_or(0.0f);
        a.Gradient = gradient.value_or(0.0f);
        // A bad number is kept as 0 and loading goes on; `problem` ends up naming the last such
        // area.
        if (!length || !gradient) {
            ok = false;
            if (problem) *problem = "area " + std::to_string(a.Index) + " has a length or gradient that is not a number";
        }
        m_items.push_back(a);
    }
    return ok;
}

void cls_AREAs::WriteTo(xmlNodePtr x_AREAs) const {
    pub_XML::RemoveChildren(x_AREAs);
    for (const cls_AREA& a : m_items) {
        xmlNodePtr x = pub_XML::AddChild(x_AREAs->doc, x_AREAs, "AREA");
        pub_XML::SetAttribute(x_AREAs->doc, x, "LENGTH", shoecalc::SingleText(a.Length));
        pub_XML::SetAttribute(x_AREAs->doc, x, "GRADIENT", shoecalc::SingleText(a.Gradient));
    }
}

}  // namespace shoecalc
