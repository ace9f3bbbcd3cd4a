// The rules of the new calculation dialog, shared by the dialog and the norms
// tool: which stretch and which methods a track allows, the checks a run
// must pass, and the record a run stores.
//
// Everything here reads the track and returns values; nothing is shown and
// nothing is stored.
#pragma once

#include "cls_CALC.h"
#include "cls_PART.h"

#include <string>

namespace shoecalc {

class cls_TRACK;

// Why the method from the element with the maximum gradient is not offered.
enum class MaxGradientRefusal { None, HasLocomotive, NotProfileType2, NotWholeTrack, HasLevelArea };

// The method from the steepest element takes no locomotive, profile type 2,
// the stretch from the first mark of the track to its last, and no area of
// the part with abs(gradient) of 1 per mille or less. `from` and `to` are
// mark positions from 1.
MaxGradientRefusal WhyNoMaxGradient(const cls_TRACK& track, const cls_PART& part, int from, int to, int profile);

// The readiness state of a profile in words, for the tool's messages (the
// windows take theirs from the language file).
std::string ReadyStateText(int state);

// Equal norms, side by side, in the same order.
bool SameNorms(const cls_NORMs& a, const cls_NORMs& b);

// The length check of the dialog: the wagon and the locomotive together
// are longer than the stretch between the two marks.
bool StretchTooShort(float fromValue, float toValue, float wagonLength, float locoLength);

// A run with formula 1 on a stretch whose mean gradient is steeper than
// 2.5 per mille asks first.
bool AsksBeforeRun(const cls_PART& part, int formula);

// The direction that follows from the order of two mark positions.
inline int DirectionOf(int from, int to) { return from < to ? 1 : 2; }

// The choices of one run, as the dialog makes them.
struct Choice {
    int from = 0, to = 0;  // mark positions from 1; the direction follows from their order
    int wagon = 0;         // position from 1 in the wagon list
    int loco = 0;          // position from 0 in the locomotive list
    float wagonLength = 0.0f, locoLength = 0.0f;
    int profile = 0;  // the chosen profile type
    int formula = 1;
    Method method = Method::Classical;
    std::string whoSet, whoRemove;
};

enum class PrepareResult {
    Ready,
    ProfileNotReady,
    NoSuchMark,
    SameMark,
    TooShort,
    NoAreas,
    ProfileNotOffered,
    GraphicalNotOffered,
    MaxGradientNotOffered,
};

struct Prepared {
    cls_PART part;
    cls_CALC request;     // the parameters of the record to store
    int direction = 1;
    int computedProfile = 0;
    float distance = 0.0f;
    MaxGradientRefusal maxGradient = MaxGradientRefusal::None;
};

// Checks `choice` against `track` as the dialog does and builds the part and
// the record. On anything but Ready, `out` holds what was found up to the
// failing check (distance, computed profile type, the refusal).
PrepareResult PrepareCalculation(const cls_TRACK& track, const Choice& choice, Prepared& out);

}  // namespace shoecalc
