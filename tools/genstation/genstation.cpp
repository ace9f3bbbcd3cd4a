// genstation: writes a large station document for benchmarks.
//
//   genstation <output-file> [target-bytes] [station-code]
//
// The document has the form the editors leave on disk: windows-1251, the
// declaration first, a CR LF between every two adjacent tags. It holds park
// systems, parks and tracks with every track characteristic, a longitudinal
// profile of 10 to 40 elements on every track and one or two stored
// securing-norms calculations with their norms, until the file reaches about
// the target size (it stops after the track that reaches it).
//
// The output depends only on the arguments: the pseudo-random sequence is
// our own, not the standard library's distributions, whose results differ
// between implementations.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------- text

// UTF-8 to windows-1251. Only the characters our texts use need a mapping;
// anything else becomes '?'.
std::string toCp1251(std::string_view utf8)
{
    // Each pass decodes one UTF-8 sequence into a code point and emits exactly one byte for it, so
    // the output is never longer than the input and this reserve covers it. For example "Ж", bytes
    // D0 96, gives ((0x10) << 6) | 0x16 = 0x416, which the Cyrillic block below maps to 0xC0 + 6 =
    // 0xC6.
    std::string out;
    out.reserve(utf8.size());
    // The index advances by the length of the sequence just decoded, not by one byte.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6)
                | (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            len = 3;
        } else {
            cp = U'?';
            len = (c & 0xF0) == 0xF0 ? 4 : 1;
        }
        i += len;

        // Stays '?' for any code point with no entry in the contiguous Cyrillic block or the
        // switch below.
        unsigned char b = '?';
        if (cp < 0x80)
            b = static_cast<unsigned char>(cp);
        else if (cp >= 0x0410 && cp <= 0x044F)
            b = static_cast<unsigned char>(0xC0 + (cp - 0x0410));
        else {
            // Letters outside the contiguous block U+0410 to U+044F, and a few punctuation marks,
            // each need their own byte.
            switch (cp) {
            case 0x0401: b = 0xA8; break; // Ё
            case 0x0451: b = 0xB8; break; // ё
            case 0x0404: b = 0xAA; break; // Є
            case 0x0454: b = 0xBA; break; // є
            case 0x0406: b = 0xB2; break; // І
            case 0x0456: b = 0xB3; break; // і
            case 0x0407: b = 0xAF; break; // Ї
            case 0x0457: b = 0xBF; break; // ї
            case 0x0490: b = 0xA5; break; // Ґ
            case 0x0491: b = 0xB4; break; // ґ
            case 0x2116: b = 0xB9; break; // №
            case 0x00AB: b = 0xAB; break; // «
            case 0x00BB: b = 0xBB; break; // »
            case 0x2013: b = 0x96; break; // –
            case 0x2014: b = 0x97; break; // —
            case 0x2019: b = 0x92; break; // ’
            default: break;
            }
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// Escapes the characters that could end or break a double-quoted attribute. Apostrophes pass
// through unchanged because every attribute written here is delimited by double quotes.
std::string escapeAttr(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// A number as the calculator writes it: decimal comma, whole values bare,
// at most two decimals.
std::string calcNumber(double v)
{
    // Rounds to hundredths first, so 2.999 becomes the bare "3"; the 1e-9 tolerance absorbs binary
    // error when testing for a whole value. Otherwise 12.5 prints as "12.50", loses its trailing
    // zero and becomes "12,5"; a non-whole r always keeps a non-zero decimal, so the point is
    // never left dangling. Negative values keep their sign, e.g. "-0,5".
    const double r = std::nearbyint(v * 100.0) / 100.0;
    if (std::fabs(r - std::nearbyint(r)) < 1e-9)
        return std::to_string(static_cast<long long>(std::nearbyint(r)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

// A gradient as the parks editor writes it: one decimal with a point, empty for 0.
std::string editorGradient(double v)
{
    // Callers pass values already rounded to tenths, so only an exact zero needs the empty form.
    if (v == 0.0)
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Zero and negative values give an empty attribute; for example, a track's default num of -1
// writes NUM="".
std::string positive(long long v)
{
    return v > 0 ? std::to_string(v) : std::string();
}

// ---------------------------------------------------------------- random

class Random {
public:
    // Uses only unsigned 64-bit arithmetic, whose wraparound is defined, so a given seed yields
    // the same sequence on every platform.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // integer in [lo, hi]
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // True for percent values out of 100; chance(2) succeeds on 2 of the 100 outcomes of range(1,
    // 100).
    bool chance(int percent) { return range(1, 100) <= percent; }
    // Needs a non-empty vector: with an empty one, range(0, -1) takes a modulus by zero.
    template <class T> const T& pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(range(0, static_cast<int>(v.size()) - 1))]; }

private:
    // Changes only through next(), so every draw advances the sequence by one step.
    std::uint64_t state_;
};

// ---------------------------------------------------------------- profile and calculation

struct Mark {
    // typeFull identifies the kind of mark; makeTrack finds boundary posts by comparing it with
    // kBoundary.typeFull.
    std::string typeFull, typeShort, name;
    double value = 0; // ordinate, metres
};

// Profile elements lie end to end from the first mark's ordinate; the gradient is signed, positive
// where the ordinate rises.
struct ProfileArea {
    double length = 0;
    double gradient = 0;
};

// side is 0 for a norm from a zone's res1 and 1 for one from res2. gradient and length are in
// tenths, capacity is rounded down to the axis multiple, and boot is the count taken from the
// zone.
struct Norm {
    int side = 0;
    double gradient = 0;
    double length = 0;
    int capacity = 0;
    int boot = 0;
};

double round2(double v) { return std::nearbyint(v * 100.0) / 100.0; }
double round3(double v) { return std::nearbyint(v * 1000.0) / 1000.0; }

// Rounds the magnitude up to n decimals, away from zero, but treats a scaled magnitude whose
// fraction is under 0.0005 as whole. roundUp(2.3, 0) = 3; roundUp(2.0004, 0) = 2; roundUp(-1.25,
// 1): x = 12.5, floor 12, so the result is -1.3.
double roundUp(double v, int n)
{
    const double p = std::pow(10.0, n);
    const double x = std::fabs(v) * p;
    if (round3(x) == std::floor(x))
        return std::nearbyint(v * p) / p;
    const double r = (std::floor(x) + 1) / p;
    return v >= 0 ? r : -r;
}

// Truncates toward zero, then steps down until the value divides by m, which must not be zero.
// 37.9 with m = 2 gives 37 and then 36; -3.5 gives -3 and then -4.
int roundDownToMultiple(double v, int m)
{
    auto w = static_cast<int>(v);
    while (w % m != 0)
        --w;
    return w;
}

// The classical method of securing norms over the stretch between two marks
// (1-based positions a < b), in direction 1 (rising ordinates) or 2, without a
// locomotive. Profiles with a single crest need the hump procedure and are
// refused (no value), as are stretches that give no norm.
class NormCalculator {
public:
    // formula_ selects the gradient factor in areaForce (1.5 for formula 1, 4.0 otherwise);
    // axisMultiple_ is the step to which norm capacities are rounded down.
    NormCalculator(double wagonLength, int formula, int axisMultiple)
        : wagon_(wagonLength), formula_(formula), axisMultiple_(axisMultiple) {}

    // Needs marks in ascending order, a profile laid from the first mark, 1-based a < b, and at
    // least one profile element overlapping the stretch. part_ is scratch rebuilt by each call, so
    // calls on one object must not overlap. profileType is set even when the call returns no
    // value.
    std::optional<std::vector<Norm>> run(const std::vector<Mark>& marks, const std::vector<ProfileArea>& profile,
                                         int a, int b, int direction, int& profileType) const
    {
        // Must come first: computeProfileType, areaForce and the accumulators all read part_.
        buildPart(marks, profile, a, b, direction);
        profileType = computeProfileType();
        // Type 4 is one sign change whose first non-zero gradient rises, i.e. a single crest.
        if (profileType == 4)
            return std::nullopt;

        // f holds each area's force and accF its running sum; forces 0.4, 0.5 and -0.3 give accF
        // 0.4, 0.9 and 0.6.
        std::vector<double> f(part_.size());
        std::vector<double> accF(part_.size());
        double s = 0;
        for (std::size_t i = 0; i < part_.size(); ++i) {
            f[i] = areaForce(part_[i], part_[i].length);
            s += f[i];
            accF[i] = s;
        }

        struct Point {
            double mark;
            int kind;
        };
        // Point kinds: 0 where the gradient turns positive (after a low point), 1 where it turns
        // negative (after a high point), 2 where the running force crosses a whole number, 3 where
        // the running mean gradient crosses ±1, and 4 at the end of the part. Only profile types 3
        // and 5 get kinds 0 and 1.
        std::vector<Point> points;
        if (profileType == 3 || profileType == 5) {
            // Leading level areas have no sign, so the first sign comes from the first non-zero
            // gradient.
            std::size_t first = 0;
            while (first < part_.size() && part_[first].gradient == 0)
                ++first;
            if (first < part_.size()) {
                int sign = part_[first].gradient > 0 ? 1 : -1;
                for (std::size_t k = first + 1; k < part_.size(); ++k) {
                    if (part_[k].gradient == 0)
                        continue;
                    const int sg = part_[k].gradient > 0 ? 1 : -1;
                    if (sg != sign) {
                        sign = sg;
                        points.push_back({part_[k].mark1, sign == 1 ? 0 : 1});
                    }
                }
            }
        }
        // lo and hi start at 0, so the range always includes the start of the part; the integers
        // between them are the force levels that can be crossed.
        double lo = 0, hi = 0;
        for (double v : accF) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // For each non-zero integer level, every area whose force runs across it, rising or
        // falling, gets a point by linear interpolation. An area starting at mark 100, 50 m long,
        // going from 0.8 to 1.3 puts level 1 at 100 + 50 × 0.2 / 0.5 = 120. The strict
        // inequalities mean f[k] is never zero where it is divided.
        for (int i = static_cast<int>(lo); i <= static_cast<int>(hi); ++i) {
            if (i == 0)
                continue;
            for (std::size_t k = 0; k < part_.size(); ++k) {
                const double start = accF[k] - f[k];
                const double end = accF[k];
                if ((start < i && i <= end) || (end <= i && i < start))
                    points.push_back({part_[k].mark1 + part_[k].length * (i - start) / f[k], 2});
            }
        }
        // Finds where the mean gradient from the part's start passes -1 or +1 inside area k.
        // Solving (agp·alp + g·dx) / (alp + dx) = av gives dx = (agp − av)·alp / (av − g).
        // Example: 100 m at 2, then level ground, crosses 1 at 100 m into the second area. An area
        // whose own gradient equals av takes dx = 0, which avoids dividing by zero.
        if (part_.size() > 1) {
            for (int av : {-1, 1}) {
                for (std::size_t k = 1; k < part_.size(); ++k) {
                    const double agk = accumGradient(k + 1);
                    const double agp = accumGradient(k);
                    const double alp = accumLength(k);
                    if ((agk < av && av <= agp) || (agp <= av && av < agk)) {
                        const double dx = part_[k].gradient == av ? 0.0 : (agp - av) * alp / (av - part_[k].gradient);
                        points.push_back({part_[k].mark1 + dx, 3});
                    }
                }
            }
        }
        // The end of the part is always a point, so at least one zone is measured.
        points.push_back({part_.back().mark2(), 4});
        // Stable, so points at the same mark keep their insertion order. The order matters because
        // kinds 0 and 1 set the flags that the following force points read.
        std::stable_sort(points.begin(), points.end(), [](const Point& x, const Point& y) { return x.mark < y.mark; });

        // Each zone runs from the start of the part to its point. capacity is len × 4 / wagon_, so
        // 140 m with a 14 m wagon gives 40.
        struct Zone {
            int kind;
            bool afterMin, afterMax;
            double length, capacity, gradient, force;
            std::size_t numAreas;
            int res1 = 0, res2 = 0;
        };
        std::vector<Zone> zones;
        // These flags reflect the latest extremum before the current point in mark order.
        bool afterMin = false, afterMax = false;
        for (const Point& p : points) {
            if (p.kind == 0) {
                afterMin = true;
                afterMax = false;
                continue;
            }
            if (p.kind == 1) {
                afterMax = true;
                afterMin = false;
                continue;
            }
            // Sums length, gradient moment and force over the areas from the start, cutting the
            // area that reaches the point at the point. n counts the areas touched. Since mark2 is
            // rounded like the stored marks, the end point closes on the last area.
            double len = 0, moment = 0, force = 0;
            std::size_t n = 0;
            bool closed = false;
            for (const Area& x : part_) {
                ++n;
                double l = x.length;
                if (x.mark2() >= p.mark) {
                    l = p.mark - x.mark1;
                    closed = true;
                }
                len += l;
                moment += x.gradient * l;
                force += areaForce(x, l);
                if (closed)
                    break;
            }
            if (!closed)
                continue;
            // Only force crossings (kind 2) carry the extremum flags; the zone's gradient is its
            // length-weighted mean.
            Zone z{p.kind, p.kind == 2 && afterMin, p.kind == 2 && afterMax, len, len * 4 / wagon_,
                   len != 0 ? moment / len : 0.0, force, n};
            // Boots by force: the magnitude of the force rounded up, plus one for a positive force
            // after a high point or a negative force after a low point; a force that is zero to
            // three decimals gives 1. Example: force 2.3 after a high point gives 3 + 1 = 4.
            const double fr = round3(z.force);
            int byForce = 1;
            if (fr > 0)
                byForce = static_cast<int>(roundUp(z.force, 0)) + (z.afterMax ? 1 : 0);
            else if (fr < 0)
                byForce = static_cast<int>(roundUp(std::fabs(z.force), 0)) + (z.afterMin ? 1 : 0);
            // Boots by gradient: 1 for a mean strictly between -1 and 1. At exactly ±1 (to three
            // decimals) it is 1 only if the zone has one area or the first n-1 areas are not
            // already steeper; otherwise it is 0.
            const double g = round3(z.gradient);
            int byGradient = 0;
            if (g == 1)
                byGradient = n < 2 ? 1 : (accumGradient(n - 1) > 1 ? 0 : 1);
            else if (g == -1)
                byGradient = n < 2 ? 1 : (accumGradient(n - 1) < -1 ? 0 : 1);
            else if (g > -1 && g < 1)
                byGradient = 1;
            // For a non-falling zone the force count goes to side 0 and the gradient count to side
            // 1; a falling zone swaps them.
            if (z.gradient >= 0) {
                z.res1 = byForce;
                z.res2 = byGradient;
            } else {
                z.res1 = byGradient;
                z.res2 = byForce;
            }
            zones.push_back(z);
        }

        // A zone under 4 of capacity is always dropped. A larger one is dropped only when it is a
        // force crossing and the next zone has the same pair of results. The scan restarts after
        // each erase because an earlier zone now has a different neighbour. The last zone is never
        // removed.
        if (zones.size() >= 2) {
            std::size_t i = 0;
            while (i + 1 < zones.size()) {
                const Zone& z = zones[i];
                const Zone& nx = zones[i + 1];
                if ((z.capacity < 4 || z.kind < 3) && (z.capacity < 4 || (nx.res1 == z.res1 && nx.res2 == z.res2))) {
                    zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(i));
                    i = 0;
                } else {
                    ++i;
                }
            }
        }

        // Each zone gives zero, one or two norms. Example: 212.34 m, mean -1.23, capacity 60.66,
        // multiple 2 gives gradient 1.3, length 212.3, capacity 60.
        std::vector<Norm> norms;
        for (const Zone& z : zones) {
            const double g = roundUp(std::fabs(z.gradient), 1);
            const int cap = roundDownToMultiple(z.capacity, axisMultiple_);
            const double len = std::nearbyint(z.length * 10) / 10;
            if (z.res1 > 0)
                norms.push_back({0, g, len, cap, z.res1});
            if (z.res2 > 0)
                norms.push_back({1, g, len, cap, z.res2});
        }
        // A stretch whose zones yield no boots is refused, the same way as a single crest.
        if (norms.empty())
            return std::nullopt;
        return norms;
    }

private:
    // mark1 is the start ordinate and index is the 1-based position in part_, which areaForce uses
    // to take a level area's sign. mark2 is rounded to hundredths to match the stored mark values
    // in comparisons.
    struct Area {
        double length, gradient, mark1;
        std::size_t index; // 1-based
        double mark2() const { return round2(mark1 + length); }
    };

    // Lays the profile from the first mark, keeps the areas that overlap the open stretch, then
    // trims the ends to the marks. Direction 2 reverses the order, negates the gradients and
    // mirrors ordinates, so the walk still runs with rising ordinates: [100,150] at 2 and
    // [150,200] at -1 become [-200,-150] at 1 and [-150,-100] at -2.
    void buildPart(const std::vector<Mark>& marks, const std::vector<ProfileArea>& profile, int a, int b,
                   int direction) const
    {
        part_.clear();
        const double m1 = marks[static_cast<std::size_t>(a - 1)].value;
        const double m2 = marks[static_cast<std::size_t>(b - 1)].value;
        double x = marks.front().value;
        for (const ProfileArea& p : profile) {
            const Area t{p.length, p.gradient, round2(x), 0};
            x += p.length;
            if (t.mark2() > m1 && t.mark1 < m2)
                part_.push_back({t.length, t.gradient, t.mark1, part_.size() + 1});
        }
        // The front is trimmed before the back is set, so when a single area covers the stretch,
        // its length comes out as m2 − m1.
        part_.front().length -= m1 - part_.front().mark1;
        part_.front().mark1 = m1;
        part_.back().length = m2 - part_.back().mark1;
        if (direction == 2) {
            std::vector<Area> turned;
            for (auto it = part_.rbegin(); it != part_.rend(); ++it)
                turned.push_back({it->length, -it->gradient, round2(-it->mark2()), turned.size() + 1});
            part_ = std::move(turned);
        }
    }

    // Type 1: every |gradient| ≤ 0.5 and the mean also ≤ 0.5. Type 2: only one sign occurs.
    // Otherwise sign changes among non-zero gradients are counted: two or more give 3, and exactly
    // one gives 4 if the first rises, else 5. Gradients 1, 0, -0.5, 2 give two changes and so type
    // 3.
    int computeProfileType() const
    {
        double len = 0, moment = 0;
        bool allFlat = true, anyNeg = false, anyPos = false;
        for (const Area& x : part_) {
            len += x.length;
            moment += x.gradient * x.length;
            allFlat = allFlat && std::fabs(x.gradient) <= 0.5;
            anyNeg = anyNeg || x.gradient < 0;
            anyPos = anyPos || x.gradient > 0;
        }
        if (allFlat && std::fabs(moment / len) <= 0.5)
            return 1;
        if (!anyNeg || !anyPos)
            return 2;
        int sign = 0, changes = 0;
        double first = 0;
        for (const Area& x : part_) {
            if (x.gradient == 0)
                continue;
            const int sg = x.gradient > 0 ? 1 : -1;
            if (sign == 0) {
                sign = sg;
                first = x.gradient;
            } else if (sg != sign) {
                sign = sg;
                ++changes;
            }
        }
        if (changes >= 2)
            return 3;
        return first > 0 ? 4 : 5;
    }

    // Total length of the first k areas, capped at the size of the part.
    double accumLength(std::size_t k) const
    {
        double l = 0;
        for (std::size_t i = 0; i < k && i < part_.size(); ++i)
            l += part_[i].length;
        return l;
    }

    // Length-weighted mean gradient of the first k areas; 0 when k is 0.
    double accumGradient(std::size_t k) const
    {
        double l = 0, m = 0;
        for (std::size_t i = 0; i < k && i < part_.size(); ++i) {
            l += part_[i].length;
            m += part_[i].gradient * part_[i].length;
        }
        return l != 0 ? m / l : 0.0;
    }

    // Force of an area, signed by the direction in which its wagons roll; a
    // level area takes the sign of the mean gradient from the start of the part.
    double areaForce(const Area& x, double length) const
    {
        // Force grows with both length and steepness. 70 m with a 14 m wagon is a capacity of 20;
        // gradient 2 under formula 1 gives (2 × 1.5 + 1) × 20 / 200 = 0.4. length may be only part
        // of x when a zone cuts the area. For a level area the mean includes the area itself,
        // which adds length but no moment.
        const double capacity = length * 4 / wagon_;
        const double k = formula_ == 1 ? 1.5 : 4.0;
        const double f = (std::fabs(x.gradient) * k + 1) * capacity / 200;
        int sign = 1;
        if (x.gradient != 0)
            sign = x.gradient > 0 ? 1 : -1;
        else
            sign = accumGradient(x.index) < 0 ? -1 : 1;
        return sign * f;
    }

    double wagon_;
    int formula_;
    int axisMultiple_;
    // Mutable because run is const but rebuilds this scratch part on every call.
    mutable std::vector<Area> part_;
};

// ---------------------------------------------------------------- station model

struct Calc {
    // from is the mark where the direction starts: the lower ordinate for direction 1, the higher
    // for direction 2.
    double from = 0, to = 0;
    int profileType = 1;
    int direction = 1;
    std::string whoSet, whoRemove;
    std::vector<Norm> norms;
};

// num stays -1 unless set, which writes an empty NUM. vagon is never changed from 1 here.
struct Track {
    int code = 0;
    int num = -1;
    std::string lit;
    int dest = 0;
    bool inactive = false;
    std::string operation;
    int lengthEven = 0, lengthOdd = 0, lengthLimit = 0;
    std::string borderFrom, borderTo;
    int vagon = 1;
    int capacityOdd = 0, capacityEven = 0;
    int insulation = 0, contact = 0, als = 0;
    int contactDistanceOdd = 0, contactDistanceEven = 0;
    std::string contactSideOdd, contactSideEven;
    bool vmDeparture = false, vmPassing = false, vmStanding = false, vmReception = false;
    // descent direction given as text (towards the right, towards the left)
    // instead of an adjacent station
    bool sideAsText = false;
    std::string sideRight, sideLeft;
    std::vector<Mark> marks;
    std::vector<ProfileArea> areas;
    std::vector<Calc> calcs;
};

// Templates with an empty name and ordinate; mark() copies one and fills both in per track.
const Mark kSwitch{"стрілочного переводу", "стр.", "", 0};
const Mark kBoundary{"граничного стовпчика", "г.с.", "", 0};
const Mark kSignal{"вихідного світлофора", "св.", "", 0};
const Mark kShuntSignal{"маневрового світлофора", "м.св.", "", 0};
const Mark kJoint{"ізолюючого стику", "і.с.", "", 0};
const Mark kAxis{"осі станції", "вісь", "", 0};
const Mark kStop{"упору", "уп.", "", 0};

Mark mark(const Mark& kind, std::string name, double value)
{
    Mark m = kind;
    m.name = std::move(name);
    m.value = value;
    return m;
}

// type becomes the park's TYPE_CODE_REF, and its value also selects electrification, insulation
// and the gradient limit in makeTrack.
struct ParkKind {
    int type;       // park type code
    int dest;       // purpose of its tracks
    bool deadEnd;   // tracks end at a stop
    bool signals;   // tracks have exit signals
    const char* name;
    const char* nameRod;
    std::vector<const char*> operations;
};

// A function-local static, built once. main rotates through it by (system + park) modulo its size
// and uses its first entry for the main tracks.
const std::vector<ParkKind>& parkKinds()
{
    static const std::vector<ParkKind> kinds = {
        {1, 2, false, true, "Приймально-відправний парк", "приймально-відправного парку",
         {"прийому, відправлення та пропуску вантажних поїздів непарного напрямку",
          "прийому, відправлення та пропуску вантажних поїздів парного напрямку",
          "прийому та відправлення вантажних поїздів обох напрямків, обгону поїздів"}},
        {2, 10, false, true, "Приймальний парк", "приймального парку",
         {"прийому вантажних поїздів у розформування обох напрямків",
          "прийому вантажних поїздів у розформування непарного напрямку"}},
        {3, 3, false, false, "Сортувальний парк", "сортувального парку",
         {"сортування вагонів, накопичення та формування составів поїздів",
          "сортування вагонів, накопичення составів поїздів парного напрямку"}},
        {4, 11, false, true, "Відправний парк", "відправного парку",
         {"відправлення вантажних поїздів свого формування парного напрямку",
          "відправлення вантажних поїздів свого формування непарного напрямку"}},
        {5, 2, false, true, "Пасажирський парк", "пасажирського парку",
         {"прийому та відправлення пасажирських і приміських поїздів парного напрямку",
          "прийому та відправлення пасажирських і приміських поїздів непарного напрямку"}},
        {6, 5, true, false, "Вантажний район", "вантажного району",
         {"навантаження, вивантаження та сортування вагонів на місцях загального користування",
          "навантаження та вивантаження вагонів, стоянки вагонів під вантажними операціями"}},
    };
    return kinds;
}

// Sixteen letters; parkName appends a cycle number once they run out.
const std::vector<std::string>& parkLetters()
{
    static const std::vector<std::string> letters = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "И", "К", "Л", "М", "Н", "П", "Р", "С", "Т"};
    return letters;
}

// Pairs of (who sets, who removes), taken together for each calculation.
const std::vector<std::pair<std::string, std::string>>& whoList()
{
    static const std::vector<std::pair<std::string, std::string>> who = {
        {"Складач поїздів", "Складач поїздів"},
        {"Черговий стрілочного поста", "Черговий стрілочного поста"},
        {"Оператор при черговому по станції", "Складач поїздів"},
        {"Сигналіст", "Сигналіст"},
    };
    return who;
}

// Candidates are every half-step in [lo, hi] except prev, preferring those within 1.0 of prev, and
// weighted by 1/(1+|c|). With prev 0 and limits ±1.5, the near pool is -1, -0.5, 0.5, 1 with
// weights 0.5, 0.667, 0.667, 0.5.
double nextGradient(Random& rnd, double prev, double lo, double hi)
{
    std::vector<double> near, any;
    for (int h = static_cast<int>(lo * 2); h <= static_cast<int>(hi * 2); ++h) {
        const double c = h / 2.0;
        if (c == prev)
            continue;
        any.push_back(c);
        if (std::fabs(c - prev) <= 1.0)
            near.push_back(c);
    }
    const auto& pool = near.empty() ? any : near;
    // lean towards level elements
    double total = 0;
    for (double c : pool)
        total += 1.0 / (1.0 + std::fabs(c));
    // Draws r uniformly in [0, total) in steps of one millionth and walks the weights; pool.back()
    // catches any rounding left over.
    double r = static_cast<double>(rnd.next() % 1000000) / 1000000.0 * total;
    for (double c : pool) {
        r -= 1.0 / (1.0 + std::fabs(c));
        if (r <= 0)
            return c;
    }
    return pool.back();
}

// Profile elements from x0 to x1 in whole decimetres, so that their lengths
// add up to the marks' span exactly; an element that holds the station axis
// is split there with the same gradient on both sides.
std::vector<ProfileArea> makeProfile(Random& rnd, double x0, double x1, int elements, double lo, double hi)
{
    // Works in whole decimetres so the lengths sum exactly to the span. When the span crosses the
    // axis, one element fewer is requested because the split at 0 adds one back.
    const long long d0 = std::llround(x0 * 10), d1 = std::llround(x1 * 10);
    const bool crossesAxis = d0 < 0 && d1 > 0;
    if (crossesAxis)
        elements = std::max(2, elements - 1);
    // cut points on a 5 m grid, away from the axis
    std::vector<long long> grid;
    // Cut points lie on a 5 m grid at least 5 m from each end and, when crossing the axis, at
    // least 20 m from it. The partial shuffle below picks cuts distinct points.
    for (long long p = d0 + 50; p <= d1 - 50; p += 50)
        if (!crossesAxis || std::llabs(p) >= 200)
            grid.push_back(p);
    const int cuts = std::min<int>(elements - 1, static_cast<int>(grid.size()));
    for (int i = 0; i < cuts; ++i)
        std::swap(grid[static_cast<std::size_t>(i)], grid[static_cast<std::size_t>(rnd.range(i, static_cast<int>(grid.size()) - 1))]);
    std::vector<long long> points(grid.begin(), grid.begin() + cuts);
    points.push_back(d0);
    points.push_back(d1);
    std::sort(points.begin(), points.end());

    std::vector<ProfileArea> out;
    // The first gradient is one of -1, -0.5, 0, 0.5, 1, clamped to the limits.
    double g = std::clamp(rnd.range(-2, 2) / 2.0, lo, hi);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const long long a = points[i], b = points[i + 1];
        // An element holding 0 is pushed as two pieces of -a/10 and b/10 metres with the same
        // gradient.
        if (a < 0 && b > 0) {
            out.push_back({static_cast<double>(-a) / 10.0, g});
            out.push_back({static_cast<double>(b) / 10.0, g});
        } else {
            out.push_back({static_cast<double>(b - a) / 10.0, g});
        }
        // nextGradient never returns the current value, so neighbouring elements always differ
        // except the two halves at the axis.
        g = nextGradient(rnd, g, lo, hi);
    }
    return out;
}

double meanGradient(const std::vector<ProfileArea>& areas)
{
    double l = 0, m = 0;
    for (const auto& a : areas) {
        l += a.length;
        m += a.length * a.gradient;
    }
    return l != 0 ? m / l : 0.0;
}

class StationBuilder {
public:
    // The seed comes from the station code, so each code gives its own reproducible document.
    // Every draw from rnd_ shifts all later ones, so reordering any call changes every following
    // track.
    explicit StationBuilder(int code) : rnd_(static_cast<std::uint64_t>(code) * 7919u + 17u), calculator_(14.0, 1, 2) {}

    // switchNo is read and advanced by two per track. index pushes each track's ends outward by 5
    // m per position in its park.
    Track makeTrack(const ParkKind& kind, int num, double centre, int index, int& switchNo, bool mainTrack)
    {
        Track t;
        t.num = num;
        t.dest = mainTrack ? 1 : kind.dest;
        t.operation = mainTrack ? "пропуску, прийому та відправлення поїздів без зупинки" : rnd_.pick(kind.operations);
        t.inactive = rnd_.chance(2);
        const bool electrified = kind.type != 6;
        // Sorting parks (type 3) and cargo areas (type 6) get no insulation; type 6 gets no
        // contact wire, and type 3 gets contact code 2 with distances to the wire.
        t.insulation = kind.type == 3 || kind.type == 6 ? 0 : 1;
        t.als = kind.signals ? 1 : 0;
        t.contact = electrified ? (kind.type == 3 ? 2 : 1) : 0;
        if (t.contact == 2) {
            t.contactDistanceOdd = rnd_.range(4, 12) * 10;
            t.contactSideOdd = "в бік колії";
            if (rnd_.chance(40)) {
                t.contactDistanceEven = rnd_.range(3, 8) * 10;
                t.contactSideEven = "в бік горловини";
            }
        }
        t.vmPassing = mainTrack;
        // Dead-end tracks and parks without signals describe their descent as text rather than by
        // a neighbouring station.
        if (kind.deadEnd) {
            t.sideAsText = true;
            t.sideRight = "в бік горловини";
            t.sideLeft = "в бік упору";
        } else if (!kind.signals) {
            t.sideAsText = true;
            t.sideRight = "в бік парної горловини";
            t.sideLeft = "в бік непарної горловини";
        }
        if (kind.type == 1 && rnd_.chance(5)) {
            t.vmReception = t.vmDeparture = t.vmStanding = true;
        }

        const std::string swl = std::to_string(switchNo);
        const std::string swr = std::to_string(switchNo + 1);
        switchNo += 2;
        // half is 500 to 560 m in 5 m steps; each end also gets 0 to 10 m more at random.
        const double half = rnd_.range(100, 112) * 5.0; // 500..560 m
        const double xl = centre - half - 5.0 * index - rnd_.range(0, 2) * 5.0;
        const double xr = centre + half + 5.0 * index + rnd_.range(0, 2) * 5.0;

        // The stop is 400 to 600 m in from the left end and the boundary post 42.5 to 52.5 m
        // inside the right switch. Since the span is at least 1000 m, these marks are already in
        // ascending order. The usable length is the limit less 10 m, and capacity divides it by
        // the 14 m wagon.
        if (kind.deadEnd) {
            const double gs = xr - rnd_.range(17, 21) * 2.5;
            const double stop = xl + 400.0 + rnd_.range(0, 40) * 5.0; // 400 to 600 m in from the far end
            t.marks = {mark(kStop, "", stop), mark(kJoint, "", stop + rnd_.range(20, 60) * 2.5), mark(kBoundary, swr, gs),
                       mark(kSwitch, swr, xr)};
            t.borderFrom = "упору";
            t.borderTo = "стрілочного переводу №" + swr;
            t.lengthLimit = static_cast<int>(std::lround(gs - stop));
            t.lengthOdd = t.lengthEven = t.lengthLimit - 10;
            t.capacityOdd = t.capacityEven = t.lengthOdd / 14;
        } else {
            // Boundary posts lie 42.5 to 52.5 m inside each switch, and exit signals 5 to 12.5 m
            // further in. The joints sit near 30% and 65% of the span, plus up to 50 m.
            const double gl = xl + rnd_.range(17, 21) * 2.5;
            const double gr = xr - rnd_.range(17, 21) * 2.5;
            t.marks = {mark(kSwitch, swl, xl), mark(kBoundary, swl, gl)};
            const std::string sig = std::to_string(num);
            double sl = gl, sr = gr;
            if (kind.signals) {
                sl = gl + rnd_.range(2, 5) * 2.5;
                sr = gr - rnd_.range(2, 5) * 2.5;
                t.marks.push_back(mark(kSignal, "Ч" + sig, sl));
            } else {
                t.marks.push_back(mark(kShuntSignal, "М" + sig, gl + rnd_.range(2, 5) * 2.5));
            }
            const double j1 = xl + (xr - xl) * 0.3 + rnd_.range(0, 10) * 5.0;
            const double j2 = xl + (xr - xl) * 0.65 + rnd_.range(0, 10) * 5.0;
            t.marks.push_back(mark(kJoint, "", j1));
            if (mainTrack && xl < 0 && xr > 0)
                t.marks.push_back(mark(kAxis, "", 0.0));
            t.marks.push_back(mark(kJoint, "", j2));
            if (kind.signals)
                t.marks.push_back(mark(kSignal, "Н" + sig, sr));
            t.marks.push_back(mark(kBoundary, swr, gr));
            t.marks.push_back(mark(kSwitch, swr, xr));
            // Stable sort because the joints are placed at random; equal ordinates keep their
            // insertion order.
            std::stable_sort(t.marks.begin(), t.marks.end(), [](const Mark& a, const Mark& b) { return a.value < b.value; });
            t.borderFrom = "стрілочного переводу №" + swl;
            t.borderTo = "стрілочного переводу №" + swr;
            // The odd length runs from the left post to the right signal and the even one from the
            // left signal to the right post. Where there are signals, 34 m is taken off before
            // dividing by 14; (1000 − 34) / 14 gives 69.
            t.lengthLimit = static_cast<int>(std::lround(gr - gl));
            t.lengthOdd = static_cast<int>(std::lround(sr - gl));
            t.lengthEven = static_cast<int>(std::lround(gr - sl));
            if (!kind.signals)
                t.lengthOdd = t.lengthEven = t.lengthLimit - 5;
            const int loco = kind.signals ? 34 : 0;
            t.capacityOdd = (t.lengthOdd - loco) / 14;
            t.capacityEven = (t.lengthEven - loco) / 14;
        }

        // Gradients are limited to ±1.0 in sorting parks and ±1.5 elsewhere; the profile spans the
        // first to the last mark.
        const double lim = kind.type == 3 ? 1.0 : 1.5;
        t.areas = makeProfile(rnd_, t.marks.front().value, t.marks.back().value, rnd_.range(10, 40), -lim, lim);

        // Stored calculations, normally between the boundary posts (from the
        // stop on a dead end).
        const int a = kind.deadEnd ? 1 : 2;
        // b becomes the 1-based position of the last boundary post; a is the stop on a dead end,
        // otherwise the post after the left switch.
        int b = 0;
        for (std::size_t i = t.marks.size(); i-- > 0;)
            if (t.marks[i].typeFull == kBoundary.typeFull) {
                b = static_cast<int>(i) + 1;
                break;
            }
        // Returns false, storing nothing, when run refuses the stretch; on success it also draws
        // the who pair from rnd_.
        const auto tryCalc = [&](int from, int to, int dir) {
            int type = 0;
            auto norms = calculator_.run(t.marks, t.areas, from, to, dir, type);
            if (!norms)
                return false;
            Calc c;
            c.from = t.marks[static_cast<std::size_t>((dir == 1 ? from : to) - 1)].value;
            c.to = t.marks[static_cast<std::size_t>((dir == 1 ? to : from) - 1)].value;
            c.profileType = type;
            c.direction = dir;
            const auto& who = rnd_.pick(whoList());
            c.whoSet = who.first;
            c.whoRemove = who.second;
            c.norms = std::move(*norms);
            t.calcs.push_back(std::move(c));
            return true;
        };
        // The first calculation takes the first stretch and direction that
        // give norms: a stretch with a single crest needs the hump procedure,
        // so shorter stretches follow, down to two neighbouring marks. Half
        // of the tracks get a second calculation in the other direction.
        std::vector<std::pair<int, int>> stretches = {{a, b}, {a + 1, b - 1}, {a, b - 1}, {a + 1, b}};
        // After the four preferred stretches, every pair of marks is tried, longest span first.
        // Duplicates only repeat a refusal, and empty stretches such as {a+1, b-1} on a dead end
        // are skipped below.
        const int count = static_cast<int>(t.marks.size());
        for (int span = count - 1; span >= 1; --span)
            for (int from = 1; from + span <= count; ++from)
                stretches.emplace_back(from, from + span);
        // Drawn before the loop, so each track uses this draw whether or not any stretch succeeds.
        const bool second = rnd_.chance(50);
        for (const auto& [from, to] : stretches) {
            if (from >= to)
                continue;
            for (int dir : {1, 2}) {
                if (!tryCalc(from, to, dir))
                    continue;
                // 3 − dir swaps direction 1 and 2; a refused second direction leaves just the one
                // calculation.
                if (second)
                    tryCalc(from, to, 3 - dir);
                return t;
            }
        }
        // Reached when no stretch gives norms; such a track is written with an empty CALCs
        // element.
        return t;
    }

    // Shares the builder's sequence, so main's draws of park and track counts interleave with the
    // tracks' own draws.
    Random& random() { return rnd_; }

private:
    Random rnd_;
    NormCalculator calculator_;
};

// ---------------------------------------------------------------- writing

class DocumentWriter {
public:
    // left and right are the neighbouring station codes written as descent references.
    DocumentWriter(int left, int right) : left_(left), right_(right) {}

    // Adds one line (a tag) in UTF-8; the file gets it in windows-1251.
    void line(std::string_view utf8)
    {
        // Puts CR LF between lines but none after the last; main adds the final one when writing
        // the file.
        if (!out_.empty())
            out_ += "\r\n";
        out_ += toCp1251(utf8);
    }

    // Counts windows-1251 bytes, which is what main compares against the target.
    std::size_t size() const { return out_.size(); }
    const std::string& text() const { return out_; }

    void track(const Track& t)
    {
        // The magnitude of the mean is rounded to tenths. The steepest element is the first with
        // the greatest |gradient|, since ties do not replace it.
        const double mean = meanGradient(t.areas);
        const double avg = std::nearbyint(std::fabs(mean) * 10) / 10;
        const ProfileArea* steep = &t.areas.front();
        for (const auto& a : t.areas)
            if (std::fabs(a.gradient) > std::fabs(steep->gradient))
                steep = &a;
        const double max = std::nearbyint(std::fabs(steep->gradient) * 10) / 10;

        std::string avgPeregon, avgSide, maxPeregon, maxSide;
        descent(t, mean, avg != 0, avgPeregon, avgSide);
        descent(t, steep->gradient, max != 0, maxPeregon, maxSide);

        std::string s = "<TRACK";
        attr(s, "CODE", std::to_string(t.code));
        attr(s, "NUM", positive(t.num));
        attr(s, "LIT", t.lit);
        attr(s, "DEST_CODE_REF", std::to_string(t.dest));
        attr(s, "PR_NACTIVE", t.inactive ? "1" : "0");
        attr(s, "OPERATION_TEXT", t.operation);
        attr(s, "LENGTH_EVEN", positive(t.lengthEven));
        attr(s, "LENGTH_ODD", positive(t.lengthOdd));
        attr(s, "BORDER_FROM", t.borderFrom);
        attr(s, "BORDER_TO", t.borderTo);
        attr(s, "LENGTH_LIMIT", positive(t.lengthLimit));
        attr(s, "AVG_GRADIENT_VALUE", editorGradient(avg));
        attr(s, "AVG_GRADIENT_PEREGON_CODE_REF", avgPeregon);
        attr(s, "AVG_GRADIENT_SIDE", avgSide);
        attr(s, "MAX_GRADIENT_VALUE", editorGradient(max));
        attr(s, "MAX_GRADIENT_PEREGON_CODE_REF", maxPeregon);
        attr(s, "MAX_GRADIENT_SIDE", maxSide);
        // The length of the steepest element is written only when its rounded gradient is not
        // zero.
        attr(s, "MAX_GRADIENT_LENGTH", max != 0 ? positive(std::lround(steep->length)) : std::string());
        attr(s, "VAGON_CODE_REF", std::to_string(t.vagon));
        attr(s, "CAPACITY_ODD", positive(t.capacityOdd));
        attr(s, "CAPACITY_EVEN", positive(t.capacityEven));
        attr(s, "HAVE_INSULATION_CODE_REF", std::to_string(t.insulation));
        attr(s, "HAVE_CONTACT_CODE_REF", std::to_string(t.contact));
        attr(s, "CONTACT_DISTANCE_ODD", positive(t.contactDistanceOdd));
        attr(s, "CONTACT_NAPR_ODD", t.contactSideOdd);
        attr(s, "CONTACT_DISTANCE_EVEN", positive(t.contactDistanceEven));
        attr(s, "CONTACT_NAPR_EVEN", t.contactSideEven);
        attr(s, "HAVE_ALS_CODE_REF", std::to_string(t.als));
        attr(s, "PR_OTPRAVLENIE_1VM", t.vmDeparture ? "1" : "0");
        attr(s, "PR_PROPUSK_1VM", t.vmPassing ? "1" : "0");
        attr(s, "PR_STOYANKA_1VM", t.vmStanding ? "1" : "0");
        attr(s, "PR_PRIEM_1VM", t.vmReception ? "1" : "0");
        line(s + ">");

        line("<MARKs>");
        for (const Mark& m : t.marks) {
            std::string e = "<MARK";
            attr(e, "TYPE_NAME_FULL", m.typeFull);
            attr(e, "TYPE_NAME_SHORT", m.typeShort);
            attr(e, "NAME", m.name);
            attr(e, "VALUE", calcNumber(m.value));
            line(e + "/>");
        }
        line("</MARKs>");
        line("<AREAs>");
        for (const ProfileArea& a : t.areas) {
            std::string e = "<AREA";
            attr(e, "LENGTH", calcNumber(a.length));
            attr(e, "GRADIENT", calcNumber(a.gradient));
            line(e + "/>");
        }
        line("</AREAs>");
        // A track without calculations gets a self-closing element.
        if (t.calcs.empty()) {
            line("<CALCs/>");
        } else {
            line("<CALCs>");
            for (const Calc& c : t.calcs) {
                std::string e = "<CALC";
                // The same fixed values for every calculation, matching kWagon, kLocomotive and
                // kFormula in the header and the calculator built in StationBuilder.
                attr(e, "TYPE_CODE_REF", "1");
                attr(e, "MARK_FROM_VALUE", calcNumber(c.from));
                attr(e, "MARK_TO_VALUE", calcNumber(c.to));
                attr(e, "VAGON_CODE_REF", "1");
                attr(e, "LOCOMOTIVE_CODE_REF", "0");
                attr(e, "PROFILE_CODE_REF", std::to_string(c.profileType));
                attr(e, "SIDE_CODE_REF", std::to_string(c.direction));
                attr(e, "FORMULA", "1");
                attr(e, "WHO_SET", c.whoSet);
                attr(e, "WHO_REMOVE", c.whoRemove);
                line(e + ">");
                for (const Norm& n : c.norms) {
                    std::string ne = "<NORM";
                    attr(ne, "SIDE", std::to_string(n.side));
                    attr(ne, "GRADIENT", calcNumber(n.gradient));
                    attr(ne, "LENGTH", calcNumber(n.length));
                    attr(ne, "CAPACITY", std::to_string(n.capacity));
                    attr(ne, "BOOT", std::to_string(n.boot));
                    line(ne + "/>");
                }
                line("</CALC>");
            }
            line("</CALCs>");
        }
        line("</TRACK>");
    }

private:
    // Values are escaped while still in UTF-8; line() converts the whole tag afterwards.
    static void attr(std::string& s, std::string_view name, std::string_view value)
    {
        s += ' ';
        s += name;
        s += "=\"";
        s += escapeAttr(value);
        s += '"';
    }

    // A track that falls from left to right descends towards the right-hand neighbour.
    void descent(const Track& t, double gradient, bool present, std::string& peregon, std::string& side) const
    {
        // A negative gradient falls from left to right, so it refers to the right-hand neighbour
        // or sideRight; zero or positive refers to the left.
        peregon.clear();
        side.clear();
        if (!present)
            return;
        if (t.sideAsText)
            side = gradient < 0 ? t.sideRight : t.sideLeft;
        else
            peregon = std::to_string(gradient < 0 ? right_ : left_);
    }

    int left_, right_;
    std::string out_;
};

// ordinal is 0-based. Letters repeat every 16 parks, and from the 17th on the number of completed
// cycles is appended, so ordinal 17 gives the second letter followed by "1".
std::string parkName(const ParkKind& kind, int ordinal, bool genitive)
{
    const auto& letters = parkLetters();
    std::string s = genitive ? kind.nameRod : kind.name;
    s += ' ';
    s += letters[static_cast<std::size_t>(ordinal) % letters.size()];
    if (ordinal >= static_cast<int>(letters.size()))
        s += std::to_string(ordinal / static_cast<int>(letters.size()));
    return s;
}

// Succeeds only when strtoll consumed at least one character and reached the end, so empty text
// and trailing characters both fail.
bool parseNumber(const char* text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: genstation <output-file> [target-bytes default 5000000] [station-code default 999001]\n";
        return 2;
    }
    long long target = 5000000, code = 999001;
    if ((argc > 2 && (!parseNumber(argv[2], target) || target < 1))
        || (argc > 3 && (!parseNumber(argv[3], code) || code < 1 || code > 999999))) {
        std::cerr << "genstation: the target must be a positive number and the station code 1 to 999999\n";
        return 2;
    }

    const int station = static_cast<int>(code);
    // Neighbour codes are the next two above the station, or the two below near the top of the
    // range so they stay within 999999; 999998 gives 999997 and 999996.
    const int left = station <= 999997 ? station + 1 : station - 1;
    const int right = station <= 999997 ? station + 2 : station - 2;
    const std::string name = station == 999001 ? "Степанівка-Вузлова" : "Вузлова-" + std::to_string(station);
    const std::string nameRus = station == 999001 ? "Степановка-Узловая" : "Узловая-" + std::to_string(station);

    DocumentWriter w(left, right);
    StationBuilder builder(station);
    w.line("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
    w.line("<DOCUMENT>");
    w.line("<HEAD pr_locked=\"0\" date_update=\"15.03.2025 14:07\" version=\"1.0.0\"/>");
    w.line("<STATION CODE=\"" + std::to_string(station) + "\" NAME_FULL_UKR=\"" + escapeAttr(name) + "\" NAME_FULL_RUS=\""
           + escapeAttr(nameRus) + "\" TYPE_CODE_REF=\"1\" CLASS_CODE_REF=\"0\" CHAR_CODE_REF=\"3\" ROAD_CODE_REF=\"45\">");
    w.line("<PARKI comment=\"Системы парков, парки, станционные пути\">");

    // Room for the closing tags, so that the file ends close to the target.
    const std::size_t closing = 64;
    // trackCode and parkCode give consecutive codes from 1; switchNo runs across the whole
    // station, two per track.
    int trackCode = 0;
    int parkCode = 0;
    int switchNo = 1;
    // Tested after each track, so the track that reaches the target is still written before the
    // closing tags.
    bool full = false;
    const auto& kinds = parkKinds();

    // Tracks outside parks: the main tracks and the connecting tracks.
    const ParkKind outside{0, 7, false, false, "", "",
                           {"пропуску локомотивів та маневрових составів між парками",
                            "маневрової роботи з розформування та формування составів"}};
    w.line("<PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\">");
    w.line("<PARK CODE=\"0\" NAME_FULL=\"(колії, які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\">");
    // The first two tracks are main tracks made with the first park kind's rules and destination
    // 1; the rest use the outside kind. All are centred on the axis, but only the main tracks get
    // an axis mark.
    for (int i = 0; i < 8 && !full; ++i) {
        const bool mainTrack = i < 2;
        Track t = builder.makeTrack(mainTrack ? kinds[0] : outside, i + 1, 0.0, i, switchNo, mainTrack);
        // Every other connecting track is given destination 4 instead of the outside kind's 7.
        if (!mainTrack && i % 2 == 1)
            t.dest = 4;
        t.code = ++trackCode;
        w.track(t);
        full = w.size() + closing >= static_cast<std::size_t>(target);
    }
    w.line("</PARK>");
    w.line("</PARK_SYSTEM>");

    // Park systems of four to six parks, each of twenty to forty-five tracks,
    // spread along the station so that some parks hold the station axis.
    for (int system = 1; !full; ++system) {
        w.line("<PARK_SYSTEM CODE=\"" + std::to_string(system) + "\" NAME_FULL=\"Система парків " + std::to_string(system)
               + "\" NAME_ROD=\"системи парків " + std::to_string(system) + "\">");
        const int parks = builder.random().range(4, 6);
        for (int p = 0; p < parks && !full; ++p) {
            // Each system starts one kind further along than the last, so system 1 begins with the
            // second kind.
            const ParkKind& kind = kinds[static_cast<std::size_t>((system + p) % static_cast<int>(kinds.size()))];
            // ordinal is taken before the increment, so names start at the first letter while park
            // codes start at 1; the outside park has code 0.
            const int ordinal = parkCode++;
            w.line("<PARK CODE=\"" + std::to_string(parkCode) + "\" NAME_FULL=\"" + escapeAttr(parkName(kind, ordinal, false))
                   + "\" NAME_ROD=\"" + escapeAttr(parkName(kind, ordinal, true)) + "\" TYPE_CODE_REF=\""
                   + std::to_string(kind.type) + "\">");
            // p % 5 − 2 places parks at −3200, −1600, 0, 1600 and 3200 m; a sixth park returns to
            // −3200.
            const double centre = (p % 5 - 2) * 1600.0;
            const int tracks = builder.random().range(20, 45);
            for (int i = 0; i < tracks && !full; ++i) {
                Track t = builder.makeTrack(kind, i + 1, centre, i, switchNo, false);
                t.code = ++trackCode;
                w.track(t);
                full = w.size() + closing >= static_cast<std::size_t>(target);
            }
            w.line("</PARK>");
        }
        w.line("</PARK_SYSTEM>");
    }

    w.line("</PARKI>");
    w.line("</STATION>");
    w.line("</DOCUMENT>");

    // Binary mode writes the CR LF pairs exactly as they are; trunc replaces any existing file.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    // The final CR LF adds the 2 bytes included in the size reported below.
    file << w.text() << "\r\n";
    file.close();
    // Checked after close, so a failure while flushing is also reported.
    if (!file) {
        std::cerr << "genstation: cannot write " << argv[1] << '\n';
        return 1;
    }
    std::cout << argv[1] << ": " << w.size() + 2 << " bytes, " << parkCode << " parks, " << trackCode << " tracks\n";
    return 0;
}
