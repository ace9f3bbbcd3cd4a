// Cutting the stretch out of the track: trimming, turning, the locomotive,
// the computed profile type, and the reordering from the steepest area.
#include "TestTrack.h"

#include <gtest/gtest.h>

using shoecalc::cls_AREA;
using shoecalc::cls_AREAs;
using shoecalc::cls_PART;

namespace {

std::vector<std::pair<float, float>> Areas(const cls_PART& part) {  // (Mark1, Length) of each area
    std::vector<std::pair<float, float>> v;
    for (const cls_AREA& a : part.Areas.Items()) v.emplace_back(a.Mark1, a.Length);
    return v;
}

std::vector<float> Gradients(const cls_PART& part) {
    std::vector<float> v;
    for (const cls_AREA& a : part.Areas.Items()) v.push_back(a.Gradient);
    return v;
}

}  // namespace

TEST(Part, IsTrimmedToTheChosenMarks) {
    sctest::Profile p({{"стр. 1", -100}, {"г.с. 1", -55}, {"г.с. 2", 230}, {"стр. 2", 300}}, {{150, 1}, {100, -1}, {150, 2}});
    cls_PART part = p.Part(2, 3, 14);
    using V = std::vector<std::pair<float, float>>;
    EXPECT_EQ(Areas(part), (V{{-55, 105}, {50, 100}, {150, 80}}));
    EXPECT_EQ(part.NumMarks(), 2);
    EXPECT_EQ(part.SavedFirstMark.NameShort(), "г.с. 1");
    EXPECT_FALSE(part.Reversed);
    // A stretch inside one area.
    sctest::Profile q({{"a", 0}, {"b", 10}, {"c", 20}, {"d", 100}}, {{100, 2}});
    EXPECT_EQ(Areas(q.Part(2, 3, 5)), (V{{10, 10}}));
}

TEST(Part, TurnedToDirection2HasOrdinatesAndGradientsNegated) {
    sctest::Profile p({{"a", 0}, {"b", 300}}, {{100, 2}, {200, -1}});
    cls_PART part = p.Part(2, 1, 14);
    using V = std::vector<std::pair<float, float>>;
    EXPECT_TRUE(part.Reversed);
    EXPECT_EQ(Areas(part), (V{{-300, 200}, {-100, 100}}));
    EXPECT_EQ(Gradients(part), (std::vector<float>{1, -2}));
    EXPECT_EQ(part.Marks.Item(1).Value, -300.0f);
    EXPECT_EQ(part.Marks.Item(2).Value, 0.0f);
    EXPECT_EQ(part.SavedFirstMark.Name, "b");
    part.Turn();
    EXPECT_EQ(Areas(part), (V{{0, 100}, {100, 200}}));
    EXPECT_FALSE(part.Reversed);
}

TEST(Part, TheLocomotiveIsCutOffTheStart) {
    sctest::Profile p({{"a", 0}, {"b", 215}}, {{15, 1}, {100, 2}, {100, 3}});
    using V = std::vector<std::pair<float, float>>;
    // 20 m over a first area of 15 m: that area goes, the next loses 5 m; the
    // first mark is dropped but still names the first side.
    cls_PART part = p.Part(1, 2, 14, 20);
    EXPECT_EQ(Areas(part), (V{{20, 95}, {115, 100}}));
    EXPECT_EQ(part.NumMarks(), 1);
    EXPECT_EQ(part.SavedFirstMark.Name, "a");
    // Shorter than the first area.
    EXPECT_EQ(Areas(p.Part(1, 2, 14, 10)), (V{{10, 5}, {15, 100}, {115, 100}}));
    // Exactly the first area.
    EXPECT_EQ(Areas(p.Part(1, 2, 14, 15)), (V{{15, 100}, {115, 100}}));
    // Longer than the first two areas together: both go, none is left with
    // a negative length.
    EXPECT_EQ(Areas(p.Part(1, 2, 14, 120)), (V{{120, 95}}));
    // Longer than the whole stretch: nothing is cut (the dialog refuses it).
    EXPECT_EQ(Areas(p.Part(1, 2, 14, 300)).size(), 3u);
    // In direction 2 the locomotive stands at the higher end.
    EXPECT_EQ(Areas(p.Part(2, 1, 14, 20)), (V{{-195, 80}, {-115, 100}, {-15, 15}}));
}

TEST(Part, ComputedProfileType) {
    const struct {
        std::vector<float> gradients;
        int type;
    } cases[] = {
        {{0.5f, -0.5f, 0}, 1},     {{0.5f, 0.5f}, 1},       {{0.6f, 0}, 2},          {{-1, -2, 0, -0.5f}, 2},
        {{0, 0}, 1},               {{1, -1, 1}, 3},         {{-1, 0, 2, -1}, 3},     {{2, 0, -1}, 4},
        {{0, 1.5f, -2}, 4},        {{-2, 0, 1}, 5},         {{0, -0.6f, 0, 0.6f}, 5},
    };
    for (const auto& c : cases) {
        std::vector<sctest::AreaRow> areas;
        for (float g : c.gradients) areas.push_back({100, g});
        sctest::Profile p({{"a", 0}, {"b", 100.0f * c.gradients.size()}}, areas);
        EXPECT_EQ(p.Part(1, 2, 14).ProfileType(), c.type) << ::testing::PrintToString(c.gradients);
    }
}

TEST(Part, TheCrestOfAPart) {
    sctest::Profile p({{"a", 0}, {"b", 300}}, {{100, 3}, {100, 0}, {100, -2}});
    cls_PART part = p.Part(1, 2, 14);
    EXPECT_EQ(part.Extremum(4), 2);
    EXPECT_EQ(part.Extremum(3), 0);
    EXPECT_EQ(part.m_AR1(4).Count(), 2);
    const cls_AREAs marked = part.m_AR2(4);
    EXPECT_TRUE(marked.Item(2).Mount);
    EXPECT_FALSE(marked.Item(3).Mount);
    EXPECT_TRUE(part.Areas.Item(1).Mount);  // the part's own areas are marked too
    sctest::Profile rising({{"a", 0}, {"b", 200}}, {{100, 3}, {100, 1}});
    EXPECT_EQ(rising.Part(1, 2, 14).Extremum(4), 2);
}

TEST(Part, ReorderingFromTheSteepestArea) {
    const struct {
        std::vector<float> gradients;
        std::vector<int> order;
    } cases[] = {
        {{5, 10, 3, 2}, {2, 1, 3, 4}},     // 10 first, 5 on its left ends that side
        {{-3, -10, -5, -4}, {2, 3, 4, 1}},
        {{4, 10, 4, 1}, {2, 3, 1, 4}},     // equal on both sides: the right one
        {{2, 3, 9}, {3, 2, 1}},            // the last area first
        {{9, 3, 2}, {1, 2, 3}},
        {{6, 2, 6}, {1, 2, 3}},            // the first of two steepest
    };
    for (const auto& c : cases) {
        std::vector<sctest::AreaRow> areas;
        float length = 0;
        for (std::size_t i = 0; i < c.gradients.size(); ++i) {
            areas.push_back({10.0f * (i + 1), c.gradients[i]});
            length += 10.0f * (i + 1);
        }
        sctest::Profile p({{"a", 100}, {"b", 100 + length}}, areas);
        cls_PART part = p.Part(1, 2, 14);
        part.SortAreasFromMaxGradient();
        std::vector<int> order;
        float at = 100;
        for (const cls_AREA& a : part.Areas.Items()) {
            order.push_back(a.MaxIndex);
            EXPECT_EQ(a.Mark1, at) << "laid end to end from the first mark";
            EXPECT_EQ(a.Length, 10.0f * a.MaxIndex);
            at += a.Length;
        }
        EXPECT_EQ(order, c.order) << ::testing::PrintToString(c.gradients);
    }
}
