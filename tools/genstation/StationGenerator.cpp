/*
 * Builds a synthetic station document in XML. A seeded generator lays out tracks with mark
 * ordinates, profile elements and stored calculations, and a document builder writes each one as a
 * TRACK element under parks and park systems. Generate drives both. It places the tracks outside
 * parks first, then adds park systems of generated parks until an estimate of the on-disk size
 * reaches the requested target. StationBuilder owns one Random seeded from the station code, so
 * the output depends only on the code and on the order of the calls that draw from it. Switch
 * numbers and track codes are counters shared across the whole document.
 */
#include "StationGenerator.h"

#include "Number.h"
#include "cls_PART.h"
#include "pub_XML.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using shoecalc::cls_AREA;
using shoecalc::cls_AREAs;
using shoecalc::cls_CALC;
using shoecalc::cls_CALCs;
using shoecalc::cls_MARK;
using shoecalc::cls_MARKs;
using shoecalc::cls_PART;

namespace genstation {
namespace {

using vandrel::number::Integer;

// ---------------------------------------------------------------- random

class Random {
public:
    // The whole sequence follows from the seed: two generators with the same seed give the same
    // numbers in the same order.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        // Unsigned arithmetic wraps modulo 2^64, so the multiplications never overflow in the
        // language's sense.
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // integer in [lo, hi]
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // Draws from range(1, 100), so chance(2) is true on draws 1 and 2 and chance(100) always; each
    // call consumes one number from the sequence whatever the result.
    bool chance(int percent) { return range(1, 100) <= percent; }
    // Draws an index in [0, size-1] through range, so the vector must hold at least one element.
    template <class T> const T& pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(range(0, static_cast<int>(v.size()) - 1))]; }

private:
    std::uint64_t state_;
};

// ---------------------------------------------------------------- station model

// Ordinates and lengths are whole multiples of 2.5 m and gradients of 0.5
// per mille, so that they are exact in the single precision of the profile.
struct Mark {
    // typeFull is also how makeTrack finds boundary posts, by comparing it with kBoundary's.
    std::string typeFull, typeShort, name;
    double value = 0; // ordinate, metres
};

// Length in metres and gradient in per mille, listed in the order the elements follow from the
// first mark.
struct ProfileArea {
    double length = 0;
    double gradient = 0;
};

// A track's attributes as written to its TRACK element, its marks in ordinate order, its profile
// elements and the calculations stored with it.
struct Track {
    // Set by Generate from a counter over the whole document; makeTrack leaves it 0.
    int code = 0;
    // The default of -1 is written as an empty NUM by positive().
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
    // Used in place of a neighbour code when sideAsText is set: sideRight for a falling gradient,
    // sideLeft otherwise.
    std::string sideRight, sideLeft;
    std::vector<Mark> marks;
    std::vector<ProfileArea> areas;
    // makeTrack stores at most two calculations here.
    cls_CALCs calcs;
};

// Kinds of mark, each with its full and short type names, an empty name and a zero ordinate;
// mark() copies one and fills in the name and ordinate.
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

// One park type: makeTrack reads dest, deadEnd and signals, and picks one of the operations at
// random for each non-main track.
struct ParkKind {
    int type;       // park type code
    int dest;       // purpose of its tracks
    bool deadEnd;   // tracks end at a stop
    bool signals;   // tracks have exit signals
    const char* name;
    const char* nameRod;
    std::vector<const char*> operations;
};

const std::vector<ParkKind>& parkKinds()
{
    // Built once on the first call; Generate cycles through these by index and builds the main
    // tracks from the first one.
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

const std::vector<std::string>& parkLetters()
{
    // Sixteen letters; parkName takes them in turn by park ordinal.
    static const std::vector<std::string> letters = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "И", "К", "Л", "М", "Н", "П", "Р", "С", "Т"};
    return letters;
}

const std::vector<std::pair<std::string, std::string>>& whoList()
{
    // Pairs of who sets and who removes a stored calculation; tryCalc picks one pair for each
    // calculation it stores.
    static const std::vector<std::pair<std::string, std::string>> who = {
        {"Складач поїздів", "Складач поїздів"},
        {"Черговий стрілочного поста", "Черговий стрілочного поста"},
        {"Оператор при черговому по станції", "Складач поїздів"},
        {"Сигналіст", "Сигналіст"},
    };
    return who;
}

// Chooses the next profile gradient on a 0.5 grid within [lo, hi], never equal to prev. Candidates
// within 1.0 of prev are preferred, and the whole range is used only when none is near. Each
// candidate is weighted 1/(1+|c|): with lo=-1.5, hi=1.5 and prev=0.5 the pool is -0.5, 0, 1 and
// 1.5, with weights of about 0.67, 1, 0.5 and 0.4.
double nextGradient(Random& rnd, double prev, double lo, double hi)
{
    std::vector<double> near, any;
    // Counts in half steps as integers so the loop is exact, e.g. h from -3 to 3 for ±1.5.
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
    // A uniform point in [0, total) in steps of a millionth; subtracting weights until r drops to
    // zero or below selects a candidate with probability proportional to its weight.
    double r = static_cast<double>(rnd.next() % 1000000) / 1000000.0 * total;
    for (double c : pool) {
        r -= 1.0 / (1.0 + std::fabs(c));
        if (r <= 0)
            return c;
    }
    // Reached only when rounding leaves r just above zero after the last weight.
    return pool.back();
}

// Profile elements from x0 to x1 in whole decimetres, so that their lengths
// add up to the marks' span exactly; an element that holds the station axis
// is split there with the same gradient on both sides.
std::vector<ProfileArea> makeProfile(Random& rnd, double x0, double x1, int elements, double lo, double hi)
{
    // Works in whole decimetres as integers: x0=-530 and x1=545 become -5300 and 5450.
    const long long d0 = std::llround(x0 * 10), d1 = std::llround(x1 * 10);
    // The element across the axis is split in two below, so one fewer element is asked for here to
    // keep the count; at least two remain.
    const bool crossesAxis = d0 < 0 && d1 > 0;
    if (crossesAxis)
        elements = std::max(2, elements - 1);
    // cut points on a 5 m grid, away from the axis
    std::vector<long long> grid;
    // Candidate cuts lie 5 m apart starting 5 m in from each end; with the axis inside, points
    // within 20 m of it are skipped, so no cut lands next to the split.
    for (long long p = d0 + 50; p <= d1 - 50; p += 50)
        if (!crossesAxis || std::llabs(p) >= 200)
            grid.push_back(p);
    // At most elements-1 cuts, and fewer when the span is too short for that many grid points.
    const int cuts = std::min<int>(elements - 1, static_cast<int>(grid.size()));
    // A partial Fisher–Yates shuffle: the first cuts entries become a random choice of distinct
    // grid points.
    for (int i = 0; i < cuts; ++i)
        std::swap(grid[static_cast<std::size_t>(i)], grid[static_cast<std::size_t>(rnd.range(i, static_cast<int>(grid.size()) - 1))]);
    std::vector<long long> points(grid.begin(), grid.begin() + cuts);
    points.push_back(d0);
    points.push_back(d1);
    // Sorting puts the two ends first and last, so consecutive points bound the elements.
    std::sort(points.begin(), points.end());

    std::vector<ProfileArea> out;
    // The first gradient is one of -1, -0.5, 0, 0.5 or 1, clamped into [lo, hi].
    double g = std::clamp(rnd.range(-2, 2) / 2.0, lo, hi);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const long long a = points[i], b = points[i + 1];
        // The element across the axis becomes two areas that end and start at 0 with the same
        // gradient g, e.g. a=-300 and b=450 give 30 m and 45 m.
        if (a < 0 && b > 0) {
            out.push_back({static_cast<double>(-a) / 10.0, g});
            out.push_back({static_cast<double>(b) / 10.0, g});
        } else {
            out.push_back({static_cast<double>(b - a) / 10.0, g});
        }
        // A new gradient is drawn after every element, so neighbouring elements differ except for
        // the two halves across the axis.
        g = nextGradient(rnd, g, lo, hi);
    }
    return out;
}

// Length-weighted mean: 100 m at 1.0 and 300 m at -0.5 give -50/400 = -0.125; a zero total length
// gives 0.
double meanGradient(const std::vector<ProfileArea>& areas)
{
    double l = 0, m = 0;
    for (const auto& a : areas) {
        l += a.length;
        m += a.length * a.gradient;
    }
    return l != 0 ? m / l : 0.0;
}

// The profile as Shoecalc holds it.
cls_MARKs profileMarks(const std::vector<Mark>& marks)
{
    // Keeps the order of the given marks and narrows ordinates to float; makeTrack and
    // DocumentBuilder::track both rebuild these records from a Track instead of storing them.
    cls_MARKs out;
    for (const Mark& m : marks) {
        cls_MARK* x = out.Add();
        x->TypeNameFull = m.typeFull;
        x->TypeNameShort = m.typeShort;
        x->Name = m.name;
        x->Value = static_cast<float>(m.value);
    }
    return out;
}

cls_AREAs profileAreas(const std::vector<ProfileArea>& areas)
{
    cls_AREAs out;
    for (const ProfileArea& a : areas) {
        // Lengths and gradients are narrowed to float in the same order as the elements.
        cls_AREA* x = out.AddNew();
        x->Length = static_cast<float>(a.length);
        x->Gradient = static_cast<float>(a.gradient);
    }
    return out;
}

// Makes tracks one after another from one random sequence seeded from the station code, so the
// same code and the same order of makeTrack calls reproduce the same tracks.
class StationBuilder {
public:
    explicit StationBuilder(int code) : rnd_(static_cast<std::uint64_t>(code) * 7919u + 17u) {}

    // Builds one track around centre: its marks, lengths and capacities, a random profile from the
    // first to the last mark, and up to two stored calculations. index widens the track by 5 m on
    // each side per step, so later tracks of a park reach further out. switchNo is advanced by two
    // for the track's pair of switches.
    Track makeTrack(const ParkKind& kind, int num, double centre, int index, int& switchNo, bool mainTrack)
    {
        Track t;
        t.num = num;
        // Main tracks take purpose 1 and a fixed operation whatever the park kind.
        t.dest = mainTrack ? 1 : kind.dest;
        t.operation = mainTrack ? "пропуску, прийому та відправлення поїздів без зупинки" : rnd_.pick(kind.operations);
        // About one track in fifty is marked inactive.
        t.inactive = rnd_.chance(2);
        const bool electrified = kind.type != 6;
        // Type 6 gets neither contact wire nor insulation, and type 3 no insulation; type 3 gets
        // contact code 2 with its distances, and the other electrified types get code 1.
        t.insulation = kind.type == 3 || kind.type == 6 ? 0 : 1;
        t.als = kind.signals ? 1 : 0;
        t.contact = electrified ? (kind.type == 3 ? 2 : 1) : 0;
        // The odd distance is 40–120 m in 10 m steps; an even distance of 30–80 m is added in
        // about four cases in ten.
        if (t.contact == 2) {
            t.contactDistanceOdd = rnd_.range(4, 12) * 10;
            t.contactSideOdd = "в бік колії";
            if (rnd_.chance(40)) {
                t.contactDistanceEven = rnd_.range(3, 8) * 10;
                t.contactSideEven = "в бік горловини";
            }
        }
        t.vmPassing = mainTrack;
        // Dead-end and signal-less parks describe the descent direction as text; other tracks name
        // a neighbouring station code instead.
        if (kind.deadEnd) {
            t.sideAsText = true;
            t.sideRight = "в бік горловини";
            t.sideLeft = "в бік упору";
        } else if (!kind.signals) {
            t.sideAsText = true;
            t.sideRight = "в бік парної горловини";
            t.sideLeft = "в бік непарної горловини";
        }
        // About five in a hundred tracks of type-1 parks also allow reception, departure and
        // standing.
        if (kind.type == 1 && rnd_.chance(5)) {
            t.vmReception = t.vmDeparture = t.vmStanding = true;
        }

        // Each track owns two consecutive switch numbers, swl on the left and swr on the right:
        // switchNo 7 gives 7 and 8 and leaves 9 for the next track.
        const std::string swl = Integer(switchNo);
        const std::string swr = Integer(switchNo + 1);
        switchNo += 2;
        const double half = rnd_.range(100, 112) * 5.0; // 500..560 m
        // With centre 0, half 520, index 3 and draws of 1 and 2, xl = -520 - 15 - 5 = -540 and xr
        // = 520 + 15 + 10 = 545.
        const double xl = centre - half - 5.0 * index - rnd_.range(0, 2) * 5.0;
        const double xr = centre + half + 5.0 * index + rnd_.range(0, 2) * 5.0;

        if (kind.deadEnd) {
            // The boundary post stands 42.5–52.5 m inside the right switch and the stop 400–600 m
            // in from the left end, which gives the mark order stop, joint, boundary post, switch
            // without sorting.
            const double gs = xr - rnd_.range(17, 21) * 2.5;
            const double stop = xl + 400.0 + rnd_.range(0, 40) * 5.0; // 400 to 600 m in from the far end
            t.marks = {mark(kStop, "", stop), mark(kJoint, "", stop + rnd_.range(20, 60) * 2.5), mark(kBoundary, swr, gs),
                       mark(kSwitch, swr, xr)};
            t.borderFrom = "упору";
            t.borderTo = "стрілочного переводу №" + swr;
            // With xr=545 and xl=-540, draws of 18 and 20 give gs=500 and stop=-40, so
            // lengthLimit=540, both lengths 530 and both capacities 530/14 = 37.
            t.lengthLimit = static_cast<int>(std::lround(gs - stop));
            t.lengthOdd = t.lengthEven = t.lengthLimit - 10;
            t.capacityOdd = t.capacityEven = t.lengthOdd / 14;
        } else {
            // Boundary posts stand 42.5–52.5 m inside each switch: with xl=-540, xr=545 and both
            // draws 18, gl=-495 and gr=500.
            const double gl = xl + rnd_.range(17, 21) * 2.5;
            const double gr = xr - rnd_.range(17, 21) * 2.5;
            t.marks = {mark(kSwitch, swl, xl), mark(kBoundary, swl, gl)};
            const std::string sig = Integer(num);
            double sl = gl, sr = gr;
            // Exit signals sit 5–12.5 m inside the posts; sl bounds the even length and sr the odd
            // length below. Without signals both stay at the posts and only a shunting signal mark
            // is added.
            if (kind.signals) {
                sl = gl + rnd_.range(2, 5) * 2.5;
                sr = gr - rnd_.range(2, 5) * 2.5;
                t.marks.push_back(mark(kSignal, "Ч" + sig, sl));
            } else {
                t.marks.push_back(mark(kShuntSignal, "М" + sig, gl + rnd_.range(2, 5) * 2.5));
            }
            // Two insulated joints at about 30% and 65% of the span, each moved on by 0–50 m.
            const double j1 = xl + (xr - xl) * 0.3 + rnd_.range(0, 10) * 5.0;
            const double j2 = xl + (xr - xl) * 0.65 + rnd_.range(0, 10) * 5.0;
            t.marks.push_back(mark(kJoint, "", j1));
            // The axis mark goes only on a main track whose span holds ordinate 0.
            if (mainTrack && xl < 0 && xr > 0)
                t.marks.push_back(mark(kAxis, "", 0.0));
            t.marks.push_back(mark(kJoint, "", j2));
            if (kind.signals)
                t.marks.push_back(mark(kSignal, "Н" + sig, sr));
            t.marks.push_back(mark(kBoundary, swr, gr));
            t.marks.push_back(mark(kSwitch, swr, xr));
            // Puts the marks in ordinate order whatever the random offsets, keeping push order for
            // equal ordinates; the stretch numbers below count positions in this order.
            std::stable_sort(t.marks.begin(), t.marks.end(), [](const Mark& a, const Mark& b) { return a.value < b.value; });
            t.borderFrom = "стрілочного переводу №" + swl;
            t.borderTo = "стрілочного переводу №" + swr;
            // With gl=-495, gr=500, sl=-487.5 and sr=490: lengthLimit 995, lengthOdd 985 and
            // lengthEven lround(987.5) = 988.
            t.lengthLimit = static_cast<int>(std::lround(gr - gl));
            t.lengthOdd = static_cast<int>(std::lround(sr - gl));
            t.lengthEven = static_cast<int>(std::lround(gr - sl));
            if (!kind.signals)
                t.lengthOdd = t.lengthEven = t.lengthLimit - 5;
            const int loco = kind.signals ? 34 : 0;
            // Integer division after subtracting loco: (985-34)/14 = 67 and (988-34)/14 = 68.
            t.capacityOdd = (t.lengthOdd - loco) / 14;
            t.capacityEven = (t.lengthEven - loco) / 14;
        }

        // Type 3 keeps gradients within ±1.0 and the others within ±1.5; the profile spans exactly
        // the first to the last mark.
        const double lim = kind.type == 3 ? 1.0 : 1.5;
        t.areas = makeProfile(rnd_, t.marks.front().value, t.marks.back().value, rnd_.range(10, 40), -lim, lim);

        // Stored calculations, normally between the boundary posts (from the
        // stop on a dead end), by the classical method.
        const cls_MARKs marks = profileMarks(t.marks);
        cls_AREAs areas = profileAreas(t.areas);
        areas.DeriveStartsFrom(&marks);
        // Mark numbers here count from 1, as the loops below use them. a is the stop on a dead end
        // and otherwise the left boundary post, mark 2. b is the last boundary post, e.g. 3 for
        // stop, joint, post, switch.
        const int a = kind.deadEnd ? 1 : 2;
        int b = 0;
        // Scans from the end so that b finds the right-hand post rather than the left one.
        for (std::size_t i = t.marks.size(); i-- > 0;)
            if (t.marks[i].typeFull == kBoundary.typeFull) {
                b = static_cast<int>(i) + 1;
                break;
            }
        // Loads the part between marks from and to in direction dir and runs a classical
        // calculation on it. It returns false and stores nothing when loading fails or the
        // calculation gives no norms. Direction 1 records the ends as from→to, and any other value
        // swaps them. A stored calculation has its zones cleared and takes one who pair at random.
        const auto tryCalc = [&](int from, int to, int dir) {
            cls_PART part;
            if (!part.Load(marks, areas, from, to, dir, kWagonLength, 0.0f))
                return false;
            cls_CALC c;
            c.CodeType = shoecalc::CalcTypeOf(shoecalc::Method::Classical);
            c.MarkFromValue = marks.Item(dir == 1 ? from : to).Value;
            c.MarkToValue = marks.Item(dir == 1 ? to : from).Value;
            c.Vagon = kWagon;
            c.Loco = kLocomotive;
            c.Profile = part.ProfileType();
            c.Side = dir;
            c.Formula = kFormula;
            c.StartCalculation(part, kSettings, "UKR");
            if (c.Norms.Count() == 0)
                return false;
            c.Zones.Clear();
            const auto& who = rnd_.pick(whoList());
            c.WhoSet = who.first;
            c.WhoRemove = who.second;
            *t.calcs.Add() = std::move(c);
            return true;
        };
        // The first calculation takes the first stretch and direction that
        // give norms: shorter stretches follow, down to two neighbouring
        // marks; a profile that gives norms on none has no calculation. Half
        // of the tracks get a second calculation in the other direction.
        std::vector<std::pair<int, int>> stretches = {{a, b}, {a + 1, b - 1}, {a, b - 1}, {a + 1, b}};
        const int count = static_cast<int>(t.marks.size());
        for (int span = count - 1; span >= 1; --span)
            for (int from = 1; from + span <= count; ++from)
                stretches.emplace_back(from, from + span);
        // Drawn once per track before any attempt, so this draw comes at the same point whichever
        // stretch succeeds.
        const bool second = rnd_.chance(50);
        for (const auto& [from, to] : stretches) {
            // Skips degenerate pairs such as (a+1, b-1) when the posts are adjacent.
            if (from >= to)
                continue;
            for (int dir : {1, 2}) {
                if (!tryCalc(from, to, dir))
                    continue;
                if (second)
                    tryCalc(from, to, 3 - dir);
                return t;
            }
        }
        // No stretch in either direction gave norms, so the track has no calculation.
        return t;
    }

    // Lets Generate draw park and track counts from the same sequence, interleaving those draws
    // with the tracks' own.
    Random& random() { return rnd_; }

private:
    Random rnd_;
};

// ---------------------------------------------------------------- the document

// Whole numbers as the parks editor writes them, empty when not positive.
std::string positive(long long v)
{
    // Zero and negative values become empty attributes, e.g. the default num of -1.
    return v > 0 ? Integer(v) : std::string();
}

// A gradient as the parks editor writes it: one decimal with a point, empty for 0.
std::string editorGradient(double v)
{
    return v == 0.0 ? std::string() : vandrel::number::Fixed(v, 1, '.');
}

// Takes the letter by ordinal modulo sixteen and, from ordinal 16 on, appends ordinal/16: ordinal
// 17 gives the second letter followed by 1.
std::string parkName(const ParkKind& kind, int ordinal, bool genitive)
{
    const auto& letters = parkLetters();
    std::string s = genitive ? kind.nameRod : kind.name;
    s += ' ';
    s += letters[static_cast<std::size_t>(ordinal) % letters.size()];
    if (ordinal >= static_cast<int>(letters.size()))
        s += Integer(ordinal / static_cast<int>(letters.size()));
    return s;
}

// Writes the XML tree; left_ and right_ are the neighbouring station codes written when a track's
// descent points to a neighbour rather than to a text side.
class DocumentBuilder {
public:
    DocumentBuilder(int left, int right) : doc_(vandrel::NewEmptyDoc()), left_(left), right_(right)
    {
        // A station document is windows-1251: its texts are written as they
        // are, not as character references.
        doc_->encoding = xmlStrdup(BAD_CAST "windows-1251");
    }

    xmlDocPtr doc() const { return doc_.get(); }
    vandrel::XmlDoc release() { return std::move(doc_); }

    // A null parent makes the new element the document root; otherwise it is appended to the
    // parent. Attributes are set in the order listed.
    xmlNodePtr element(xmlNodePtr parent, const char* name,
                       std::initializer_list<std::pair<const char*, std::string>> attributes = {})
    {
        xmlNodePtr x = parent ? pub_XML::AddChild(doc(), parent, name) : nullptr;
        if (!parent) {
            x = xmlNewDocNode(doc(), nullptr, BAD_CAST name, nullptr);
            xmlDocSetRootElement(doc(), x);
        }
        for (const auto& [attribute, value] : attributes)
            pub_XML::SetAttribute(doc(), x, attribute, value);
        return x;
    }

    // Writes one TRACK element with its attributes, then its MARKs, AREAs and CALCs records as
    // children. t.areas must not be empty; makeProfile always yields at least one element.
    xmlNodePtr track(xmlNodePtr park, const Track& t)
    {
        const double mean = meanGradient(t.areas);
        // Written as a magnitude rounded to 0.1 in the current rounding mode: a mean of -0.125
        // becomes 0.1, and the sign goes into the descent fields instead.
        const double avg = std::nearbyint(std::fabs(mean) * 10) / 10;
        // Only a strictly steeper area replaces the current one, so the first of equally steep
        // areas is kept.
        const ProfileArea* steep = &t.areas.front();
        for (const auto& a : t.areas)
            if (std::fabs(a.gradient) > std::fabs(steep->gradient))
                steep = &a;
        const double max = std::nearbyint(std::fabs(steep->gradient) * 10) / 10;

        std::string avgPeregon, avgSide, maxPeregon, maxSide;
        // A gradient that rounds to 0 leaves its descent fields empty, like its value.
        descent(t, mean, avg != 0, avgPeregon, avgSide);
        descent(t, steep->gradient, max != 0, maxPeregon, maxSide);

        xmlNodePtr x = element(park, "TRACK", {
            {"CODE", Integer(t.code)},
            {"NUM", positive(t.num)},
            {"LIT", t.lit},
            {"DEST_CODE_REF", Integer(t.dest)},
            {"PR_NACTIVE", t.inactive ? "1" : "0"},
            {"OPERATION_TEXT", t.operation},
            {"LENGTH_EVEN", positive(t.lengthEven)},
            {"LENGTH_ODD", positive(t.lengthOdd)},
            {"BORDER_FROM", t.borderFrom},
            {"BORDER_TO", t.borderTo},
            {"LENGTH_LIMIT", positive(t.lengthLimit)},
            {"AVG_GRADIENT_VALUE", editorGradient(avg)},
            {"AVG_GRADIENT_PEREGON_CODE_REF", avgPeregon},
            {"AVG_GRADIENT_SIDE", avgSide},
            {"MAX_GRADIENT_VALUE", editorGradient(max)},
            {"MAX_GRADIENT_PEREGON_CODE_REF", maxPeregon},
            {"MAX_GRADIENT_SIDE", maxSide},
            {"MAX_GRADIENT_LENGTH", max != 0 ? positive(std::lround(steep->length)) : std::string()},
            {"VAGON_CODE_REF", Integer(t.vagon)},
            {"CAPACITY_ODD", positive(t.capacityOdd)},
            {"CAPACITY_EVEN", positive(t.capacityEven)},
            {"HAVE_INSULATION_CODE_REF", Integer(t.insulation)},
            {"HAVE_CONTACT_CODE_REF", Integer(t.contact)},
            {"CONTACT_DISTANCE_ODD", positive(t.contactDistanceOdd)},
            {"CONTACT_NAPR_ODD", t.contactSideOdd},
            {"CONTACT_DISTANCE_EVEN", positive(t.contactDistanceEven)},
            {"CONTACT_NAPR_EVEN", t.contactSideEven},
            {"HAVE_ALS_CODE_REF", Integer(t.als)},
            {"PR_OTPRAVLENIE_1VM", t.vmDeparture ? "1" : "0"},
            {"PR_PROPUSK_1VM", t.vmPassing ? "1" : "0"},
            {"PR_STOYANKA_1VM", t.vmStanding ? "1" : "0"},
            {"PR_PRIEM_1VM", t.vmReception ? "1" : "0"},
        });
        // The profile and the calculations are written by Shoecalc's own records.
        profileMarks(t.marks).WriteTo(element(x, "MARKs"));
        profileAreas(t.areas).WriteTo(element(x, "AREAs"));
        t.calcs.WriteTo(element(x, "CALCs"));
        return x;
    }

private:
    // A track that falls from left to right descends towards the right-hand neighbour.
    void descent(const Track& t, double gradient, bool present, std::string& peregon, std::string& side) const
    {
        // Both outputs are cleared first, so at most one is set: side for tracks with textual
        // directions, peregon otherwise.
        peregon.clear();
        side.clear();
        if (!present)
            return;
        if (t.sideAsText)
            side = gradient < 0 ? t.sideRight : t.sideLeft;
        else
            peregon = Integer(gradient < 0 ? right_ : left_);
    }

    vandrel::XmlDoc doc_;
    // Neighbouring station codes from Generate: falling gradients point to right_, others to
    // left_.
    int left_, right_;
};

// Bytes that an element adds to the on-disk form (see vandrel::StationForm):
// its text and a line break between every two adjacent tags and before it.
std::size_t onDiskSize(xmlNodePtr node)
{
    std::string text;
    // A failed serialization counts as zero bytes.
    if (!vandrel::SerializeNode(node, "windows-1251", text))
        return 0;
    std::size_t breaks = 1;
    // Each "><" is one break between adjacent tags, plus one before the element: "<A><B/></A>" has
    // two, so 3 breaks and 11 + 6 = 17 bytes.
    for (std::size_t pos = 0; (pos = text.find("><", pos)) != std::string::npos; ++pos)
        ++breaks;
    return text.size() + 2 * breaks;
}

// The opening tag of a park or park system with its line break; its closing
// tag is counted with the room left for the end of the document.
constexpr std::size_t kOpeningTag = 200;
// The declaration, the header, the station and the closing tags.
constexpr std::size_t kFrame = 600;

} // namespace

// Accepts codes from 1 through 999999.
bool ValidStationCode(long long code)
{
    return code >= 1 && code <= 999999;
}

// Builds the whole document for options.stationCode and copies the counts into summary when it is
// not null. The size estimate starts at kFrame and grows with each opening tag and each written
// track. Once it reaches options.targetBytes, no further track, park or park system is started.
vandrel::XmlDoc Generate(const Options& options, Summary* summary)
{
    const int station = options.stationCode;
    // The neighbours are the next two codes, or the previous two near the top so they stay within
    // 999999: 999998 gives 999997 and 999996.
    const int left = station <= 999997 ? station + 1 : station - 1;
    const int right = station <= 999997 ? station + 2 : station - 2;
    const std::string name = station == 999001 ? "Степанівка-Вузлова" : "Вузлова-" + Integer(station);
    const std::string nameRus = station == 999001 ? "Степановка-Узловая" : "Узловая-" + Integer(station);

    DocumentBuilder w(left, right);
    StationBuilder builder(station);
    xmlNodePtr root = w.element(nullptr, "DOCUMENT");
    w.element(root, "HEAD", {{"pr_locked", "0"}, {"date_update", "15.03.2025 14:07"}, {"version", "1.0.0"}});
    xmlNodePtr stationElement = w.element(root, "STATION", {
        {"CODE", Integer(station)},
        {"NAME_FULL_UKR", name},
        {"NAME_FULL_RUS", nameRus},
        {"TYPE_CODE_REF", "1"},
        {"CLASS_CODE_REF", "0"},
        {"CHAR_CODE_REF", "3"},
        {"ROAD_CODE_REF", "45"},
    });
    xmlNodePtr parki = w.element(stationElement, "PARKI", {{"comment", "Системы парков, парки, станционные пути"}});

    Summary s;
    std::size_t size = kFrame;
    int trackCode = 0;
    int switchNo = 1;
    bool full = false;
    // Numbers tracks from 1 across the whole document, adds the serialized size of the written
    // element and updates full after each track; every loop checks full.
    const auto addTrack = [&](xmlNodePtr park, Track& t) {
        t.code = ++trackCode;
        size += onDiskSize(w.track(park, t));
        s.calculations += t.calcs.Count();
        ++s.tracks;
        full = size >= options.targetBytes;
    };
    const auto& kinds = parkKinds();

    // Tracks outside parks: the main tracks and the connecting tracks.
    const ParkKind outside{0, 7, false, false, "", "",
                           {"пропуску локомотивів та маневрових составів між парками",
                            "маневрової роботи з розформування та формування составів"}};
    // Park system 0 with park 0 holds the tracks outside parks, and both opening tags are counted
    // here.
    xmlNodePtr system0 = w.element(parki, "PARK_SYSTEM", {{"CODE", "0"}, {"NAME_FULL", ""}, {"NAME_ROD", ""}});
    xmlNodePtr park0 = w.element(system0, "PARK", {
        {"CODE", "0"}, {"NAME_FULL", "(колії, які не об'єднані в парки)"}, {"NAME_ROD", ""}, {"TYPE_CODE_REF", "0"}});
    size += 2 * kOpeningTag;
    for (int i = 0; i < 8 && !full; ++i) {
        const bool mainTrack = i < 2;
        // The first two are main tracks built from the first park kind with mainTrack set. All
        // eight are centred on the axis and widen by index.
        Track t = builder.makeTrack(mainTrack ? kinds[0] : outside, i + 1, 0.0, i, switchNo, mainTrack);
        // Non-main tracks at odd i, the 4th, 6th and 8th, get purpose 4 instead of the outside
        // kind's 7.
        if (!mainTrack && i % 2 == 1)
            t.dest = 4;
        addTrack(park0, t);
    }

    // Park systems of four to six parks, each of twenty to forty-five tracks,
    // spread along the station so that some parks hold the station axis.
    for (int system = 1; !full; ++system) {
        // A system is opened only while the estimate is below the target, so it always gets at
        // least one park with at least one track.
        xmlNodePtr systemElement = w.element(parki, "PARK_SYSTEM", {
            {"CODE", Integer(system)},
            {"NAME_FULL", "Система парків " + Integer(system)},
            {"NAME_ROD", "системи парків " + Integer(system)},
        });
        ++s.parkSystems;
        size += kOpeningTag;
        const int parks = builder.random().range(4, 6);
        for (int p = 0; p < parks && !full; ++p) {
            // Kinds cycle by system and park index, so system 1 starts at the second kind and
            // consecutive parks take consecutive kinds.
            const ParkKind& kind = kinds[static_cast<std::size_t>((system + p) % static_cast<int>(kinds.size()))];
            // ordinal counts from 0 and picks the park's letter, while CODE is the count after the
            // increment, starting at 1.
            const int ordinal = s.parks++;
            xmlNodePtr park = w.element(systemElement, "PARK", {
                {"CODE", Integer(s.parks)},
                {"NAME_FULL", parkName(kind, ordinal, false)},
                {"NAME_ROD", parkName(kind, ordinal, true)},
                {"TYPE_CODE_REF", Integer(kind.type)},
            });
            size += kOpeningTag;
            // p = 0..5 gives centres of -3200, -1600, 0, 1600, 3200 and again -3200 m, so the
            // third park of each system holds the axis.
            const double centre = (p % 5 - 2) * 1600.0;
            const int tracks = builder.random().range(20, 45);
            for (int i = 0; i < tracks && !full; ++i) {
                Track t = builder.makeTrack(kind, i + 1, centre, i, switchNo, false);
                addTrack(park, t);
            }
        }
    }
    if (summary)
        *summary = s;
    return w.release();
}

} // namespace genstation
