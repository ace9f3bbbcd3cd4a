/*
 * Tests for the station generator. Generated documents are written into a scratch installation,
 * loaded back through cls_XML and checked against the generator's Summary counts and against their
 * own in-memory bytes. Runs with the same options must give the same bytes. Every stored
 * calculation is checked against a separate Python working of the method, run as a subprocess. The
 * tests also check number separators and the genstation tool's exit codes and messages. Bytes and
 * GeneratedInstall are the two ways a test gets a document: the first renders in memory only, the
 * second goes through a real file.
 */
#include "StationGenerator.h"

#include "ShoecalcLists.h"
#include "ShoecalcSettings.h"
#include "StationFile.h"
#include "TestSupport.h"
#include "Xml.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_LANG.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <filesystem>
#include <set>
#include <string>

using shoecalc::cls_AREA;
using shoecalc::cls_CALC;
using shoecalc::cls_MARKs;
using shoecalc::cls_NORM;
using shoecalc::cls_TRACK;

namespace {

// Renders the on-disk text in memory without touching the file system. The summary is filled only
// when a pointer is passed.
std::string Bytes(const genstation::Options& options, genstation::Summary* summary = nullptr) {
    const vandrel::XmlDoc doc = genstation::Generate(options, summary);
    std::string bytes;
    EXPECT_TRUE(vandrel::StationOnDiskText(doc.get(), bytes));
    return bytes;
}

// A scratch installation with the dictionaries, the transforms and the
// settings, and a generated station in its data folder.
struct GeneratedInstall {
    vtest::ScratchInstall install{"Shoecalc"};
    std::string bytes;
    genstation::Summary summary;

    // The dictionaries, transforms, language files and settings are copied first so that cls_XML
    // can later load the station. The document is written to Data/<code>_TRA.xml and read back as
    // the reference bytes.
    explicit GeneratedInstall(const genstation::Options& options) {
        for (const char* installed : {"Dic", "Xsl", "Lang", "vandrel.ini"}) install.CopyInstalled(installed);
        const vandrel::XmlDoc doc = genstation::Generate(options, &summary);
        vandrel::XmlError error;
        EXPECT_TRUE(vandrel::WriteStationFile(doc.get(), install.Path("Data/" + File(options.stationCode)),
                                              vandrel::StationForm::OnDisk, &error))
            << error.ToString();
        bytes = vtest::ReadFile(install.Path("Data/" + File(options.stationCode)));
    }
    // Zero-pads to six digits, so 42 becomes "000042" and 999001 stays as it is.
    static std::string Code(int code) {
        std::string s = std::to_string(code);
        return std::string(6 - s.size(), '0') + s;
    }
    static std::string File(int code) { return Code(code) + "_TRA.xml"; }
};

// Returns the 1-based position of the first mark whose value is exactly equal, or 0 when there is
// none. Callers treat 0 as failure.
int MarkPosition(const cls_MARKs& marks, float value) {
    for (int i = 1; i <= marks.Count(); ++i)
        if (marks.Item(i).Value == value) return i;
    return 0;
}

// One stored calculation as a case of the separate working of the method
// (shoecalc/tests/worked/reference.py), which shares no code with the
// program that generated the norms.
QJsonObject WorkedCase(const cls_TRACK& track, int from, int to, float wagonLength, int formula, int profile) {
    // Marks become [position as text, value] pairs and areas become [length, gradient] pairs. The
    // locomotive length is 0, which the caller asserts against the locomotive list. Rounding and
    // both-side settings are taken from the generator's kSettings so that both sides work with the
    // same choices.
    QJsonArray marks, areas;
    for (int i = 1; i <= track.Marks.Count(); ++i) marks.append(QJsonArray{QString::number(i), track.Marks.Item(i).Value});
    for (const cls_AREA& a : track.Areas.Items()) areas.append(QJsonArray{a.Length, a.Gradient});
    return QJsonObject{{"marks", marks},
                       {"areas", areas},
                       {"from", from},
                       {"to", to},
                       {"wagon_length", wagonLength},
                       {"loco_length", 0},
                       {"formula", formula},
                       {"profile", profile},
                       {"method", "classical"},
                       {"axis_round", genstation::kSettings.AxisRoundDownNum},
                       {"both_side", genstation::kSettings.BothSideBoot ? 1 : 0}};
}

// The working's results for `cases`, in their order; empty when it could
// not run.
QJsonArray WorkedResults(const QJsonArray& cases, const QString& folder) {
    // The cases are written to cases.json in the scratch folder, and the reference script runs
    // with a timeout of 600000. A nonzero exit fails the test. Unparsable output gives an empty
    // array, which the caller's size check then catches.
    const QString file = folder + "/cases.json";
    vtest::WriteFile(file.toStdString(), QJsonDocument(QJsonObject{{"cases", cases}}).toJson().toStdString());
    const vtest::ToolRun run = vtest::RunTool(PYTHON_EXE, {REFERENCE_PY, "--compute", file}, {}, 600000);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object().value("results").toArray();
}

TEST(Generated, StationIsWhatTheFoundationWritesAndLoadsThroughTheDocument) {
    // 42 exercises the zero-padded file name "000042" alongside the default code.
    for (const int code : {999001, 42}) {
        GeneratedInstall g({300000, code});
        ASSERT_FALSE(g.bytes.empty());
        // The generated size must land within 10% of the target, so 300000 allows 270000 to 330000
        // bytes.
        EXPECT_NEAR(static_cast<double>(g.bytes.size()), 300000.0, 30000.0) << code;

        cls_XML doc;
        ASSERT_TRUE(doc.Load(GeneratedInstall::Code(code))) << doc.LastError().ToString();
        EXPECT_EQ(doc.Stat()->Code(), GeneratedInstall::Code(code));
        EXPECT_EQ(doc.Locked(), std::optional<bool>(false));
        // The foundation's writer of the on-disk form gives the same bytes.
        ASSERT_TRUE(doc.Convert()) << doc.LastError().ToString();
        EXPECT_EQ(vtest::ReadFile(doc.FilePath()), g.bytes) << code;

        // Parks are counted only with CODE above 0, to match the summary's park count.
        EXPECT_EQ(vandrel::Select(doc.Source(), "//TRACK").size(), static_cast<std::size_t>(g.summary.tracks));
        EXPECT_EQ(vandrel::Select(doc.Source(), "//PARK[@CODE>0]").size(), static_cast<std::size_t>(g.summary.parks));
        EXPECT_EQ(vandrel::Select(doc.Source(), "//CALC").size(), static_cast<std::size_t>(g.summary.calculations));
        EXPECT_GE(g.summary.parkSystems, 1);
    }
}

TEST(Generated, SameArgumentsGiveTheSameBytes) {
    const std::string a = Bytes({200000, 999001});
    EXPECT_EQ(Bytes({200000, 999001}), a);
    // Changing only the station code must change the bytes.
    EXPECT_NE(Bytes({200000, 999002}), a);
    // A larger target continues the same station.
    const std::string larger = Bytes({400000, 999001});
    // Everything before the second park must be identical, so a larger target only adds material
    // after it.
    const std::size_t firstPark = a.find("<PARK CODE=\"2\"");
    ASSERT_NE(firstPark, std::string::npos);
    EXPECT_EQ(larger.substr(0, firstPark), a.substr(0, firstPark));
}

// Every stored calculation has the norms that the separate working of the
// method gives for its track and choices, and the document has the variety
// the benchmarks rely on.
TEST(Generated, StoredCalculationsAgreeWithTheWorkedMethod) {
    // A one-megabyte target gives enough calculations to pass the check of more than 100.
    GeneratedInstall g({1000000, 999001});
    cls_XML doc;
    ASSERT_TRUE(doc.Load("999001")) << doc.LastError().ToString();
    // The wagon and locomotive lists are read with the language code set to "UKR".
    pub_LANG::SetCode("UKR");
    const auto wagons = shoecalc::WagonList();
    const auto locos = shoecalc::LocomotiveList();
    // kWagon indexes the list 1-based (kWagon - 1) while kLocomotive indexes it directly, which is
    // why one check is GE and the other GT.
    ASSERT_GE(wagons.size(), static_cast<std::size_t>(genstation::kWagon));
    ASSERT_GT(locos.size(), static_cast<std::size_t>(genstation::kLocomotive));
    const auto wagonLength = shoecalc::LengthFromItemText(wagons[genstation::kWagon - 1].text);
    const auto locoLength = shoecalc::LengthFromItemText(locos[genstation::kLocomotive].text);
    ASSERT_EQ(wagonLength, std::optional<float>(genstation::kWagonLength));
    ASSERT_EQ(locoLength, std::optional<float>(0.0f));
    QTemporaryDir scratch;
    QJsonArray cases;
    std::vector<std::pair<int, cls_CALC>> stored;

    int withCalcs = 0, withTwo = 0;
    std::set<int> profileTypes, sides;
    std::set<std::string> trackAttributes;
    // Collects each attribute name that is non-empty on at least one track, for the variety check
    // at the end.
    for (xmlNodePtr x : vandrel::Select(doc.Source(), "//TRACK")) {
        for (xmlAttrPtr a = x->properties; a; a = a->next)
            if (!vandrel::AttrOr(x, reinterpret_cast<const char*>(a->name)).empty())
                trackAttributes.insert(reinterpret_cast<const char*>(a->name));
        cls_TRACK track;
        ASSERT_TRUE(track.Load(doc, x)) << track.Code;
        ASSERT_TRUE(track.ProfileReady()) << track.Code << " state " << track.ProfileReadyState();
        ASSERT_GE(track.NumAreas(), 10) << track.Code;
        // Every record in the document was loaded: none is without norms.
        ASSERT_EQ(static_cast<int>(vandrel::Select(x, "CALCs/CALC").size()), track.NumCalcs()) << track.Code;
        ASSERT_LE(track.NumCalcs(), 2) << track.Code;
        withCalcs += track.HaveCalcs();
        withTwo += track.NumCalcs() == 2;
        for (const cls_CALC& calc : track.Calcs.Items()) {
            const int a = MarkPosition(track.Marks, calc.MarkFromValue);
            const int b = MarkPosition(track.Marks, calc.MarkToValue);
            ASSERT_TRUE(a > 0 && b > 0 && a != b) << track.Code;
            // The side follows the order of the marks: from position 2 to position 5 gives side 1,
            // and from 5 to 2 gives side 2.
            EXPECT_EQ(calc.Side, a < b ? 1 : 2) << track.Code;
            EXPECT_EQ(calc.CodeType, 1) << track.Code;
            EXPECT_EQ(calc.Vagon, genstation::kWagon);
            EXPECT_EQ(calc.Loco, genstation::kLocomotive);
            EXPECT_EQ(calc.Formula, genstation::kFormula);
            EXPECT_FALSE(calc.WhoSet.empty());
            EXPECT_FALSE(calc.WhoRemove.empty());
            // The dialog offers the stored profile type.
            bool offered = false;
            // The profile type list built for the stored profile must contain that profile as item
            // data.
            for (const auto& item : shoecalc::ProfileTypeList(calc.Profile))
                offered = offered || item.data == std::to_string(calc.Profile);
            EXPECT_TRUE(offered) << track.Code;

            // cases and stored are appended together, so results[k] describes stored[k].
            cases.append(WorkedCase(track, a, b, *wagonLength, calc.Formula, calc.Profile));
            stored.emplace_back(track.Code, calc);
            profileTypes.insert(calc.Profile);
            sides.insert(calc.Side);
        }
    }
    ASSERT_GT(stored.size(), 100u);

    // The stored profile type is the one the working computes for the
    // stretch, and the stored norms are the working's.
    const QJsonArray results = WorkedResults(cases, scratch.path());
    ASSERT_EQ(results.size(), cases.size());
    // Norms are compared exactly after converting the JSON doubles to float, so both sides must
    // round to the same float values.
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const auto& [code, calc] = stored[k];
        const QJsonObject result = results.at(static_cast<qsizetype>(k)).toObject();
        EXPECT_EQ(calc.Profile, result.value("computed_profile_type").toInt()) << code;
        const QJsonArray norms = result.value("norms").toArray();
        ASSERT_EQ(calc.Norms.Count(), norms.size()) << code;
        for (int i = 1; i <= calc.Norms.Count(); ++i) {
            const cls_NORM& n = calc.Norms.Item(i);
            const QJsonObject w = norms.at(i - 1).toObject();
            EXPECT_EQ(n.Side, w.value("side").toInt()) << code << " norm " << i;
            EXPECT_EQ(n.Gradient, static_cast<float>(w.value("gradient").toDouble())) << code << " norm " << i;
            EXPECT_EQ(n.Length, static_cast<float>(w.value("length").toDouble())) << code << " norm " << i;
            EXPECT_EQ(n.Capacity, static_cast<float>(w.value("capacity").toDouble())) << code << " norm " << i;
            EXPECT_EQ(n.BootNum, static_cast<float>(w.value("boot").toDouble())) << code << " norm " << i;
        }
    }
    // "Most" means more than 80%: with 100 tracks, at least 81 must have a calculation.
    EXPECT_GT(withCalcs * 10, g.summary.tracks * 8) << "most tracks have a calculation";
    EXPECT_GT(withTwo, 0);
    EXPECT_GE(profileTypes.size(), 3u);
    // Both sides 1 and 2 must occur among the stored calculations.
    EXPECT_EQ(sides, (std::set<int>{1, 2}));
    // Each listed attribute must have a non-empty value on some track.
    for (const char* attribute :
         {"NUM", "DEST_CODE_REF", "OPERATION_TEXT", "LENGTH_EVEN", "LENGTH_ODD", "BORDER_FROM", "BORDER_TO",
          "LENGTH_LIMIT", "AVG_GRADIENT_VALUE", "AVG_GRADIENT_PEREGON_CODE_REF", "AVG_GRADIENT_SIDE",
          "MAX_GRADIENT_VALUE", "MAX_GRADIENT_PEREGON_CODE_REF", "MAX_GRADIENT_SIDE", "MAX_GRADIENT_LENGTH",
          "CAPACITY_ODD", "CAPACITY_EVEN", "CONTACT_DISTANCE_ODD", "CONTACT_NAPR_ODD", "CONTACT_DISTANCE_EVEN",
          "CONTACT_NAPR_EVEN"})
        EXPECT_TRUE(trackAttributes.count(attribute)) << attribute;
}

// Numbers keep the form of their editors: the parks editor's gradients with a
// point, the calculator's profile and norms with a comma.
TEST(Generated, NumbersHaveTheirEditorsSeparators) {
    const std::string bytes = Bytes({300000, 999001});
    // Average gradients use a point, area gradients such as "0,5" use a comma, a negative VALUE
    // must occur, and no LENGTH may start with "1." in point form.
    EXPECT_NE(bytes.find("AVG_GRADIENT_VALUE=\"0."), std::string::npos);
    EXPECT_EQ(bytes.find("AVG_GRADIENT_VALUE=\"0,"), std::string::npos);
    EXPECT_NE(bytes.find("GRADIENT=\"0,5\""), std::string::npos);
    EXPECT_NE(bytes.find("VALUE=\"-"), std::string::npos);
    EXPECT_EQ(bytes.find("LENGTH=\"1."), std::string::npos);
}

// Runs the built tool with the given arguments and captures its exit code, stdout and stderr.
vtest::ToolRun Genstation(const QStringList& args) { return vtest::RunTool(GENSTATION_EXE, args); }

TEST(Generated, ToolWritesTheLibrarysDocumentAndRefusesBadArguments) {
    QTemporaryDir dir;
    const QString file = dir.filePath("out.xml");
    const vtest::ToolRun done = Genstation({file, "150000", "123"});
    ASSERT_EQ(done.exitCode, 0) << done.err;
    // The tool's file must equal the in-memory rendering for the same options.
    EXPECT_EQ(vtest::ReadFile(file.toStdString()), Bytes({150000, 123}));

    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    const QString other = dir.filePath("other.xml");
    // Each case gives the expected exit code and text. The text is looked for in stdout when the
    // code is 0 and in stderr otherwise.
    for (const Case& c : std::initializer_list<Case>{
             {{"--help"}, 0, "[bytes] [station]"},
             {{}, 2, "output file"},
             {{other, "abc"}, 2, "target size"},
             {{other, "0"}, 2, "target size"},
             {{other, "1,5"}, 2, "target size"},
             {{other, "1000", "0"}, 2, "station code"},
             {{other, "1000", "1000000"}, 2, "station code"},
             {{other, "1000", "12x"}, 2, "station code"},
             {{other, "1000", "1", "extra"}, 2, "too many"},
             {{other, "--bogus"}, 2, "bogus"},
             {{dir.filePath("no such folder/x.xml"), "1000"}, 1, "cannot write"},
         }) {
        const vtest::ToolRun r = Genstation(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.says), std::string::npos)
            << c.args.join(' ').toStdString() << ": " << r.out << r.err;
        // No refused or failed run may leave other.xml behind.
        EXPECT_FALSE(std::filesystem::exists(other.toStdString())) << c.args.join(' ').toStdString();
    }
    // "--help" must be taken as the option, not as an output path.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "--help"));
}

}  // namespace
