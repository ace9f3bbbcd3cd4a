// The figures of a zone as the classical report and the report from the
// steepest element print them, read from the written document, against the
// calculation's own answer (the JSON answer of the tool `norms`) for the same
// choices, over the
// tracks of the sample stations. A zone's last area is cut where the zone
// ends: its force on paper is that of the cut length, and the forces of a
// zone's areas add up to the force its shoes were counted from.
#include "CalculationChoice.h"
#include "NormsTool.h"
#include "Number.h"
#include "ShoecalcLists.h"
#include "TestSupport.h"
#include "TestTrack.h"
#include "WordTemplate.h"
#include "Xml.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_LANG.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <filesystem>

using shoecalc::cls_CALC;
using shoecalc::cls_MARKs;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace fs = std::filesystem;

namespace {

struct Choice {
    std::string station;
    int track = 0, from = 0, to = 0, wagon = 1, loco = 0, profile = 1, formula = 1;
    std::string method = "classical";

    std::string Name() const {
        return station + " track " + std::to_string(track) + " " + std::to_string(from) + "->" + std::to_string(to) +
               " wagon " + std::to_string(wagon) + " loco " + std::to_string(loco) + " profile " +
               std::to_string(profile) + " formula " + std::to_string(formula) + " " + method;
    }
    QStringList Args() const {
        return {"--station", QString::fromStdString(station), "--track", QString::number(track), "--from",
                QString::number(from), "--to", QString::number(to), "--wagon", QString::number(wagon), "--loco",
                QString::number(loco), "--profile", QString::number(profile), "--formula", QString::number(formula),
                "--method", QString::fromStdString(method)};
    }
};

// A number as the report writes it, with a decimal comma; nothing for an
// empty cell.
std::optional<double> Figure(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.front() == ' '))
        text.erase(text.back() == ' ' ? text.size() - 1 : 0, 1);
    if (text.empty()) return std::nullopt;
    for (char& c : text)
        if (c == ',') c = '.';
    return vandrel::number::ParseDouble(text);
}

// The zones' force rows of a written classical report: the rows whose second
// cell reads "Потреба в башмаках", one per zone in order.
std::vector<std::vector<std::string>> ForceRows(const std::string& path) {
    vandrel::WordTemplate doc;
    EXPECT_EQ(doc.Load(path), vandrel::DotLoad::Loaded) << path;
    std::vector<std::vector<std::string>> rows;
    if (!doc.Loaded()) return rows;
    for (xmlNodePtr row : vandrel::Select(doc.Source(), "//*[local-name()='tr']")) {
        const auto cells = vandrel::WordChildren(row, "tc");
        if (cells.size() < 5 || vandrel::NodeText(cells[1]) != "Потреба в башмаках") continue;
        std::vector<std::string> texts;
        for (xmlNodePtr c : cells) texts.push_back(vandrel::NodeText(c));
        rows.push_back(std::move(texts));
    }
    return rows;
}

// A track of twenty elements of 50 m, each falling between 1,5 and 3,5 per
// mille: narrow columns for every figure.
std::string TwentyElements() {
    std::vector<sctest::AreaRow> areas;
    for (int i = 0; i < 20; ++i) areas.push_back({50.0f, -1.5f - static_cast<float>((i * 3) % 5) * 0.5f});
    return sctest::ProfileXml({{"стр. 7", 0}, {"стр. 9", 1000}}, areas);
}

std::optional<int> MarkAt(const cls_MARKs& marks, float value) {
    for (int i = 1; i <= marks.Count(); ++i)
        if (marks.Item(i).Value == value) return i;
    return std::nullopt;
}

class ReportFigures : public ::testing::Test {
protected:
    ReportFigures() : install("Shoecalc") {
        for (const char* what : {"Dic", "Xsl", "Dot", "Lang", "Data", "vandrel.ini"}) install.CopyInstalled(what);
        // Beside the samples, a station whose track falls all the way, every
        // element steeper than 1 per mille: the method from the steepest
        // element is offered for it.
        install.WriteCp1251("Data/012345_TRA.xml",
                            vtest::StationXml("12345", "pr_locked=\"0\"",
                                              "<PARKI><PARK_SYSTEM CODE=\"1\"><PARK CODE=\"1\" NAME_FULL=\"Парк А\">"
                                              "<TRACK CODE=\"1\" NUM=\"3\">" +
                                                  sctest::ProfileXml({{"стр. 1", 0}, {"г.с. 5", 310}, {"стр. 2", 640}},
                                                                     {{180, -2.0f}, {130, -3.5f}, {90, -1.5f}, {240, -2.5f}}) +
                                                  "<CALCs/></TRACK><TRACK CODE=\"2\" NUM=\"5\">" + TwentyElements() +
                                                  "<CALCs/></TRACK></PARK></PARK_SYSTEM></PARKI>"));
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Shoecalc.xml"), "UKR");
        fs::create_directories(install.Path("Tmp"));
    }

    // Runs the choice with its report and compares; per zone the force as
    // the calculation gave it and as the report prints it.
    std::vector<std::pair<double, std::string>> Check(const Choice& c) {
        SCOPED_TRACE(c.Name());
        const std::string out = install.Path("Tmp/report" + std::to_string(++m_runs) + ".xml");
        const shoecalc::NormsParse parse = shoecalc::ParseNormsRequest(
            QStringList{"norms", "--install", QString::fromStdString(install.Base())} + c.Args() +
            QStringList{"--json", "--report", "classical", "--out", QString::fromStdString(out)});
        EXPECT_EQ(parse.outcome, shoecalc::NormsOutcome::Done) << parse.error;
        if (parse.outcome != shoecalc::NormsOutcome::Done) return {};
        const shoecalc::NormsResult r = shoecalc::RunNorms(parse.request);
        EXPECT_EQ(r.outcome, shoecalc::NormsOutcome::Done) << r.error;
        if (r.outcome != shoecalc::NormsOutcome::Done) return {};
        const QJsonArray zones =
            QJsonDocument::fromJson(QByteArray::fromStdString(shoecalc::NormsJson(r))).object().value("zones").toArray();
        const auto rows = ForceRows(out);
        EXPECT_FALSE(zones.isEmpty());
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(zones.size()));
        std::vector<std::pair<double, std::string>> forces;
        for (qsizetype z = 0; z < zones.size() && static_cast<std::size_t>(z) < rows.size(); ++z) {
            SCOPED_TRACE("zone " + std::to_string(z + 1));
            const double f = zones.at(z).toObject().value("f").toDouble();
            const auto& row = rows[static_cast<std::size_t>(z)];
            forces.push_back({f, row.back()});
            // The zone's force, rounded to 3 decimals.
            const auto total = Figure(row.back());
            EXPECT_TRUE(total) << row.back();
            if (total) {
                EXPECT_NEAR(*total, f, 0.0005 + 1e-9) << "printed " << row.back();
            }
            // Its areas' forces, each rounded up to 3 decimals (away from 0).
            double sum = 0.0;
            int areas = 0;
            for (std::size_t k = 3; k + 1 < row.size(); ++k)
                if (const auto v = Figure(row[k])) {
                    sum += *v;
                    ++areas;
                }
            EXPECT_GT(areas, 0);
            EXPECT_LE(std::fabs(sum - f), 0.001 * areas + 1e-6) << "the areas sum to " << sum;
        }
        return forces;
    }

    vtest::ScratchInstall install;
    int m_runs = 0;
};

}  // namespace

TEST_F(ReportFigures, ZonesCutPartWayShowTheForceOfTheirCutLength) {
    // Track 2 of 322905 as an engineer chose it: zones that end at the
    // first and the second whole shoe, part way along an element.
    const auto forces = Check({"322905", 2, 1, 6, 1, 0, 2, 1, "classical"});
    ASSERT_GE(forces.size(), 3u);
    EXPECT_NEAR(forces[1].first, -1.0, 1e-5);
    EXPECT_EQ(forces[1].second, "-1");
    EXPECT_NEAR(forces[2].first, -2.0, 1e-5);
    EXPECT_EQ(forces[2].second, "-2");
    // Track 4 the other way, with a locomotive: a zone whose force the
    // calculation ends a hair short of a whole shoe.
    const auto back = Check({"322905", 4, 6, 1, 1, 4, 3, 1, "classical"});
    ASSERT_FALSE(back.empty());
    EXPECT_FLOAT_EQ(static_cast<float>(back[0].first), -0.99999994f);
    EXPECT_EQ(back[0].second, "-1");
}

TEST_F(ReportFigures, EveryZoneOfTheSampleStationsAgreesWithTheCalculation) {
    const auto wagons = shoecalc::WagonList();
    const auto locos = shoecalc::LocomotiveList();
    ASSERT_GT(locos.size(), 1u);
    const float wagonLength = *shoecalc::LengthFromItemText(wagons.at(0).text);
    const float locoLength = *shoecalc::LengthFromItemText(locos.at(1).text);
    std::vector<Choice> choices;
    for (const auto& entry : fs::directory_iterator(install.Path("Data"))) {
        const std::string code = entry.path().filename().string().substr(0, 6);
        cls_XML doc;
        ASSERT_TRUE(doc.Load(code)) << code;
        for (xmlNodePtr x : vandrel::Select(doc.Source(), "//PARK/TRACK")) {
            cls_TRACK track;
            ASSERT_TRUE(track.Load(doc, x));
            if (!track.ProfileReady()) continue;
            const int last = track.NumMarks();
            // The whole track both ways: without a locomotive, and the other
            // way with one.
            for (const auto& [from, to, loco] : {std::tuple{1, last, 0}, std::tuple{last, 1, 1}}) {
                cls_PART part;
                if (!part.Load(track.Marks, track.Areas, from, to, shoecalc::DirectionOf(from, to), wagonLength,
                               loco ? locoLength : 0.0f) ||
                    shoecalc::StretchTooShort(track.Marks.Item(from).Value, track.Marks.Item(to).Value, wagonLength,
                                              loco ? locoLength : 0.0f))
                    continue;
                const int type = part.ProfileType();
                choices.push_back({code, track.Code, from, to, 1, loco, type, 1, "classical"});
                if (shoecalc::WhyNoMaxGradient(track, part, from, to, type) == shoecalc::MaxGradientRefusal::None)
                    choices.push_back({code, track.Code, from, to, 1, 0, type, 1, "maxgrad"});
            }
            // The engineer's own stored choices.
            for (const cls_CALC& stored : track.Calcs.Items()) {
                const auto from = MarkAt(track.Marks, stored.MarkFromValue), to = MarkAt(track.Marks, stored.MarkToValue);
                if (!from || !to) continue;
                choices.push_back({code, track.Code, *from, *to, stored.Vagon, stored.Loco, stored.Profile,
                                   stored.Formula, stored.CodeType == 2 ? "maxgrad" : "classical"});
            }
        }
    }
    int withLoco = 0, steepest = 0, directionTwo = 0;
    for (const Choice& c : choices) {
        Check(c);
        withLoco += c.loco > 0 && c.from > c.to;
        steepest += c.method == "maxgrad";
        directionTwo += c.from > c.to;
    }
    EXPECT_GE(choices.size(), 100u);
    EXPECT_GT(withLoco, 0);
    EXPECT_GT(steepest, 0);
    EXPECT_GT(directionTwo, 0);
}

TEST_F(ReportFigures, TwentyElementsKeepEveryForceOnOneLine) {
    // The classical report and the initial data of twenty elements, as the
    // office program lays them out: a force broken over lines would not
    // read back whole.
    for (const char* report : {"classical", "raw"}) {
        SCOPED_TRACE(report);
        const Choice c{"012345", 2, 1, 2, 1, 0, 2, 1, "classical"};
        const QStringList base = QStringList{"--install", QString::fromStdString(install.Base())} + c.Args() +
                                 QStringList{"--report", report, "--out"};
        // One run writes the document and its PDF beside it.
        const std::string xml = install.Path(std::string("Tmp/") + report + "20.xml");
        const std::string pdf = install.Path(std::string("Tmp/") + report + "20.pdf");
        const vtest::ToolRun r = vtest::RunTool(NORMS_EXE, base + QStringList{QString::fromStdString(xml), "--pdf"}, {},
                                                vtest::kOfficeToolTimeoutMs);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The forces as written: the zones' rows of the classical report,
        // the rows of both formulas in the initial data.
        std::vector<std::string> forces;
        vandrel::WordTemplate doc;
        ASSERT_EQ(doc.Load(xml), vandrel::DotLoad::Loaded);
        for (xmlNodePtr row : vandrel::Select(doc.Source(), "//*[local-name()='tr']")) {
            const auto cells = vandrel::WordChildren(row, "tc");
            if (cells.size() < 20) continue;
            const std::string label = vandrel::NodeText(cells[1]);
            if (label != "Потреба в башмаках" && label.find("Потреба в башмаках за формулою") != 0) continue;
            for (xmlNodePtr cell : cells) {
                const std::string t = vandrel::NodeText(cell);
                if (t.size() >= 5 && t.find(',') != std::string::npos && t.find(' ') == std::string::npos) forces.push_back(t);
            }
        }
        EXPECT_GE(forces.size(), 20u);
        const std::string text = sctest::PdfText(pdf);
        for (const std::string& f : forces) EXPECT_NE(text.find(f), std::string::npos) << f << " is broken over lines";
    }
}
