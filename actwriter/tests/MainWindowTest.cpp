// Actwriter's start, main window and new act dialog, driven on the offscreen
// platform in a scratch installation with the installed language file,
// templates and transforms.
#include "UiFixture.h"
#include "TextFile.h"
#include "cls_ITEM.h"
#include "frm_MAIN.h"
#include "frm_TABLE.h"
#include "frm_TEST.h"
#include "frm_TEXT.h"
#include "frm_TRA_NEW.h"
#include "pub_INI.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using actwriter::frm_MAIN;
using actwriter::frm_TABLE;
using actwriter::frm_TEXT;
using actwriter::frm_TRA_NEW;

using awtest::StationWith;
using vandrel::Q;

namespace {

// Helpers shared by the main window tests; session, messages, install and the Station and Open
// helpers come from awtest::UiTest.
class ActwriterMain : public awtest::UiTest {
protected:
    // Start runs before the window is returned, so callers see the trees already filled. Every
    // test calls this only after Open.
    std::unique_ptr<frm_MAIN> Window() {
        auto w = std::make_unique<frm_MAIN>(*session);
        w->Start();
        return w;
    }
    // Finds a toolbar action by its "key" property, the same property the language test uses to
    // name toolbar entries. Returns nullptr when no action has the key.
    QAction* Button(frm_MAIN& w, const char* key) {
        for (QAction* a : w.Toolbar()->actions())
            if (a->property("key").toString() == key) return a;
        return nullptr;
    }
    // Child keys in display order, read from column 0's Qt::UserRole data; the order comparisons
    // in the tests rely on that order.
    QStringList Keys(QTreeWidgetItem* parent) {
        QStringList keys;
        for (int i = 0; i < parent->childCount(); ++i) keys << parent->child(i)->data(0, Qt::UserRole).toString();
        return keys;
    }
    QStringList Keys(QTreeWidget* tree) {
        QStringList keys;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) keys << tree->topLevelItem(i)->data(0, Qt::UserRole).toString();
        return keys;
    }
    // Three acts: the station's and those of the park systems 1 and 2.
    void ThreeActs() {
        // The act TIDs are the station code, optionally followed by a two-digit park system code.
        // Each act has a different DATE_UPDATE, so status panel 4 tells which act is current.
        Station("123456", StationWith("123456", 1, 2, 3,
            "<PARKI><PARK_SYSTEM CODE=\"1\" NAME_FULL=\"Парна система\"/><PARK_SYSTEM CODE=\"2\" NAME_FULL=\"Непарна система\"/></PARKI>"
            "<TRA_SECTION><TRA TID=\"123456\" DU41A=\"0\" DATE_UPDATE=\"01.01.2025 10:00\"/>"
            "<TRA TID=\"12345601\" DU41A=\"0\" DATE_UPDATE=\"02.01.2025 10:00\"/>"
            "<TRA TID=\"12345602\" DU41A=\"1\" DATE_UPDATE=\"03.01.2025 10:00\"/></TRA_SECTION>"));
    }
};

}  // namespace

// The opening itself is the foundation's editing session; the program tells
// the user (the process test sees message 4), its session tells nothing.
TEST_F(ActwriterMain, ALockedDocumentOpensNothingAndTheSessionShowsNothing) {
    // The station file is already marked as locked. Open must refuse it, record no message and
    // leave the file byte for byte as it was.
    Station("123456", vtest::StationXml("123456", "pr_locked=\"1\""));
    const std::string before = vtest::ReadFile(install->Path("Data/123456_TRA.xml"));
    actwriter::Session locked;
    EXPECT_EQ(locked.Open("123456"), actwriter::OpenResult::LockedByOther);
    EXPECT_FALSE(locked.IsOpen());
    EXPECT_TRUE(messages->messages.empty());
    EXPECT_EQ(vtest::ReadFile(install->Path("Data/123456_TRA.xml")), before);

    // No argument and a path-like argument both give no station. Only the first argument is used,
    // and "22905" comes back padded to six digits as "022905".
    EXPECT_EQ(actwriter::ParseCommandLine({}), std::nullopt);
    EXPECT_EQ(actwriter::ParseCommandLine({"../x"}), std::nullopt);
    EXPECT_EQ(actwriter::ParseCommandLine({"22905", "more"}), "022905");
}

// The lock is written to disk at Open as pr_locked="1". Close writes pr_locked="0" and keeps the
// windows-1251 declaration.
TEST_F(ActwriterMain, TheSessionLocksAndItsEndUnlocksInTheOnDiskForm) {
    Station("123456", vtest::StationXml("123456"));
    Open("123456");
    EXPECT_NE(File("123456").find("pr_locked=\"1\""), std::string::npos);
    EXPECT_TRUE(session->Close());
    const std::string file = File("123456");
    EXPECT_NE(file.find("pr_locked=\"0\""), std::string::npos);
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u);
    EXPECT_NE(file.find("date_update=\"01.02.2024 10:15\""), std::string::npos);  // the end keeps the date
}

TEST_F(ActwriterMain, TheFormsOfferedFollowTypeCharacterAndClass) {
    using actwriter::FormOffer;
    // Each row is type, character, class and the expected offer. Type 2 gives ДУ-41А only. With
    // type 1 and character 4, class 3 offers both forms, while classes 2 and 6 offer ДУ-41 only.
    const struct { int type, character, cls; FormOffer offer; } cases[] = {
        {2, 4, 3, FormOffer::DU41AOnly},      {1, 2, 3, FormOffer::DU41Only},
        {1, 4, 2, FormOffer::DU41Only},       {1, 4, 6, FormOffer::DU41Only},
        {1, 4, 3, FormOffer::BothDU41Chosen}, {1, 5, 4, FormOffer::DU41AOnly},
        {1, 5, 1, FormOffer::BothDU41Chosen}, {1, 7, 3, FormOffer::DU41Only},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actwriter::OfferedForms(c.type, c.character, c.cls), c.offer) << c.type << c.character << c.cls;

    // In the dialog: both offered with ДУ-41 chosen, then ДУ-41 alone.
    for (const auto& [cls, both] : {std::pair{3, true}, std::pair{2, false}}) {
        Station("123456", StationWith("123456", 1, 4, cls, ""));
        Open("123456");
        frm_TRA_NEW dialog(*session);
        EXPECT_TRUE(dialog.OptionDU41()->isChecked()) << cls;
        EXPECT_TRUE(dialog.OptionDU41()->isEnabled()) << cls;
        EXPECT_EQ(dialog.OptionDU41A()->isEnabled(), both) << cls;
        EXPECT_FALSE(dialog.OptionDU41A()->isChecked()) << cls;
        // Drops the session so the next pass opens the rewritten station afresh.
        session.reset();
    }
}

// Objects that have no act are listed. Park system 3 becomes T12345603 and its parks become
// T1234560301 and T1234560302. Under system 0, park 5 becomes T1234560005, while the system itself
// and park 0 are not listed.
TEST_F(ActwriterMain, TheNewActDialogListsObjectsWithoutAnActAndCreatesOne) {
    Station("123456", StationWith("123456", 1, 2, 3,
        "<PARKI><PARK_SYSTEM CODE=\"3\" NAME_FULL=\"Система 3\"><PARK CODE=\"1\" NAME_FULL=\"Парк 1\"/>"
        "<PARK CODE=\"2\" NAME_FULL=\"Парк 2\"/></PARK_SYSTEM>"
        "<PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\"><PARK CODE=\"0\" NAME_FULL=\"(колії)\"/><PARK CODE=\"5\" NAME_FULL=\"Парк 5\"/></PARK_SYSTEM></PARKI>"));
    Open("123456");
    auto w = Window();
    EXPECT_TRUE(w->Action(frm_MAIN::Act::Add)->isEnabled());
    {
        frm_TRA_NEW dialog(*session);
        EXPECT_EQ(Keys(dialog.Tree()), (QStringList{"T123456", "T12345603", "T1234560301", "T1234560302", "T1234560005"}));
        // The station row ends with the station name and the empty park name, leaving a trailing
        // space.
        EXPECT_TRUE(dialog.Tree()->topLevelItem(0)->text(0).endsWith("Вербівка "));
        EXPECT_TRUE(dialog.Tree()->topLevelItem(4)->text(0).endsWith("Вербівка Парк 5"));
        // OK stays disabled until a row is chosen.
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
    }
    // The user clicks the park system 3 (OK comes alive), answers No, then
    // double-clicks it and answers Yes: the act is made.
    std::string asked;
    // Drives the modal dialog that the ADD button opens; the callback's return value is handed
    // back as the dialog's result.
    OnModal([&](QDialog& d) {
        auto& dialog = dynamic_cast<frm_TRA_NEW&>(d);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QPoint at = dialog.Tree()->visualItemRect(dialog.Tree()->topLevelItem(1)).center();
        QTest::mouseClick(dialog.Tree()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        // With the answer No, nothing is created and the dialog stays open. The double-click that
        // follows, answered Yes, creates the act.
        messages->answer = pub_LANG::kNo;
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.Created(), nullptr);
        messages->answer = pub_LANG::kYes;
        QTest::mouseDClick(dialog.Tree()->viewport(), Qt::LeftButton, {}, at);
        // The last recorded message is the confirmation question, which names the object and the
        // form.
        asked = messages->messages.back().text;
        return dialog.result();
    });
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Clicks the toolbar's own button widget rather than triggering the action, so the button's
    // enabled state is part of the path.
    QTest::mouseClick(w->Toolbar()->widgetForAction(Button(*w, "ADD")), Qt::LeftButton);
    EXPECT_NE(asked.find("Вербівка Система 3 (форма ДУ-41)"), std::string::npos) << asked;
    QTreeWidgetItem* node = w->ActTree()->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->data(0, Qt::UserRole).toString(), "T12345603");
    ASSERT_NE(w->CurrentAct(), nullptr);
    EXPECT_EQ(w->CurrentAct()->TID(), "12345603");
    EXPECT_GT(w->ItemTree()->topLevelItem(0)->childCount(), 5);  // the ДУ-41 template's items
    const std::string file = File("123456");
    EXPECT_NE(file.find("<TRA TID=\"12345603\""), std::string::npos);
    // The new act's key is stored as the last selection under "TRA".
    EXPECT_EQ(pub_INI::GetOwnIni("TRA"), "T12345603");

    // The next dialog no longer lists that object.
    frm_TRA_NEW again(*session);
    // Park system 3 has an act now, so it drops out, while its parks stay listed.
    EXPECT_EQ(Keys(again.Tree()), (QStringList{"T123456", "T1234560301", "T1234560302", "T1234560005"}));
}

// Accepting while the answer is No leaves the dialog's result at 0, and the file gets no TRA
// element.
TEST_F(ActwriterMain, AnswerNoStaysInTheDialogAndCreatesNothing) {
    Station("123456", StationWith("123456", 1, 2, 3, ""));
    Open("123456");
    messages->answer = pub_LANG::kNo;
    frm_TRA_NEW dialog(*session);
    dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
    dialog.Accept();
    EXPECT_EQ(dialog.Created(), nullptr);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(File("123456").find("<TRA "), std::string::npos);
}

TEST_F(ActwriterMain, MovingTheSecondOfThreeActsUpMakesItFirstEverywhere) {
    ThreeActs();
    Open("123456");
    auto w = Window();
    QTreeWidgetItem* root = w->ActTree()->topLevelItem(0);
    // The middle act can move either way.
    w->ActTree()->setCurrentItem(w->ActNode("T12345601"));
    EXPECT_TRUE(w->Action(frm_MAIN::Act::Up)->isEnabled());
    EXPECT_TRUE(w->Action(frm_MAIN::Act::Down)->isEnabled());
    Button(*w, "UP")->trigger();
    // The move is checked in three places: the tree order, the session's 1-based act list and the
    // order of the TIDs in the file. Up is disabled once the act is first.
    EXPECT_EQ(Keys(root), (QStringList{"T12345601", "T123456", "T12345602"}));
    EXPECT_EQ(w->ActTree()->currentItem(), w->ActNode("T12345601"));
    EXPECT_FALSE(w->Action(frm_MAIN::Act::Up)->isEnabled());
    EXPECT_EQ(session->Acts().Item(1)->TID(), "12345601");
    const std::string file = File("123456");
    EXPECT_LT(file.find("TID=\"12345601\""), file.find("TID=\"123456\""));
    // Panel 4 shows the current act's date, here 12345601's date from ThreeActs.
    EXPECT_EQ(w->Status()->PanelText(4), "02.01.2025 10:00");
}

TEST_F(ActwriterMain, DeletingTheOnlyActSelectsTheRootAndEmptiesTheItems) {
    Station("123456", StationWith("123456", 1, 2, 3, "<TRA_SECTION><TRA TID=\"123456\" DU41A=\"0\" DATE_UPDATE=\"01.01.2025 10:00\"/></TRA_SECTION>"));
    Open("123456");
    auto w = Window();
    w->ActTree()->setCurrentItem(w->ActNode("T123456"));
    ASSERT_GT(w->ItemTree()->topLevelItemCount(), 0);
    // Answering No keeps the act. The answer Yes then deletes it, selects the root, empties the
    // item tree, clears the current act and panel 4, and removes the TRA element from the file.
    messages->answer = pub_LANG::kNo;
    w->DeleteAct();
    EXPECT_NE(w->ActNode("T123456"), nullptr);
    messages->answer = pub_LANG::kYes;
    w->DeleteAct();
    EXPECT_EQ(w->ActNode("T123456"), nullptr);
    EXPECT_EQ(w->ActTree()->currentItem(), w->ActTree()->topLevelItem(0));
    EXPECT_EQ(w->ItemTree()->topLevelItemCount(), 0);
    EXPECT_EQ(w->CurrentAct(), nullptr);
    EXPECT_EQ(File("123456").find("<TRA "), std::string::npos);
    EXPECT_EQ(w->Status()->PanelText(4), "");
}

TEST_F(ActwriterMain, TheItemTreeTakesTheCommandsAwayUntilTheNextActClick) {
    ThreeActs();
    Open("123456");
    auto w = Window();
    w->show();
    w->ActTree()->setCurrentItem(w->ActNode("T123456"));
    EXPECT_TRUE(Button(*w, "DEL")->isEnabled());
    EXPECT_FALSE(Button(*w, "UP")->isEnabled());
    EXPECT_TRUE(Button(*w, "PRINT")->isEnabled());
    // Focusing the item tree disables all six toolbar commands; processEvents delivers the focus
    // change first.
    w->ItemTree()->setFocus();
    QApplication::processEvents();
    for (const char* key : {"ADD", "DEL", "UP", "DOWN", "PRINT", "TEST"}) EXPECT_FALSE(Button(*w, key)->isEnabled()) << key;
    const QRect at = w->ActTree()->visualItemRect(w->ActNode("T123456"));
    // A real click on an act gives the commands back; the first act still cannot move up, so UP is
    // left out of the check. The tooltip text comes from the Ukrainian language file.
    QTest::mouseClick(w->ActTree()->viewport(), Qt::LeftButton, {}, at.center());
    for (const char* key : {"DEL", "DOWN", "PRINT", "TEST"}) EXPECT_TRUE(Button(*w, key)->isEnabled()) << key;
    EXPECT_EQ(Button(*w, "DEL")->toolTip(), "Видалити ТРА");
}

TEST_F(ActwriterMain, TheLastSelectionComesBackAndAGoneKeyIsIgnored) {
    SampleStation("322905");
    // The stored "TRA" and "Item" keys bring back both selections when the window starts.
    pub_INI::SetOwnIni("TRA", "T32290501");
    pub_INI::SetOwnIni("Item", "T030400");
    Open("322905");
    {
        auto w = Window();
        EXPECT_EQ(w->ActTree()->currentItem(), w->ActNode("T32290501"));
        ASSERT_NE(w->ItemNode("T030400"), nullptr);
        EXPECT_EQ(w->ItemTree()->currentItem(), w->ItemNode("T030400"));
        // Panel 2 holds the data file's path followed by a space.
        EXPECT_EQ(w->Status()->PanelText(2), Q(install->Path("Data/322905_TRA.xml") + " "));
        EXPECT_FALSE(w->Status()->PanelText(4).isEmpty());
        // A table item whose template has text fields carries its note.
        bool note = false;
        // Note nodes carry keys that start with 'N', as N031000 does for the table item T031000.
        for (QTreeWidgetItemIterator it(w->ItemTree()); *it; ++it)
            note = note || (*it)->data(0, Qt::UserRole).toString().startsWith('N');
        EXPECT_TRUE(note);
    }
    // An unknown act key leaves the root selected and the item tree empty.
    pub_INI::SetOwnIni("TRA", "T999999");
    auto w = Window();
    EXPECT_EQ(w->ActTree()->currentItem(), w->ActTree()->topLevelItem(0));
    EXPECT_EQ(w->ItemTree()->topLevelItemCount(), 0);
}

TEST_F(ActwriterMain, ADoubleClickOpensTheWindowOfTheItemsType) {
    SampleStation("322905");
    Open("322905");
    // The title page is printed through a viewer whose call is recorded in the file "viewed", read
    // after ViewerSettled.
    RecordingViewer();  // the title page is printed
    auto w = Window();
    w->ActTree()->setCurrentItem(w->ActNode("T322905"));
    QStringList opened;
    OnModal([&](QDialog& d) {
        if (auto* table = dynamic_cast<frm_TABLE*>(&d)) opened << "table:" + table->windowTitle();
        else if (dynamic_cast<frm_TEXT*>(&d)) opened << "text:" + d.windowTitle();
        // Closing and returning 0 lets each modal window return at once.
        d.close();
        return 0;
    });
    for (const char* key : {"T031000", "N031000", "T030100", "T030000", "T000100"}) {
        QTreeWidgetItem* node = w->ItemNode(key);
        ASSERT_NE(node, nullptr) << key;
        // Every opening stores the item's key under "Item", even for items that open no window.
        w->OpenItem(node);
        EXPECT_EQ(pub_INI::GetOwnIni("Item"), key);
    }
    // T031000 opens the table, its note N031000 opens a text window, and T030100 opens a text
    // window for clause 3.1. T030000 and T000100 open no window.
    ASSERT_EQ(opened.size(), 3);  // a section heading and the title page open no window
    EXPECT_EQ(opened[0], "table:ТРА - Городище-Подільське  (форма ДУ-41) - пункт 3.10");
    EXPECT_TRUE(opened[1].startsWith("text:")) << opened[1].toStdString();
    EXPECT_TRUE(opened[2].endsWith(" - пункт 3.1")) << opened[2].toStdString();
    EXPECT_EQ(w->CurrentItem()->Code(), "000100");
    ViewerSettled();
    std::string viewed;
    ASSERT_TRUE(vandrel::ReadWholeFile(install->Path("viewed"), viewed));
    EXPECT_NE(viewed.find("/Tmp/322905 000100 "), std::string::npos) << viewed;
}

TEST_F(ActwriterMain, AMoveTheFileRefusesIsToldAndTheTreeStays) {
    ThreeActs();
    Open("123456");
    auto w = Window();
    w->ActTree()->setCurrentItem(w->ActNode("T12345601"));
    // With the data file read-only, moving 12345601 up fails and exactly one message is recorded:
    // message 2.
    vtest::MakeReadOnly(install->Path("Data/123456_TRA.xml"));
    w->MoveAct(true);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].number, 2);
    // Both the tree and the session's list keep 12345601 second.
    EXPECT_EQ(Keys(w->ActTree()->topLevelItem(0)), (QStringList{"T123456", "T12345601", "T12345602"}));
    EXPECT_EQ(session->Acts().Item(2)->TID(), "12345601");
    vtest::MakeReadOnly(install->Path("Data/123456_TRA.xml"), false);
}
