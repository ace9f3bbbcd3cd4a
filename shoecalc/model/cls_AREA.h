// An area of the longitudinal profile (an element with one gradient and a
// length) and the ordered list of areas, laid end to end from a start.
//
// Areas of a track start at the track's first mark: their start ordinates are
// derived from the lengths before them. Areas of a part of the track (a
// stretch cut out for a calculation) keep the start they were given. The list
// owns its areas by value; references into it stay valid until the next
// change of the list. It holds at most 255 areas.
#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

namespace shoecalc {

class cls_MARKs;

class cls_AREA {
public:
    int Index = 0;       // 1-based position in its list, kept by ReIndex
    int MaxIndex = 0;    // position before a reordering from the steepest area
    float Length = 0.0f;
    float Gradient = 0.0f;  // per mille, positive rising in the direction of the list
    float Mark1 = 0.0f;  // start ordinate, for areas that keep their own start
    bool Mount = false;  // excluded from the force (the rising side of a crest)

    int Sign() const;
};

class cls_AREAs {
public:
    static constexpr int kMaxCount = 255;

    // The areas of a track: their starts follow from the first of `marks`
    // (0 without marks) and the lengths before them. The marks must outlive
    // the list. Without this call every area keeps its own Mark1.
    void DeriveStartsFrom(const cls_MARKs* marks) { m_startMarks = marks; }

    int Count() const { return static_cast<int>(m_items.size()); }
    cls_AREA& Item(int i) { return m_items.at(static_cast<std::size_t>(i - 1)); }
    const cls_AREA& Item(int i) const { return m_items.at(static_cast<std::size_t>(i - 1)); }
    std::vector<cls_AREA>& Items() { return m_items; }
    const std::vector<cls_AREA>& Items() const { return m_items; }

    // Appends a new area, or inserts it right after position `after`; null
    // when the list is full.
    cls_AREA* AddNew(std::optional<int> after = std::nullopt);
    // Appends a copy as it is (the calculation's copies), at the next position.
    cls_AREA* Append(const cls_AREA& area);
    bool Remove(int i);
    bool MoveUp(int i);
    bool MoveDown(int i);
    void ReIndex();
    void Clear() { m_items.clear(); }

    // Start and end ordinates of the area at position i. The end is the
    // start plus the length, rounded to 2 decimals.
    float Mark1(int i) const;
    float Mark2(int i) const;

    float Length() const;    // sum of the lengths
    float Gradient() const;  // length-weighted mean gradient
    int Sign() const;        // -1 when the mean gradient is below 0, else 1
    // Position of the first area with the greatest abs gradient; 0 when every
    // area is level or the list is empty.
    int MaxGradientIndex() const;

    bool Load(xmlNodePtr x_AREAs, std::string* problem = nullptr);
    void WriteTo(xmlNodePtr x_AREAs) const;

private:
    std::vector<cls_AREA> m_items;
    const cls_MARKs* m_startMarks = nullptr;
};

}  // namespace shoecalc
