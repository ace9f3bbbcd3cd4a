/*
 * Cuts a part out of a track's marks and areas, trims its end areas to the two marks, turns it for
 * direction 2 and then cuts the locomotive off its start. Turn keeps the part's ordinates growing
 * by reversing both lists and negating every value, and it flips Reversed so that two turns
 * restore the direction. ProfileType, Extremum, m_AR1 and HasAreaWithGradLessOne only read Areas.
 * m_AR2 writes Mount onto them, and SortAreasFromMaxGradient replaces them with a reordered list,
 * so those two calls change the part for any later use.
 */
#include "cls_PART.h"

#include "ShoeMath.h"

#include <algorithm>
#include <cmath>

namespace shoecalc {

// Everything is reset before any check, so a failed load leaves an empty part and nothing of the
// previous one.
bool cls_PART::Load(const cls_MARKs& marks, const cls_AREAs& areas, int a, int b, int direction,
                    float wagonLength, float locoLength) {
    Marks.Clear();
    Areas.Clear();
    Reversed = false;
    SavedFirstMark = {};
    WagonLength = wagonLength;
    LocoLength = locoLength;
    if (a > b) std::swap(a, b);
    // Positions are 1-based and a is the lower after the swap, so one test covers both ends; equal
    // positions give no stretch.
    if (a < 1 || b > marks.Count() || a == b) return false;

    for (int i = a; i <= b; ++i) *Marks.Add() = marks.Item(i);
    const float m1 = marks.Item(a).Value;
    const float m2 = marks.Item(b).Value;
    // An area is kept only when it overlaps the stretch by more than a point. With marks at 100
    // and 300, an area from 0 to 100 (its Mark2 of 100 is not above 100) is left out, and so is
    // one starting at 300.
    for (int k = 1; k <= areas.Count(); ++k) {
        if (areas.Mark2(k) > m1 && areas.Mark1(k) < m2) {
            cls_AREA copy;
            copy.Length = areas.Item(k).Length;
            copy.Gradient = areas.Item(k).Gradient;
            // Only length, gradient and start are copied, and the start is rounded to 2 decimals.
            copy.Mark1 = shoecalc::RoundTo(areas.Mark1(k), 2);
            Areas.Append(copy);
        }
    }
    // The marks are cleared too, so a part with no area is empty as a whole.
    if (Areas.Count() == 0) {
        Marks.Clear();
        return false;
    }
    // The first and last areas are trimmed to the marks. With the first area starting at 80, 50
    // long, and m1 = 100, it becomes 30 long from 100. With a single area, the last-area step then
    // sets its length to m2 - m1.
    cls_AREA& first = Areas.Item(1);
    first.Length = first.Length - (m1 - first.Mark1);
    first.Mark1 = m1;
    cls_AREA& last = Areas.Item(Areas.Count());
    last.Length = m2 - last.Mark1;

    // The turn comes before SavedFirstMark is taken, so the saved mark is the first one in the
    // direction of the calculation.
    if (direction == 2) Turn();
    SavedFirstMark = Marks.Item(1);
    CutLocomotive();
    return true;
}

void cls_PART::Turn() {
    cls_MARKs marks;
    // The lists are rebuilt from the end with every value negated, so marks 100, 200, 300 become
    // -300, -200, -100 and still ascend.
    for (int i = Marks.Count(); i >= 1; --i) {
        cls_MARK* m = marks.Add();
        *m = Marks.Item(i);
        m->Value = -m->Value;
    }
    Marks = marks;
    cls_AREAs areas;
    for (int k = Areas.Count(); k >= 1; --k) {
        cls_AREA copy;
        copy.Length = Areas.Item(k).Length;
        copy.Gradient = -Areas.Item(k).Gradient;
        // The new start is the negated old end, so an area from 100 to 130 becomes one from -130
        // to -100; MaxIndex and Mount travel with the area.
        copy.Mark1 = shoecalc::RoundTo(-Areas.Mark2(k), 2);
        copy.MaxIndex = Areas.Item(k).MaxIndex;
        copy.Mount = Areas.Item(k).Mount;
        areas.Append(copy);
    }
    Areas = areas;
    Reversed = !Reversed;
}

void cls_PART::CutLocomotive() {
    // A zero length means there is no locomotive. One longer than the whole part leaves the part
    // uncut.
    float c = LocoLength;
    if (c == 0.0f || c > Areas.Length()) return;
    // A locomotive longer than the first area covers it completely and
    // stands on the next one; a long one may cover several short areas, and
    // each of them goes, so that no area is left with a negative length.
    while (Areas.Count() > 1 && !(c < Areas.Item(1).Length)) {
        // With a locomotive of 25 over areas of 10, 15 and 40, the first two areas go. An area
        // exactly as long as what is left goes too, since the test is not "less than". c ends at 0
        // and the 40 m area is unchanged.
        c = c - Areas.Item(1).Length;
        Areas.Remove(1);
    }
    // A locomotive exactly as long as the part stops the loop at the last area, which is left with
    // length 0.
    cls_AREA& first = Areas.Item(1);
    first.Length = first.Length - c;
    first.Mark1 = first.Mark1 + c;
    // The first mark is dropped; the results still name it through SavedFirstMark.
    Marks.Remove(1);
}

int cls_PART::ProfileType() const {
    bool allFlat = true, anyNegative = false, anyPositive = false;
    for (const cls_AREA& a : Areas.Items()) {
        if (std::fabs(a.Gradient) > 0.5f) allFlat = false;
        if (a.Gradient < 0.0f) anyNegative = true;
        if (a.Gradient > 0.0f) anyPositive = true;
    }
    // Type 1 needs every area and the mean gradient within ±0.5. Otherwise a part with no falling
    // area, or with no rising one, is type 2.
    if (allFlat && std::fabs(Areas.Gradient()) <= 0.5f) return 1;
    if (!anyNegative || !anyPositive) return 2;
    // Sign changes are counted only over areas whose Sign() is nonzero. Signs +, +, -, + give 2
    // changes and type 3, while +, - gives a crest (4) and -, + a sag (5).
    int firstSign = 0, s = 0, changes = 0;
    for (const cls_AREA& a : Areas.Items()) {
        const int sign = a.Sign();
        if (sign == 0) continue;
        if (firstSign == 0) {
            firstSign = s = sign;
            continue;
        }
        if (sign != s) {
            s = sign;
            ++changes;
        }
    }
    if (changes >= 2) return 3;
    return firstSign == 1 ? 4 : 5;
}

int cls_PART::Extremum(int chosenProfile) const {
    // With gradients +2, +1, -3, the first falling area has Index 3, so the crest is 2. With no
    // falling area, every area lies up to the crest.
    if (chosenProfile != 4) return 0;
    for (const cls_AREA& a : Areas.Items())
        if (a.Gradient < 0.0f) return a.Index - 1;
    return Areas.Count();
}

cls_AREAs cls_PART::m_AR1(int chosenProfile) const {
    cls_AREAs list;
    const int extremum = Extremum(chosenProfile);
    // Only length, gradient and start are copied, so the copies carry no Mount or MaxIndex.
    for (int k = 1; k <= extremum && k <= Areas.Count(); ++k) {
        cls_AREA copy;
        copy.Length = Areas.Item(k).Length;
        copy.Gradient = Areas.Item(k).Gradient;
        copy.Mark1 = Areas.Item(k).Mark1;
        list.Append(copy);
    }
    return list;
}

cls_AREAs cls_PART::m_AR2(int chosenProfile) {
    cls_AREAs list;
    const int extremum = Extremum(chosenProfile);
    // Each of the part's own areas has its Mount overwritten, so marks from an earlier call with
    // another profile do not linger.
    for (cls_AREA& a : Areas.Items()) {
        cls_AREA copy;
        copy.Length = a.Length;
        copy.Gradient = a.Gradient;
        copy.Mark1 = a.Mark1;
        copy.Mount = a.Index <= extremum;
        a.Mount = copy.Mount;
        list.Append(copy);
    }
    return list;
}

bool cls_PART::HasAreaWithGradLessOne(int chosenProfile) const {
    // A gradient of exactly 1 counts.
    if (chosenProfile != 2) return false;
    return std::any_of(Areas.Items().begin(), Areas.Items().end(),
                       [](const cls_AREA& a) { return std::fabs(a.Gradient) <= 1.0f; });
}

void cls_PART::SortAreasFromMaxGradient() {
    const int n = Areas.Count();
    if (n == 0) return;
    // Every area level: there is no steepest one, and the order stays.
    int s = Areas.MaxGradientIndex();
    if (s == 0) s = 1;
    std::vector<int> order{s};
    // l and r bound the run taken so far. Once the last area taken is the first or the last one,
    // the rest follow in one direction, so l - 1 and r + 1 stay within 1..n whenever they are
    // compared.
    int l = s, r = s;
    auto absAt = [this](int i) { return std::fabs(Areas.Item(i).Gradient); };
    while (static_cast<int>(order.size()) < n) {
        const int taken = order.back();
        if (taken == 1) {
            for (int i = r + 1; i <= n; ++i) order.push_back(i);
            break;
        }
        if (taken == n) {
            for (int i = l - 1; i >= 1; --i) order.push_back(i);
            break;
        }
        // Ties go to the right. With absolute gradients 1, 4, 3, 2 the order is 2, then 3 (3 beats
        // 1), then 4 (2 beats 1), then 1.
        if (!(absAt(r + 1) < absAt(l - 1))) order.push_back(++r);
        else order.push_back(--l);
    }
    cls_AREAs reordered;
    for (int pos : order) {
        cls_AREA copy;
        copy.Length = Areas.Item(pos).Length;
        copy.Gradient = Areas.Item(pos).Gradient;
        // The areas are laid end to end from the first mark, or from the first area's start when
        // no mark is left, so their starts follow the new order. Mount is not carried over.
        copy.MaxIndex = pos;
        copy.Mark1 = reordered.Count() == 0 ? (Marks.Count() > 0 ? Marks.Item(1).Value : Areas.Item(1).Mark1)
                                            : reordered.Mark2(reordered.Count());
        reordered.Append(copy);
    }
    Areas = reordered;
}

}  // namespace shoecalc
