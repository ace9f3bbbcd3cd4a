// The main window and the two dialogs, driven offscreen on a small station.
#include "CDlgGroup.h"
#include "CDlgRegion.h"
#include "CMainFrame.h"
#include "FormTexts.h"
#include "ShuntmapFixture.h"
#include "ShuntmapMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

using namespace shuntmap;
using namespace smtest;

namespace {

// Three areas with codes and numbers 1, 2 and 4, each with its number shown. Only the first has a
// group, in park 1, with one reference to station track 12. Area 4 makes number 4 taken in the
// area dialog, and area 2 sits in the middle, so it offers both moves.
const std::string kAreas =
    "<MANEVRY comment=\"Районы работы маневровых локомотивов\">"
    "<MREGION CODE=\"1\" NUM=\"1\" PR_SHOW_NUM=\"1\">"
    "<MGROUP CODE=\"1\" PARK_CODE_REF=\"1\" NAME=\"\" PR_ALL_TRACK=\"0\">"
    "<TRACK_REF CODE=\"1\" STATION_TRACK_CODE_REF=\"12\"/></MGROUP></MREGION>"
    "<MREGION CODE=\"2\" NUM=\"2\" PR_SHOW_NUM=\"1\"/>"
    "<MREGION CODE=\"4\" NUM=\"4\" PR_SHOW_NUM=\"1\"/></MANEVRY>";

// Each test opens the station with the given shunting areas and builds the main window over the
// app and document. It then reads the recorder's messages to see what the user was shown.
class Windows : public ShuntmapFixture {
protected:
    void OpenWindow(const std::string& manevry = kAreas) {
        Open(manevry);
        window = std::make_unique<CMainFrame>(*app, *doc);
        // Whatever was said while opening is dropped, so each test's message counts start from
        // zero.
        recorder->messages.clear();
    }
    void TearDown() override {
        // The window keeps references to the app and document, so it goes before the base teardown
        // releases them.
        window.reset();
        ShuntmapFixture::TearDown();
    }
    // The station root is the only top-level node of the area tree, so index 0 is the first area
    // under it.
    QTreeWidgetItem* AreaNode(int index) const { return window->AreaTree()->topLevelItem(0)->child(index); }
    // The enabled items of the context menu, by the command's control name.
    std::string Offered(QTreeWidget* tree, QTreeWidgetItem* item) {
        std::string out;
        // The menu must outlive the loop: a temporary in the range would be
        // gone, with its actions, before the first of them is read.
        const auto menu = window->ContextMenu(tree, item);
        // Separators carry no command name and are skipped. Disabled commands are left out, so a
        // case compares with one string such as "mn_ADD mn_EDIT mn_DEL mn_DOWN".
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled()) out += (out.empty() ? "" : " ") + vandrel::S(a->objectName());
        return out;
    }
    // The texts of a list's items, top to bottom, for comparing with a literal list.
    static QStringList Texts(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    std::unique_ptr<CMainFrame> window;
};

}  // namespace

TEST_F(Windows, TheContextMenuOffersWhatTheNodeAllows) {
    OpenWindow();
    QTreeWidget* areas = window->AreaTree();
    QTreeWidgetItem* root = areas->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Станція Вербівка");
    // The root offers only adding. The first area cannot go up, the last cannot go down, and the
    // middle one offers all five commands.
    ASSERT_EQ(root->childCount(), 3);
    const struct {
        QTreeWidgetItem* item;
        const char* offered;
    } cases[] = {
        {root, "mn_ADD"},
        {AreaNode(0), "mn_ADD mn_EDIT mn_DEL mn_DOWN"},
        {AreaNode(1), "mn_ADD mn_EDIT mn_DEL mn_UP mn_DOWN"},
        {AreaNode(2), "mn_ADD mn_EDIT mn_DEL mn_UP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vandrel::S(c.item->text(0)));
        EXPECT_EQ(Offered(areas, c.item), c.offered);
        // The toolbar follows the node chosen.
        areas->setCurrentItem(c.item);
        std::string enabled;
        // The toolbar holds the same five actions with the same object names in the same order, so
        // its enabled ones must join into the menu's string.
        for (QAction* a : window->Toolbar()->actions())
            if (a->isEnabled()) enabled += (enabled.empty() ? "" : " ") + vandrel::S(a->objectName());
        EXPECT_EQ(enabled, c.offered);
    }
    // Item texts: the command's word and the tree's word.
    const auto menu = window->ContextMenu(areas, root);
    // The menu text joins the command's word and the tree's word with a space; here these are the
    // add command and the area tree's word.
    EXPECT_EQ(menu->actions().front()->text(), "Додати маневровий район");
    const auto groupMenu = window->ContextMenu(window->GroupTree(), window->GroupTree()->topLevelItem(0));
    EXPECT_EQ(groupMenu->actions().front()->text(), "Додати групу колій");
    // Panel 1 holds the fixed caption and panel 2 the document's path.
    EXPECT_EQ(window->Status()->PanelText(1), "Файл:");
    EXPECT_EQ(vandrel::S(window->Status()->PanelText(2)), doc->FilePath());
    // The second part reaches the right edge, whatever the path's length.
    window->show();
    // Geometry is only settled once the window is shown and exposed. The 40 pixels leave some room
    // at the bar's right end.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QLabel* path = window->Status()->Panel(2);
    EXPECT_GE(path->geometry().right(), window->Status()->width() - 40) << path->geometry().right();
    // No message box was recorded while opening or during any of these menu and toolbar checks.
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(Windows, TheGroupTreeShowsTheSelectedArea) {
    OpenWindow();
    // Choosing an area rebuilds the group tree. Its root takes the area's text, and its children
    // are that area's groups.
    window->AreaTree()->setCurrentItem(AreaNode(0));
    QTreeWidgetItem* root = window->GroupTree()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), "Маневровий район №1");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "Парк А: колія 3");
    // Area 2 has no groups, so the rebuilt root has no children.
    window->AreaTree()->setCurrentItem(AreaNode(1));
    EXPECT_EQ(window->GroupTree()->topLevelItem(0)->childCount(), 0);
}

TEST_F(Windows, TheAreaDialogRefusesAnotherAreasNumber) {
    OpenWindow();
    // Area code 2 has number 2, so the field opens filled and OK enabled.
    CDlgRegion dialog(*app, *doc, *doc->ReadArea(2), window.get());
    EXPECT_EQ(dialog.NumberField()->text(), "2");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // Backspace empties the field, and an empty number disables OK.
    QTest::keyClick(dialog.NumberField(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.NumberField(), "4x");  // letters do not go in
    EXPECT_EQ(dialog.NumberField()->text(), "4");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.show();
    // Number 4 belongs to area 4. Accept shows the taken-number message, leaves the dialog open
    // without an accepted result, and selects the text for retyping.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, "Маневровий район з таким номером вже існує.\r\nЗмініть номер району.");
    EXPECT_EQ(dialog.NumberField()->selectedText(), "4");
    // Its own number is no conflict.
    dialog.NumberField()->setText("02");
    // "02" parses to the same integer as the opened number 2. So no taken-number check runs, and
    // no second message is added.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(recorder->messages.size(), 1u);
}

TEST_F(Windows, AddingAnAreaThroughTheWindow) {
    // An empty string gives the station no shunting areas, so the area tree's root has no
    // children.
    OpenWindow("");
    QTreeWidget* areas = window->AreaTree();
    EXPECT_EQ(areas->topLevelItem(0)->childCount(), 0);
    // The hook stands in for exec. It checks a new area's blank values, enters number 5 with the
    // number hidden, and returns as if OK were pressed.
    window->runAreaDialog = [](CDlgRegion& dialog) {
        EXPECT_TRUE(dialog.NumberField()->text().isEmpty());
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_FALSE(dialog.HideNumberBox()->isChecked());
        dialog.NumberField()->setText("5");
        dialog.HideNumberBox()->setChecked(true);
        return int(QDialog::Accepted);
    };
    // Adding is offered only on the root, so the root is made current first.
    areas->setCurrentItem(areas->topLevelItem(0));
    window->Run(Command::Add, areas);
    ASSERT_EQ(areas->topLevelItem(0)->childCount(), 1);
    // The tree is rebuilt with the new area current. On disk the area gets code 1, and PR_SHOW_NUM
    // is 0 because the hide box was ticked.
    EXPECT_EQ(areas->currentItem()->text(0), "Маневровий район №5 (номер не показується в ТРА)");
    EXPECT_EQ(OnDisk("//MANEVRY/MREGION"), "CODE=1 NUM=5 PR_SHOW_NUM=0");
}

TEST_F(Windows, DeletingAGroupAsksFirst) {
    OpenWindow();
    // The group tree gets area 1's groups, and its only group is made current.
    window->AreaTree()->setCurrentItem(AreaNode(0));
    QTreeWidget* groups = window->GroupTree();
    groups->setCurrentItem(groups->topLevelItem(0)->child(0));
    // The recorder answers the confirmation. With No the group stays; with Yes it goes from the
    // tree and from the file.
    recorder->answer = pub_LANG::kNo;
    window->Run(Command::Delete, groups);
    EXPECT_EQ(groups->topLevelItem(0)->childCount(), 1);
    recorder->answer = pub_LANG::kYes;
    window->Run(Command::Delete, groups);
    EXPECT_EQ(groups->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(OnDisk("//MGROUP"), "");
    // Each run asked once, and the delete itself showed nothing more.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].title, "Видалення об'єкта ...");
    EXPECT_EQ(recorder->messages[0].style, 36);
}

TEST_F(Windows, TheGroupDialogFollowsTheSideTextAndTheOption) {
    OpenWindow();
    // Group code 1: park 1, chosen tracks, one track ticked.
    CDlgGroup dialog(*app, *doc, *doc->ReadGroup(1), window.get());
    EXPECT_EQ(Texts(dialog.ParkList()), QStringList({"Парк А", "Сортувальний парк"}));
    EXPECT_EQ(dialog.ParkList()->currentItem()->text(), "Парк А");
    EXPECT_TRUE(dialog.ChosenTracksOption()->isChecked());
    ASSERT_EQ(Texts(dialog.TrackList()), QStringList({"Колія №1", "Колія №3", "Колія №5"}));
    const auto ticked = [&] {
        QString out;
        for (int i = 0; i < dialog.TrackList()->count(); ++i)
            out += dialog.TrackList()->item(i)->checkState() == Qt::Checked ? "x" : "-";
        return out;
    };
    // One character per track in list order, x for ticked and - for not; the second track is the
    // group's.
    EXPECT_EQ(ticked(), "-x-");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());

    // A side text: genitive names, the same park and tracks.
    dialog.SideBox()->setEditText("з парного боку");
    // A non-empty side text switches the park list to its genitive names. The same park stays
    // current and the same tracks stay ticked.
    EXPECT_EQ(Texts(dialog.ParkList()), QStringList({"парку А", "сортувального парку"}));
    EXPECT_EQ(dialog.ParkList()->currentItem()->text(), "парку А");
    EXPECT_EQ(ticked(), "-x-");
    dialog.SideBox()->lineEdit()->clear();
    // Clearing the text switches back to the nominative names.
    EXPECT_EQ(dialog.ParkList()->currentItem()->text(), "Парк А");

    // Unticking the last track disables OK; all tracks tick every one and enable it.
    dialog.TrackList()->item(1)->setCheckState(Qt::Unchecked);
    // With no track ticked, OK is disabled. Choosing all tracks ticks every one, enables OK and
    // takes the ticks out of the user's hands.
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.AllTracksOption()->click();
    EXPECT_EQ(ticked(), "xxx");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.TrackList()->item(0)->flags() & Qt::ItemIsUserCheckable);

    // Another park: its tracks, none chosen.
    dialog.ChosenTracksOption()->click();
    // Back on chosen tracks, picking the second park lists its one track unticked, so OK goes off
    // again.
    dialog.ParkList()->setCurrentRow(1);
    EXPECT_EQ(Texts(dialog.TrackList()), QStringList({"Колія №20"}));
    EXPECT_EQ(ticked(), "-");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.show();
    // Accept with nothing ticked shows the no-track message and leaves the dialog open.
    dialog.accept();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, "Виберіть колії парку (станції).");
    EXPECT_TRUE(dialog.isVisible());
    dialog.TrackList()->item(0)->setCheckState(Qt::Checked);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The values report park code 2, its one track's code 21, and chosen tracks.
    const GroupValues values = dialog.Values();
    EXPECT_EQ(values.parkCode, 2);
    EXPECT_EQ(values.trackCodes, std::vector<int>{21});
    EXPECT_FALSE(values.allTracks);
}

// What the user reads when the start ends, by the document's outcome.
TEST_F(Windows, TheStartTellsWhyItEnded) {
    // The opening of the locked file's message, shared by both locked cases.
    const std::string locked = "Файл обраного роздільного пункту \r\nв поточний момент заблокований іншим редактором.\r\n";
    // Each case prepares the install and opens a document for a station code. It expects TellStart
    // to return the case's result and show exactly one message with that title, style 16 and,
    // where given, that text.
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* code;
        StartResult result;
        std::string title;
        std::string text;  // empty: not compared (the error box's own text)
    } cases[] = {
        {"locked by another editor", [&] { WriteStation("123456", StationBody(""), "2"); }, "123456",
         StartResult::Locked, "Завершення роботи редактора маневрових районів...",
         locked + "Закрийте всі редактори Стелвар та повторіть спробу."},
        {"missing station", [] {}, "654321", StartResult::MissingFile, "Завершення роботи редактора...",
         "Редактор не може почати роботу.\nНе знайдено файла Data/654321_TRA.xml."},
        {"no header to lock",
         [&] {
             // A station file with no header, so the start has nothing to lock and fails.
             install->WriteCp1251("Data/123456_TRA.xml",
                                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?><DOCUMENT><STATION CODE=\"123456\"/>"
                                  "</DOCUMENT>");
         },
         "123456", StartResult::Failed, "Ошибки COM:", ""},
        // A language file without message 21: its built-in wording.
        {"locked, no text in the language file",
         [&] {
             // A language file with an empty body, so the locked message falls back to its
             // built-in wording.
             install->WriteCp1251("Lang/Shuntmap.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY/>");
             WriteStation("123456", StationBody(""), "1");
         },
         "123456", StartResult::Locked, "Завершення роботи редактора маневрових районів...",
         locked + "Закройте всі редактори Стелвар та повторіть спробу."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Messages of earlier cases are dropped, so each case sees only its own.
        recorder->messages.clear();
        // Each case gets a document of its own, not the shared one, which is started and reported
        // through TellStart.
        CShuntmapDoc ended(*app, c.code);
        EXPECT_EQ(TellStart(*app, ended, ended.Start()), c.result);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, c.title);
        if (!c.text.empty()) {
            EXPECT_EQ(recorder->messages[0].text, c.text);
        }
        EXPECT_EQ(recorder->messages[0].style, 16);
    }
}

// A change or a close that the file refuses is shown in the error box, never
// passed over as done.
TEST_F(Windows, AFileThatRefusesTheWriteIsShown) {
    namespace fs = std::filesystem;
    OpenWindow();
    window->show();
    // The station file is moved away, and a symbolic link to it takes its place. From here on,
    // each write is expected to be refused.
    fs::rename(Path("Data/123456_TRA.xml"), Path("elsewhere.xml"));
    fs::create_symlink(Path("elsewhere.xml"), Path("Data/123456_TRA.xml"));
    window->AreaTree()->setCurrentItem(AreaNode(0));
    // Area 1 can move down, so the move runs, and its refused write is the one message.
    window->Run(Command::Down, window->AreaTree());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, "Ошибки COM:");
    EXPECT_EQ(recorder->messages[0].style, 16);
    // Closing writes again and reports that refusal too, yet the lock is still given up.
    window->close();
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[1].title, "Ошибки COM:");
    EXPECT_FALSE(doc->LockedByUs());
}
