// A mark of the longitudinal profile: a track device (switch, signal, track
// end, the station axis) with its ordinate, and the list of the marks of a
// track, held in ascending order of ordinate.
//
// The list owns its marks by value; references into it stay valid until the
// next Add, Remove, Clear or Sort. It holds at most 255 marks: Add refuses a
// 256th by returning null. Loading reads what it can and reports the rest.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace shoecalc {

class cls_MARK {
public:
    std::string TypeNameFull;   // kind of the device in the genitive, at most 50 characters
    std::string TypeNameShort;  // abbreviated kind in the nominative, may be empty
    std::string Name;           // number or mark of the device, may be empty
    float Value = 0.0f;         // ordinate in metres

    // TypeNameFull, a blank and Name.
    std::string NameFull() const;
    // TypeNameShort, a blank and Name; Name alone when the short kind is blank.
    std::string NameShort() const;
};

class cls_MARKs {
public:
    static constexpr int kMaxCount = 255;

    int Count() const { return static_cast<int>(m_items.size()); }
    // Appends an empty mark; null when the list is full.
    cls_MARK* Add();
    // 1-based.
    cls_MARK& Item(int i) { return m_items.at(static_cast<std::size_t>(i - 1)); }
    const cls_MARK& Item(int i) const { return m_items.at(static_cast<std::size_t>(i - 1)); }
    bool Remove(int i);
    void Clear() { m_items.clear(); }
    // Ascending by ordinate; marks with equal ordinates keep their order.
    void Sort();

    float MinMark() const { return m_items.empty() ? 0.0f : m_items.front().Value; }
    float MaxMark() const { return m_items.empty() ? 0.0f : m_items.back().Value; }
    float Length() const { return MaxMark() - MinMark(); }

    // Reads the MARK children of `x_MARKs` in document order, without
    // reordering. Returns false when a value could not be read (it reads as
    // 0) or the element holds more marks than the list can; `problem` then
    // says which.
    bool Load(xmlNodePtr x_MARKs, std::string* problem = nullptr);
    // Replaces the children of `x_MARKs` by one MARK per mark, in list order.
    void WriteTo(xmlNodePtr x_MARKs) const;

    const std::vector<cls_MARK>& Items() const { return m_items; }

private:
    std::vector<cls_MARK> m_items;
};

}  // namespace shoecalc
