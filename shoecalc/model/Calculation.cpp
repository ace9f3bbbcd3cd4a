// The securing-norms method: forces of the areas, points, zones, the shoes
// of each zone, the filter and the norm records; with the crest procedure and
// the method from the element with the maximum gradient as its variants.
//
// Every value is a float and every operation is done in single precision, in
// the order the formulas are written: the counts of shoes are whole numbers
// taken from these values, and engineers lay shoes by them.
#include "ResultWords.h"
#include "ShoeMath.h"
#include "cls_CALC.h"
#include "cls_PART.h"

#include <algorithm>
#include <cmath>

namespace shoecalc {

int CalcTypeOf(Method method) { return method == Method::MaxGradient ? 2 : 1; }

namespace {

// One run of the method over a part. The accumulated values of an area
// (length, mean gradient and force from the start) are read from the part's
// own list at the area's position: the lists the method builds (the rising
// side of a crest, the marked copy of all areas, the zones) are copies of the
// part's areas position by position, and the part's areas carry the marks
// that decide their forces.
class Engine {
public:
    Engine(cls_PART& part, const cls_CALC& calc)
        : m_part(part), m_profile(calc.Profile), m_formula(calc.Formula) {
        m_extremum = m_part.Extremum(m_profile);
        Refresh();
    }

    int Hump() const { return m_hump; }
    void SetHump(int value) { m_hump = value; }

    // The accumulated values over the part's areas as they are now.
    void Refresh() {
        const int n = m_part.Areas.Count();
        m_accumLength.assign(static_cast<std::size_t>(n) + 1, 0.0f);
        m_accumGradient.assign(static_cast<std::size_t>(n) + 1, 0.0f);
        m_accumF.assign(static_cast<std::size_t>(n) + 1, 0.0f);
        float length = 0.0f, weighted = 0.0f, force = 0.0f;
        for (int k = 1; k <= n; ++k) {
            const cls_AREA& a = m_part.Areas.Item(k);
            length = length + a.Length;
            weighted = weighted + a.Gradient * a.Length;
            m_accumLength[static_cast<std::size_t>(k)] = length;
            m_accumGradient[static_cast<std::size_t>(k)] = weighted / length;
            force = force + Force(a);
            m_accumF[static_cast<std::size_t>(k)] = force;
        }
    }

    float AccumLength(int index) const { return At(m_accumLength, index); }
    float AccumGradient(int index) const { return At(m_accumGradient, index); }
    float AccumF(int index) const { return At(m_accumF, index); }

    float Capacity(float length) const { return length * 4.0f / m_part.WagonLength; }

    // The shoes that the wagons of the area need, signed by the direction in
    // which they tend to roll (positive: back towards the first mark).
    float Force(const cls_AREA& a) const {
        if (a.Mount) return 0.0f;
        const float capacity = Capacity(a.Length);
        const float g = std::fabs(a.Gradient);
        const float f = m_formula == 2 ? (g * 4.0f + 1.0f) * capacity / 200.0f
                                       : (g * 1.5f + 1.0f) * capacity / 200.0f;
        int sign;
        if (a.Gradient != 0.0f) sign = a.Sign();
        else if (m_profile == 4) sign = a.Index > m_extremum ? -1 : 1;
        else sign = AccumGradient(a.Index) < 0.0f ? -1 : 1;
        return sign < 0 ? -f : f;
    }

    std::vector<cls_POINT> Points(const cls_AREAs& list) const {
        std::vector<cls_POINT> points;
        const int n = list.Count();
        if (n == 0) return points;

        // Turns of the profile.
        if ((m_profile == 3 || m_profile == 4 || m_profile == 5) && m_hump == 0) {
            int k = 1;
            while (k <= n && list.Item(k).Sign() == 0) ++k;
            if (k <= n) {
                int s = list.Item(k).Sign();
                for (++k; k <= n; ++k) {
                    const int t = list.Item(k).Sign();
                    if (t != 0 && t != s) {
                        s = t;
                        points.push_back({list.Mark1(k), s == 1 ? 0 : 1});
                    }
                }
            }
        }

        // Whole numbers of the accumulated force.
        float lo = 0.0f, hi = 0.0f;
        std::vector<float> forces;
        forces.reserve(static_cast<std::size_t>(n));
        for (const cls_AREA& a : list.Items()) {
            lo = std::min(lo, AccumF(a.Index));
            hi = std::max(hi, AccumF(a.Index));
            forces.push_back(Force(a));
        }
        const long first = static_cast<long>(std::trunc(lo));
        const long last = static_cast<long>(std::trunc(hi));
        for (long i = first; i <= last; ++i) {
            if (i == 0) continue;
            const float fi = static_cast<float>(i);
            for (int k = 1; k <= n; ++k) {
                const cls_AREA& a = list.Item(k);
                const float end = AccumF(a.Index);
                const float f = forces[static_cast<std::size_t>(k - 1)];
                const float start = end - f;
                if ((start < fi && fi <= end) || (end <= fi && fi < start))
                    points.push_back({list.Mark1(k) + a.Length * (fi - start) / f, 2});
            }
        }

        // The mean gradient from the start reaching -1 or +1 per mille.
        if (m_hump == 0 && n > 1) {
            for (const float limit : {-1.0f, 1.0f}) {
                for (int k = 2; k <= n; ++k) {
                    const cls_AREA& a = list.Item(k);
                    const cls_AREA& prev = list.Item(k - 1);
                    const float gk = AccumGradient(a.Index);
                    const float gp = AccumGradient(prev.Index);
                    if ((gk < limit && limit <= gp) || (gp <= limit && limit < gk)) {
                        const float x = a.Gradient == limit
                                            ? 0.0f
                                            : (gp - limit) * AccumLength(prev.Index) / (limit - a.Gradient);
                        points.push_back({list.Mark1(k) + x, 3});
                    }
                }
            }
        }

        points.push_back({list.Mark2(n), 4});
        // Points at the same ordinate keep the order in which they were made.
        std::stable_sort(points.begin(), points.end(),
                         [](const cls_POINT& a, const cls_POINT& b) { return a.Mark < b.Mark; });
        return points;
    }

    // Appends the zones that the points end; returns how many were made.
    int MakeZones(const cls_AREAs& list, const std::vector<cls_POINT>& points, cls_ZONEs& zones) const {
        bool afterMin = false, afterMax = false;
        int made = 0;
        for (const cls_POINT& p : points) {
            if (p.PROP == 0) {
                afterMin = true;
                afterMax = false;
                continue;
            }
            if (p.PROP == 1) {
                afterMax = true;
                afterMin = false;
                continue;
            }
            cls_ZONE zone;
            zone.PROP = p.PROP;
            zone.AfterMin = p.PROP == 2 && afterMin;
            zone.AfterMax = p.PROP == 2 && afterMax;
            bool closed = false;
            for (int k = 1; k <= list.Count(); ++k) {
                const cls_AREA& a = list.Item(k);
                cls_AREA* copy = zone.Areas.Append(a);
                copy->Mark1 = list.Mark1(k);
                // Beyond a crest whose rising side is held by the first pass,
                // a zone never ends on the rising side.
                const bool onHeldCrest = m_hump != 0 && a.Index <= m_extremum;
                if (!(list.Mark2(k) < p.Mark) && !onHeldCrest) {
                    copy->Length = p.Mark - list.Mark1(k);
                    closed = true;
                    break;
                }
            }
            if (!closed) continue;
            // The zone's force is that of its own areas, the last one as far
            // as the point cuts it; the reports print these very figures.
            zone.F = 0.0f;
            for (const cls_AREA& a : zone.Areas.Items()) {
                zone.AreaF.push_back(Force(a));
                zone.F = zone.F + zone.AreaF.back();
            }
            zone.Capacity = Capacity(zone.Areas.Length());
            zones.Items().push_back(std::move(zone));
            ++made;
        }
        return made;
    }

    int ShoesByForce(const cls_ZONE& z) const {
        const float f = RoundTo(z.F, 3);
        if (f > 0.0f) return static_cast<int>(RoundUpTo(z.F, 0)) + (z.AfterMax ? 1 : 0);
        if (f < 0.0f) return static_cast<int>(RoundUpTo(std::fabs(z.F), 0)) + (z.AfterMin ? 1 : 0);
        return 1;
    }

    int ShoesByGradient(const cls_ZONE& z) const {
        const float g = RoundTo(z.Gradient(), 3);
        if (g == 1.0f || g == -1.0f) {
            if (z.NumAreas() < 2) return 1;
            const float before = AccumGradient(z.NumAreas() - 1);
            if (g == 1.0f) return before > 1.0f ? 0 : 1;
            return before < -1.0f ? 0 : 1;
        }
        if (g > -1.0f && g < 1.0f) return 1;
        return 0;
    }

    void Results(cls_ZONE& z) const {
        if (m_profile == 4 && m_extremum < z.NumAreas()) {
            z.Res1 = m_hump;
            z.Res2 = ShoesByForce(z);
        } else if (z.Gradient() >= 0.0f) {
            z.Res1 = ShoesByForce(z);
            z.Res2 = ShoesByGradient(z);
        } else {
            z.Res1 = ShoesByGradient(z);
            z.Res2 = ShoesByForce(z);
        }
    }

private:
    static float At(const std::vector<float>& v, int index) {
        return index >= 1 && static_cast<std::size_t>(index) < v.size() ? v[static_cast<std::size_t>(index)] : 0.0f;
    }

    cls_PART& m_part;
    int m_profile;
    int m_formula;
    int m_extremum = 0;
    int m_hump = 0;
    std::vector<float> m_accumLength, m_accumGradient, m_accumF;
};

// Zones that add nothing are dropped: a zone too short to hold a wagon
// (below 4 axles), and a zone ended by a whole force whose results the next
// zone repeats. The last zone always stays.
void FilterZones(cls_ZONEs& zones) {
    if (zones.Count() < 2) return;
    int i = 1;
    while (i <= zones.Count() - 1) {
        const cls_ZONE& z = zones.Item(i);
        const cls_ZONE& next = zones.Item(i + 1);
        const bool small = z.Capacity < 4.0f;
        const bool same = z.Res1 == next.Res1 && z.Res2 == next.Res2;
        if ((small || z.PROP < 3) && (small || same)) {
            zones.Remove(i);
            i = 1;
        } else {
            ++i;
        }
    }
}

void MakeNorms(const cls_ZONEs& zones, const shoecalc::NormSettings& settings, cls_NORMs& norms) {
    for (const cls_ZONE& z : zones.Items()) {
        const float gradient = RoundUpTo(std::fabs(z.Gradient()), 1);
        const float capacity = shoecalc::RoundDownToMultiple(z.Capacity, settings.AxisRoundDownNum);
        const float length = RoundTo(z.Length(), 1);
        auto add = [&](int side, int boot) {
            if (boot == 0) return;
            cls_NORM& n = norms.Add();
            n.Side = side;
            n.BootNum = static_cast<float>(boot);
            n.Gradient = gradient;
            n.Capacity = capacity;
            n.Length = length;
        };
        if (z.Res1 == z.Res2 && settings.BothSideBoot) {
            add(2, z.Res1);
        } else {
            add(0, z.Res1);
            add(1, z.Res2);
        }
    }
}

}  // namespace

void cls_CALC::StartCalculation(cls_PART& part, const shoecalc::NormSettings& settings,
                                const std::string& languageCode) {
    Zones.Clear();
    Norms.Clear();
    if (part.Areas.Count() == 0 || part.WagonLength <= 0.0f) return;
    for (cls_AREA& a : part.Areas.Items()) a.Mount = false;

    Engine engine(part, *this);
    engine.SetHump(0);
    if (Profile == 4) {
        // The crest: first the rising side alone; the shoes that hold it
        // from the first mark hold the wagons beyond the crest as well.
        const cls_AREAs rising = part.m_AR1(Profile);
        // A part that falls from its start has no rising side whose shoes
        // could hold the wagons beyond the crest: every zone would get no
        // shoe from the first mark. Such a part is not a crest, and the
        // choice of the crest type is refused rather than answered with
        // norms that leave that side open.
        if (rising.Count() == 0) return;
        const std::vector<cls_POINT> points = engine.Points(rising);
        engine.MakeZones(rising, points, Zones);
        for (cls_ZONE& z : Zones.Items()) engine.Results(z);
        if (Zones.Count() > 0) engine.SetHump(Zones.Item(Zones.Count()).Res1);
        const int before = Zones.Count();
        const cls_AREAs marked = part.m_AR2(Profile);
        engine.Refresh();
        Zones.Points = engine.Points(marked);
        engine.MakeZones(marked, Zones.Points, Zones);
        for (int i = before + 1; i <= Zones.Count(); ++i) engine.Results(Zones.Item(i));
    } else if (CodeType == 2) {
        part.SortAreasFromMaxGradient();
        engine.Refresh();
        Zones.Points = engine.Points(part.Areas);
        engine.MakeZones(part.Areas, Zones.Points, Zones);
        for (cls_ZONE& z : Zones.Items()) engine.Results(z);
    } else {
        Zones.Points = engine.Points(part.Areas);
        engine.MakeZones(part.Areas, Zones.Points, Zones);
        for (cls_ZONE& z : Zones.Items()) engine.Results(z);
        FilterZones(Zones);
    }
    const std::string lastMark = part.Marks.Count() > 0 ? part.Marks.Item(part.Marks.Count()).NameShort() : std::string();
    for (cls_ZONE& z : Zones.Items())
        shoecalc::FillResultWords(z, part.SavedFirstMark.NameShort(), lastMark, languageCode);
    MakeNorms(Zones, settings, Norms);
    engine.SetHump(0);
}

std::vector<AreaFigures> AreaFiguresOf(cls_PART& part, int profile, int formula) {
    cls_CALC first, second;
    first.Profile = second.Profile = profile;
    first.Formula = 1;
    second.Formula = 2;
    const Engine one(part, first);
    const Engine two(part, second);
    const Engine& chosen = formula == 2 ? two : one;
    std::vector<AreaFigures> figures(static_cast<std::size_t>(part.Areas.Count()) + 1);
    for (int k = 1; k <= part.Areas.Count(); ++k) {
        const cls_AREA& a = part.Areas.Item(k);
        cls_AREA unmarked = a;
        unmarked.Mount = false;
        AreaFigures& f = figures[static_cast<std::size_t>(k)];
        f.F1 = one.Force(unmarked);
        f.F2 = two.Force(unmarked);
        f.F = chosen.Force(a);
        f.AccumLength = chosen.AccumLength(k);
        f.AccumGradient = chosen.AccumGradient(k);
        f.AccumF = chosen.AccumF(k);
    }
    return figures;
}

}  // namespace shoecalc
