// Complete calculations on realistic profiles, compared with norms worked
// out apart from the program (worked/reference.py and worked/README.md).
#include "TestTrack.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using shoecalc::cls_CALC;
using shoecalc::cls_NORM;
using shoecalc::cls_PART;
using shoecalc::cls_ZONE;

namespace {

// Reads the cases file named by WORKED_CASES and returns its "cases" array; JSON that does not
// parse or a missing key yields an empty array, which the size check of the test then refuses.
QJsonArray Cases() {
    const std::string text = vtest::ReadFile(WORKED_CASES);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().value("cases").toArray();
}

// Numbers in the cases are read as double and narrowed to float, the type the calculation keeps; a
// value that is not a number gives 0.
float F(const QJsonValue& v) { return static_cast<float>(v.toDouble()); }

}  // namespace

// For each case, builds the profile from its rows and cuts the part, checks the computed profile
// type, runs the chosen method, and compares the zones and norms with the expected values.
TEST(WorkedExamples, NormsAgreeWithTheWorking) {
    const QJsonArray cases = Cases();
    // At least five cases must be present, so an empty or cut-short file fails instead of passing
    // with nothing checked.
    ASSERT_GE(cases.size(), 5);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const std::string name = c.value("name").toString().toStdString();
        SCOPED_TRACE(name);
        std::vector<sctest::MarkRow> marks;
        for (const QJsonValue& m : c.value("marks").toArray())
            marks.push_back({m.toArray().at(0).toString().toStdString(), F(m.toArray().at(1))});
        std::vector<sctest::AreaRow> areas;
        for (const QJsonValue& a : c.value("areas").toArray()) areas.push_back({F(a.toArray().at(0)), F(a.toArray().at(1))});
        sctest::Profile profile(marks, areas);
        cls_PART part = profile.Part(c.value("from").toInt(), c.value("to").toInt(), F(c.value("wagon_length")),
                                     F(c.value("loco_length")));
        const QJsonObject expected = c.value("expected").toObject();
        EXPECT_EQ(part.ProfileType(), expected.value("computed_profile_type").toInt());

        const std::string method = c.value("method").toString().toStdString();
        shoecalc::NormSettings settings;
        // Absent keys fall back to capacities in multiples of 2 and no shared norm for equal
        // sides.
        settings.AxisRoundDownNum = c.value("axis_round").toInt(2);
        settings.BothSideBoot = c.value("both_side").toInt(0) == 1;
        const cls_CALC calc =
            sctest::Run(part, c.value("profile").toInt(), c.value("formula").toInt(),
                        method == "maxgrad" ? shoecalc::Method::MaxGradient
                        : method == "graphical" ? shoecalc::Method::Graphical
                                                : shoecalc::Method::Classical,
                        settings);

        std::vector<std::tuple<int, int, int>> zones, expectedZones;
        // Zones are compared in order as (PROP, Res1, Res2) triples.
        for (const cls_ZONE& z : calc.Zones.Items()) zones.emplace_back(z.PROP, z.Res1, z.Res2);
        for (const QJsonValue& z : expected.value("zones").toArray())
            expectedZones.emplace_back(z.toObject().value("prop").toInt(), z.toObject().value("res1").toInt(),
                                       z.toObject().value("res2").toInt());
        EXPECT_EQ(zones, expectedZones);

        const QJsonArray norms = expected.value("norms").toArray();
        ASSERT_EQ(calc.Norms.Count(), norms.size());
        for (int i = 0; i < norms.size(); ++i) {
            const QJsonObject n = norms.at(i).toObject();
            // Norms are numbered from 1, so the i-th expected entry is Item(i + 1).
            const cls_NORM& got = calc.Norms.Item(i + 1);
            SCOPED_TRACE("norm " + std::to_string(i + 1));
            EXPECT_EQ(got.Side, n.value("side").toInt());
            // Compared exactly, with no tolerance; expected values pass through F, so they carry
            // the same float rounding.
            EXPECT_EQ(got.Gradient, F(n.value("gradient")));
            EXPECT_EQ(got.Length, F(n.value("length")));
            EXPECT_EQ(got.Capacity, F(n.value("capacity")));
            EXPECT_EQ(got.BootNum, F(n.value("boot")));
        }
    }
}
