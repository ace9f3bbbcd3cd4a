// Where the labels of a drawing go: the names of the marks over the
// profile, the ordinates under it, the axles and distances of the chart.
// Marks often stand a few metres apart, so a label cannot simply be written
// at its mark: each one takes the first row of its strip where its box
// touches no label placed before it and no line that must stay readable.
//
// The profile window and the printed documents lay out their labels here,
// each measuring its texts with its own font first; the units are whatever
// the caller draws in (pixels, points), x to the right and y downwards.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace shoecalc {

struct LabelBox {
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// True when the boxes share more than an edge.
bool Overlaps(const LabelBox& a, const LabelBox& b);

struct LinePoint {
    double x = 0.0, y = 0.0;
};

// True when the polyline (its points in order) passes through the box.
bool Crosses(const LabelBox& box, const std::vector<LinePoint>& line);

// Where a label stands against its anchor: starting at it, centred on it, or
// ending at it.
enum class LabelAnchor { Start, Centre, End };

struct LabelRequest {
    double x = 0.0;       // the anchor
    double width = 0.0;   // the measured text
    double height = 0.0;  // one line of it
    LabelAnchor anchor = LabelAnchor::Start;
};

// The rows a group of labels may take: row 0 at `firstTop`, each next row
// `step` further (a negative step goes upwards), at most `rows` of them, and
// every box kept between `left` and `right`. A label keeps `clearance` free
// around it from other labels and lines. With `leaderTo`, every label of the
// strip hangs on a line at its anchor from its box to that y (the line of
// its mark): no label of the strip is placed over the line of another, nor
// its line through another's box.
struct LabelStrip {
    double firstTop = 0.0;
    double step = 0.0;
    int rows = 1;
    double left = 0.0, right = 0.0;
    double clearance = 0.0;
    std::optional<double> leaderTo;
};

// The line a placed label of a strip with `leaderTo` hangs on.
std::vector<LinePoint> LeaderOf(const LabelBox& box, double anchorX, double leaderTo);

// Places the labels one after another in the order given, those anchored
// at their end afterwards from the last to the first. A label keeps its
// place along x (moved inwards only where it would leave the strip) and
// takes the first row whose box overlaps no box of `taken` and crosses no
// line of `lines`; its box is added to `taken`. A label that finds no free
// row gets nothing: it is left out rather than printed over another.
std::vector<std::optional<LabelBox>> PlaceLabels(const std::vector<LabelRequest>& labels, const LabelStrip& strip,
                                                 std::vector<LabelBox>& taken,
                                                 const std::vector<std::vector<LinePoint>>& lines = {});

// The width of a text in a document's serif face (the printed documents'
// font) at `points`, in points: from the advance widths of its kinds of
// characters, on the generous side, for a layout without a font engine.
double SerifTextWidth(std::string_view utf8, double points);

}  // namespace shoecalc
