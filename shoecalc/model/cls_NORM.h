// A norm of securing: for the wagons standing on one length of the stretch,
// how many brake shoes are laid and from which side; and the list of the
// norms of one calculation.
#pragma once

#include <libxml/tree.h>

#include <vector>

namespace shoecalc {

class cls_NORM {
public:
    // 0: from the side of the first mark of the stretch in the direction of
    // the calculation; 1: from the side of its last mark; 2: from both sides.
    int Side = 0;
    float Gradient = 0.0f;  // abs mean gradient of the zone rounded up to 1 decimal
    float Length = 0.0f;    // length of the zone rounded to 1 decimal
    float Capacity = 0.0f;  // axles, a whole multiple of the rounding setting
    float BootNum = 0.0f;   // shoes, a whole number of at least 1
};

class cls_NORMs {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    cls_NORM& Add() { return m_items.emplace_back(); }
    cls_NORM& Item(int i) { return m_items.at(static_cast<std::size_t>(i - 1)); }
    const cls_NORM& Item(int i) const { return m_items.at(static_cast<std::size_t>(i - 1)); }
    bool Remove(int i);
    void Clear() { m_items.clear(); }
    const std::vector<cls_NORM>& Items() const { return m_items; }

    // The NORM children of a CALC element, in document order.
    void Load(xmlNodePtr x_CALC);
    // Appends one NORM element per norm to `x_CALC`.
    void WriteTo(xmlNodePtr x_CALC) const;

private:
    std::vector<cls_NORM> m_items;
};

}  // namespace shoecalc
