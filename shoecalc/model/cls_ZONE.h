// Points and zones of one calculation. A point is an ordinate of the part
// where the accumulated need for shoes changes; each point of kinds 2 to 4
// ends a zone, the stretch from the start of the part to that point, for
// which the shoes on both sides are counted.
#pragma once

#include "cls_AREA.h"

#include <string>
#include <vector>

namespace shoecalc {

class cls_POINT {
public:
    float Mark = 0.0f;  // ordinate in the part
    // 0 the profile turns from falling to rising (a sag); 1 from rising to
    // falling (a crest); 2 the accumulated force passes a whole number;
    // 3 the mean gradient from the start passes -1 or +1 per mille;
    // 4 the end of the part.
    int PROP = 0;
};

class cls_ZONE {
public:
    int PROP = 0;           // kind of the point that ends the zone: 2, 3 or 4
    bool AfterMin = false;  // the last turn before it was a sag
    bool AfterMax = false;  // the last turn before it was a crest
    cls_AREAs Areas;        // the part's areas from its start to the point
    float F = 0.0f;         // the zone's force, shoes signed by the rolling direction
    // The force of each of Areas by position from 0, the last one of its cut
    // length: F is their sum, taken in this order.
    std::vector<float> AreaF;
    float Capacity = 0.0f;  // axles that stand in the zone
    int Res1 = 0;           // shoes from the side of the first mark
    int Res2 = 0;           // shoes from the side of the last mark
    std::string s_RES1, s_RES2, s_RES;  // the results in words

    int NumAreas() const { return Areas.Count(); }
    float Length() const { return Areas.Length(); }
    float Gradient() const { return Areas.Gradient(); }
};

class cls_ZONEs {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    cls_ZONE& Add() { return m_items.emplace_back(); }
    cls_ZONE& Item(int i) { return m_items.at(static_cast<std::size_t>(i - 1)); }
    const cls_ZONE& Item(int i) const { return m_items.at(static_cast<std::size_t>(i - 1)); }
    bool Remove(int i);
    void Clear() { m_items.clear(); Points.clear(); }
    std::vector<cls_ZONE>& Items() { return m_items; }
    const std::vector<cls_ZONE>& Items() const { return m_items; }

    std::vector<cls_POINT> Points;  // the points of the last build, sorted

private:
    std::vector<cls_ZONE> m_items;
};

}  // namespace shoecalc
