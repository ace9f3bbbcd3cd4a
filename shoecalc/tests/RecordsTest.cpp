// Stored calculations: adding one as the new calculation dialog does, the
// storage of records and norms, their texts, and the two settings.
#include "IniFile.h"
#include "ShoecalcSettings.h"
#include "TestTrack.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <gtest/gtest.h>

using shoecalc::cls_CALC;
using shoecalc::cls_CALCs;
using shoecalc::cls_NORMs;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace {

// A crest: +3 per mille for 100 m, level for 200 m, -2 for 300 m. Its last
// zone needs 2 shoes on each side.
const std::vector<sctest::MarkRow> kMarks{{"стр. 1", 0}, {"г.с. 1", 40}, {"г.с. 2", 560}, {"стр. 2", 600}};
const std::vector<sctest::AreaRow> kAreas{{100, 3}, {200, 0}, {300, -2}};

// Builds TRACK code 1, number 3, from kMarks and the given areas. calcs is placed as stored CALC
// elements inside CALCs.
std::string TrackXml(const std::string& calcs = {}, const std::vector<sctest::AreaRow>& areas = kAreas) {
    return "<TRACK CODE=\"1\" NUM=\"3\">" + sctest::ProfileXml(kMarks, areas) + "<CALCs>" + calcs + "</CALCs></TRACK>";
}

// from and to are 1-based positions in kMarks and are turned into ordinates. Side is 1 for
// increasing order and 2 otherwise, so Request(4, 1, 3) runs from 600 to 0 on side 2.
cls_CALC Request(int from, int to, int profile, const std::string& whoSet = "Складач поїздів") {
    cls_CALC c;
    c.CodeType = 1;
    c.MarkFromValue = kMarks[static_cast<std::size_t>(from - 1)].value;
    c.MarkToValue = kMarks[static_cast<std::size_t>(to - 1)].value;
    c.Vagon = 1;
    c.Loco = 0;
    c.Profile = profile;
    c.Side = from < to ? 1 : 2;
    c.Formula = 1;
    c.WhoSet = whoSet;
    c.WhoRemove = "Складач поїздів";
    return c;
}

// Finds the mark numbers by exact ordinate and loads the part in direction 1 or 2, with wagon
// length 14 and no locomotive. It then adds the calculation with the given norm settings.
std::unique_ptr<cls_CALC> Add(cls_TRACK& track, const cls_CALC& request, shoecalc::NormSettings settings = {}) {
    int a = 0, b = 0;
    for (int i = 1; i <= track.NumMarks(); ++i) {
        if (track.Marks.Item(i).Value == request.MarkFromValue) a = i;
        if (track.Marks.Item(i).Value == request.MarkToValue) b = i;
    }
    cls_PART part;
    part.Load(track.Marks, track.Areas, a, b, a < b ? 1 : 2, 14, 0);
    return track.AddCalculation(request, part, settings);
}

}  // namespace

// Before the repeats, the records are 0→600, 40→560 and 600→0. Re-adding 0→600 moves it to the
// end. Re-adding 40→560 with another WhoSet still replaces the old record, which leaves 600→0,
// 0→600, 40→560.
TEST(Records, TheSameCalculationTwiceLeavesOneRecordAtTheEnd) {
    sctest::StationInstall st(TrackXml());
    cls_XML doc;
    cls_TRACK track;
    ASSERT_TRUE(st.Open(doc, track));
    ASSERT_TRUE(Add(track, Request(1, 4, 4)));
    ASSERT_TRUE(Add(track, Request(2, 3, 4)));
    ASSERT_TRUE(Add(track, Request(4, 1, 3)));
    ASSERT_EQ(track.NumCalcs(), 3);
    // Again the first, and then the second with another person laying the
    // shoes: each replaces its earlier record and goes to the end.
    ASSERT_TRUE(Add(track, Request(1, 4, 4)));
    ASSERT_TRUE(Add(track, Request(2, 3, 4, "Сигналіст")));
    ASSERT_EQ(track.NumCalcs(), 3);
    EXPECT_EQ(track.Calcs.Item(1).MarkFromValue, 600.0f);
    EXPECT_EQ(track.Calcs.Item(2).MarkFromValue, 0.0f);
    EXPECT_EQ(track.Calcs.Item(3).MarkFromValue, 40.0f);
    EXPECT_EQ(track.Calcs.Item(3).WhoSet, "Сигналіст");
    // And so it is in the file.
    cls_XML again;
    cls_TRACK reread;
    ASSERT_TRUE(st.Open(again, reread));
    EXPECT_EQ(reread.NumCalcs(), 3);
    EXPECT_EQ(reread.Calcs.Item(3).WhoSet, "Сигналіст");
}

TEST(Records, RecordsAndNormsAreStoredAsTheyAreRead) {
    sctest::StationInstall st(TrackXml());
    // BothSideBoot is set in the ini file before ReadNormSettings reads it for this calculation.
    vandrel::IniFile::Set(st.Install().Path("vandrel.ini"), "Shoecalc", "BothSideBoot", "1");
    cls_XML doc;
    cls_TRACK track;
    ASSERT_TRUE(st.Open(doc, track));
    // The returned record holds the zones just computed. The copy in track.Calcs, taken back from
    // storage, has none.
    const auto calculated = Add(track, Request(1, 4, 4), shoecalc::ReadNormSettings());
    ASSERT_TRUE(calculated);
    EXPECT_GT(calculated->Zones.Count(), 0) << "the record just calculated keeps its zones";
    EXPECT_EQ(track.Calcs.Item(1).Zones.Count(), 0) << "a reloaded record has none";
    const std::string text = vtest::FromCp1251(vtest::ReadFile(st.StationFile()));
    EXPECT_NE(text.find("<CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"0\" MARK_TO_VALUE=\"600\" VAGON_CODE_REF=\"1\" "
                        "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"4\" SIDE_CODE_REF=\"1\" FORMULA=\"1\" "
                        "WHO_SET=\"Складач поїздів\" WHO_REMOVE=\"Складач поїздів\">"),
              std::string::npos);
    EXPECT_NE(text.find("<NORM SIDE=\"0\" GRADIENT=\"1,2\" LENGTH=\"250\" CAPACITY=\"70\" BOOT=\"1\"/>"), std::string::npos);
    // Two shoes on each side, with BothSideBoot 1: one norm for both sides.
    EXPECT_NE(text.find("<NORM SIDE=\"2\" GRADIENT=\"0,5\" LENGTH=\"600\" CAPACITY=\"170\" BOOT=\"2\"/>"), std::string::npos);

    cls_XML again;
    cls_TRACK reread;
    ASSERT_TRUE(st.Open(again, reread));
    ASSERT_EQ(reread.NumCalcs(), 1);
    // Every norm field read back from the file equals the calculated one, position by position.
    const cls_NORMs& stored = reread.Calcs.Item(1).Norms;
    ASSERT_EQ(stored.Count(), calculated->Norms.Count());
    for (int i = 1; i <= stored.Count(); ++i) {
        EXPECT_EQ(stored.Item(i).Side, calculated->Norms.Item(i).Side);
        EXPECT_EQ(stored.Item(i).Gradient, calculated->Norms.Item(i).Gradient);
        EXPECT_EQ(stored.Item(i).Length, calculated->Norms.Item(i).Length);
        EXPECT_EQ(stored.Item(i).Capacity, calculated->Norms.Item(i).Capacity);
        EXPECT_EQ(stored.Item(i).BootNum, calculated->Norms.Item(i).BootNum);
    }
}

// The first stored CALC has no NORM and is dropped at load. The second has no TYPE_CODE_REF yet
// loads with CodeType 1. VAGON "1,0" is read as 1, and CAPACITY 148.4 is read as 148.
TEST(Records, ARecordWithoutNormsIsNotKept) {
    // One stored without norms, one whose type is missing; the profile is a
    // sag, falling from its start.
    sctest::StationInstall st(TrackXml(
        "<CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"0\" MARK_TO_VALUE=\"600\"/>"
        "<CALC MARK_FROM_VALUE=\"40\" MARK_TO_VALUE=\"560\" VAGON_CODE_REF=\"1,0\" SIDE_CODE_REF=\"1\" "
        "PROFILE_CODE_REF=\"5\"><NORM SIDE=\"1\" GRADIENT=\"0.5\" LENGTH=\"520\" CAPACITY=\"148.4\" BOOT=\"2\"/></CALC>",
        {{100, -3}, {200, 0}, {300, 2}}));
    cls_XML doc;
    cls_TRACK track;
    ASSERT_TRUE(st.Open(doc, track));
    ASSERT_EQ(track.NumCalcs(), 1);
    const cls_CALC& c = track.Calcs.Item(1);
    EXPECT_EQ(c.CodeType, 1);
    EXPECT_EQ(c.Vagon, 1);
    EXPECT_EQ(c.Norms.Item(1).Capacity, 148.0f);
    EXPECT_EQ(c.TypeText(), "Класичний");
    // A crest chosen for a stretch that falls from its start gets no norm:
    // the record is saved without one and gone after the reload.
    ASSERT_TRUE(Add(track, Request(1, 4, 4)));
    EXPECT_EQ(track.NumCalcs(), 1);
    EXPECT_EQ(vandrel::Select(doc.Source(), "//CALC").size(), 2u) << "saved, then dropped at the next load";
    track.SaveCalcs();
    EXPECT_EQ(vandrel::Select(doc.Source(), "//CALC").size(), 1u);
}

TEST(Records, TextsOfARecord) {
    sctest::StationInstall st(TrackXml());
    cls_XML doc;
    cls_TRACK track;
    ASSERT_TRUE(st.Open(doc, track));
    // Request(4, 2, 2) gives side 2 and profile 2. The wagon and locomotive widths come from the
    // codes 3 and 1.
    cls_CALC c = Request(4, 2, 2);
    c.Vagon = 3;
    c.Loco = 1;
    EXPECT_EQ(c.SideText(), "справа наліво");
    EXPECT_EQ(c.ProfileText(), "Односхилий");
    EXPECT_EQ(c.VagonWidth(), "14,7 м");
    EXPECT_EQ(c.LocoWidth(), "17,2 м");
    EXPECT_EQ(c.MarkFromShort(track.Marks), "стр. 2");
    EXPECT_EQ(c.MarkToFull(track.Marks), "г.с. 1");  // the test marks use the short kind as the full one
    EXPECT_EQ(c.NameFull(track.Num(), track.Marks), "3\r\nвід стр. 2 до г.с. 1");
    // The mark names are looked up by exact ordinate, so an ordinate with no mark gives an empty
    // name.
    c.MarkFromValue = 1.5f;  // no mark there any more
    EXPECT_EQ(c.MarkFromShort(track.Marks), "");
    // With CodeType 2, SideText is empty and NameFull drops the stretch, leaving only the track
    // number.
    c.CodeType = 2;
    EXPECT_EQ(c.SideText(), "");
    EXPECT_EQ(c.TypeText(), "Від макс. ухилу");
    EXPECT_EQ(c.NameFull(track.Num(), track.Marks), "3");
    c.Vagon = 99;
    EXPECT_EQ(c.VagonWidth(), "");
    pub_LANG::SetCode("RUS");
    EXPECT_EQ(c.ProfileText(), "Односкатный");
    pub_LANG::SetCode("UKR");
}

TEST(Records, MovingRecords) {
    cls_CALCs calcs;
    // Formulas 1, 2, 3. MoveUp(3) gives 1, 3, 2 and MoveDown(1) then gives 3, 1, 2. Moves past
    // either end return false.
    for (int i = 1; i <= 3; ++i) calcs.Add()->Formula = i;
    EXPECT_TRUE(calcs.MoveUp(3));
    EXPECT_TRUE(calcs.MoveDown(1));
    EXPECT_FALSE(calcs.MoveUp(1));
    EXPECT_FALSE(calcs.MoveDown(3));
    EXPECT_EQ(calcs.Item(1).Formula, 3);
    EXPECT_EQ(calcs.Item(2).Formula, 1);
    EXPECT_EQ(calcs.Item(3).Formula, 2);
}

TEST(Records, SettingsGetTheirDefaultsAtStartUp) {
    vtest::ScratchInstall install("Shoecalc");
    const std::string ini = install.Path("vandrel.ini");
    install.WriteCp1251("vandrel.ini", "[Pub]\r\nLang=UKR\r\n");
    // Missing keys get AxisRoundDownNum 2 and BothSideBoot 0. Values already set stay, except an
    // AxisRoundDownNum of 0, which is reset to 2.
    shoecalc::EstablishSettingDefaults();
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Shoecalc", "AxisRoundDownNum"), "2");
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Shoecalc", "BothSideBoot"), "0");
    EXPECT_EQ(shoecalc::ReadNormSettings().AxisRoundDownNum, 2);
    // Values that are set stay.
    ASSERT_TRUE(shoecalc::WriteNormSettings({4, true}));
    shoecalc::EstablishSettingDefaults();
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Shoecalc", "AxisRoundDownNum"), "4");
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Shoecalc", "BothSideBoot"), "1");
    const auto s = shoecalc::ReadNormSettings();
    EXPECT_EQ(s.AxisRoundDownNum, 4);
    EXPECT_TRUE(s.BothSideBoot);
    vandrel::IniFile::Set(ini, "Shoecalc", "AxisRoundDownNum", "0");
    shoecalc::EstablishSettingDefaults();
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Shoecalc", "AxisRoundDownNum"), "2");
}
