// The stretch of a track on which wagons are left, cut out of the track's
// profile between two marks and turned to the direction of the calculation.
//
// In a part the ordinates grow in the direction of the calculation and a
// positive gradient rises in that direction: a part of direction 2 has every
// ordinate and gradient negated. The locomotive, when there is one, stands at
// the start of the part and is cut off it.
//
// A calculation changes the part (the crest procedure marks areas, the method
// from the steepest area reorders them), so a part is built anew for each.
#pragma once

#include "cls_AREA.h"
#include "cls_MARK.h"

namespace shoecalc {

class cls_PART {
public:
    // Builds the part between the marks at positions a and b (1-based, in
    // any order: the lower is taken first) of `marks`, over `areas` (the
    // track's areas, starting at its first mark). Direction 1 runs from the
    // lower ordinate to the higher, direction 2 the other way. False, with an
    // empty part, when the positions are not two different marks of the list
    // or no area lies between them.
    bool Load(const cls_MARKs& marks, const cls_AREAs& areas, int a, int b, int direction,
              float wagonLength, float locoLength);

    cls_MARKs Marks;          // the marks of the stretch in the direction; the first is gone after the locomotive cut
    cls_MARK SavedFirstMark;  // the first mark before the locomotive cut: results name it as the first side
    cls_AREAs Areas;          // the areas of the stretch, trimmed to it, each with its own start
    bool Reversed = false;    // turned to direction 2
    float WagonLength = 0.0f;
    float LocoLength = 0.0f;

    int NumMarks() const { return Marks.Count(); }
    int NumAreas() const { return Areas.Count(); }

    // Turns the part end for end: marks and areas in reverse order, every
    // ordinate and gradient negated. The reports turn a part and back.
    void Turn();

    // The computed profile type: 1 practically level, 2 one-sided, 3 broken,
    // 4 a crest (rises, then falls), 5 a sag (falls, then rises).
    int ProfileType() const;

    // With profile type 4 chosen: the position of the first falling area
    // minus 1 (the number of areas when none falls); otherwise 0.
    int Extremum(int chosenProfile) const;
    // The areas up to the crest, as copies.
    cls_AREAs m_AR1(int chosenProfile) const;
    // All areas as copies, those up to the crest marked Mount; the part's own
    // areas get the same mark.
    cls_AREAs m_AR2(int chosenProfile);
    // With profile type 2 chosen: some area is not steeper than 1 per mille.
    bool HasAreaWithGradLessOne(int chosenProfile) const;
    // Reorders the areas from the steepest one outwards, always taking the
    // steeper neighbour of the run (the right one when equal), and lays them
    // end to end from the first mark. Each keeps its old position in MaxIndex.
    void SortAreasFromMaxGradient();

private:
    void CutLocomotive();
};

}  // namespace shoecalc
