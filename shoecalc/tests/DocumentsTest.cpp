// Shoecalc's printable documents filled into the installed templates: the
// sample of item 3.10 and the four reports, read back from the XML; every
// kind converted to PDF by LibreOffice for the sample stations; the norms
// tool writing them.
#include "Number.h"
#include "ShoecalcDocuments.h"
#include "TestTrack.h"
#include "WordTemplate.h"
#include "pub_CONV.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <regex>

using shoecalc::cls_AREA;
using shoecalc::cls_CALC;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace fs = std::filesystem;
using vandrel::WordTemplate;

namespace {

const char* const kSampleCalcs =
    // Formula 1, from "стр. 1" to "стр. 2": the two sides of one zone (equal
    // capacities), then a longer zone.
    "<CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"0\" MARK_TO_VALUE=\"600\" VAGON_CODE_REF=\"1\" "
    "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"2\" SIDE_CODE_REF=\"1\" FORMULA=\"1\" "
    "WHO_SET=\"Складач поїздів\" WHO_REMOVE=\"Черговий стрілочного поста\">"
    "<NORM SIDE=\"0\" GRADIENT=\"1\" LENGTH=\"140\" CAPACITY=\"40\" BOOT=\"1\"/>"
    "<NORM SIDE=\"1\" GRADIENT=\"1\" LENGTH=\"140\" CAPACITY=\"40\" BOOT=\"1\"/>"
    "<NORM SIDE=\"1\" GRADIENT=\"1,2\" LENGTH=\"252\" CAPACITY=\"72\" BOOT=\"2\"/></CALC>"
    // Formula 2, the other way: both sides, then one side.
    "<CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"600\" MARK_TO_VALUE=\"0\" VAGON_CODE_REF=\"1\" "
    "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"2\" SIDE_CODE_REF=\"2\" FORMULA=\"2\" WHO_SET=\"a\" WHO_REMOVE=\"b\">"
    "<NORM SIDE=\"2\" GRADIENT=\"1,5\" LENGTH=\"224\" CAPACITY=\"64\" BOOT=\"1\"/>"
    "<NORM SIDE=\"1\" GRADIENT=\"1,2\" LENGTH=\"504\" CAPACITY=\"144\" BOOT=\"2\"/></CALC>";

std::string Track(const std::vector<sctest::MarkRow>& marks, const std::vector<sctest::AreaRow>& areas,
                  const std::string& calcs = {}) {
    return "<TRACK CODE=\"1\" NUM=\"12\">" + sctest::ProfileXml(marks, areas) + "<CALCs>" + calcs + "</CALCs></TRACK>";
}

// A scratch installation with the templates and the language file, the
// track of station 12345 opened.
struct Documents {
    sctest::StationInstall station;
    cls_XML doc;
    cls_TRACK track;

    explicit Documents(const std::string& trackXml) : station(trackXml) {
        station.Install().CopyInstalled("Dot");
        station.Install().CopyInstalled("Xsl/WML");
        station.Install().CopyInstalled("Lang/Shoecalc.xml");
        pub_LANG::LoadLanguageFrom(station.Install().Path("Lang/Shoecalc.xml"), "UKR");
        EXPECT_TRUE(station.Open(doc, track));
    }

    // The template of `code` filled from `source` (the track's own when it
    // has none), in memory.
    std::unique_ptr<WordTemplate> Fill(int code, shoecalc::DocumentSource source = {}) {
        auto t = std::make_unique<WordTemplate>();
        EXPECT_EQ(t->Load(shoecalc::TemplatePath(code)), vandrel::DotLoad::Loaded);
        if (!source.track) source.track = &track;
        EXPECT_TRUE(shoecalc::FillDocument(*t, code, source));
        return t;
    }
};

std::vector<xmlNodePtr> Cells(xmlNodePtr row) { return vandrel::WordChildren(row, "tc"); }
std::string Text(xmlNodePtr cell) { return vandrel::NodeText(cell); }
// "restart", "continue" or "" for a cell without a vertical merge.
std::string Merge(xmlNodePtr cell) {
    xmlNodePtr m = vandrel::WordChild(vandrel::WordChild(cell, "tcPr"), "vmerge");
    if (!m) return "";
    return vandrel::WordAttr(m, "val").empty() ? "continue" : vandrel::WordAttr(m, "val");
}
int HalfPoints(xmlNodePtr cell) {
    return static_cast<int>(vandrel::number::ParseInteger(vandrel::WordAttr(vandrel::FirstWord(cell, "sz"), "val")).value_or(0));
}
// The table whose first cell is marked `mark` in the template: found by a
// text the filling leaves in its heading.
xmlNodePtr TableWith(const WordTemplate& t, const std::string& heading) {
    for (xmlNodePtr table : vandrel::Select(t.Source(), "//*[local-name()='tbl']"))
        if (Text(table).find(heading) != std::string::npos) return table;
    return nullptr;
}
std::vector<xmlNodePtr> Rows(xmlNodePtr table) { return vandrel::WordChildren(table, "tr"); }
// The row whose second cell reads `label`.
xmlNodePtr RowLabelled(xmlNodePtr table, const std::string& label) {
    for (xmlNodePtr row : Rows(table)) {
        const auto cells = Cells(row);
        if (cells.size() > 1 && Text(cells[1]) == label) return row;
    }
    return nullptr;
}

}  // namespace

TEST(Documents, TheSampleHasOneRowPerNormWithMergedNamesSidesAndCapacities) {
    Documents d(Track({{"стр. 1", 0}, {"стр. 2", 600}}, {{600, -1.0f}}, kSampleCalcs));
    auto t = d.Fill(10);
    EXPECT_NE(Text(t->FindMarkedNode("tc", "MARK_TRACK_NAME_FULL")).find("Парк А - Колія №12"), std::string::npos);
    xmlNodePtr table = TableWith(*t, "Хто закріплює");
    ASSERT_NE(table, nullptr);
    auto rows = Rows(table);
    ASSERT_EQ(rows.size(), 2u + 5u) << "two heading rows and five norms: the pattern row is gone";
    rows.erase(rows.begin(), rows.begin() + 2);

    const struct {
        const char* name;     // cell 0: a record's name in its first row
        const char* nameMerge;
        const char* gradient, *side, *boots, *cap1, *cap2;
        const char* capMerge;  // cells 1 and the capacity cell
    } expected[] = {
        {"12від стр. 1 до стр. 2", "restart", "1", "з боку стр. 1", "1", "40", "—", "restart"},
        {" ", "continue", "1", "з боку стр. 2", "1", "40", "—", "continue"},
        {" ", "continue", "1,2", "з боку стр. 2", "2", "72", "—", ""},
        {"12від стр. 2 до стр. 1", "restart", "1,5", "з обох боків", "1", "—", "64", ""},
        {" ", "continue", "1,2", "з боку стр. 1", "2", "—", "144", ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& e = expected[i];
        const auto c = Cells(rows[i]);
        ASSERT_EQ(c.size(), 9u);
        EXPECT_EQ(Text(c[0]), e.name) << i;
        EXPECT_EQ(Merge(c[0]), e.nameMerge) << i;
        EXPECT_EQ(Merge(c[7]), e.nameMerge) << i;
        EXPECT_EQ(Merge(c[8]), e.nameMerge) << i;
        EXPECT_EQ(Text(c[1]), e.gradient) << i;
        EXPECT_EQ(Text(c[2]), e.side) << i;
        EXPECT_EQ(Text(c[3]), e.boots) << i;
        EXPECT_EQ(Text(c[4]), "—") << "cell 4 keeps the pattern's content";
        EXPECT_EQ(Text(c[5]), e.cap1) << i;
        EXPECT_EQ(Text(c[6]), e.cap2) << i;
        EXPECT_EQ(Merge(c[1]), e.capMerge) << i;
        EXPECT_EQ(Merge(c[i < 3 ? 5 : 6]), e.capMerge) << i;
    }
    // The record's name: the track number and the stretch on a line each,
    // hyphenated; who lays and removes the shoes, hyphenated too.
    const auto first = Cells(rows[0]);
    EXPECT_EQ(vandrel::WordChildren(first[0], "p").size(), 2u);
    EXPECT_EQ(Text(first[7]), "Складач поїздів");
    EXPECT_NE(vandrel::FirstWord(first[7], "softHyphen"), nullptr);
    EXPECT_EQ(vandrel::FirstWord(first[1], "softHyphen"), nullptr);
    EXPECT_EQ(Text(Cells(rows[3])[7]), "a");

    pub_LANG::SetCode("RUS");
    auto russian = d.Fill(10);
    EXPECT_EQ(Text(Cells(Rows(TableWith(*russian, "Хто закріплює"))[5])[2]), "с обеих сторон");
    pub_LANG::SetCode("UKR");
}

TEST(Documents, FileNamesHoldNoCharacterAFileNameMayNot) {
    const std::string name = shoecalc::OutputFileName("Ст. А - Парк 1/2 - Колія №3:4 \"*?<>|\\", 10, "2009-03-15 14'07'05");
    EXPECT_EQ(name, "Ковилар - Ст. А - Парк 1_2 - Колія №3_4 _______ (10) 2009-03-15 14'07'05.xml");
}

TEST(Documents, PerAreaColumnsAreSplitSizedAndSpannedAndOneAreaLeavesTheTemplate) {
    // Twenty areas: one of 10 m among nineteen of 100 m.
    std::vector<sctest::AreaRow> areas(20, {100.0f, -1.0f});
    areas[3] = {10.0f, 2.0f};
    Documents d(Track({{"стр. 1", 0}, {"стр. 2", 1910}}, areas));
    cls_PART part = sctest::Profile({{"стр. 1", 0}, {"стр. 2", 1910}}, areas).Part(1, 2, 14.7f);
    ASSERT_EQ(part.NumAreas(), 20);
    shoecalc::DocumentSource src;
    src.part = &part;
    src.fromText = "стр. 1";
    src.toText = "стр. 2";
    src.wagon = 3;
    src.profile = 2;
    auto raw = d.Fill(2, src);

    xmlNodePtr numbers = raw->FindMarkedNode("tc", "MARK_AREA_NUM");
    ASSERT_NE(numbers, nullptr);
    const auto row = Cells(numbers->parent);
    ASSERT_EQ(row.size(), 5u + 20u);
    for (std::size_t i = 5; i < row.size(); ++i) {
        EXPECT_EQ(Text(row[i]), vandrel::number::Integer(static_cast<long long>(i - 4)));
        EXPECT_EQ(HalfPoints(row[i]), 20) << "20 areas are written in 10 pt";
    }
    xmlNodePtr grid = vandrel::WordChild(numbers->parent->parent, "tblGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(vandrel::WordChildren(grid, "gridCol").size(), 5u + 20u);
    xmlNodePtr length = raw->FindMarkedNode("tc", "MARK_TRACK_LENGTH");
    xmlNodePtr span = vandrel::FirstWord(length, "gridSpan");
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(vandrel::WordAttr(span, "val"), "20");
    EXPECT_EQ(Text(length), "1910");
    // A wagon of code 3: the footnote and the star on the capacity.
    EXPECT_EQ(Text(raw->FindMarkedNode("tc", "MARK_TRACK_CAPACITY")), "518*");
    EXPECT_EQ(Text(raw->FindMarkedNode("tc", "MARK_VAGON")),
              "* Місткість колії та ділянок наведена в чотиривісних критих вагонах (14,7 м)");

    // In the profile drawing a text that does not fit its column is left out:
    // the 10 m area's column is 3 pt wide, a 100 m area's 33 pt.
    auto drawing = d.Fill(1, src);
    const auto lengths = Cells(drawing->FindMarkedNode("tc", "MARK_AREA_LENGTH")->parent);
    ASSERT_EQ(lengths.size(), 1u + 20u);
    EXPECT_EQ(Text(lengths[1]), "100");
    EXPECT_EQ(Text(lengths[4]), " ");
    const auto profile = Cells(drawing->FindMarkedNode("tc", "MARK_ZONE_PROFILE")->parent);
    ASSERT_EQ(profile.size(), 1u + 20u);
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(profile[1], "tcW"), "w"), "669");  // 12770 × 100 / 1910

    // One area: the template's cells and grid as they are; wagon code 1:
    // neither footnote nor star.
    Documents one(Track({{"стр. 1", 0}, {"стр. 2", 700}}, {{700, -1.0f}}));
    cls_PART single = sctest::Profile({{"стр. 1", 0}, {"стр. 2", 700}}, {{700, -1.0f}}).Part(1, 2, 14.0f);
    src.part = &single;
    src.wagon = 1;
    auto unsplit = one.Fill(2, src);
    xmlNodePtr cell = unsplit->FindMarkedNode("tc", "MARK_AREA_NUM");
    EXPECT_EQ(Cells(cell->parent).size(), 6u);
    EXPECT_EQ(vandrel::FirstWord(unsplit->FindMarkedNode("tc", "MARK_TRACK_LENGTH"), "gridSpan"), nullptr);
    EXPECT_EQ(HalfPoints(cell), 28) << "the template's own size";
    EXPECT_EQ(Text(unsplit->FindMarkedNode("tc", "MARK_TRACK_CAPACITY")), "200");
    EXPECT_EQ(Text(unsplit->FindMarkedNode("tc", "MARK_VAGON")), " ");
}

TEST(Documents, TheClassicalReportPlacesAreasWhereTheyLieInTheTrack) {
    const std::vector<sctest::MarkRow> marks = {{"стр. 1", 0}, {"стр. 2", 900}};
    const std::vector<sctest::AreaRow> areas = {{300, 1.0f}, {300, 0.0f}, {300, 2.0f}};
    Documents d(Track(marks, areas));
    for (int direction : {1, 2}) {
        SCOPED_TRACE(direction);
        cls_PART part = sctest::Profile(marks, areas).Part(direction == 1 ? 1 : 2, direction == 1 ? 2 : 1, 14.0f);
        cls_CALC record = sctest::Run(part, 2);
        ASSERT_GT(record.Zones.Count(), 0);
        shoecalc::DocumentSource src;
        src.part = &part;
        src.record = &record;
        src.sideText = "напрямок";
        auto t = d.Fill(3, src);
        xmlNodePtr table = TableWith(*t, "Елементи профілю");
        ASSERT_NE(table, nullptr);
        // The first zone's first area in the direction of the calculation:
        // leftmost in direction 1, rightmost (cell n + 2) in direction 2.
        xmlNodePtr force = RowLabelled(table, "Потреба в башмаках");
        ASSERT_NE(force, nullptr);
        const auto cells = Cells(force);
        ASSERT_EQ(cells.size(), 3u + 3u + 1u);
        const std::size_t firstArea = direction == 1 ? 3 : 5;
        EXPECT_FALSE(Text(cells[firstArea]).empty());
        EXPECT_NE(Text(cells[firstArea]), " ");
        EXPECT_FALSE(record.Zones.Item(1).s_RES.empty());
        EXPECT_EQ(Text(cells[0]), record.Zones.Item(1).s_RES);
        // The area numbers and the slopes follow the track: area 1 of the
        // part stands in the same column as its first zone value.
        const auto numbers = Cells(t->FindMarkedNode("tc", "MARK_AREA_NUM")->parent);
        EXPECT_EQ(Text(numbers[firstArea]), "1");
        const auto slopes = Cells(t->FindMarkedNode("tc", "MARK_AREA_SIGN")->parent);
        // Track areas left to right: rising, level, rising.
        EXPECT_EQ(vandrel::FirstWord(slopes[3], "tl2br"), nullptr);
        EXPECT_NE(vandrel::FirstWord(slopes[3], "tr2bl"), nullptr);
        EXPECT_EQ(vandrel::FirstWord(slopes[4], "tcBorders"), nullptr);
        EXPECT_EQ(Rows(table).size(), 3u + 4u * static_cast<std::size_t>(record.Zones.Count()));
        EXPECT_EQ(Text(t->FindMarkedNode("tc", "MARK_SIDE")), "напрямок");
    }
}

TEST(Documents, TheChartsScaleRunsOverWholeNumbersAroundForceAndGradient) {
    // Accumulated force from 0 to 2.3 (the first area held by the crest
    // marks gives none), mean gradient from -1.6 to 0: lines -2 to 3.
    const std::vector<sctest::MarkRow> marks = {{"стр. 1", 0}, {"стр. 2", 1200}};
    const std::vector<sctest::AreaRow> areas = {{300, -1.6f}, {200, 2.4f}, {700, 0.0f}};
    Documents d(Track(marks, areas));
    cls_PART part = sctest::Profile(marks, areas).Part(1, 2, 14.0f);
    part.Areas.Item(1).Mount = true;
    cls_CALC record;
    record.Profile = 2;
    record.Formula = 1;
    const auto figures = shoecalc::AreaFiguresOf(part, 2, 1);
    ASSERT_NEAR(figures[3].AccumF, 2.31f, 0.01f);
    ASSERT_NEAR(figures[1].AccumGradient, -1.6f, 0.001f);
    shoecalc::DocumentSource src;
    src.part = &part;
    src.record = &record;
    auto t = d.Fill(5, src);
    std::vector<std::string> left, right;
    for (xmlNodePtr shape : vandrel::Select(t->Source(), "//*[@id='TBX_LEFT']")) left.push_back(vandrel::NodeText(shape));
    for (xmlNodePtr shape : vandrel::Select(t->Source(), "//*[@id='TBX_RIGHT']")) right.push_back(vandrel::NodeText(shape));
    const std::vector<std::string> scale = {"-2", "-1", "0", "1", "2", "3"};
    EXPECT_EQ(left, scale);
    EXPECT_EQ(right, scale);
    EXPECT_EQ(vandrel::Select(t->Source(), "//*[@id='LINE_LEFT']").size(), 6u);
    // The top line (3) at the top of the chart, the bottom one (-2) at its
    // foot: the chart's row is 170 pt high.
    const auto lines = vandrel::Select(t->Source(), "//*[@id='LINE_LEFT']");
    EXPECT_EQ(vandrel::AttrOr(lines.front(), "from"), "35.0pt,170.0pt");
    const std::string top = vandrel::AttrOr(lines.back(), "to");
    EXPECT_EQ(top.substr(top.find(',')), ",0.0pt");
    // The mean gradient is drawn metre by metre after the first area.
    EXPECT_EQ(vandrel::Select(t->Source(), "//*[@id='LINE_GRADIENT']").size(), 1u + 200u + 700u);
}

namespace {

std::vector<std::string> DocumentsIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".xml") names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

TEST(Documents, MadeIntoTmpAndShownOnlyWithAViewerThatIsNotOpenAndATemplate) {
    Documents d(Track({{"стр. 1", 0}, {"стр. 2", 600}}, {{600, -1.0f}}, kSampleCalcs));
    vtest::MessageRecorder recorder;
    const vtest::ScratchInstall& install = d.station.Install();
    // A viewer that shows a document for a moment and records what it got.
    install.Write("viewer", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/viewed\"\nsleep 2\n");
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);
    shoecalc::DocumentSource source;
    source.track = &d.track;

    pub_INI::SetIni("Pub", "Viewer", install.Path("no viewer"));
    const shoecalc::DocumentOutcome refused = shoecalc::MakeDocument(10, source);
    EXPECT_EQ(refused.result, shoecalc::DocumentResult::NoViewer);
    EXPECT_EQ(refused.viewer.result, pub_WORDVIEWER::ViewerResult::NoViewer);
    EXPECT_EQ(refused.viewer.detail, install.Path("no viewer"));
    EXPECT_TRUE(DocumentsIn(install.Path("Tmp")).empty());

    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));
    ASSERT_EQ(shoecalc::MakeDocument(10, source).result, shoecalc::DocumentResult::Made);
    const auto made = DocumentsIn(install.Path("Tmp"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::regex_match(made[0], std::regex("Ковилар - .*Колія №12 \\(10\\) \\d{4}-\\d\\d-\\d\\d \\d\\d'\\d\\d'\\d\\d\\.xml")))
        << made[0];
    EXPECT_EQ(vtest::FromCp1251(vtest::ReadFile(install.Path("Tmp/" + made[0]))).find("aml:annotation"), std::string::npos);
    for (int i = 0; i < 100 && vtest::ReadFile(install.Path("viewed")).empty(); ++i) QThread::msleep(50);
    // It was given the package made from the document, beside it.
    const std::string shown = install.Path("Tmp/" + made[0].substr(0, made[0].size() - 4) + ".docx");
    EXPECT_EQ(vtest::ReadFile(install.Path("viewed")), shown + "\n");
    EXPECT_TRUE(fs::exists(shown));
    // A viewer that shows no window never holds the next document back.
    QThread::msleep(1100);  // the next document's time stamp differs
    EXPECT_EQ(shoecalc::MakeDocument(10, source).result, shoecalc::DocumentResult::Made);
    EXPECT_EQ(DocumentsIn(install.Path("Tmp")).size(), 2u);

    // Once it has ended, a missing template stops the document, naming it
    // for the message.
    for (int i = 0; i < 100 && pub_WORDVIEWER::IsWordViewerOpen(); ++i) QThread::msleep(50);
    const std::string dot = shoecalc::TemplatePath(10);
    fs::remove(dot);
    const shoecalc::DocumentOutcome missing = shoecalc::MakeDocument(10, source);
    EXPECT_EQ(missing.result, shoecalc::DocumentResult::NoTemplate);
    EXPECT_EQ(missing.path, dot);
    EXPECT_EQ(DocumentsIn(install.Path("Tmp")).size(), 2u);
    // The model tells the user nothing itself: the windows do.
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(Documents, TheReportFromTheSteepestElementKeepsEachAreaInItsOwnColumn) {
    // The method starts from the steepest area, the second: the first zone's
    // first area stands in the second column (cell 4), numbered 1.
    const std::vector<sctest::MarkRow> marks = {{"стр. 1", 0}, {"стр. 2", 900}};
    const std::vector<sctest::AreaRow> areas = {{300, -2.0f}, {300, -4.0f}, {300, -3.0f}};
    Documents d(Track(marks, areas));
    cls_PART part = sctest::Profile(marks, areas).Part(1, 2, 14.0f);
    cls_CALC record = sctest::Run(part, 2, 2, shoecalc::Method::MaxGradient);
    ASSERT_EQ(record.CodeType, 2);
    ASSERT_GT(record.Zones.Count(), 0);
    const cls_AREA& first = record.Zones.Item(1).Areas.Item(1);
    ASSERT_EQ(first.MaxIndex, 2);
    shoecalc::DocumentSource src;
    src.part = &part;
    src.record = &record;
    auto t = d.Fill(8, src);
    xmlNodePtr table = TableWith(*t, "Елементи профілю");
    const auto force = Cells(RowLabelled(table, "Потреба в башмаках"));
    ASSERT_EQ(force.size(), 7u);
    EXPECT_NE(Text(force[4]), " ");
    EXPECT_EQ(Text(Cells(t->FindMarkedNode("tc", "MARK_AREA_NUM")->parent)[4]), "1");
}
