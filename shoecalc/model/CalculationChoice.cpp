/*
 * Checks the choices of one calculation run against a track and turns them into a loaded part and
 * a cls_CALC record. PrepareCalculation checks in a fixed order: profile readiness, mark
 * positions, stretch length, area loading, offered profile type, then method. It returns at the
 * first failure, so the fields of Prepared set before that check stay filled. ReadyStateText,
 * SameNorms and AsksBeforeRun stand apart as helpers for messages and comparisons.
 */
#include "CalculationChoice.h"

#include "ShoecalcLists.h"
#include "Number.h"
#include "cls_TRACK.h"

#include <cmath>

namespace shoecalc {

// The checks go in this order, so the first failing rule names the refusal: a locomotive length
// other than exactly 0 refuses before the profile type is looked at.
MaxGradientRefusal WhyNoMaxGradient(const cls_TRACK& track, const cls_PART& part, int from, int to, int profile) {
    if (part.LocoLength != 0.0f) return MaxGradientRefusal::HasLocomotive;
    if (profile != 2) return MaxGradientRefusal::NotProfileType2;
    // The whole track means position 1 to NumMarks in that order, so the reversed stretch with to
    // == 1 is refused too.
    if (from != 1 || to != track.NumMarks()) return MaxGradientRefusal::NotWholeTrack;
    if (part.HasAreaWithGradLessOne(profile)) return MaxGradientRefusal::HasLevelArea;
    return MaxGradientRefusal::None;
}

// States 0 to 3 name what is missing; every other value counts as ready, including 4, which
// PrepareCalculation requires.
std::string ReadyStateText(int state) {
    switch (state) {
        case 0: return "fewer than 2 marks";
        case 1: return "no areas";
        case 2: return "the areas do not cover the track from its first to its last mark";
        case 3: return "the station axis lies inside the profile but on no area boundary";
        default: return "ready";
    }
}

bool SameNorms(const cls_NORMs& a, const cls_NORMs& b) {
    if (a.Count() != b.Count()) return false;
    // Items are numbered from 1, and the counts are already equal, so b.Item(i) stays in range.
    for (int i = 1; i <= a.Count(); ++i) {
        const cls_NORM& x = a.Item(i);
        const cls_NORM& y = b.Item(i);
        if (x.Side != y.Side || x.Gradient != y.Gradient || x.Length != y.Length || x.Capacity != y.Capacity ||
            x.BootNum != y.BootNum)
            return false;
    }
    return true;
}

bool StretchTooShort(float fromValue, float toValue, float wagonLength, float locoLength) {
    // The absolute distance makes the order of the marks irrelevant: marks at 100 and 115 with
    // lengths 14 and 2 give 16 > 15, too short.
    return wagonLength + locoLength > std::fabs(fromValue - toValue);
}

bool AsksBeforeRun(const cls_PART& part, int formula) {
    // The sign of the mean gradient is ignored: -3.0 and 3.0 both ask with formula 1, while
    // exactly 2.5 does not.
    return formula == 1 && std::fabs(part.Areas.Gradient()) > 2.5f;
}

PrepareResult PrepareCalculation(const cls_TRACK& track, const Choice& c, Prepared& out) {
    // Reset first so that each early return leaves only what its earlier checks found.
    out = Prepared{};
    if (track.ProfileReadyState() != 4) return PrepareResult::ProfileNotReady;
    // Both positions are range-checked before Item is called on either.
    if (c.from < 1 || c.to < 1 || c.from > track.NumMarks() || c.to > track.NumMarks()) return PrepareResult::NoSuchMark;
    if (c.from == c.to) return PrepareResult::SameMark;
    const cls_MARK& fromMark = track.Marks.Item(c.from);
    const cls_MARK& toMark = track.Marks.Item(c.to);
    // The distance is stored before the length check so a TooShort result still reports it.
    out.distance = std::fabs(fromMark.Value - toMark.Value);
    if (StretchTooShort(fromMark.Value, toMark.Value, c.wagonLength, c.locoLength)) return PrepareResult::TooShort;
    out.direction = DirectionOf(c.from, c.to);
    if (!out.part.Load(track.Marks, track.Areas, c.from, c.to, out.direction, c.wagonLength, c.locoLength))
        return PrepareResult::NoAreas;
    out.computedProfile = out.part.ProfileType();
    bool offered = false;
    // Each offered item's data is parsed as an integer and compared with the chosen type; one
    // match is enough.
    for (const auto& item : ProfileTypeList(out.computedProfile))
        offered = offered || vandrel::number::ParseInteger(item.data) == c.profile;
    if (!offered) return PrepareResult::ProfileNotOffered;
    if (c.method == Method::Graphical && c.profile == 4) return PrepareResult::GraphicalNotOffered;
    // The refusal is stored in out whichever method was chosen.
    out.maxGradient = WhyNoMaxGradient(track, out.part, c.from, c.to, c.profile);
    if (c.method == Method::MaxGradient && out.maxGradient != MaxGradientRefusal::None)
        return PrepareResult::MaxGradientNotOffered;

    cls_CALC& r = out.request;
    // Fields of the record not set below keep their defaults.
    r = cls_CALC{};
    r.CodeType = CalcTypeOf(c.method);
    r.MarkFromValue = fromMark.Value;
    r.MarkToValue = toMark.Value;
    r.Vagon = c.wagon;
    r.Loco = c.loco;
    r.Profile = c.profile;
    r.Side = out.direction;
    r.Formula = c.formula;
    r.WhoSet = c.whoSet;
    r.WhoRemove = c.whoRemove;
    return PrepareResult::Ready;
}

}  // namespace shoecalc
