// The profile of a track: names, marks and areas, readiness, storage in the
// TRACK element, and the checks of the mark and area dialogs.
#include "ProfileInput.h"
#include "ShoeMath.h"
#include "TestTrack.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

using shoecalc::cls_AREA;
using shoecalc::cls_AREAs;
using shoecalc::cls_MARK;
using shoecalc::cls_MARKs;
using shoecalc::cls_TRACK;

using sctest::AreaRow;
using sctest::MarkRow;

// NameShort joins TypeNameShort and Name with a space, and NameFull does the same with
// TypeNameFull. A short kind that is blank or empty leaves the bare name.
TEST(ProfileModel, ShortNamesOfMarks) {
    cls_MARK m;
    m.TypeNameFull = "стрілочного переводу";
    m.TypeNameShort = "стр.";
    m.Name = "5";
    EXPECT_EQ(m.NameShort(), "стр. 5");
    EXPECT_EQ(m.NameFull(), "стрілочного переводу 5");
    m.TypeNameShort = "  ";
    EXPECT_EQ(m.NameShort(), "5");
    m.TypeNameShort.clear();
    m.Name = "Ч3";
    EXPECT_EQ(m.NameShort(), "Ч3");
}

// Sort is stable. The three marks at 50 keep their insertion order a, c, e after b at -10 and d at
// 20. Length is MaxMark minus MinMark: 50 - (-10) = 60.
TEST(ProfileModel, SortingMarksKeepsEqualOrdinatesInTheirOrder) {
    cls_MARKs marks;
    for (auto [name, v] : std::vector<std::pair<const char*, float>>{{"a", 50}, {"b", -10}, {"c", 50}, {"d", 20}, {"e", 50}}) {
        cls_MARK* m = marks.Add();
        m->Name = name;
        m->Value = v;
    }
    marks.Sort();
    std::string order;
    for (const cls_MARK& m : marks.Items()) order += m.Name;
    EXPECT_EQ(order, "bdace");
    EXPECT_EQ(marks.MinMark(), -10.0f);
    EXPECT_EQ(marks.MaxMark(), 50.0f);
    EXPECT_EQ(marks.Length(), 60.0f);
}

// Once 255 entries exist, both Add and AddNew return nullptr and Count stays at 255.
TEST(ProfileModel, ListsHoldAtMost255Entries) {
    cls_MARKs marks;
    cls_AREAs areas;
    for (int i = 0; i < 255; ++i) {
        ASSERT_NE(marks.Add(), nullptr);
        ASSERT_NE(areas.AddNew(), nullptr);
    }
    EXPECT_EQ(marks.Add(), nullptr);
    EXPECT_EQ(areas.AddNew(), nullptr);
    EXPECT_EQ(marks.Count(), 255);
}

// Areas are laid end to end from the first mark. With the areas 100, 250.5 and 449.5 from -300,
// they run -300..-200, -200..50.5 and 50.5..500. Gradient() is the length-weighted mean over the
// marks' length: (100·1 + 250.5·(-2) + 449.5·0) / 800. Sign() follows that result, here negative.
TEST(ProfileModel, AreasAreLaidFromTheFirstMarkAndReindexedOnEveryChange) {
    sctest::Profile p({{"уп.", -300}, {"стр. 1", 500}}, {{100, 1}, {250.5f, -2}, {449.5f, 0}});
    EXPECT_EQ(p.areas.Mark1(1), -300.0f);
    EXPECT_EQ(p.areas.Mark2(1), -200.0f);
    EXPECT_EQ(p.areas.Mark1(3), 50.5f);
    EXPECT_EQ(p.areas.Mark2(3), 500.0f);
    EXPECT_FLOAT_EQ(p.areas.Gradient(), (100.0f - 501.0f) / 800.0f);
    EXPECT_EQ(p.areas.Sign(), -1);

    // A new area goes right after the chosen position; moves exchange neighbours.
    cls_AREA* added = p.areas.AddNew(1);
    added->Length = 10;
    EXPECT_EQ(added->Index, 2);
    EXPECT_EQ(p.areas.Item(3).Gradient, -2.0f);
    // MoveDown(2) and then MoveUp(3) swap the same two neighbours back and forth. A move past
    // either end returns false and changes nothing.
    EXPECT_TRUE(p.areas.MoveDown(2));
    EXPECT_EQ(p.areas.Item(3).Length, 10.0f);
    EXPECT_TRUE(p.areas.MoveUp(3));
    EXPECT_EQ(p.areas.Item(2).Length, 10.0f);
    EXPECT_FALSE(p.areas.MoveUp(1));
    EXPECT_FALSE(p.areas.MoveDown(4));
    EXPECT_TRUE(p.areas.Remove(2));
    // After Remove, the indexes are renumbered 1..Count with no gap.
    for (int i = 1; i <= p.areas.Count(); ++i) EXPECT_EQ(p.areas.Item(i).Index, i);
}

// These cases trace the states. 0 means fewer than two marks, and 1 means marks but no areas. 2
// means the area lengths do not sum to the marks' span, or an area is not positive. In these cases
// 3 comes where ordinate 0 lies strictly inside the stretch but inside an area rather than on a
// border, and 4 is ready. Lengths equal to 3 decimals count as equal, so 200.0004 matches 200.
TEST(ProfileModel, ReadinessOfTheProfile) {
    const struct {
        std::vector<MarkRow> marks;
        std::vector<AreaRow> areas;
        int state;
    } cases[] = {
        {{}, {}, 0},
        {{{"a", 0}}, {{100, 0}}, 0},
        {{{"a", 0}, {"b", 200}}, {}, 1},
        {{{"a", 0}, {"b", 200}}, {{100, 0}, {50, 0}, {49.9f, 0}}, 2},
        {{{"a", 0}, {"b", 200}}, {{100, 0}, {100.0004f, 0}}, 4},  // equal at 3 decimals
        {{{"a", 0}, {"b", 200}}, {{300, 0}, {-100, 0}}, 2},        // the sum is right, the areas are not
        {{{"a", -300}, {"b", 500}}, {{200, 1}, {200, 0}, {400, -1}}, 3},
        {{{"a", -300}, {"b", 500}}, {{300, 1}, {500, -1}}, 4},
        {{{"a", -300}, {"b", 0}}, {{300, 1}}, 4},  // the axis at the end is no inner point
        {{{"a", 100}, {"b", 300}}, {{200, 1}}, 4},
    };
    // One document object is reused across all cases. Each case writes its own station holding a
    // single TRACK.
    cls_XML doc;
    for (const auto& c : cases) {
        sctest::StationInstall st("<TRACK CODE=\"1\" NUM=\"1\">" + sctest::ProfileXml(c.marks, c.areas) + "</TRACK>");
        cls_TRACK track;
        ASSERT_TRUE(st.Open(doc, track));
        EXPECT_EQ(track.ProfileReadyState(), c.state) << c.marks.size() << " marks, " << c.areas.size() << " areas";
        // ProfileReady is true only in state 4.
        EXPECT_EQ(track.ProfileReady(), c.state == 4);
    }
}

// The markup closes and reopens PARK and PARK_SYSTEM tags, so track 3 lands in a park of code 0
// and track 4 in a PODRAZDELENIE. Track 1 (DEST_CODE_REF 1, NUM 14, LIT а) is named in Roman
// numerals with its letter, while track 2 (DEST_CODE_REF 2) keeps its decimal number.
TEST(ProfileModel, NamesOfTheTrack) {
    sctest::StationInstall st(
        "<TRACK CODE=\"1\" NUM=\"14\" LIT=\"а\" DEST_CODE_REF=\"1\"/>"
        "<TRACK CODE=\"2\" NUM=\"5\" DEST_CODE_REF=\"2\"/>"
        "</PARK><PARK CODE=\"0\" NAME_FULL=\"(колії поза парками)\"><TRACK CODE=\"3\" NUM=\"7\"/>"
        "</PARK></PARK_SYSTEM><PODRAZDELENIE CODE=\"4\" NAME_FULL=\"Вагонне депо\">"
        "<TRACK CODE=\"4\" NUM=\"3\" DEST_CODE_REF=\"1\" PARK_CODE_REF=\"1\"/></PODRAZDELENIE><PARK_SYSTEM><PARK>");
    xmlNodePtr parkA = nullptr;
    cls_XML doc;
    // The station is loaded by its code. Park A then gets a NAME_ROD attribute, which the name of
    // track 4 quotes after its number.
    ASSERT_TRUE(doc.Load("012345"));
    parkA = vandrel::SelectFirst(doc.Source(), "//PARK[@CODE=1]");
    pub_XML::SetAttribute(doc.Source(), parkA, "NAME_ROD", "парку А");
    // Each call loads a fresh track for the given CODE from the same document.
    auto track = [&](int code) {
        auto t = std::make_unique<cls_TRACK>();
        t->Load(doc, vandrel::SelectFirst(doc.Source(), "//TRACK[@CODE=" + std::to_string(code) + "]"));
        return t;
    };
    // The words follow the language code: "Колія" for UKR, "Путь" for RUS. The code is set back to
    // UKR at the end so that later tests see Ukrainian.
    pub_LANG::SetCode("UKR");
    const std::string station = doc.Stat()->NameFull();
    EXPECT_EQ(track(1)->NameShort(), "Колія №XIVа");
    EXPECT_EQ(track(1)->NameFull(), station + " - Парк А - Колія №XIVа");
    EXPECT_EQ(track(2)->NameShort(), "Колія №5");
    EXPECT_EQ(track(3)->NameFull(), station + " - Колія №7");  // the park of code 0 is no park
    // A main track outside a park keeps its decimal number.
    EXPECT_EQ(track(4)->NameFull(), station + " - Вагонне депо - Колія №3 парку А");
    pub_LANG::SetCode("RUS");
    EXPECT_EQ(track(2)->NameShort(), "Путь №5");
    pub_LANG::SetCode("UKR");
}

// The marks are sorted before saving, so -40 becomes mark 1 in the file and after the reload.
// Whole values are written without a fraction ("-40"), and the rest use a decimal comma.
TEST(ProfileModel, ListsAreStoredInTheTrackWithTheDecimalComma) {
    sctest::StationInstall st("<TRACK CODE=\"1\" NUM=\"1\"/>");
    {
        cls_XML doc;
        cls_TRACK track;
        ASSERT_TRUE(st.Open(doc, track));
        EXPECT_EQ(track.ProfileReadyState(), 0);
        // Empty lists are there in memory at once.
        EXPECT_NE(vandrel::FirstChildElement(track.Element(), "CALCs"), nullptr);
        for (float v : {120.5f, -40.0f, 7.25f}) {
            cls_MARK* m = track.Marks.Add();
            m->TypeNameFull = "стрілочного переводу";
            m->TypeNameShort = "стр.";
            m->Name = "1";
            m->Value = v;
        }
        track.Marks.Sort();
        ASSERT_TRUE(track.SaveMarks());
        track.Areas.AddNew()->Length = 160.5f;
        track.Areas.Item(1).Gradient = -0.5f;
        ASSERT_TRUE(track.SaveAreas());
    }
    // The station file is stored in CP1251, so it is converted before searching for the texts.
    const std::string text = vtest::FromCp1251(vtest::ReadFile(st.StationFile()));
    EXPECT_NE(text.find("<MARK TYPE_NAME_FULL=\"стрілочного переводу\" TYPE_NAME_SHORT=\"стр.\" NAME=\"1\" VALUE=\"-40\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("VALUE=\"7,25\""), std::string::npos);
    EXPECT_NE(text.find("<AREA LENGTH=\"160,5\" GRADIENT=\"-0,5\"/>"), std::string::npos);
    EXPECT_EQ(text.find("date_update=\"01.02.2024 10:15\""), std::string::npos) << "a save records the date of the change";

    cls_XML doc;
    cls_TRACK track;
    ASSERT_TRUE(st.Open(doc, track));
    ASSERT_EQ(track.NumMarks(), 3);
    EXPECT_EQ(track.Marks.Item(1).Value, -40.0f);
    EXPECT_EQ(track.Marks.Item(3).Value, 120.5f);
    EXPECT_EQ(track.Areas.Item(1).Length, 160.5f);
    // After saving and reopening, the document holds exactly three MARK nodes, so the save
    // replaced the list rather than appending to it.
    EXPECT_EQ(vandrel::Select(doc.Source(), "//MARKs/MARK").size(), 3u);
}

// "1o0" is not a number, so Open fails and records one problem that names the mark by its 1-based
// position (mark 2). The load still reads the areas after it.
TEST(ProfileModel, AValueThatIsNotANumberIsReportedNotGuessed) {
    sctest::StationInstall st(
        "<TRACK CODE=\"1\" NUM=\"1\"><MARKs><MARK VALUE=\"0\"/><MARK VALUE=\"1o0\"/></MARKs>"
        "<AREAs><AREA LENGTH=\"100\" GRADIENT=\"1.5\"/></AREAs></TRACK>");
    cls_XML doc;
    cls_TRACK track;
    EXPECT_FALSE(st.Open(doc, track));
    ASSERT_EQ(track.LoadProblems().size(), 1u);
    EXPECT_NE(track.LoadProblems()[0].find("mark 2"), std::string::npos);
    EXPECT_EQ(track.Areas.Item(1).Gradient, 1.5f);  // "." is read as well as ","
}

// CheckMark returns a message code, the field to focus and a parameter p1. Message 1 is an empty
// kind. Message 2 is a blank short kind with no number; an empty short kind passes when a number
// is given. Message 3 is an empty or non-numeric ordinate. Message 4 is an ordinate that, rounded
// to one decimal, equals another mark's ordinate, and p1 then carries that ordinate. "ю", "б" and
// "/" are read as the decimal separator: "20ю48" rounds to 20,5, which clashes with mark 2.
TEST(ProfileModel, ChecksOfTheMarkDialog) {
    sctest::Profile p({{"стр. 1", -40}, {"св. Ч1", 20.5f}}, {});
    // v receives the ordinate of each accepted case, so after the loop it holds the last one.
    float v = 0;
    using F = shoecalc::InputCheck;
    const struct {
        const char *type, *shortType, *number, *ordinate;
        int editing, message;
        F::Field focus;
        const char* p1;
    } cases[] = {
        {"", "стр.", "1", "5", 0, 1, F::TypeName, ""},
        {"упору", " ", "", "5", 0, 2, F::ShortTypeName, ""},
        {"упору", "уп.", "", "5к", 0, 3, F::Ordinate, ""},
        {"упору", "уп.", "", "", 0, 3, F::Ordinate, ""},
        {"упору", "уп.", "", "20ю48", 0, 4, F::Ordinate, "20,5"},
        {"упору", "уп.", "", "20/48", 2, 0, F::None, ""},  // the edited mark is not compared with itself
        {"упору", "уп.", "", "-40б04", 0, 4, F::Ordinate, "-40,0"},
        {"упору", "", "7", "-39.96", 1, 0, F::None, ""},
    };
    for (const auto& c : cases) {
        // editing is the 1-based number of the mark being edited, which is skipped in the
        // comparison. Zero means a new mark.
        const auto r = shoecalc::CheckMark(c.type, c.shortType, c.number, c.ordinate, p.marks, c.editing, &v);
        EXPECT_EQ(r.message, c.message) << c.ordinate;
        EXPECT_EQ(r.focus, c.focus) << c.ordinate;
        EXPECT_EQ(r.p1, c.p1) << c.ordinate;
    }
    // -39.96 rounds to -40.0. Mark 1 also sits at -40, but it is the mark being edited, so there
    // is no clash.
    EXPECT_EQ(v, -40.0f);  // stored rounded to 1 decimal
}

// CheckArea rounds to one decimal before checking. "0,04" becomes 0 and, like -100, fails the
// positive-length check with message 3. "99ю96" gives 100 and "-2/55" gives -2.6. An empty
// gradient is message 4 and a lone "-" is message 5.
TEST(ProfileModel, ChecksOfTheAreaDialog) {
    using F = shoecalc::InputCheck;
    const struct {
        const char *length, *gradient;
        int message;
        F::Field focus;
    } cases[] = {
        {" ", "1", 1, F::Length},   {"1x", "1", 2, F::Length},  {"0,04", "1", 3, F::Length},
        {"-100", "1", 3, F::Length},  // a negative length would fold the profile back
        {"100", "", 4, F::Gradient}, {"100", "-", 5, F::Gradient}, {"99ю96", "-2/55", 0, F::None},
    };
    float length = 0, gradient = 0;
    for (const auto& c : cases) {
        const auto r = shoecalc::CheckArea(c.length, c.gradient, &length, &gradient);
        EXPECT_EQ(r.message, c.message) << c.length << " " << c.gradient;
        EXPECT_EQ(r.focus, c.focus) << c.length << " " << c.gradient;
    }
    EXPECT_EQ(length, 100.0f);
    EXPECT_EQ(gradient, -2.6f);
}
