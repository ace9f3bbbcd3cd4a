#include "LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace shoecalc {

bool Overlaps(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

namespace {

// Clips the segment to the box (Liang and Barsky); true when some part of it
// lies inside.
bool SegmentInBox(const LabelBox& box, LinePoint p, LinePoint q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    double t0 = 0.0, t1 = 1.0;
    const double edges[4][2] = {{-dx, p.x - box.left}, {dx, box.right() - p.x}, {-dy, p.y - box.top}, {dy, box.bottom() - p.y}};
    for (const auto& [d, room] : edges) {
        if (d == 0.0) {
            if (room < 0.0) return false;
            continue;
        }
        const double t = room / d;
        if (d < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool Crosses(const LabelBox& box, const std::vector<LinePoint>& line) {
    if (line.size() == 1) return SegmentInBox(box, line[0], line[0]);
    for (std::size_t i = 1; i < line.size(); ++i)
        if (SegmentInBox(box, line[i - 1], line[i])) return true;
    return false;
}

std::vector<LinePoint> LeaderOf(const LabelBox& box, double anchorX, double leaderTo) {
    const double from = leaderTo >= box.bottom() ? box.bottom() : leaderTo <= box.top ? box.top : leaderTo;
    return {{anchorX, from}, {anchorX, leaderTo}};
}

std::vector<std::optional<LabelBox>> PlaceLabels(const std::vector<LabelRequest>& labels, const LabelStrip& strip,
                                                 std::vector<LabelBox>& taken,
                                                 const std::vector<std::vector<LinePoint>>& lines) {
    std::vector<std::optional<LabelBox>> placed(labels.size());
    // Labels that end at their anchor stand left of it: they go from the
    // last to the first, so that each one's line stays clear of the labels
    // placed before it, as it does for the others going from the first.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i].anchor != LabelAnchor::End) order.push_back(i);
    for (std::size_t i = labels.size(); i-- > 0;)
        if (labels[i].anchor == LabelAnchor::End) order.push_back(i);
    const std::size_t ownFrom = taken.size();  // the boxes of this strip start here
    std::vector<std::vector<LinePoint>> leaders;
    const double c = strip.clearance;
    auto inflated = [c](const LabelBox& b) { return LabelBox{b.left - c, b.top - c, b.width + 2 * c, b.height + 2 * c}; };
    for (const std::size_t at : order) {
        const LabelRequest& l = labels[at];
        LabelBox box;
        box.width = l.width;
        box.height = l.height;
        box.left = l.anchor == LabelAnchor::Start ? l.x : l.anchor == LabelAnchor::Centre ? l.x - l.width / 2.0 : l.x - l.width;
        // Inside the strip, the left edge winning when the label is wider.
        box.left = std::max(strip.left, std::min(box.left, strip.right - l.width));
        std::optional<LabelBox> found;
        std::vector<LinePoint> leader;
        for (int row = 0; row < strip.rows && !found; ++row) {
            box.top = strip.firstTop + row * strip.step;
            const LabelBox room = inflated(box);
            auto crossed = [&](const std::vector<LinePoint>& line) { return Crosses(room, line); };
            bool free = std::none_of(taken.begin(), taken.end(), [&](const LabelBox& t) { return Overlaps(room, t); }) &&
                        std::none_of(lines.begin(), lines.end(), crossed) &&
                        std::none_of(leaders.begin(), leaders.end(), crossed);
            if (free && strip.leaderTo) {
                leader = LeaderOf(box, l.x, *strip.leaderTo);
                free = std::none_of(taken.begin() + static_cast<std::ptrdiff_t>(ownFrom), taken.end(),
                                    [&](const LabelBox& t) { return Crosses(inflated(t), leader); });
            }
            if (free) found = box;
        }
        if (found) {
            taken.push_back(*found);
            if (strip.leaderTo) leaders.push_back(leader);
        }
        placed[at] = found;
    }
    return placed;
}

namespace {

// Advance widths in ems of a serif face, by kind of character.
double SerifAdvance(char32_t c) {
    if (c >= U'0' && c <= U'9') return 0.5;
    switch (c) {
        case U' ': case U'.': case U',': return 0.25;
        case U'(': case U')': case U'-': case U'\u2013': return 0.34;
        case U'/': case U':': case U';': case U'!': case U'|': return 0.28;
        case U'*': case U'+': case U'=': return 0.57;
        case U'm': case U'w': case U'\u0436': case U'\u0448': case U'\u0449': case U'\u044b': case U'\u044e':
        case U'\u043c': case U'\u0444': return 0.78;
        case U'M': case U'W': case U'\u0416': case U'\u0428': case U'\u0429': case U'\u042b': case U'\u042e':
        case U'\u041c': case U'\u0424': return 1.0;
        default: break;
    }
    if (c >= U'a' && c <= U'z') return 0.5;
    if (c >= U'A' && c <= U'Z') return 0.72;
    if (c >= U'\u0430' && c <= U'\u045f') return 0.55;  // small Cyrillic letters, with і, ї, є
    if (c >= U'\u0400' && c <= U'\u042f') return 0.74;  // capitals
    return 0.6;
}

}  // namespace

double SerifTextWidth(std::string_view text, double points) {
    double ems = 0.0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        std::size_t len = 1;
        if (b >= 0xF0) { c = b & 0x07; len = 4; }
        else if (b >= 0xE0) { c = b & 0x0F; len = 3; }
        else if (b >= 0xC0) { c = b & 0x1F; len = 2; }
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        ems += SerifAdvance(c);
    }
    // A little to spare: a face's widths differ from these in places.
    return ems * points * 1.06;
}

}  // namespace shoecalc
