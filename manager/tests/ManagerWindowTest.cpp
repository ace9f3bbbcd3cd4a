// The manager's main window driven on the offscreen platform, in a scratch
// installation with the installed language file and dictionaries.
#include "TestSupport.h"
#include "Images.h"
#include "Text.h"
#include "frm_HISTORY.h"
#include "frm_MAIN.h"
#include "frm_TEST.h"
#include "pub_INI.h"
#include "pub_PUBLIC.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>

namespace fs = std::filesystem;
using vandrel::Q;
using manager::frm_HISTORY;
using manager::frm_MAIN;

namespace {

// Each test gets its own scratch installation holding the installed language file, dictionaries,
// Xsl, Dot and settings, with the Ukrainian texts loaded from that copy. Messages go to a
// MessageRecorder that answers kYes until a test sets `answer`.
class Manager : public ::testing::Test {
protected:
    void SetUp() override {
        install.CopyInstalled("Lang/Stationdesk.xml");
        install.CopyInstalled("Dic");
        install.CopyInstalled("Xsl");
        install.CopyInstalled("Dot");
        install.CopyInstalled("vandrel.ini");
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    }
    // Writes Data/<code>_TRA.xml in CP1251 from the generated station document, with the
    // template's name Вербівка replaced by `name`. `head` is passed to StationXml and defaults to
    // an unlocked document.
    void Station(const std::string& code, const std::string& name, const std::string& head = "pr_locked=\"0\"") {
        std::string xml = vtest::StationXml(code, head);
        vandrel::ReplaceAll(xml, "Вербівка", name);
        install.WriteCp1251("Data/" + code + "_TRA.xml", xml);
    }
    // Builds the main window on the fixture's cls_XML and calls Start. The checks that follow Open
    // see the state after Start, including any locks it has released.
    std::unique_ptr<frm_MAIN> Open() {
        auto w = std::make_unique<frm_MAIN>(xml);
        w->Start();
        return w;
    }
    // Finds a toolbar action by its "key" property, not by its translated text. Returns nullptr
    // when no action has that key.
    QAction* Button(frm_MAIN& w, const char* key) {
        for (QAction* a : w.Toolbar()->actions())
            if (a->property("key").toString() == key) return a;
        return nullptr;
    }
    // Texts of the station nodes under the single root, in tree order, which is what the listing
    // checks compare.
    QStringList StationTexts(frm_MAIN& w) {
        QStringList texts;
        QTreeWidgetItem* root = w.StationTree()->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) texts << root->child(i)->text(0);
        return texts;
    }

    // Declared first, so the installation exists before the recorder and the XML object are built,
    // and is destroyed after them.
    vtest::ScratchInstall install{"Stationdesk"};
    vtest::MessageRecorder messages{pub_LANG::kYes};
    cls_XML xml;
};

}  // namespace

// With an empty Data/ folder the tree holds only its root. Export, Delete and Test are off both in
// the menu (mn_ plus the key) and on the toolbar. Copy stays on, because it needs no selected
// station.
TEST_F(Manager, WithoutStationsEverythingOnAStationIsDisabled) {
    auto w = Open();
    ASSERT_EQ(w->StationTree()->topLevelItemCount(), 1);
    EXPECT_EQ(w->StationTree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(w->StationTree()->topLevelItem(0)->text(0), Q(pub_LANG::ControlText("frm_MAIN", "tv_STAT")));
    EXPECT_FALSE(w->EditorTree()->isEnabled());
    for (const char* key : {"EXPORT", "DELETE", "TEST"}) {
        EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("mn_") + QString::fromLatin1(key))->isEnabled()) << key;
        EXPECT_FALSE(Button(*w, key)->isEnabled()) << key;
    }
    EXPECT_TRUE(Button(*w, "COPY")->isEnabled());
    EXPECT_EQ(w->windowTitle(), Q(pub_LANG::LangText(vandrel::FirstChildElement(pub_LANG::FormNode("frm_MAIN"), "CAPTION"))));
    EXPECT_EQ(w->Action(frm_MAIN::Act::Copy)->text(), "Копіювати роздільний пункт з диску");
    EXPECT_EQ(Button(*w, "COPY")->toolTip(), "Копіювати роздільний пункт з диску");
}

// The file that is not XML and the .txt file are left out. The two stations are sorted by name, so
// Андріївка comes before Березанка although its code 000101 is lower. Selecting 322805 puts its
// code in panel 4 and its path in panel 2, and stores its node key S322805 in the settings.
TEST_F(Manager, StationsAreListedByNameAndTheRootSelectionEmptiesThePanels) {
    Station("322805", "Березанка");
    Station("000101", "Андріївка");
    install.Write("Data/000102_TRA.xml", "не XML");  // left out, silently
    install.Write("Data/notes.txt", "x");
    auto w = Open();
    EXPECT_EQ(StationTexts(*w), (QStringList{"Станція Андріївка", "Станція Березанка"}));
    w->StationTree()->setCurrentItem(w->StationNode("S322805"));
    EXPECT_EQ(w->Status()->PanelText(4), "322805");
    EXPECT_EQ(w->Status()->PanelText(2), Q(install.Path("Data/322805_TRA.xml")));
    EXPECT_TRUE(Button(*w, "DELETE")->isEnabled());
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Station"), "S322805");

    // Selecting the root clears both panels and disables every action that needs a station.
    w->StationTree()->setCurrentItem(w->StationTree()->topLevelItem(0));
    EXPECT_EQ(w->Status()->PanelText(2), "");
    EXPECT_EQ(w->Status()->PanelText(4), "");
    for (const char* key : {"EXPORT", "DELETE", "TEST"}) EXPECT_FALSE(Button(*w, key)->isEnabled()) << key;
    EXPECT_FALSE(w->EditorTree()->isEnabled());
}

TEST_F(Manager, TheEditorsListShowsItsInnerItemsNumbered) {
    // Of the four editors in this dictionary only the inner two (codes 8 and 9) are listed,
    // numbered from 1. A node's UserRole data is "E" plus its CODE_OBJ, for example "E9".
    install.WriteCp1251("Dic/dic_EDITOR.xml", R"XML(<?xml version="1.0" encoding="windows-1251"?><DIC>
<ITEM CODE_OBJ="7" EXE_NAME="A"><TEXT><UKR>Перший</UKR></TEXT></ITEM>
<ITEM CODE_OBJ="8" EXE_NAME="B"><TEXT><UKR>Другий</UKR></TEXT></ITEM>
<ITEM CODE_OBJ="9" EXE_NAME="C"><TEXT><UKR>Третій</UKR></TEXT></ITEM>
<ITEM CODE_OBJ="10" EXE_NAME="D"><TEXT><UKR>Четвертий</UKR></TEXT></ITEM></DIC>)XML");
    auto w = Open();
    QTreeWidgetItem* root = w->EditorTree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "1. Другий");
    EXPECT_EQ(root->child(1)->text(0), "2. Третій");
    EXPECT_EQ(root->child(1)->data(0, Qt::UserRole).toString(), "E9");
}

// Actwriter is a shell script that writes its arguments to Tmp/actwriter.args; owner_all makes it
// executable. Starting E2 for station 322905 must store E2 at once and pass the station code as
// the only argument.
TEST_F(Manager, StartingAnEditorIsRememberedForTheNextStart) {
    Station("322805", "Березанка");
    Station("322905", "Городище");
    install.Write("Actwriter", "#!/bin/sh\necho \"$*\" > \"$PWD/Tmp/actwriter.args\"\n");
    fs::permissions(install.Path("Actwriter"), fs::perms::owner_all);
    {
        auto w = Open();
        w->StationTree()->setCurrentItem(w->StationNode("S322905"));
        w->EditorTree()->setCurrentItem(w->EditorNode("E2"));
        w->StartEditor();
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Editor"), "E2");
        // Until the started editor has written its whole line.
        for (int i = 0; i < 200 && vtest::ReadFile(install.Path("Tmp/actwriter.args")).find('\n') == std::string::npos; ++i)
            QThread::msleep(30);
        EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/actwriter.args")), "322905\n");

        // An editor that is not installed says so and starts nothing.
        w->EditorTree()->setCurrentItem(w->EditorNode("E1"));
        w->StartEditor();
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_EQ(messages.messages.back().number, 2);
        EXPECT_NE(messages.messages.back().text.find(install.Base() + "Yardbook"), std::string::npos);
    }
    // A new window selects the remembered station and E1, the last editor chosen even though it
    // did not start, and shows 322905 in panel 4.
    auto again = Open();
    EXPECT_EQ(again->StationTree()->currentItem(), again->StationNode("S322905"));
    EXPECT_EQ(again->EditorTree()->currentItem(), again->EditorNode("E1"));
    EXPECT_EQ(again->Status()->PanelText(4), "322905");
}

TEST_F(Manager, CopyFromDiskRefusesTheDataFoldersOwnFileAndAnExistingName) {
    Station("012345", "Вербівка");
    install.WriteCp1251("Other/012345_TRA.xml", vtest::StationXml("12345"));
    install.WriteCp1251("Other/054321_TRA.xml", vtest::StationXml("54321"));
    fs::permissions(install.Path("Other/054321_TRA.xml"), fs::perms::owner_read);
    auto w = Open();
    const std::string original = vtest::ReadFile(install.Path("Data/012345_TRA.xml"));
    QString chosen;
    // Replaces the file dialog, so each CopyFromDisk takes `chosen`. An empty string is a cancel
    // and shows nothing.
    w->chooseStationFile = [&](QWidget*) { return chosen; };

    // A file whose name already exists in Data/ gets message 5. The data folder's own file gets
    // message 4. Neither call changes the existing document byte for byte.
    chosen = Q(install.Path("Other/012345_TRA.xml"));
    w->CopyFromDisk();
    chosen = Q(install.Path("Data/012345_TRA.xml"));
    w->CopyFromDisk();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].number, 5);
    EXPECT_EQ(messages.messages[1].number, 4);
    EXPECT_EQ(vtest::ReadFile(install.Path("Data/012345_TRA.xml")), original);

    chosen = QString();  // cancelled
    w->CopyFromDisk();
    EXPECT_EQ(messages.messages.size(), 2u);

    // A file that is no station document stays out of the data folder.
    install.Write("Other/077777_TRA.xml", "not XML at all");
    // Non-XML input gets message 9 naming the file. pop_back keeps the count at 3 for the next
    // check.
    chosen = Q(install.Path("Other/077777_TRA.xml"));
    w->CopyFromDisk();
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[2].number, 9);
    EXPECT_NE(messages.messages[2].text.find("077777_TRA.xml"), std::string::npos);
    EXPECT_FALSE(fs::exists(install.Path("Data/077777_TRA.xml")));
    messages.messages.pop_back();

    // Nor does a document of another station under this name.
    install.WriteCp1251("Other/700001_TRA.xml", vtest::StationXml("12345"));
    chosen = Q(install.Path("Other/700001_TRA.xml"));
    w->CopyFromDisk();
    ASSERT_EQ(messages.messages.size(), 3u);
    // A document of station 12345 offered as 700001 gets message 12 and is not copied.
    EXPECT_EQ(messages.messages[2].number, 12);
    EXPECT_FALSE(fs::exists(install.Path("Data/700001_TRA.xml")));
    messages.messages.pop_back();

    // The read-only source is still copied and listed, with message 6 naming the file. The copy in
    // Data/ is owner-writable. Afterwards the working directory is the installation base.
    chosen = Q(install.Path("Other/054321_TRA.xml"));
    w->CopyFromDisk();
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[2].number, 6);
    EXPECT_NE(messages.messages[2].text.find("054321_TRA.xml"), std::string::npos);
    EXPECT_TRUE(QFileInfo(Q(install.Path("Data/054321_TRA.xml"))).permissions() & QFileDevice::WriteOwner);
    EXPECT_NE(w->StationNode("S054321"), nullptr);
    EXPECT_EQ(QDir::currentPath() + "/", Q(install.Base()));
}

// A document of station 12345 stored as 700001_TRA.xml is listed by its file name, ahead of the
// station names, and its node key comes from the file name. Deleting it removes that file only and
// keeps 012345 listed.
TEST_F(Manager, AFileOfAnotherStationIsListedAsTheFileAndDeletedAlone) {
    Station("012345", "Вербівка");
    // Put there by hand: the document of 012345 under another code's name.
    install.WriteCp1251("Data/700001_TRA.xml", vtest::StationXml("12345"));
    auto w = Open();
    EXPECT_EQ(StationTexts(*w), (QStringList{"700001_TRA.xml", "Станція Вербівка"}));
    QTreeWidgetItem* stray = w->StationNode("S700001");
    ASSERT_NE(stray, nullptr);
    w->StationTree()->setCurrentItem(stray);
    w->Action(frm_MAIN::Act::Delete)->trigger();
    EXPECT_FALSE(fs::exists(install.Path("Data/700001_TRA.xml")));
    EXPECT_TRUE(fs::exists(install.Path("Data/012345_TRA.xml")));
    EXPECT_NE(w->StationNode("S012345"), nullptr);
}

// The Delete key on the tree asks with message 1, which names the node's text. With kNo the file
// and node stay. The action with kYes deletes both, selects the root and so disables Delete.
TEST_F(Manager, DeleteAsksFirst) {
    Station("012345", "Вербівка");
    auto w = Open();
    w->StationTree()->setCurrentItem(w->StationNode("S012345"));
    messages.answer = pub_LANG::kNo;
    QTest::keyClick(w->StationTree(), Qt::Key_Delete);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].number, 1);
    EXPECT_NE(messages.messages[0].text.find("Станція Вербівка"), std::string::npos);
    EXPECT_TRUE(fs::exists(install.Path("Data/012345_TRA.xml")));
    EXPECT_NE(w->StationNode("S012345"), nullptr);

    messages.answer = pub_LANG::kYes;
    w->Action(frm_MAIN::Act::Delete)->trigger();
    EXPECT_FALSE(fs::exists(install.Path("Data/012345_TRA.xml")));
    EXPECT_EQ(w->StationNode("S012345"), nullptr);
    EXPECT_EQ(w->StationTree()->currentItem(), w->StationTree()->topLevelItem(0));
    EXPECT_FALSE(w->Action(frm_MAIN::Act::Delete)->isEnabled());
}

TEST_F(Manager, DeleteWithoutItsQuestionDeletesNothing) {
    Station("012345", "Вербівка");
    // A language file that lacks the question: no answer is not a yes.
    std::string lang = vtest::FromCp1251(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")));
    // Cuts out the whole MSG element of number 1: the erase runs from its start tag to the end of
    // the following "</MSG>" (6 characters). Reloading makes the cut language file the one the
    // window uses.
    const auto from = lang.find("<MSG NUM=\"1\" BTN=\"292\">");
    ASSERT_NE(from, std::string::npos);
    lang.erase(from, lang.find("</MSG>", from) + 6 - from);
    install.WriteCp1251("Lang/Stationdesk.xml", lang);
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    auto w = Open();
    w->StationTree()->setCurrentItem(w->StationNode("S012345"));
    w->Action(frm_MAIN::Act::Delete)->trigger();
    // No message is recorded, so no question was asked, and without an answer nothing is deleted.
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(fs::exists(install.Path("Data/012345_TRA.xml")));
    EXPECT_NE(w->StationNode("S012345"), nullptr);
}

// Starting removes the partial-save leftover that sits beside 000001 and releases that document's
// lock. 000002 is a symlink to a file outside Data/: its target stays byte for byte the same, and
// message 11 names the link's file.
TEST_F(Manager, StartClearsLeftoversOfKilledSavesAndWritesNothingThroughALink) {
    Station("000001", "Перша", "pr_locked=\"1\"");
    install.Write("Data/000001_TRA.xml.Zq81Lm", "<DOCUMENT><HEAD pr_locked=");
    // A document that is a link to a file outside the installation.
    const std::string outside = install.Path("outside.xml");
    std::string xml = vtest::StationXml("000002", "pr_locked=\"1\"");
    install.WriteCp1251("outside.xml", xml);
    const std::string before = vtest::ReadFile(outside);
    fs::create_symlink(outside, install.Path("Data/000002_TRA.xml"));

    auto w = Open();
    EXPECT_FALSE(fs::exists(install.Path("Data/000001_TRA.xml.Zq81Lm")));
    EXPECT_NE(vtest::FromCp1251(vtest::ReadFile(install.Path("Data/000001_TRA.xml"))).find("pr_locked=\"0\""),
              std::string::npos);
    EXPECT_EQ(vtest::ReadFile(outside), before);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].number, 11);
    EXPECT_NE(messages.messages[0].text.find("000002_TRA.xml"), std::string::npos);
}

// The lock written with a leading space (" 1") is released like the plain one. Every document gets
// the current version string, while date_update keeps the value the test expects.
TEST_F(Manager, StartReleasesLocksAndSetsTheVersionButNotTheDate) {
    Station("000001", "Перша");
    Station("000002", "Друга", "pr_locked=\"1\"");
    Station("000003", "Третя", "pr_locked=\" 1\"");
    auto w = Open();
    EXPECT_EQ(StationTexts(*w).size(), 3);
    for (const char* code : {"000001", "000002", "000003"}) {
        const std::string text = vtest::FromCp1251(vtest::ReadFile(install.Path(std::string("Data/") + code + "_TRA.xml")));
        EXPECT_NE(text.find("pr_locked=\"0\""), std::string::npos) << code;
        EXPECT_NE(text.find("version=\"" + pub_PUBLIC::VersionString() + "\""), std::string::npos) << code;
        EXPECT_NE(text.find("date_update=\"01.02.2024 10:15\""), std::string::npos) << code;
    }
}

// The analysis window runs modally inside trigger. The zero-delay singleShot therefore runs in
// that window's event loop: it checks the window and closes it so that trigger returns. `seen`
// shows that the callback ran, because the ASSERT inside the lambda leaves only the lambda.
TEST_F(Manager, AnalysisOfTheSelectedStation) {
    install.CopyInstalled("Data/322905_TRA.xml");
    auto w = Open();
    w->StationTree()->setCurrentItem(w->StationNode("S322905"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<vandrel::frm_TEST*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        seen = true;
        EXPECT_TRUE(window->windowTitle().endsWith("Городище-Подільське"));
        QTreeWidgetItem* root = window->Tree()->topLevelItem(0);
        EXPECT_GT(root->childCount(), 2);  // the catalogue's sections
        // The counts of the status bar are those of the findings the tree
        // lists ("[code] - text"), critical ones by their icon.
        const QImage criticalIcon = vandrel::ImageIcon(QStringLiteral("CRITICAL")).pixmap(16).toImage();
        // A finding is a node whose text starts with '[', and it is critical when its 16-pixel
        // icon image equals the CRITICAL one. Panel 2 must equal all findings, panel 5 the
        // critical ones, and panel 8 the rest.
        int listed = 0;
        int critical = 0;
        for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it) {
            if (!(*it)->text(0).startsWith(u'[')) continue;
            ++listed;
            if ((*it)->icon(0).pixmap(16).toImage() == criticalIcon) ++critical;
        }
        EXPECT_GT(listed, 0);
        EXPECT_EQ(window->Status()->PanelText(2).toInt(), listed);
        EXPECT_EQ(window->Status()->PanelText(5).toInt(), critical);
        EXPECT_EQ(window->Status()->PanelText(8).toInt(), listed - critical);
        window->close();
    });
    w->Action(frm_MAIN::Act::Test)->trigger();
    EXPECT_TRUE(seen);
}

// Versions keep the dictionary's order (5.3.12, 4.10.0, 5.4.1), not numeric order. An item joins
// the editor name of EDITOR_CODE_REF with its UKR text, and the unknown reference 99 leaves the
// name empty before " - ". The version without items has no children.
TEST_F(Manager, HistoryListsVersionsInDictionaryOrder) {
    install.WriteCp1251("Dic/dic_HISTORY.xml", R"XML(<?xml version="1.0" encoding="windows-1251"?><HISTORY>
<VERSION MAJOR="5" MINOR="3" REVISION="12"><ITEM EDITOR_CODE_REF="2"><UKR>Друк актів</UKR><RUS>Печать актов</RUS></ITEM>
<ITEM EDITOR_CODE_REF="99"><UKR>Загальне</UKR></ITEM></VERSION>
<VERSION MAJOR="4" MINOR="10" REVISION="0"/>
<VERSION MAJOR="5" MINOR="4" REVISION="1"/></HISTORY>)XML");
    frm_HISTORY window;
    QTreeWidget* tv = window.Tree();
    ASSERT_EQ(tv->topLevelItemCount(), 3);
    EXPECT_EQ(tv->topLevelItem(0)->text(0), "Стелвар 5.3.12");
    EXPECT_EQ(tv->topLevelItem(1)->text(0), "Стелвар 4.10.0");
    EXPECT_EQ(tv->topLevelItem(2)->text(0), "Стелвар 5.4.1");
    EXPECT_EQ(tv->topLevelItem(1)->childCount(), 0);
    ASSERT_EQ(tv->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tv->topLevelItem(0)->child(0)->text(0), "Редактор ТРА станції - Друк актів");
    EXPECT_EQ(tv->topLevelItem(0)->child(1)->text(0), " - Загальне");
    EXPECT_TRUE(tv->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(tv->currentItem(), tv->topLevelItem(0));
}

// Reads the installed dic_HISTORY.xml, which must list at least one version under the same name
// prefix.
TEST_F(Manager, InstalledHistoryAndAboutBox) {
    frm_HISTORY history;
    ASSERT_GT(history.Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(history.Tree()->topLevelItem(0)->text(0).startsWith("Стелвар "));
    EXPECT_FALSE(history.windowTitle().isEmpty());
}
