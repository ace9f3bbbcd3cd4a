// The securing-norms method on small profiles whose results can be followed
// by hand: forces, points, zones, the shoes of a zone, the filter, the norms
// and the results in words.
#include "ResultWords.h"
#include "TestTrack.h"

#include <gtest/gtest.h>

using shoecalc::cls_CALC;
using shoecalc::cls_NORM;
using shoecalc::cls_PART;
using shoecalc::cls_POINT;
using shoecalc::cls_ZONE;

using shoecalc::Method;
using shoecalc::NormSettings;

namespace {

struct NormRow {
    int side;
    float gradient, length, capacity, boot;
    bool operator==(const NormRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const NormRow& n) {
    return os << "{side " << n.side << ", i " << n.gradient << ", L " << n.length << ", n " << n.capacity << ", boot "
              << n.boot << "}";
}
std::vector<NormRow> Norms(const cls_CALC& c) {
    std::vector<NormRow> v;
    for (const cls_NORM& n : c.Norms.Items()) v.push_back({n.Side, n.Gradient, n.Length, n.Capacity, n.BootNum});
    return v;
}

}  // namespace

TEST(Calculation, OneLevelAreaOfAHundredMetres) {
    sctest::Profile p({{"стр. 1", 0}, {"стр. 2", 100}}, {{100, 0}});
    const struct {
        NormSettings settings;
        std::vector<NormRow> norms;
    } cases[] = {
        {{2, false}, {{0, 0, 100, 26, 1}, {1, 0, 100, 26, 1}}},
        {{4, false}, {{0, 0, 100, 24, 1}, {1, 0, 100, 24, 1}}},
        {{2, true}, {{2, 0, 100, 26, 1}}},
    };
    for (const auto& c : cases) {
        cls_PART part = p.Part(1, 2, 14.7f);
        const cls_CALC calc = sctest::Run(part, 1, 1, Method::Classical, c.settings);
        ASSERT_EQ(calc.Zones.Count(), 1);
        const cls_ZONE& z = calc.Zones.Item(1);
        EXPECT_EQ(z.PROP, 4);
        EXPECT_FLOAT_EQ(z.Capacity, 27.21088f);
        EXPECT_NEAR(z.F, 0.136f, 0.0001f);
        EXPECT_EQ(z.Res1, 1);
        EXPECT_EQ(z.Res2, 1);
        EXPECT_EQ(z.s_RES, "1 башмак з обох боків");
        EXPECT_EQ(Norms(calc), c.norms);
    }
}

TEST(Calculation, TheFormulasWeighTheGradient) {
    // 100 m at 2,5 per mille, wagons of 10 m: 40 axles; formula 1 takes
    // 4.75 / 200 of them, formula 2 11 / 200.
    sctest::Profile p({{"a", 0}, {"b", 100}}, {{100, 2.5f}});
    cls_PART one = p.Part(1, 2, 10);
    cls_PART two = p.Part(1, 2, 10);
    const cls_CALC c1 = sctest::Run(one, 2, 1);
    const cls_CALC c2 = sctest::Run(two, 2, 2);
    EXPECT_FLOAT_EQ(c1.Zones.Item(c1.Zones.Count()).F, 0.95f);
    EXPECT_FLOAT_EQ(c2.Zones.Item(c2.Zones.Count()).F, 2.2f);
    // Rising: the wagons roll back towards the first mark, which holds them.
    EXPECT_EQ(Norms(c2).back(), (NormRow{0, 2.5f, 100, 40, 3}));
}

TEST(Calculation, ForcesOfWholeShoesEndZonesOnAFallingPart) {
    // Accumulated force from 0 to -2.3 over 230 m falling at 5 per mille:
    // points at -1 and -2, then the end.
    sctest::Profile p({{"a", 0}, {"b", 230}}, {{230, -5}});
    cls_PART part = p.Part(1, 2, 4.0f * 230 * 8.5f / 200 / 2.3f);  // wagon length that makes the force 2.3
    const cls_CALC calc = sctest::Run(part, 2, 1);
    ASSERT_EQ(calc.Zones.Points.size(), 3u);
    EXPECT_NEAR(calc.Zones.Points[0].Mark, 100.0f, 0.001f);
    EXPECT_NEAR(calc.Zones.Points[1].Mark, 200.0f, 0.001f);
    EXPECT_EQ(calc.Zones.Points[2].PROP, 4);
    EXPECT_EQ(calc.Zones.Points[0].PROP, 2);
    // Falling: no shoe from the first mark, the force from the last one.
    std::vector<std::pair<int, int>> results;
    for (const cls_ZONE& z : calc.Zones.Items()) results.emplace_back(z.Res1, z.Res2);
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(calc.Zones.Item(3).s_RES, "3 башмаки з боку b");
}

TEST(Calculation, AForceJustAboveAWholeNumberNeedsNoExtraShoe) {
    // One level area whose force is 3 and a little: up to 0.0005 above a
    // whole number it is that number, above that one shoe more.
    for (const auto& [excess, shoes] : std::vector<std::pair<float, int>>{{0.0004f, 3}, {0.0006f, 4}}) {
        sctest::Profile p({{"a", 0}, {"b", 600}}, {{600, 0}});
        const float wagon = 600.0f * 4.0f / (200.0f * (3.0f + excess));
        cls_PART part = p.Part(1, 2, wagon);
        const cls_CALC calc = sctest::Run(part, 1);
        // Zones end where the force passes 1, 2 and 3, and at the end.
        ASSERT_GE(calc.Zones.Count(), 3);
        const cls_ZONE& whole = calc.Zones.Item(calc.Zones.Count());
        EXPECT_EQ(whole.PROP, 4);
        EXPECT_NEAR(whole.F, 3.0f + excess, 0.00005f);
        EXPECT_EQ(whole.Res1, shoes) << excess;
    }
}

TEST(Calculation, TheFilterKeepsZonesOfTheMeanGradientAndDropsRepeatedOnes) {
    using Z = std::vector<std::tuple<int, float, int, int>>;  // kind, length, res1, res2
    auto zones = [](const cls_CALC& c) {
        Z v;
        for (const cls_ZONE& z : c.Zones.Items()) v.emplace_back(z.PROP, z.Length(), z.Res1, z.Res2);
        return v;
    };
    // Falling 2 per mille for 50 m, 0.5 for 100 m, 2 for 20 m: the mean from
    // the start reaches -1 at 150 m. That zone of kind 3 needs what the whole
    // stretch needs, and stays.
    sctest::Profile p({{"a", 0}, {"b", 170}}, {{50, -2}, {100, -0.5f}, {20, -2}});
    cls_PART part = p.Part(1, 2, 14);
    EXPECT_EQ(zones(sctest::Run(part, 2)), (Z{{3, 150, 0, 1}, {4, 170, 0, 1}}));
    // 800 m falling 0.5 per mille: the force passes 1 at 400 m and reaches 2
    // at the end, where a zone of kind 2 repeats the last one and goes.
    sctest::Profile q({{"a", 0}, {"b", 800}}, {{200, -0.5f}, {600, -0.5f}});
    cls_PART even = q.Part(1, 2, 14);
    EXPECT_EQ(zones(sctest::Run(even, 2)), (Z{{2, 400, 1, 1}, {4, 800, 1, 2}}));
    // Steep enough that one shoe is needed before 4 axles stand: that zone
    // holds no wagon and goes.
    sctest::Profile r({{"a", 0}, {"b", 200}}, {{200, 20}});
    cls_PART steep = r.Part(1, 2, 14);
    const cls_CALC c = sctest::Run(steep, 2, 2);
    ASSERT_GT(c.Zones.Count(), 2);
    EXPECT_GE(c.Zones.Item(1).Capacity, 4.0f);
    EXPECT_EQ(c.Zones.Item(1).Res1, 2);
    // Without the filter (from the steepest element) it is there.
    cls_PART again = r.Part(1, 2, 14);
    const cls_CALC unfiltered = sctest::Run(again, 2, 2, Method::MaxGradient);
    EXPECT_LT(unfiltered.Zones.Item(1).Capacity, 4.0f);
    EXPECT_EQ(unfiltered.Zones.Count(), c.Zones.Count() + 1);
}

TEST(Calculation, TheFilterLeavesDifferentResultsAlone) {
    // Rising 1.5 per mille for 2000 m: forces 1 to 9 end zones needing 1 to
    // 9 shoes from the first mark, then the end needs 10.
    sctest::Profile p({{"a", 0}, {"b", 2000}}, {{2000, 1.5f}});
    cls_PART part = p.Part(1, 2, 14);
    const cls_CALC calc = sctest::Run(part, 2);
    ASSERT_EQ(calc.Zones.Count(), 10);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(calc.Zones.Item(i).Res1, i);
}

TEST(Calculation, ACrestIsHeldFromTheRisingSide) {
    // +3 per mille for 100 m, level for 200 m, -2 for 100 m; wagons of 14 m.
    // The crest ends after the level area (Extremum 2), which counts as
    // rising: the first pass has the force 0.7857 + 0.2857 = 1.0714, passing
    // 1 at 250 m; its last zone needs 2 shoes from the first mark, and those
    // hold every zone beyond the crest. The second pass sees the falling side
    // alone: 0.5714, one shoe from the last mark.
    sctest::Profile p({{"a", 0}, {"b", 400}}, {{100, 3}, {200, 0}, {100, -2}});
    cls_PART part = p.Part(1, 2, 14);
    const cls_CALC calc = sctest::Run(part, 4);
    std::vector<std::tuple<int, float, int, int>> zones;
    for (const cls_ZONE& z : calc.Zones.Items()) zones.emplace_back(z.PROP, z.Length(), z.Res1, z.Res2);
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(std::get<0>(zones[0]), 2);
    EXPECT_NEAR(std::get<1>(zones[0]), 250.0f, 0.001f);
    EXPECT_EQ(zones[1], std::make_tuple(4, 300.0f, 2, 0));
    EXPECT_EQ(zones[2], std::make_tuple(4, 400.0f, 2, 1));
    // The points are those of the second pass: only the end.
    ASSERT_EQ(calc.Zones.Points.size(), 1u);
    EXPECT_EQ(calc.Zones.Points[0].PROP, 4);
    EXPECT_EQ(Norms(calc), (std::vector<NormRow>{{0, 1.2f, 250, 70, 1},
                                                 {0, 1, 300, 84, 2},
                                                 {0, 0.3f, 400, 114, 2},
                                                 {1, 0.3f, 400, 114, 1}}));
    // +3, 0, -2 over 100 m each: both areas up to the crest push back.
    sctest::Profile q({{"a", 0}, {"b", 300}}, {{100, 3}, {100, 0}, {100, -2}});
    cls_PART small = q.Part(1, 2, 14);
    EXPECT_EQ(small.Extremum(4), 2);
    const cls_CALC c2 = sctest::Run(small, 4);
    ASSERT_EQ(c2.Zones.Count(), 2);
    EXPECT_NEAR(c2.Zones.Item(1).F, 0.9286f, 0.0001f);  // 0.7857 + 0.1429
    EXPECT_EQ(c2.Zones.Item(2).Res1, 1);
}

TEST(Calculation, ACrestChosenForAPartThatFallsFromItsStartGivesNoNorms) {
    sctest::Profile p({{"a", 0}, {"b", 200}}, {{100, -2}, {100, 1}});
    cls_PART part = p.Part(1, 2, 14);
    const cls_CALC calc = sctest::Run(part, 4);
    EXPECT_EQ(calc.Norms.Count(), 0);
}

TEST(Calculation, FromTheSteepestAreaTheZonesGrowFromIt) {
    sctest::Profile p({{"a", 0}, {"b", 300}}, {{100, -2}, {100, -6}, {100, -3}});
    cls_PART part = p.Part(1, 2, 14);
    const cls_CALC calc = sctest::Run(part, 2, 2, Method::MaxGradient);
    EXPECT_EQ(part.Areas.Item(1).MaxIndex, 2);
    // The first zone lies on the steepest area alone: 6 per mille.
    ASSERT_GE(calc.Norms.Count(), 1);
    EXPECT_EQ(calc.Norms.Item(1).Gradient, 6.0f);
    EXPECT_EQ(calc.Norms.Item(1).Side, 1);
    for (const cls_POINT& pt : calc.Zones.Points) EXPECT_TRUE(pt.PROP == 2 || pt.PROP == 4);
}

TEST(Calculation, ResultsInWords) {
    const struct {
        int n;
        const char *ukr, *rus;
    } counts[] = {{1, "1 башмак", "1 башмак"},         {2, "2 башмаки", "2 башмака"},
                  {4, "4 башмаки", "4 башмака"},       {5, "5 башмаків", "5 башмаков"},
                  {11, "11 башмаків", "11 башмаков"},  {20, "20 башмаків", "20 башмаков"},
                  {21, "21 башмак", "21 башмак"},      {22, "22 башмаки", "22 башмака"},
                  {25, "25 башмаків", "25 башмаков"},  {112, "112 башмаків", "112 башмаков"}};
    for (const auto& c : counts) {
        EXPECT_EQ(shoecalc::BootCount(c.n, "UKR"), c.ukr);
        EXPECT_EQ(shoecalc::BootCount(c.n, "RUS"), c.rus);
    }
    cls_ZONE z;
    z.Res1 = 2;
    z.Res2 = 1;
    shoecalc::FillResultWords(z, "стр. 5", "г.с. 6", "UKR");
    EXPECT_EQ(z.s_RES, "2 башмаки з боку стр. 5 + 1 башмак з боку г.с. 6");
    z.Res1 = 0;
    shoecalc::FillResultWords(z, "стр. 5", "г.с. 6", "RUS");
    EXPECT_EQ(z.s_RES1, "");
    EXPECT_EQ(z.s_RES, "1 башмак со стороны г.с. 6");
    z.Res1 = 1;
    shoecalc::FillResultWords(z, "стр. 5", "г.с. 6", "RUS");
    EXPECT_EQ(z.s_RES, "1 башмак с обеих сторон");
}
