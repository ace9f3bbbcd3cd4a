// Shoecalc's start and its windows, driven on the offscreen platform in a
// scratch installation with the installed language file, dictionaries and
// transforms: the start's refusals, the profile window's tabs, guard and
// dialogs, and the new calculation dialog.
#include "ProfileInput.h"
#include "ShoecalcSession.h"
#include "TestTrack.h"
#include "Xml.h"
#include "frm_AREA.h"
#include "frm_CALC.h"
#include "frm_MARK.h"
#include "frm_ABOUT.h"
#include "frm_PARAM.h"
#include "ShoecalcSettings.h"
#include "pub_PUBLIC.h"
#include "frm_PROFILE.h"
#include "ProfileDrawing.h"
#include "pub_LANG.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

using shoecalc::cls_MARKs;
using shoecalc::cls_TRACK;
using shoecalc::frm_ABOUT;
using shoecalc::frm_AREA;
using shoecalc::frm_CALC;
using shoecalc::frm_MARK;
using shoecalc::frm_PARAM;
using shoecalc::frm_PROFILE;

namespace {

using sctest::AreaRow;
using sctest::MarkRow;

// 0 to 600 m, a crest: +3 per mille for 100 m, level for 200 m, -2 for 300 m.
const std::vector<MarkRow> kMarks{{"стр. 1", 0}, {"г.с. 1", 40}, {"г.с. 2", 560}, {"стр. 2", 600}};
// The areas add up to 600 m, the distance from the first mark to the last, so this profile has no
// errors.
const std::vector<AreaRow> kAreas{{100, 3}, {200, 0}, {300, -2}};
// Two records over the whole track, 0 to 600 on side 1 and 600 to 0 on side 2, each holding one
// norm.
const char* const kTwoCalcs =
    "<CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"0\" MARK_TO_VALUE=\"600\" VAGON_CODE_REF=\"1\" "
    "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"4\" SIDE_CODE_REF=\"1\" FORMULA=\"1\" WHO_SET=\"a\" WHO_REMOVE=\"b\">"
    "<NORM SIDE=\"0\" GRADIENT=\"1\" LENGTH=\"600\" CAPACITY=\"40\" BOOT=\"1\"/></CALC>"
    "<CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"600\" MARK_TO_VALUE=\"0\" VAGON_CODE_REF=\"1\" "
    "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"4\" SIDE_CODE_REF=\"2\" FORMULA=\"1\" WHO_SET=\"a\" WHO_REMOVE=\"b\">"
    "<NORM SIDE=\"1\" GRADIENT=\"1\" LENGTH=\"600\" CAPACITY=\"40\" BOOT=\"1\"/></CALC>";

// NUM is code plus 10, so track 1 shows as track 11 in titles.
std::string Track(int code, const std::vector<MarkRow>& marks, const std::vector<AreaRow>& areas,
                  const std::string& calcs = {}) {
    return "<TRACK CODE=\"" + std::to_string(code) + "\" NUM=\"" + std::to_string(code + 10) + "\">" +
           sctest::ProfileXml(marks, areas) + "<CALCs>" + calcs + "</CALCs></TRACK>";
}

class Shoecalc : public ::testing::Test {
protected:
    // The Ukrainian texts are loaded because the window texts below are compared with them.
    void Install(const std::string& tracks) {
        station = std::make_unique<sctest::StationInstall>(tracks);
        station->Install().CopyInstalled("Lang/Shoecalc.xml");
        pub_LANG::LoadLanguageFrom(station->Install().Path("Lang/Shoecalc.xml"), "UKR");
    }
    // The window keeps a reference to *track; window is declared after track, so it is destroyed
    // first at the end of a test.
    frm_PROFILE& Open(int code = 1) {
        track = std::make_unique<cls_TRACK>();
        EXPECT_TRUE(station->Open(doc, *track, code));
        window = std::make_unique<frm_PROFILE>(*track);
        return *window;
    }
    std::string File() const { return vtest::FromCp1251(vtest::ReadFile(station->StationFile())); }
    // The numbers of the messages shown, in order, for comparing the sequence of questions and
    // refusals.
    std::vector<int> Shown() const {
        std::vector<int> numbers;
        for (const auto& m : messages.messages) numbers.push_back(m.number);
        return numbers;
    }
    // Toolbar buttons are found by their "key" property; nullptr means no such button.
    QAction* Button(const char* key) {
        for (QAction* a : window->Toolbar()->actions())
            if (a->property("key").toString() == key) return a;
        return nullptr;
    }

    // Each question is answered Yes unless a test sets another answer.
    vtest::MessageRecorder messages{pub_LANG::kYes};
    std::unique_ptr<sctest::StationInstall> station;
    cls_XML doc;
    std::unique_ptr<cls_TRACK> track;
    std::unique_ptr<frm_PROFILE> window;
};

}  // namespace

// --- the start ---------------------------------------------------------------------------

TEST(ShoecalcCommandLine, TakesThreePiecesOrNothing) {
    // The station code is padded with zeros to six digits ("5" becomes "000005"). Seven digits or
    // a letter are refused. The track must be a whole number from 0 to 32767 with nothing after
    // it. Pieces past the third are ignored, and a parent holding brackets or slashes is refused.
    const struct {
        std::vector<std::string> pieces;
        bool taken;
        const char* station;
        int track;
    } cases[] = {
        {{"123456", "PARK", "17"}, true, "123456", 17},
        {{"5", "PARK", "0"}, true, "000005", 0},
        {{"123456", "PARK", "32767", "extra"}, true, "123456", 32767},
        {{"123456", "PARK"}, false, "", 0},
        {{"1234567", "PARK", "17"}, false, "", 0},
        {{"12a456", "PARK", "17"}, false, "", 0},
        {{"123456", "PARK", "32768"}, false, "", 0},
        {{"123456", "PARK", "-1"}, false, "", 0},
        {{"123456", "PARK", "1x"}, false, "", 0},
        {{"123456", "PARK", ""}, false, "", 0},
        {{"123456", "PARK]|//*[1", "17"}, false, "", 0},
    };
    for (const auto& c : cases) {
        const auto line = shoecalc::ParseCommandLine(c.pieces);
        ASSERT_EQ(line.has_value(), c.taken) << c.pieces[0] << " " << c.pieces[1];
        if (!line) continue;
        EXPECT_EQ(line->station, c.station);
        EXPECT_EQ(line->parent, "PARK");
        EXPECT_EQ(line->track, c.track);
    }
}

TEST_F(Shoecalc, StartRefusesALockedDocumentAndAnUnknownTrackWithoutKeepingALock) {
    Install(Track(17, kMarks, kAreas));
    const std::string before = File();
    {
        shoecalc::Session session;
        // An unknown track fails after the document was read, yet no lock is left behind and
        // nothing is shown.
        ASSERT_EQ(session.Open({"012345", "PARK", 99}), shoecalc::OpenResult::NoTrack);
        EXPECT_FALSE(session.IsOpen());
    }
    EXPECT_NE(File().find("pr_locked=\"0\""), std::string::npos);
    EXPECT_TRUE(messages.messages.empty());

    std::string locked = before;
    locked.replace(locked.find("pr_locked=\"0\""), 13, "pr_locked=\"1\"");
    vtest::WriteCp1251(station->StationFile(), locked);
    {
        shoecalc::Session session;
        // A document locked by another editor is refused, and the reason is kept for the caller to
        // report.
        ASSERT_EQ(session.Open({"012345", "PARK", 17}), shoecalc::OpenResult::DocumentRefused);
        EXPECT_EQ(session.DocumentResult(), vandrel::SessionResult::LockedByOther);
    }
    EXPECT_TRUE(messages.messages.empty()) << "the program tells the user, not its session";
    // The text comparison shows that the refused open wrote nothing, so the foreign lock stays in
    // place.
    EXPECT_EQ(File(), locked) << "the other editor's lock stays";
}

TEST_F(Shoecalc, ASessionHoldsTheLockUntilItCloses) {
    Install(Track(17, kMarks, kAreas));
    shoecalc::Session session;
    ASSERT_EQ(session.Open({"012345", "PARK", 17}), shoecalc::OpenResult::Opened);
    EXPECT_NE(File().find("pr_locked=\"1\""), std::string::npos);
    EXPECT_EQ(session.Track().NumMarks(), 4);
    EXPECT_TRUE(session.Close());
    EXPECT_NE(File().find("pr_locked=\"0\""), std::string::npos);
    // Closing rewrites the document with line breaks between tags, so no "><" pair is left.
    EXPECT_EQ(File().find("><"), std::string::npos) << "written in its on-disk form";
}

// --- the profile window ------------------------------------------------------------------

TEST_F(Shoecalc, ANewTrackOpensWithEmptyTablesAndState0) {
    // The track has no profile at all, so the status shows the first state, fewer than two marks,
    // and the state panel is visible.
    Install("<TRACK CODE=\"1\" NUM=\"7\"/>");
    frm_PROFILE& w = Open();
    for (auto tab : {frm_PROFILE::Marks, frm_PROFILE::Areas, frm_PROFILE::Calcs})
        EXPECT_EQ(w.Table(tab)->topLevelItemCount(), 0);
    EXPECT_EQ(w.Status()->PanelText(3), "Менше двох відміток профілю");
    EXPECT_FALSE(w.Status()->Panel(2)->isHidden());
    EXPECT_EQ(w.Status()->PanelText(1), "Стан поздовжнього профілю:");
    EXPECT_TRUE(w.windowTitle().startsWith("Ковилар: ")) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith("Колія №7"));
    EXPECT_EQ(w.Table(frm_PROFILE::Marks)->headerItem()->text(4), "Відмітка");
    EXPECT_TRUE(w.Action(frm_PROFILE::Act::Add)->isEnabled());
    EXPECT_FALSE(w.Action(frm_PROFILE::Act::Edit)->isEnabled());
    w.ShowTab(frm_PROFILE::Calcs);
    // Calculations need a ready profile, so Add is off on the calculations tab while it is on for
    // marks.
    EXPECT_FALSE(w.Action(frm_PROFILE::Act::Add)->isEnabled()) << "no calculation before the profile is ready";
}

// For each tab: marks can be edited, areas can be edited and moved, and calculations can be moved
// and printed. The menu actions and the toolbar buttons follow the same visibility.
TEST_F(Shoecalc, EachTabShowsItsOwnItems) {
    Install(Track(1, kMarks, kAreas, kTwoCalcs));
    frm_PROFILE& w = Open();
    EXPECT_TRUE(w.Status()->Panel(2)->isHidden());
    EXPECT_EQ(w.Status()->PanelText(3), "Немає помилок");
    const struct {
        frm_PROFILE::Tab tab;
        bool edit, move, sample;
    } cases[] = {
        {frm_PROFILE::Marks, true, false, false},
        {frm_PROFILE::Areas, true, true, false},
        {frm_PROFILE::Calcs, false, true, true},
    };
    for (const auto& c : cases) {
        w.ShowTab(c.tab);
        EXPECT_EQ(w.Action(frm_PROFILE::Act::Edit)->isVisible(), c.edit) << c.tab;
        EXPECT_EQ(w.Action(frm_PROFILE::Act::Up)->isVisible(), c.move) << c.tab;
        EXPECT_EQ(w.Action(frm_PROFILE::Act::Down)->isVisible(), c.move) << c.tab;
        EXPECT_EQ(w.Action(frm_PROFILE::Act::Div1)->isVisible(), c.move) << c.tab;
        EXPECT_EQ(w.Action(frm_PROFILE::Act::Print)->isVisible(), c.sample) << c.tab;
        EXPECT_EQ(w.Action(frm_PROFILE::Act::Div2)->isVisible(), c.sample) << c.tab;
        EXPECT_EQ(Button("EDIT")->isVisible(), c.edit) << c.tab;
        EXPECT_EQ(Button("UP")->isVisible(), c.move) << c.tab;
        EXPECT_EQ(Button("PRINT")->isVisible(), c.sample) << c.tab;
        EXPECT_TRUE(w.Table(c.tab)->isVisibleTo(&w));
        EXPECT_EQ(w.Tabs()->tabText(c.tab).isEmpty(), false);
    }
    // Moving follows the selected row.
    w.SelectRow(frm_PROFILE::Calcs, 0);
    EXPECT_FALSE(w.Action(frm_PROFILE::Act::Up)->isEnabled());
    EXPECT_TRUE(w.Action(frm_PROFILE::Act::Down)->isEnabled());
    EXPECT_EQ(Button("DOWN")->toolTip(), w.Action(frm_PROFILE::Act::Down)->text());
    w.SelectRow(frm_PROFILE::Calcs, 1);
    EXPECT_TRUE(w.Action(frm_PROFILE::Act::Up)->isEnabled());
    EXPECT_FALSE(w.Action(frm_PROFILE::Act::Down)->isEnabled());
    // The areas table lists the marks lying on each area.
    EXPECT_EQ(w.Table(frm_PROFILE::Areas)->topLevelItem(0)->text(5), "стр. 1 (0,0 м); г.с. 1 (40,0 м)");
    // The second record ends at 0, where the mark named стр. 1 stands.
    EXPECT_EQ(w.Table(frm_PROFILE::Calcs)->topLevelItem(1)->text(4), "стр. 1");
}

// 255 marks fill the profile. Add is off only on the marks tab, because areas can still be added.
TEST_F(Shoecalc, With255MarksNothingMoreCanBeAdded) {
    std::vector<MarkRow> marks;
    for (int i = 0; i < 255; ++i) marks.push_back({"г.с. " + std::to_string(i), static_cast<float>(i)});
    Install(Track(1, marks, {{254, 0}}));
    frm_PROFILE& w = Open();
    ASSERT_EQ(w.Table(frm_PROFILE::Marks)->topLevelItemCount(), 255);
    EXPECT_FALSE(w.Action(frm_PROFILE::Act::Add)->isEnabled());
    EXPECT_FALSE(Button("ADD")->isEnabled());
    w.ShowTab(frm_PROFILE::Areas);
    EXPECT_TRUE(w.Action(frm_PROFILE::Act::Add)->isEnabled());
}

TEST_F(Shoecalc, ChangingTheProfileOfATrackWithCalculationsAsksAndEmptiesThem) {
    Install(Track(1, kMarks, kAreas, kTwoCalcs));
    frm_PROFILE& w = Open();
    ASSERT_EQ(w.Table(frm_PROFILE::Calcs)->topLevelItemCount(), 2);
    int dialogs = 0;
    // The dialog is replaced so the test can count openings; Rejected plays the user cancelling
    // it.
    w.runDialog = [&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    w.SelectRow(frm_PROFILE::Marks, 1);

    // "No": nothing opens and the calculations stay.
    messages.answer = pub_LANG::kNo;
    // With the answer No the question is asked but the edit stops before any dialog, and the
    // records stay.
    w.Edit();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(track->NumCalcs(), 2);

    // "Yes", then the dialog cancelled: the calculations are gone all the same.
    messages.answer = pub_LANG::kYes;
    // Yes removes and saves the records before the dialog opens, so cancelling the dialog does not
    // bring them back; Shown holds the question from both attempts.
    w.Edit();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1}));
    EXPECT_EQ(track->NumCalcs(), 0);
    EXPECT_EQ(w.Table(frm_PROFILE::Calcs)->topLevelItemCount(), 0);
    EXPECT_EQ(File().find("<CALC "), std::string::npos);
    EXPECT_EQ(track->NumMarks(), 4);

    // Without calculations nothing is asked.
    w.Edit();
    EXPECT_EQ(Shown().size(), 2u);
}

// Four 100 m areas on a 400 m profile. The new area goes in after the selected row 1, becoming
// list item 3 and row 2, and the old third area moves to item 4.
TEST_F(Shoecalc, AnAreaAddedAfterTheSecondOfFourBecomesTheThirdAndIsSelected) {
    Install(Track(1, {{"стр. 1", 0}, {"стр. 2", 400}}, {{100, 1}, {100, 2}, {100, 3}, {100, 4}}));
    frm_PROFILE& w = Open();
    w.ShowTab(frm_PROFILE::Areas);
    w.SelectRow(frm_PROFILE::Areas, 1);
    // The new area dialog offers gradient 0,0 and length 100. The test types a point-separated
    // gradient and a comma-separated length.
    w.runDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<frm_AREA&>(d);
        EXPECT_EQ(dialog.Gradient()->text(), "0,0");
        EXPECT_EQ(dialog.Length()->text(), "100");
        dialog.Gradient()->setText("-2.5");
        dialog.Length()->setText("50,25");
        return dialog.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.Add();
    ASSERT_EQ(track->NumAreas(), 5);
    EXPECT_EQ(track->Areas.Item(3).Gradient, -2.5f);
    // 50.25 is stored with one decimal; halving to even turns 502.5 into 502, giving 50.2.
    EXPECT_EQ(track->Areas.Item(3).Length, 50.2f);
    EXPECT_EQ(track->Areas.Item(4).Gradient, 3.0f);
    EXPECT_EQ(w.SelectedRow(frm_PROFILE::Areas), 2);
    EXPECT_EQ(w.Table(frm_PROFILE::Areas)->topLevelItem(2)->text(1), "-2,5");
    EXPECT_NE(File().find("GRADIENT=\"-2,5\""), std::string::npos);
    // The areas now total 450 m against 400 m between the marks, so the status names that
    // mismatch.
    EXPECT_EQ(w.Status()->PanelText(3), "Довжина ділянок не дорівнює відстані між першою та останньою відмітками");
}

// Each case adds a signal mark. A comma, a point or the letter ю is read as the separator, and the
// value is kept to one decimal (250.44 becomes 250.4). An ordinate already used at 40 gives
// message 4, a word gives 3, and an empty short name gives 2.
TEST_F(Shoecalc, TheMarkDialogReadsEitherSeparatorAndRefusesWhatIsWrong) {
    Install(Track(1, kMarks, kAreas));
    frm_PROFILE& w = Open();
    const struct {
        const char* ordinate;
        const char* shortName;
        std::vector<int> messages;
        float stored;
    } cases[] = {
        {"-12,5", "св.", {}, -12.5f},
        {"250.44", "св.", {}, 250.4f},
        {"300ю7", "св.", {}, 300.7f},
        {"40,0", "св.", {4}, 0},
        {"сорок", "св.", {3}, 0},
        {"10", "", {2}, 0},
    };
    for (const auto& c : cases) {
        messages.messages.clear();
        bool saved = false;
        w.runDialog = [&](QDialog& d) {
            auto& dialog = dynamic_cast<frm_MARK&>(d);
            EXPECT_EQ(dialog.Ordinate()->text(), "0,0");
            dialog.TypeList()->setEditText("світлофора");
            dialog.ShortName()->setText(QString::fromUtf8(c.shortName));
            // A number is given only with a short name, so the last case fails on the missing
            // short name alone.
            dialog.Number()->setText(c.shortName[0] ? "Н1" : "");
            dialog.Ordinate()->setText(QString::fromUtf8(c.ordinate));
            saved = dialog.Save();
            return saved ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        const int before = track->NumMarks();
        w.ShowTab(frm_PROFILE::Marks);
        w.Add();
        EXPECT_EQ(Shown(), c.messages) << c.ordinate;
        EXPECT_EQ(saved, c.messages.empty()) << c.ordinate;
        if (!saved) {
            EXPECT_EQ(track->NumMarks(), before);
            continue;
        }
        const int row = w.SelectedRow(frm_PROFILE::Marks);
        ASSERT_GE(row, 0) << c.ordinate;
        // Table rows count from 0 and the list from 1, hence row + 1.
        EXPECT_EQ(track->Marks.Item(row + 1).Value, c.stored) << c.ordinate;
        EXPECT_EQ(track->Marks.Item(row + 1).NameShort(), "св. Н1");
    }
    EXPECT_EQ(messages.messages.empty() ? "" : messages.messages[0].title, "Відмітка профілю");
    // The duplicate names the ordinate it found.
    cls_MARKs marks = track->Marks;
    float v = 0;
    // The duplicate check reports the ordinate found in its first parameter, written with a
    // decimal comma.
    EXPECT_EQ(shoecalc::CheckMark("x", "x", "", "40", marks, 0, &v).p1, "40,0");
    // Sorted, saved, and numbered in the table.
    EXPECT_EQ(track->NumMarks(), 7);
    EXPECT_EQ(w.Table(frm_PROFILE::Marks)->topLevelItem(0)->text(4), "-12,5");
    EXPECT_NE(File().find("VALUE=\"300,7\""), std::string::npos);
}

// --- the new calculation dialog --------------------------------------------------------

namespace {

// One-sided, every area steeper than 1 per mille: the method from the
// steepest element is offered for the whole track without a locomotive.
const std::vector<MarkRow> kSteepMarks{{"стр. 1", -200}, {"г.с. 1", 0}, {"г.с. 2", 300}, {"стр. 2", 400}};
// The areas add up to 600 m, from -200 to 400, each falling more than 1 per mille.
const std::vector<AreaRow> kSteepAreas{{200, -1.5}, {200, -3}, {200, -2}};

}  // namespace

// Positions count from 1. By default the stretch runs from the first mark to the last in direction
// 1, and the crest profile type is chosen.
TEST_F(Shoecalc, TheDirectionAndTheMarksFollowEachOther) {
    // The first two marks are closer than a wagon is long.
    Install(Track(1, {{"стр. 1", 0}, {"г.с. 1", 10}, {"г.с. 2", 560}, {"стр. 2", 600}}, kAreas));
    Open();
    frm_CALC dialog(*track);
    EXPECT_EQ(dialog.FromPosition(), 1);
    EXPECT_EQ(dialog.ToPosition(), 4);
    EXPECT_EQ(dialog.Direction(), 1);
    EXPECT_EQ(dialog.ChosenProfile(), 4) << "the computed type of the crest comes first";
    EXPECT_FALSE(dialog.Action(frm_CALC::Act::Graphical)->isEnabled()) << "no graphical method for a crest";

    // A from mark above the to mark turns the direction and keeps the marks.
    dialog.ChooseTo(3);
    dialog.ChooseFrom(4);
    EXPECT_EQ(dialog.Direction(), 2);
    EXPECT_EQ(dialog.FromPosition(), 4);
    EXPECT_EQ(dialog.ToPosition(), 3);
    EXPECT_TRUE(dialog.Part().Reversed);
    // Direction 1 exchanges them back.
    dialog.ChooseDirection(1);
    EXPECT_EQ(dialog.FromPosition(), 3);
    EXPECT_EQ(dialog.ToPosition(), 4);
    EXPECT_FALSE(dialog.Part().Reversed);
    // The same mark twice: no reports and no runs, and no message.
    dialog.ChooseTo(3);
    EXPECT_FALSE(dialog.findChild<QMenu*>("mn_CALC")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QMenu*>("mn_RAW")->isEnabled());
    EXPECT_TRUE(messages.messages.empty());
    // A stretch shorter than the wagon: message 1 with the distance.
    dialog.ChooseFrom(2);
    EXPECT_TRUE(dialog.findChild<QMenu*>("mn_CALC")->isEnabled());
    dialog.ChooseTo(1);
    ASSERT_EQ(Shown(), std::vector<int>{1});
    EXPECT_NE(messages.messages[0].text.find("(10,0 м)"), std::string::npos) << messages.messages[0].text;
    EXPECT_FALSE(dialog.findChild<QMenu*>("mn_CALC")->isEnabled());
    // The direction still follows the order of the marks.
    EXPECT_EQ(dialog.Direction(), 2);
}

// Track 1 falls steadily, so profile type 2 is chosen and both the steepest-element and the
// graphical method are offered.
TEST_F(Shoecalc, WhichMethodsTheDialogOffers) {
    Install(Track(1, kSteepMarks, kSteepAreas) + Track(2, kMarks, kAreas));
    Open(1);
    frm_CALC dialog(*track);
    ASSERT_EQ(dialog.ChosenProfile(), 2);
    EXPECT_TRUE(dialog.Action(frm_CALC::Act::MaxGradient)->isEnabled());
    EXPECT_TRUE(dialog.Action(frm_CALC::Act::Graphical)->isEnabled());
    // Any locomotive takes the method from the steepest element away.
    ASSERT_GE(dialog.LocoList()->count(), 2);
    // Entry 0 of the list is the one without a locomotive; every other entry turns the
    // steepest-element method off.
    for (int i = 1; i < dialog.LocoList()->count(); ++i) {
        dialog.ChooseLoco(i);
        EXPECT_FALSE(dialog.Action(frm_CALC::Act::MaxGradient)->isEnabled()) << i;
    }
    dialog.ChooseLoco(0);
    EXPECT_TRUE(dialog.Action(frm_CALC::Act::MaxGradient)->isEnabled());
    // So does a stretch that is not the whole track.
    dialog.ChooseTo(3);
    EXPECT_FALSE(dialog.Action(frm_CALC::Act::MaxGradient)->isEnabled());
}

// A gradient of exactly -2,5 per mille does not trigger the formula 1 question, which -2,6 does in
// a later test.
TEST_F(Shoecalc, ARunIsStoredOnceSelectedAsTheLastRowBeforeItsReport) {
    // A single area of exactly -2,5 per mille: formula 1 runs without asking.
    Install(Track(1, {{"стр. 1", 0}, {"стр. 2", 500}}, {{500, -2.5f}}, kTwoCalcs));
    frm_PROFILE& w = Open();
    w.ShowTab(frm_PROFILE::Calcs);
    int runs = 0;
    w.runDialog = [&](QDialog& d) {
        auto& dialog = dynamic_cast<frm_CALC&>(d);
        dialog.ChooseFormula(0);
        // Both runs in one dialog session update a single stored record, which is why the count
        // grows by one and not two.
        for (int i = 0; i < 2; ++i) runs += dialog.Run(shoecalc::Method::Classical);
        return int(QDialog::Rejected);
    };
    w.Add();
    EXPECT_EQ(runs, 2);
    // Public message 2 each time: the report finds no template, after the
    // record was stored.
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2}));
    EXPECT_NE(messages.messages[0].text.find("dot_CLASSICAL_CALC"), std::string::npos) << messages.messages[0].text;
    ASSERT_EQ(track->NumCalcs(), 3) << "the two stored ones and one for both runs";
    EXPECT_EQ(w.Table(frm_PROFILE::Calcs)->topLevelItemCount(), 3);
    EXPECT_EQ(w.SelectedRow(frm_PROFILE::Calcs), 2);
    EXPECT_EQ(track->Calcs.Item(3).MarkToValue, 500.0f);
    EXPECT_GT(track->Calcs.Item(3).Norms.Count(), 0);
    cls_XML reread;
    // Reading the station document from disk again proves that the third record was written, not
    // only kept in memory.
    ASSERT_TRUE(reread.Load("012345"));
    EXPECT_EQ(vandrel::Select(reread.Source(), "//CALC").size(), 3u);
}

// A run that cannot be made says why instead of doing nothing.
TEST_F(Shoecalc, ARunThatCannotBeMadeSaysWhy) {
    Install(Track(1, kMarks, kAreas));
    Open();
    frm_CALC dialog(*track);
    // Choosing the from mark as the to mark makes the run impossible; the refusal message 3 names
    // the reason.
    dialog.ChooseTo(dialog.FromPosition());
    EXPECT_FALSE(dialog.Run(shoecalc::Method::Classical));
    ASSERT_EQ(Shown(), std::vector<int>{3});
    EXPECT_EQ(messages.messages[0].text, "Розрахунок не виконано.\r\nВиберіть дві різні відмітки профілю.");
    EXPECT_EQ(track->NumCalcs(), 0);
}

// A -2,6 per mille stretch with formula 1 asks first. Answering No stores nothing.
TEST_F(Shoecalc, ASteepStretchWithFormula1AsksFirst) {
    Install(Track(1, {{"стр. 1", 0}, {"стр. 2", 500}}, {{500, -2.6f}}));
    Open();
    frm_CALC dialog(*track);
    dialog.ChooseFormula(0);
    messages.answer = pub_LANG::kNo;
    EXPECT_FALSE(dialog.Run(shoecalc::Method::Classical));
    EXPECT_EQ(Shown(), std::vector<int>{2});
    EXPECT_EQ(messages.messages[0].title, "Розрахунок за формулою 1");
    EXPECT_EQ(track->NumCalcs(), 0);
    // Formula 2 does not ask.
    messages.messages.clear();
    messages.answer = pub_LANG::kYes;
    // Formula index 1 is formula 2, which runs without the question and keeps its current result
    // with its zones.
    dialog.ChooseFormula(1);
    EXPECT_TRUE(dialog.Run(shoecalc::Method::Classical));
    EXPECT_EQ(track->NumCalcs(), 1);
    EXPECT_EQ(track->Calcs.Item(1).Formula, 2);
    ASSERT_NE(dialog.Current(), nullptr);
    EXPECT_GT(dialog.Current()->Zones.Count(), 0);
}

TEST_F(Shoecalc, TheDrawingIsSavedAsSvgAndPng) {
    Install(Track(1, kMarks, kAreas, kTwoCalcs));
    frm_PROFILE& w = Open();
    w.resize(1000, 700);
    w.ShowTab(frm_PROFILE::Calcs);
    w.SelectRow(frm_PROFILE::Calcs, 1);
    // The drawing shows the selected record only on the calculations tab, counted from 1, so row 1
    // is calculation 2. Other tabs show 0.
    EXPECT_EQ(w.Drawing()->Calculation(), 2) << "the drawing shows the chosen calculation";
    w.ShowTab(frm_PROFILE::Marks);
    EXPECT_EQ(w.Drawing()->Calculation(), 0);
    w.ShowTab(frm_PROFILE::Calcs);
    EXPECT_EQ(w.Drawing()->Calculation(), 2);

    QString path;
    // The file dialog is replaced; the extension of the returned path decides between SVG and PNG.
    w.chooseDrawingFile = [&](QWidget*) { return path; };
    path = QString::fromStdString(station->Install().Path("profile.svg"));
    w.SaveDrawing();
    const std::string svg = vtest::ReadFile(path.toStdString());
    // The SVG holds the mark names with their ordinates, the axis label, a gradient, an area
    // length and a norm summary, all in the Ukrainian texts.
    for (const char* text : {"<svg", "г.с. 1 (40,0)", "стр. 2 (600,0)", "Вісь станції", "-2,0", "300,0", "1 башм., 40 ос., 1,0 ‰"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    path = QString::fromStdString(station->Install().Path("profile.png"));
    w.SaveDrawing();
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_TRUE(messages.messages.empty());
    // A folder that is not there: the user is told, nothing is claimed.
    path = QString::fromStdString(station->Install().Path("no such folder/profile.png"));
    w.SaveDrawing();
    EXPECT_EQ(Shown(), std::vector<int>{6});
}

// Records are moved and deleted without a question. After row 1 moves up, the side 2 record is
// first and is the one deleted.
TEST_F(Shoecalc, MovingAndDeletingActOnTheSelectedRow) {
    Install(Track(1, kMarks, kAreas, kTwoCalcs));
    frm_PROFILE& w = Open();
    // Records move and go without a question.
    w.ShowTab(frm_PROFILE::Calcs);
    w.SelectRow(frm_PROFILE::Calcs, 1);
    w.MoveUp();
    EXPECT_EQ(w.SelectedRow(frm_PROFILE::Calcs), 0);
    EXPECT_EQ(track->Calcs.Item(1).Side, 2);
    w.Delete();
    ASSERT_EQ(track->NumCalcs(), 1);
    EXPECT_EQ(track->Calcs.Item(1).Side, 1);
    EXPECT_TRUE(messages.messages.empty());
    // An area moves after the question, and the calculations go.
    w.ShowTab(frm_PROFILE::Areas);
    w.Delete();  // nothing selected: nothing happens
    EXPECT_EQ(track->NumAreas(), 3);
    // Moving an area changes the profile, so the question (message 1) comes first and the records
    // are removed; the first area, with gradient 3, becomes item 2.
    w.SelectRow(frm_PROFILE::Areas, 0);
    w.MoveDown();
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_EQ(w.SelectedRow(frm_PROFILE::Areas), 1);
    EXPECT_EQ(track->Areas.Item(2).Gradient, 3.0f);
    EXPECT_EQ(track->NumCalcs(), 0);
    EXPECT_EQ(File().find("<CALC "), std::string::npos);
    EXPECT_NE(File().find("<AREA LENGTH=\"200\" GRADIENT=\"0\"/>"), std::string::npos);
}

TEST_F(Shoecalc, TheSmallDialogsAndTheSample) {
    Install(Track(1, kMarks, kAreas, kTwoCalcs));
    frm_PROFILE& w = Open();
    // Additional parameters: shown as set, written on saving.
    {
        frm_PARAM dialog;
        // With no saved settings the dialog shows rounding to 2 and a shoe on each side.
        EXPECT_TRUE(dialog.Round2()->isChecked());
        EXPECT_TRUE(dialog.EachSide()->isChecked());
        EXPECT_EQ(dialog.windowTitle(), "Додаткові параметри розрахунків");
        dialog.Round4()->setChecked(true);
        dialog.BothOne()->setChecked(true);
        EXPECT_TRUE(dialog.Save());
    }
    // Saving writes the settings, and ReadNormSettings reads them back: rounding to 4 and one shoe
    // for both sides.
    const shoecalc::NormSettings s = shoecalc::ReadNormSettings();
    EXPECT_EQ(s.AxisRoundDownNum, 4);
    EXPECT_TRUE(s.BothSideBoot);
    {
        frm_PARAM dialog;
        EXPECT_TRUE(dialog.Round4()->isChecked());
        EXPECT_TRUE(dialog.BothOne()->isChecked());
    }
    // The About box shows the version and closes on a click.
    {
        frm_ABOUT about;
        const auto* version = about.findChild<QLabel*>("lbl_VER");
        EXPECT_EQ(version->text(), "Версія " + QString::fromStdString(pub_PUBLIC::VersionString()));
        QTest::mouseClick(&about, Qt::LeftButton);
        EXPECT_EQ(about.result(), QDialog::Accepted);
    }
    // Choosing a kind of device fills in its short name.
    {
        frm_MARK mark(*track, 0);
        mark.TypeList()->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only on user choice, so it is
        // emitted here to run the handler that fills in the short name.
        emit mark.TypeList()->activated(2);
        EXPECT_EQ(mark.ShortName()->text(), "св.");
        // The title carries the track's NUM, 11 for track code 1.
        EXPECT_EQ(mark.windowTitle(), "Колія №11 - Опис відмітки поздовжнього профілю:");
    }
    // The sample of item 3.10 stops at its template, with public message 2.
    w.ShowTab(frm_PROFILE::Calcs);
    ASSERT_TRUE(w.Action(frm_PROFILE::Act::Print)->isEnabled());
    // The sample stops at the missing template dot_TRA_EXAMPLE.xml and shows public message 2.
    w.MakeSample();
    ASSERT_EQ(Shown(), std::vector<int>{2});
    EXPECT_NE(messages.messages[0].text.find("dot_TRA_EXAMPLE.xml"), std::string::npos);
}

// For both languages every form is built and each named control is checked for text. Prefixes pick
// the kind: mn_ for actions and menus, lbl_ for labels, cmd_ and opt_ for buttons, fra_ for group
// boxes, and tbx for the text box.
TEST_F(Shoecalc, TheLanguageFileHoldsEveryTextInBothLanguages) {
    Install(Track(1, kMarks, kAreas, kTwoCalcs));
    const std::string path = station->Install().Path("Lang/Shoecalc.xml");
    for (const char* code : {"UKR", "RUS"}) {
        ASSERT_TRUE(pub_LANG::LoadLanguageFrom(path, code));
        pub_LANG::SetCode(code);
        frm_PROFILE& w = Open();
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<frm_MARK>(*track, 1));
        dialogs.push_back(std::make_unique<frm_AREA>(*track, 1, std::nullopt));
        dialogs.push_back(std::make_unique<frm_PARAM>());
        dialogs.push_back(std::make_unique<frm_ABOUT>());
        dialogs.push_back(std::make_unique<frm_CALC>(*track));
        std::vector<QWidget*> windows{&w};
        for (auto& d : dialogs) windows.push_back(d.get());
        for (QWidget* window : windows) {
            const std::string form = window->objectName().toStdString();
            EXPECT_FALSE(window->windowTitle().isEmpty()) << form << " " << code;
            for (QObject* o : window->findChildren<QObject*>()) {
                const QString name = o->objectName();
                // The "-" default lets objects that match no prefix pass the empty check below.
                QString text = QStringLiteral("-");
                if (auto* a = qobject_cast<QAction*>(o); a && !a->isSeparator() && name.startsWith("mn_")) text = a->text();
                else if (auto* m = qobject_cast<QMenu*>(o); m && name.startsWith("mn_")) text = m->title();
                else if (auto* l = qobject_cast<QLabel*>(o); l && name.startsWith("lbl_")) text = l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(o); b && (name.startsWith("cmd_") || name.startsWith("opt_"))) text = b->text();
                else if (auto* g = qobject_cast<QGroupBox*>(o); g && name.startsWith("fra_")) text = g->title();
                else if (auto* e = qobject_cast<QPlainTextEdit*>(o); e && name == "tbx") text = e->toPlainText();
                else if (auto* t = qobject_cast<QTreeWidget*>(o)) {
                    // Every tree widget has more than four columns, and each header must have a
                    // text.
                    EXPECT_GT(t->columnCount(), 4) << form << " " << name.toStdString();
                    for (int c = 0; c < t->columnCount(); ++c) EXPECT_FALSE(t->headerItem()->text(c).isEmpty());
                }
                EXPECT_FALSE(text.isEmpty()) << form << " " << name.toStdString() << " " << code;
            }
        }
        for (int tab = 0; tab < 3; ++tab) EXPECT_FALSE(w.Tabs()->tabText(tab).isEmpty());
        for (QAction* a : w.Toolbar()->actions()) {
            if (a->property("key").isValid()) {
                EXPECT_FALSE(a->toolTip().isEmpty());
            }
        }
        // The language file must have a text for each of the five profile states, the drawing
        // pieces, and each reason a calculation can be refused.
        for (int state = 0; state <= 4; ++state)
            EXPECT_FALSE(pub_LANG::ControlText("frm_PROFILE", "stb_READY(" + std::to_string(state) + ")").empty());
        for (const char* piece : {"AXIS", "GRADIENT", "LENGTH", "NORM"})
            EXPECT_FALSE(pub_LANG::ControlText("frm_PROFILE", std::string("pic_PROFILE(") + piece + ")").empty());
        for (const char* why : {"profile", "marks", "short", "areas", "profile_type", "graphical", "max_gradient", "other"})
            EXPECT_FALSE(pub_LANG::ControlText("frm_CALC", std::string("lbl_REFUSED(") + why + ")").empty()) << why;
        // Each form's numbered messages, 1 up to the count given, must have a title and a text.
        const std::pair<const char*, int> messagesOf[] = {{"frm_PROFILE", 1}, {"frm_MARK", 4}, {"frm_AREA", 5}, {"frm_CALC", 3}};
        for (const auto& [form, count] : messagesOf)
            for (int n = 1; n <= count; ++n) {
                const auto m = pub_LANG::LookupMessage(pub_LANG::FormNode(form), n, "1", "");
                EXPECT_TRUE(m.found && !m.text.empty() && !m.title.empty()) << form << " " << n << " " << code;
            }
        EXPECT_TRUE(pub_LANG::LookupMessage(6, "x", "", true).found);
        // The window is dropped before the next language opens a new one on a new track.
        window.reset();
    }
}

// --- the drawing ---------------------------------------------------------------------------

TEST(ProfileDrawingLabels, TheNamesOfTheMarksNeverCoverEachOther) {
    vtest::ScratchInstall install("Shoecalc");
    for (const char* what : {"Dic", "Xsl", "Data", "Lang", "vandrel.ini"}) install.CopyInstalled(what);
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Shoecalc.xml"), "UKR");
    const shoecalc::DrawingTexts texts{"вісь", "‰", "м", "%1"};
    // Every mark gets a slot in boxes, and an empty slot means its name was left out, allowed only
    // when everyName is false. Each placed box must lie inside the area and overlap no other; the
    // count of placed names is returned.
    auto check = [&](const cls_TRACK& track, const QRectF& area, bool everyName) -> int {
        SCOPED_TRACE(track.NameFull());
        const auto names = shoecalc::MarkNamesAsDrawn(area, track, nullptr, texts, QApplication::font());
        EXPECT_EQ(names.boxes.size(), static_cast<std::size_t>(track.NumMarks()));
        int named = 0;
        for (std::size_t i = 0; i < names.boxes.size(); ++i) {
            if (!names.boxes[i]) {
                EXPECT_FALSE(everyName) << names.texts[i].toStdString() << " is left out";
                continue;
            }
            ++named;
            EXPECT_TRUE(area.contains(QRectF(names.boxes[i]->left, names.boxes[i]->top, names.boxes[i]->width,
                                             names.boxes[i]->height)));
            for (std::size_t j = i + 1; j < names.boxes.size(); ++j) {
                if (!names.boxes[j]) continue;
                EXPECT_FALSE(shoecalc::Overlaps(*names.boxes[i], *names.boxes[j]))
                    << names.texts[i].toStdString() << " over " << names.texts[j].toStdString();
            }
        }
        return named;
    };
    // Every track of the samples, as the maximised window shows it.
    int tracks = 0;
    for (const std::string code : {"322805", "322905", "452108"}) {
        cls_XML doc;
        ASSERT_TRUE(doc.Load(code));
        // Every park track with at least one mark in the installed sample documents is drawn at
        // 1260 by 330, and every name must fit.
        for (xmlNodePtr x : vandrel::Select(doc.Source(), "//PARK/TRACK[MARKs/MARK]")) {
            cls_TRACK track;
            ASSERT_TRUE(track.Load(doc, x));
            check(track, QRectF(0, 0, 1260, 330), true);
            ++tracks;
        }
    }
    EXPECT_GT(tracks, 20);
    // 255 marks 4 m apart: no name over another, and as many as find room.
    std::vector<MarkRow> marks;
    // 255 marks 4 m apart span 0 to 1016 m, matching the single area, and are too dense to name
    // them all.
    for (int i = 0; i < 255; ++i) marks.push_back({"г.с. " + std::to_string(i), static_cast<float>(4 * i)});
    sctest::StationInstall dense(Track(1, marks, {{1016, -1.5f}}));
    dense.Install().CopyInstalled("Lang/Shoecalc.xml");
    pub_LANG::LoadLanguageFrom(dense.Install().Path("Lang/Shoecalc.xml"), "UKR");
    cls_XML doc;
    cls_TRACK track;
    ASSERT_TRUE(dense.Open(doc, track));
    EXPECT_GT(check(track, QRectF(0, 0, 1260, 330), false), 20);
}
