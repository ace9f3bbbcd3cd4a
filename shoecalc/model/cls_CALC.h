// A stored calculation of securing norms with its parameters and norms, the
// list of the calculations of a track, and the run of a calculation.
//
// A record's zones exist only in the record that was just calculated: they
// are not stored, and a record loaded from the document has none.
#pragma once

#include "cls_NORM.h"
#include "cls_ZONE.h"

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

namespace shoecalc {

class cls_MARKs;
class cls_PART;

// The two settings of the norms (section Shoecalc of the settings file).
struct NormSettings {
    int AxisRoundDownNum = 2;   // capacities are rounded down to this multiple
    bool BothSideBoot = false;  // equal counts on both sides make one norm of side 2
};

enum class Method { Classical, Graphical, MaxGradient };

// The record type of a method: 2 for the method from the element with the
// maximum gradient, 1 for the others.
int CalcTypeOf(Method method);

// The values the method gives an area of a part: its force by each formula
// and by the chosen one (0 for an area marked Mount), and the length, mean
// gradient and force accumulated from the start of the part to its end.
struct AreaFigures {
    float F1 = 0.0f, F2 = 0.0f, F = 0.0f;
    float AccumLength = 0.0f, AccumGradient = 0.0f, AccumF = 0.0f;
};
// The figures of the part's areas as they stand now, by position from 1
// (element 0 is unused), for the chosen profile type and formula. The part
// is not changed.
std::vector<AreaFigures> AreaFiguresOf(cls_PART& part, int profile, int formula);

class cls_CALC {
public:
    int CodeType = 1;            // 1 classical or graphical; 2 from the element with the maximum gradient
    float MarkFromValue = 0.0f;  // ordinate of the from mark, in the track's own ordinates
    float MarkToValue = 0.0f;
    int Vagon = 0;    // 1-based position of the wagon in the wagon list
    int Loco = 0;     // 0-based position of the locomotive in the locomotive list
    int Profile = 0;  // the chosen profile type, 1 to 5
    int Side = 0;     // the direction, 1 or 2
    int Formula = 0;  // the force formula, 1 or 2
    std::string WhoSet;
    std::string WhoRemove;
    cls_NORMs Norms;
    cls_ZONEs Zones;  // only in the record that was just calculated

    // Fills the zones and the norms from `part`, which it changes (the crest
    // procedure marks its areas, the method from the steepest element
    // reorders them): build the part anew before the next calculation.
    // The variant follows from Profile (4: the crest procedure) and CodeType
    // (2: from the element with the maximum gradient). A crest chosen for a
    // part that falls from its start gives no zones and no norms.
    // `languageCode` chooses the language of the results in words.
    void StartCalculation(cls_PART& part, const shoecalc::NormSettings& settings, const std::string& languageCode);

    // True when the parameters compared by "the same calculation" are equal:
    // all of them except who sets and who removes the securing.
    bool SameParameters(const cls_CALC& other) const;

    // Texts of the record from the installed dictionaries, in the current
    // language; empty text for an item that the dictionary lacks.
    std::string TypeText() const;
    std::string SideText() const;
    std::string ProfileText() const;
    std::string VagonWidth() const;
    std::string LocoWidth() const;
    // Names of the first mark of the track at the stored ordinates; empty
    // when no mark is there any more.
    std::string MarkFromShort(const cls_MARKs& marks) const;
    std::string MarkFromFull(const cls_MARKs& marks) const;
    std::string MarkToShort(const cls_MARKs& marks) const;
    std::string MarkToFull(const cls_MARKs& marks) const;
    // The track number, and for type 1 a line break and "від <from> до <to>".
    std::string NameFull(const std::string& trackNum, const cls_MARKs& marks) const;
};

class cls_CALCs {
public:
    static constexpr int kMaxCount = 255;

    int Count() const { return static_cast<int>(m_items.size()); }
    // Appends an empty record; null when the list is full.
    cls_CALC* Add();
    cls_CALC& Item(int i) { return m_items.at(static_cast<std::size_t>(i - 1)); }
    const cls_CALC& Item(int i) const { return m_items.at(static_cast<std::size_t>(i - 1)); }
    bool Remove(int i);
    bool MoveUp(int i);
    bool MoveDown(int i);
    void Clear() { m_items.clear(); }
    std::vector<cls_CALC>& Items() { return m_items; }
    const std::vector<cls_CALC>& Items() const { return m_items; }

    // The CALC children of `x_CALCs` that have at least one NORM; records
    // without norms are not loaded and so vanish at the next save. Returns
    // false when some attribute could not be read (it reads as 0).
    bool Load(xmlNodePtr x_CALCs, std::string* problem = nullptr);
    // Replaces the children of `x_CALCs` by the records and their norms.
    void WriteTo(xmlNodePtr x_CALCs) const;

private:
    std::vector<cls_CALC> m_items;
};

}  // namespace shoecalc
