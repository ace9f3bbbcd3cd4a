// The editor's windows driven as a user would: the park tree, the track list,
// the toolbar, the property sheet and its dialogs, and the start of the
// calculator.
#include "YardbookFixture.h"

#include "CDlgNapr.h"
#include "CEditObjDlg.h"
#include "CMainFrame.h"
#include "CTrackPropertySheet.h"
#include "YardbookImages.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include <signal.h>

using namespace yardbook;
using namespace yardbook::ui;
using namespace ybtest;

namespace {

// Forwards to Track with the number turned into text and an empty third argument; `extra` goes
// through unchanged, so TrackNo(8, 2, "DEST_CODE_REF=\"1\"") asks for track code 8 numbered "2"
// with that attribute text.
std::string TrackNo(int code, int num, const std::string& extra = "") {
    return Track(code, std::to_string(num), "", extra);
}

// Park 6 lies directly under the station; park 5 holds three tracks; park
// system 4 is empty. `park5Under` is the park system that holds park 5.
std::string Station(int park5Under = 2) {
    // Park 5 is built once and spliced into whichever system `park5Under` names: 2 or 3. Any other
    // value leaves park 5 out of the station. Its tracks 7, 8 and 9 are numbered 1, 2 and 3, and
    // only track 8 carries a DEST_CODE_REF.
    const std::string park5 = "<PARK CODE=\"5\" NAME_FULL=\"Парк А\" NAME_ROD=\"парку А\" TYPE_CODE_REF=\"2\">" +
                              TrackNo(7, 1) + TrackNo(8, 2, "DEST_CODE_REF=\"1\"") + TrackNo(9, 3) + "</PARK>";
    // Order matters to the tests. System 0 holds park 0 (track 21, numbered 31) and park 6.
    // Systems 2 and 3 each hold park 5 when chosen, then park 3 or park 4 last. System 4 has no
    // parks, so moving system 2 down puts "Непарна система" first.
    return "<PARKI><PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\">"
           "<PARK CODE=\"0\" NAME_FULL=\"(колії, які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\">" +
           TrackNo(21, 31) +
           "</PARK><PARK CODE=\"6\" NAME_FULL=\"Вантажний район\" NAME_ROD=\"\" TYPE_CODE_REF=\"6\"/></PARK_SYSTEM>"
           "<PARK_SYSTEM CODE=\"2\" NAME_FULL=\"Парна система\" NAME_ROD=\"парної системи\">" +
           (park5Under == 2 ? park5 : "") +
           "<PARK CODE=\"3\" NAME_FULL=\"Парк Б\" NAME_ROD=\"\" TYPE_CODE_REF=\"2\"/></PARK_SYSTEM>"
           "<PARK_SYSTEM CODE=\"3\" NAME_FULL=\"Непарна система\" NAME_ROD=\"\">" +
           (park5Under == 3 ? park5 : "") +
           "<PARK CODE=\"4\" NAME_FULL=\"Парк В\" NAME_ROD=\"\" TYPE_CODE_REF=\"2\"/></PARK_SYSTEM>"
           "<PARK_SYSTEM CODE=\"4\" NAME_FULL=\"Порожня система\" NAME_ROD=\"\"/></PARKI>";
}

// The controls Tab visits from the focus of `window` until it comes back
// there, by object name; "tabs" for a tab bar.
QStringList TabCycle(QWidget* window) {
    // Each entry is the object name of the widget that has focus after one Tab, so the start
    // widget is the last entry of a full cycle.
    QStringList visited;
    QWidget* start = window->focusWidget();
    // With nothing focused there is no place to start; the single "no focus" entry makes any
    // comparison with an expected cycle fail instead of looping.
    if (!start) return {"no focus"};
    QWidget* at = start;
    do {
        // The key goes to the widget that holds focus at each step, not to the window, as a user's
        // key would.
        QTest::keyClick(at, Qt::Key_Tab);
        at = window->focusWidget();
        if (!at) return visited << "no focus";
        // A tab bar is recorded as "tabs", so expected lists need not know its object name.
        visited << (qobject_cast<QTabBar*>(at) ? QStringLiteral("tabs") : at->objectName());
    } while (at != start && visited.size() < 40);
    return visited;
}

// Whether `cycle` is `expected` begun at another place.
bool SameCycle(const QStringList& cycle, const QStringList& expected) {
    // Cycles of different length never match, and this also keeps `mid` below from reading a short
    // slice.
    if (cycle.size() != expected.size()) return false;
    // Every rotation of `expected` is a slice of `expected` doubled: for {a,b,c} the doubled list
    // is {a,b,c,a,b,c}, and {b,c,a} matches `mid(1, 3)`.
    const QStringList twice = expected + expected;
    for (int i = 0; i < expected.size(); ++i)
        if (twice.mid(i, cycle.size()) == cycle) return true;
    return false;
}

// A double click as the mouse gives it: press and release, then the second
// press that comes as a double click, and its release.
void DoubleClick(QAbstractItemView* view, const QModelIndex& index) {
    // Item views take mouse events on their viewport, so every event goes there, at the centre of
    // the cell's rectangle.
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // The explicit release ends the second press, so the view is left with no button held before
    // the test's next key or click.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

// Shows a dialog that a test answers as the user would; what is typed goes
// to its focus.
bool ShowActive(QDialog& dialog) {
    // Activation makes keys typed by QTest reach the dialog's focus widget; a false result lets
    // callers reject or assert instead of typing into a window that never appeared.
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowExposed(&dialog);
}

// Opens the main frame on the station built by Station and stands in for every modal dialog it
// shows, recording the title and asking `answer` for the result.
class Windows : public YardbookFixture {
protected:
    // Only the fixture is started here; each test calls OpenWindow itself, choosing the station
    // layout and the remembered selection first.
    void SetUp() override { Start(true); }
    void TearDown() override {
        // The frame was built on references to `app` and `doc`, so it is destroyed before the base
        // teardown runs.
        frame.reset();
        YardbookFixture::TearDown();
    }
    void OpenWindow(int park5Under = 2, RememberedSelection remembered = {}) {
        WriteStation("123456", Station(park5Under));
        doc = Open(123456);
        // The remembered selection is set before the frame is built and started, so the restore
        // that Start performs can read it.
        app->Remembered() = remembered;
        frame = std::make_unique<CMainFrame>(*app, *doc);
        // Every dialog the frame runs comes here instead of blocking. The title is recorded first,
        // even for dialogs the test does not answer, and an unset `answer` means Rejected.
        frame->Context().exec = [this](QDialog& dialog) {
            dialogs.push_back(dialog.windowTitle());
            return answer ? answer(dialog) : int(QDialog::Rejected);
        };
        frame->Start();
        // A fixed size gives the splitter and the views known geometry, which the splitter check
        // and the mouse clicks on item rectangles depend on.
        frame->resize(1000, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    CParkTreeView* Tree() { return frame->Tree(); }
    CTrackListView* List() { return frame->List(); }
    // Park 0 means the park system's own item. Activate runs after the current item changes, so
    // the toolbar and commands follow the new selection.
    void SelectInTree(int system, int park = 0) {
        QTreeWidgetItem* item = Tree()->FindItem(system, park);
        ASSERT_NE(item, nullptr);
        Tree()->setCurrentItem(item);
        frame->Activate(Tree());
    }
    void SelectTrack(int code) {
        // Code 0 chooses the list's root, which stands for the selected park. A missing item fails
        // through ASSERT_NE, which returns from this helper only, so the test itself goes on.
        QTreeWidgetItem* item = code ? List()->TrackItem(code) : List()->Root();
        ASSERT_NE(item, nullptr);
        List()->setCurrentItem(item);
        frame->Activate(List());
    }
    std::vector<std::string> TrackCodesOnDisk(int park) {
        // Reads the saved file, not the screen, so the result shows what was written. Codes come
        // in document order, and the XPath takes tracks of every park with that code.
        const vandrel::XmlDoc disk = vandrel::ParseXmlFile(Path("Data/123456_TRA.xml"), {});
        std::vector<std::string> codes;
        for (xmlNodePtr t : vandrel::Select(disk.get(), "//PARK[@CODE='" + std::to_string(park) + "']/TRACK"))
            codes.push_back(vandrel::AttrOr(t, "CODE"));
        return codes;
    }
    std::vector<int> ListedTracks() {
        std::vector<int> codes;
        // Codes of the root's children in on-screen order; the list is empty when the view has no
        // root, as when no park is selected.
        for (int i = 0; List()->Root() && i < List()->Root()->childCount(); ++i)
            codes.push_back(CParkTreeView::InfoOf(List()->Root()->child(i)).code);
        return codes;
    }

    std::unique_ptr<CMainFrame> frame;
    // Empty means every dialog is rejected.
    std::function<int(QDialog&)> answer;
    // Titles pile up over the whole test, one per dialog passed to the exec hook.
    QStringList dialogs;
};

}  // namespace

TEST_F(Windows, TheRememberedSelectionIsRestoredWhereItStillStands) {
    // `track` gives the expected current item of the list: a track code, 0 for the root, or -1
    // when the list must stay empty.
    const struct {
        int park5Under;
        RememberedSelection remembered;
        TreeObjInfo selected;
        int track;  // selected in the list; 0: its root; -1: an empty list
    } cases[] = {
        {2, {2, 5, 8}, {ObjectKind::Park, 5}, 8},
        {2, {2, 5, 99}, {ObjectKind::Park, 5}, 0},
        {3, {2, 5, 8}, {ObjectKind::ParkSystem, 2}, -1},  // park 5 lies elsewhere now
        {2, {0, 6, 0}, {ObjectKind::Park, 6}, 0},          // directly under the station
        {2, {0, 0, 21}, kStationItem, 21},                 // the conventional park's track
    };
    // Each case starts from nothing: the frame goes before the document it refers to, then both
    // are opened again with that case's layout and remembered selection. With track 99 no such
    // item exists, so the park's root is selected. With park 5 under system 3, remembered 2/5 no
    // longer stands and only system 2 is selected. Remembered 0/0 is the station item itself,
    // whose list holds track 21.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remembered.parkSystem) + "/" + std::to_string(c.remembered.park));
        frame.reset();
        doc.reset();
        OpenWindow(c.park5Under, c.remembered);
        EXPECT_EQ(CParkTreeView::InfoOf(Tree()->currentItem()), c.selected);
        if (c.track < 0) {
            EXPECT_EQ(List()->topLevelItemCount(), 0);
        } else {
            ASSERT_NE(List()->currentItem(), nullptr);
            EXPECT_EQ(List()->currentItem(), c.track ? List()->TrackItem(c.track) : List()->Root());
        }
    }
    // Once restored, a rebuild selects nothing.
    SelectInTree(2, 5);
    // The rebuild after a user's choice selects no track, but the remembered park follows the new
    // choice.
    EXPECT_EQ(List()->currentItem(), nullptr);
    EXPECT_EQ(ListedTracks(), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(app->Remembered().parkSystem, 2);
    EXPECT_EQ(app->Remembered().park, 5);
}

TEST_F(Windows, TheToolbarTakesTheRulesOfTheActivePane) {
    OpenWindow(2, {2, 5, 0});
    EXPECT_EQ(frame->windowTitle(), "Стелвар: Редактор відомості парків та колій");
    EXPECT_EQ(frame->Command(kAdd)->toolTip(), "Додати");
    // The left pane starts 250 pixels wide; the status bar's second panel shows the file path.
    EXPECT_EQ(frame->Splitter()->sizes().front(), 250);
    EXPECT_EQ(frame->Status()->PanelText(1), "Файл:");
    EXPECT_TRUE(frame->Status()->PanelText(2).endsWith("123456_TRA.xml"));

    // The tree is active: the park is selected, the calculator is the list's.
    EXPECT_EQ(frame->ActiveView(), Tree());
    // A park in the tree can be edited but not added to from the toolbar; Calculate belongs to the
    // list and stays off while the tree is active.
    EXPECT_FALSE(frame->Command(kAdd)->isEnabled());
    EXPECT_TRUE(frame->Command(kEdit)->isEnabled());
    EXPECT_FALSE(frame->Command(kCalculate)->isEnabled());
    // The add button has a drop-down menu only while the tree is active; it loses it once the list
    // is.
    EXPECT_NE(frame->AddButton()->menu(), nullptr);

    // F6 goes to the list, Shift+F6 back.
    QTest::keyClick(frame.get(), Qt::Key_F6);
    EXPECT_TRUE(List()->hasFocus());
    EXPECT_EQ(frame->ActiveView(), List());
    EXPECT_EQ(frame->AddButton()->menu(), nullptr);
    // The root, meaning the park, allows Add; a track allows Calculate. Track 7 is first, so it
    // can go down but not up.
    SelectTrack(0);
    EXPECT_TRUE(frame->Command(kAdd)->isEnabled());
    EXPECT_FALSE(frame->Command(kCalculate)->isEnabled());
    SelectTrack(7);
    EXPECT_FALSE(frame->Command(kAdd)->isEnabled());
    EXPECT_TRUE(frame->Command(kCalculate)->isEnabled());
    EXPECT_FALSE(frame->Command(kUp)->isEnabled());
    EXPECT_TRUE(frame->Command(kDown)->isEnabled());
    QTest::keyClick(frame.get(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(Tree()->hasFocus());
    EXPECT_EQ(frame->ActiveView(), Tree());
}

TEST_F(Windows, KeysRunTheCommandsOfTheirPane) {
    OpenWindow(2, {2, 5, 9});
    // With no other path set, the calculator is looked for beside the application's executable.
    EXPECT_EQ(frame->calculatorPath, QCoreApplication::applicationDirPath() + "/Shoecalc");
    List()->setFocus();
    // Track 9 is remembered and current, so Ctrl+Up moves it above track 8.
    QTest::keyClick(List(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(ListedTracks(), (std::vector<int>{7, 9, 8}));
    QTest::keyClick(List(), Qt::Key_Return);
    // Track 9 is numbered 3, which is why the title names "Колія №3".
    EXPECT_EQ(dialogs, QStringList{"Редагування властивостей колії - Колія №3"});
    SelectInTree(2, 3);
    // The deletion question does not go through the exec hook; it is one recorder message, counted
    // below, and the park goes from both the tree and the file.
    QTest::keyClick(Tree(), Qt::Key_Delete);  // the question is answered Yes
    EXPECT_EQ(Tree()->FindItem(2, 3), nullptr);
    EXPECT_EQ(ReadUtf8("Data/123456_TRA.xml").find("Парк Б"), std::string::npos);
    EXPECT_EQ(recorder->messages.size(), 1u);
}

TEST_F(Windows, MovesInTheTreeStayAmongTheirOwnKind) {
    OpenWindow();
    const struct {
        int system, park;
        // Whether Up and Down are enabled for the selected item.
        bool up, down;
    } cases[] = {
        {2, 0, false, true},  {4, 0, true, false},  // park systems among park systems
        {0, 6, false, false},                       // below the last park system, alone
        {2, 5, false, true},  {2, 3, true, false},
    };
    for (const auto& c : cases) {
        SelectInTree(c.system, c.park);
        EXPECT_EQ(Tree()->IsEnabled(kUp), c.up) << c.system << "/" << c.park;
        EXPECT_EQ(Tree()->IsEnabled(kDown), c.down) << c.system << "/" << c.park;
    }
    // Park system 2 goes down: its parks follow it, the file has the new order.
    SelectInTree(2);
    // System 2 trades places with system 3 and stays selected; parks 5 and 4 stay under their own
    // systems.
    Tree()->Run(kDown);
    EXPECT_EQ(CParkTreeView::InfoOf(Tree()->currentItem()), (TreeObjInfo{ObjectKind::ParkSystem, 2}));
    EXPECT_NE(Tree()->FindItem(2, 5), nullptr);
    EXPECT_NE(Tree()->FindItem(3, 4), nullptr);
    EXPECT_EQ(Tree()->topLevelItem(0)->child(0)->text(0), "Непарна система");
    const std::string disk = ReadUtf8("Data/123456_TRA.xml");
    EXPECT_LT(disk.find("Непарна система"), disk.find("Парна система"));
}

TEST_F(Windows, ADoubleClickEditsOnlyAnItemWithoutChildren) {
    OpenWindow();
    // Only the double-click event is sent here, at the centre of the item.
    const auto doubleClick = [this](QTreeWidgetItem* item) {
        const QRect rect = Tree()->visualItemRect(item);
        QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // System 4 has no parks, so a double click opens its edit dialog.
    doubleClick(Tree()->FindItem(4));
    EXPECT_EQ(dialogs, QStringList{"Редагування системи парків"});
    // An item with children keeps the control's own meaning: no dialog.
    doubleClick(Tree()->FindItem(2));
    doubleClick(Tree()->FindItem(0));
    EXPECT_EQ(dialogs.size(), 1);

    // Without a language file the edit dialog keeps its resource caption.
    app->SetLanguage("UKR", nullptr);
    doubleClick(Tree()->FindItem(4));
    EXPECT_EQ(dialogs.last(), "Додавання нової системи парків");
}

TEST_F(Windows, TheNameDialogsEnableOkForNamesAndAddTheirItemsInPlace) {
    OpenWindow();
    // OK waits until both names are filled; a single space is enough for the second one to count.
    answer = [](QDialog& dialog) {
        auto& d = static_cast<CEditObjDlg&>(dialog);
        EXPECT_FALSE(d.OkButton()->isEnabled());
        d.NameEdit()->setText("Транзитна система");
        EXPECT_FALSE(d.OkButton()->isEnabled());
        d.NameRodEdit()->setText(" ");
        EXPECT_TRUE(d.OkButton()->isEnabled());
        return int(QDialog::Accepted);
    };
    // The station is selected, so the new system goes after system 4 and before park 6: the
    // station's children are systems 2, 3 and 4, the new one, then park 6, five in all. The new
    // item becomes current.
    SelectInTree(0);
    Tree()->Run(kAddParkSystem);
    // After the last park system, before the park under the station.
    QTreeWidgetItem* station = Tree()->topLevelItem(0);
    ASSERT_EQ(station->childCount(), 5);
    EXPECT_EQ(station->child(3)->text(0), "Транзитна система");
    EXPECT_EQ(Tree()->currentItem(), station->child(3));

    answer = [](QDialog& dialog) {
        // The park dialog opens with type 0 and is set to the entry whose data is 3.
        auto& d = static_cast<CEditParkDlg&>(dialog);
        d.NameEdit()->setText("Нагірний  парк ");
        d.NameRodEdit()->setText("нагірного парку");
        EXPECT_EQ(d.Type(), 0);
        d.TypeList()->setCurrentIndex(d.TypeList()->findData(3));
        return int(QDialog::Accepted);
    };
    // The new system is current, so the park is added under it. Its name is trimmed and the double
    // space inside it is collapsed, while the second name is stored as typed.
    Tree()->Run(kAddPark);
    EXPECT_EQ(Tree()->currentItem()->text(0), "Нагірний парк");
    EXPECT_EQ(Tree()->currentItem()->parent(), station->child(3));
    EXPECT_NE(ReadUtf8("Data/123456_TRA.xml").find("NAME_FULL=\"Нагірний парк\" NAME_ROD=\"нагірного парку\" TYPE_CODE_REF=\"3\""),
              std::string::npos);
}

TEST_F(Windows, ASaveTheFileRefusesChangesNothingOnScreen) {
    OpenWindow();
    // With the file read-only, each save fails.
    vtest::MakeReadOnly(Path("Data/123456_TRA.xml"));
    answer = [](QDialog& dialog) {
        // Three changes are tried: a rename, a new park system and a move. Each leaves the screen
        // as it was and shows message number 6, so three messages in all.
        auto& d = static_cast<CEditObjDlg&>(dialog);
        d.NameEdit()->setText("Нова");
        d.NameRodEdit()->setText("нової");
        return int(QDialog::Accepted);
    };
    SelectInTree(2);
    Tree()->Run(kEdit);
    EXPECT_EQ(Tree()->FindItem(2)->text(0), "Парна система");
    SelectInTree(0);
    Tree()->Run(kAddParkSystem);
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 4);
    SelectInTree(2, 5);
    SelectTrack(8);
    List()->Run(kUp);
    EXPECT_EQ(ListedTracks(), (std::vector<int>{7, 8, 9}));
    std::vector<int> shown;
    for (const auto& m : recorder->messages) shown.push_back(m.number);
    EXPECT_EQ(shown, (std::vector<int>{6, 6, 6}));
    // Write permission is given back to the file before teardown.
    vtest::MakeReadOnly(Path("Data/123456_TRA.xml"), false);
}

TEST_F(Windows, TracksMoveAndAreAddedThroughTheSheet) {
    OpenWindow(2, {2, 5, 0});
    SelectTrack(8);
    // The icon is kept to check that the moved item is the same one, not rebuilt with a new image.
    const QIcon icon = List()->TrackItem(8)->icon(0);
    // Track 8 goes to the top, selection follows it, and the file lists 8, 7, 9.
    List()->Run(kUp);
    EXPECT_EQ(ListedTracks(), (std::vector<int>{8, 7, 9}));
    EXPECT_EQ(List()->currentItem(), List()->Root()->child(0));
    EXPECT_EQ(List()->Root()->child(0)->text(0), "Колія №2");
    EXPECT_EQ(List()->Root()->child(0)->icon(0).cacheKey(), icon.cacheKey());
    EXPECT_EQ(TrackCodesOnDisk(5), (std::vector<std::string>{"8", "7", "9"}));

    SelectTrack(0);
    // Adding from the root opens the sheet with the add title and OK disabled. In the control
    // named 1052 the "x" is refused and "0" kept, and that alone enables OK.
    answer = [](QDialog& dialog) {
        auto& sheet = static_cast<CTrackPropertySheet&>(dialog);
        EXPECT_EQ(sheet.windowTitle(), "Додавання нової колії");
        EXPECT_FALSE(sheet.OkButton()->isEnabled());
        auto* num = sheet.findChild<QLineEdit*>("1052");
        QTest::keyClicks(num, "0x");
        EXPECT_EQ(num->text(), "0");
        EXPECT_TRUE(sheet.OkButton()->isEnabled());
        // OK is clicked as a user would, so the result comes from the sheet's own handling, not
        // from the answer's return value.
        QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
        return sheet.result();
    };
    List()->Run(kAdd);
    EXPECT_EQ(ListedTracks().size(), 4u);
    // After an add the root is current again, so another add can follow without choosing the park
    // again.
    EXPECT_EQ(List()->currentItem(), List()->Root());  // the park, ready for the next one
    const vandrel::XmlDoc disk = vandrel::ParseXmlFile(Path("Data/123456_TRA.xml"), {});
    const xmlNodePtr added = vandrel::SelectFirst(disk.get(), "//PARK[@CODE='5']/TRACK[4]");
    ASSERT_NE(added, nullptr);
    // The fourth track of park 5 is the new one; with 0 typed, its NUM reads as empty.
    EXPECT_EQ(vandrel::AttrOr(added, "NUM"), "");
}

// A park is chosen once; then one track after another goes in by the
// toolbar's button, its number typed at once and Enter.
TEST_F(Windows, TracksAreAddedOneAfterAnotherWithoutChoosingTheParkAgain) {
    OpenWindow();
    // ASSERT_NE inside the lambda returns from the lambda only.
    const auto click = [](QTreeWidget* view, QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    };
    click(Tree(), Tree()->FindItem(2, 5));
    click(List(), List()->Root());
    QStringList focused;
    QString number;
    // Each add dialog is shown, its focus name recorded, the number typed straight into that focus
    // and Enter pressed; the result is what Enter made of it.
    answer = [&](QDialog& dialog) {
        if (!ShowActive(dialog)) return int(QDialog::Rejected);
        QWidget* focus = dialog.focusWidget();
        focused << (focus ? focus->objectName() : QString());
        if (!focus) return int(QDialog::Rejected);
        QTest::keyClicks(focus, number);
        QTest::keyClick(focus, Qt::Key_Return);
        return dialog.result();
    };
    for (const char* typed : {"12", "13", "14"}) {
        number = QString::fromLatin1(typed);
        // Each round checks Add again, which shows that the list came back to the root after the
        // previous add.
        ASSERT_TRUE(frame->Command(kAdd)->isEnabled()) << typed;
        QTest::mouseClick(frame->AddButton(), Qt::LeftButton);
    }
    EXPECT_EQ(focused, (QStringList{"1052", "1052", "1052"}));
    EXPECT_EQ(ListedTracks().size(), 6u);
    EXPECT_EQ(CParkTreeView::InfoOf(Tree()->currentItem()), (TreeObjInfo{ObjectKind::Park, 5}));
    EXPECT_EQ(List()->currentItem(), List()->Root());
    const vandrel::XmlDoc disk = vandrel::ParseXmlFile(Path("Data/123456_TRA.xml"), {});
    std::vector<std::string> numbers;
    for (xmlNodePtr t : vandrel::Select(disk.get(), "//PARK[@CODE='5']/TRACK")) numbers.push_back(vandrel::AttrOr(t, "NUM"));
    // New tracks follow the existing 1, 2 and 3 in the order they were added.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "12", "13", "14"}));
}

// Tab reaches every control of the name dialogs, in the order they stand;
// the name is focused first, Enter confirms from the type list.
TEST_F(Windows, TheNameDialogsAreWorkedByKeyboard) {
    WriteStation("123456", Station());
    doc = Open(123456);
    // These dialogs are built directly, not through the frame, and opened with empty names.
    CEditObjDlg system(*app, false, "", "");
    CEditParkDlg park(*app, false, "", "", 0);
    const struct {
        CEditObjDlg* dialog;
        QStringList cycle;
    } cases[] = {
        {&system, {"1004", "IDOK", "IDCANCEL", "1001"}},
        {&park, {"1004", "1129", "IDOK", "IDCANCEL", "1001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        ASSERT_TRUE(ShowActive(*c.dialog));
        ASSERT_EQ(c.dialog->focusWidget(), c.dialog->NameEdit());
        // Filling both names enables OK; a disabled button takes no Tab focus, so without this
        // IDOK would be missing from the cycle.
        QTest::keyClicks(c.dialog->NameEdit(), "N1");
        QTest::keyClick(c.dialog->NameEdit(), Qt::Key_Tab);
        ASSERT_EQ(c.dialog->focusWidget(), c.dialog->NameRodEdit());
        QTest::keyClicks(c.dialog->NameRodEdit(), "N1");
        // Shift+Tab goes back to the first field, so the cycle starts there and that field comes
        // last.
        QTest::keyClick(c.dialog->NameRodEdit(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(TabCycle(c.dialog), c.cycle);
        c.dialog->hide();
    }
    // From the type list, Enter is the default button's; Escape cancels.
    ASSERT_TRUE(ShowActive(park));
    park.TypeList()->setFocus();
    // Down changes the type, and Return in the combo box goes to the default button, which
    // accepts.
    QTest::keyClick(park.TypeList(), Qt::Key_Down);
    QTest::keyClick(park.TypeList(), Qt::Key_Return);
    EXPECT_EQ(park.result(), int(QDialog::Accepted));
    EXPECT_NE(park.Type(), 0);
    ASSERT_TRUE(ShowActive(system));
    // Escape rejects from any focus.
    QTest::keyClick(system.focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(system.result(), int(QDialog::Rejected));
}

TEST_F(Windows, EditingATrackRefreshesItsItemAndAnUnchangedSheetWritesNothing) {
    // Remembered track 7 is selected, so Edit opens its sheet.
    OpenWindow(2, {2, 5, 7});
    const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    // Accepting without touching any field leaves the file byte for byte as it was.
    answer = [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Редагування властивостей колії - Колія №1");
        return int(QDialog::Accepted);
    };
    List()->Run(kEdit);
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);

    answer = [](QDialog& dialog) {
        auto& sheet = static_cast<CTrackPropertySheet&>(dialog);
        // Setting 1053 and checking 1102 change both the item's caption and its icon.
        sheet.findChild<QLineEdit*>("1053")->setText("а");
        sheet.findChild<QCheckBox*>("1102")->setChecked(true);
        sheet.accept();
        return int(QDialog::Accepted);
    };
    List()->Run(kEdit);
    EXPECT_EQ(List()->TrackItem(7)->text(0), "Колія №1а");
    EXPECT_EQ(List()->TrackItem(7)->icon(0).pixmap(16, 20).toImage(),
              yardbook::ui::TreeImage(7).pixmap(16, 20).toImage());
}

// On the purpose page Enter in a list saves the sheet, as it does anywhere
// in it, and adds nothing to the text of the act; an entry goes into the
// text by a double click, once.
TEST_F(Windows, EnterInThePurposeListsSavesAndOnlyADoubleClickAddsAnEntry) {
    OpenWindow(2, {2, 5, 7});
    // Reads the stored OPERATION_TEXT of track 7 from the file after each save.
    const auto saved = [this] {
        const vandrel::XmlDoc disk = vandrel::ParseXmlFile(Path("Data/123456_TRA.xml"), {});
        return QString::fromStdString(
            vandrel::AttrOr(vandrel::SelectFirst(disk.get(), "//TRACK[@CODE='7']"), "OPERATION_TEXT"));
    };
    // Each case edits the track again, on what the one before saved.
    const struct {
        const char* list;
        int row;
        bool twice;
        const char* follows;  // what comes after an entry added to the text
    } cases[] = {
        {"1057", 0, true, ", "},  {"1057", 1, false, ""}, {"1058", 1, true, ", "},
        {"1058", 0, false, ""},   {"1062", 2, true, " "}, {"1062", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + (c.twice ? ", double click" : ", click"));
        const QString before = saved();
        QString entry;
        int result = -1;
        answer = [&](QDialog& dialog) {
            if (!ShowActive(dialog)) return int(QDialog::Rejected);
            auto& sheet = static_cast<CTrackPropertySheet&>(dialog);
            QTabBar* tabs = sheet.Tabs()->tabBar();
            // The second page is shown by clicking its tab, as a user would.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            auto* list = sheet.findChild<QAbstractItemView*>(c.list);
            if (!list) return int(QDialog::Rejected);
            const QModelIndex index = list->model()->index(c.row, 0);
            entry = index.data().toString();
            if (c.twice) {
                DoubleClick(list, index);
            } else {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            }
            // A click leaves focus in the list, so Return is sent to the list, not to a button.
            EXPECT_EQ(sheet.focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Return);
            result = sheet.result();
            return result;
        };
        List()->Run(kEdit);
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_EQ(result, int(QDialog::Accepted)) << "Enter is the sheet's Save";
        // The text opens with the insertion point at its start.
        const QString expected = c.twice ? (entry + QString::fromUtf8(c.follows) + before).trimmed() : before;
        EXPECT_EQ(saved().toStdString(), expected.toStdString());
    }
    // Each case opened exactly one dialog.
    EXPECT_EQ(dialogs.size(), qsizetype(std::size(cases)));
}

// --- the property sheet ------------------------------------------------------------

namespace {

// Builds the track sheet directly on the sample station. Nested dialogs such as the descent dialog
// go through `answer`, rejected when it is unset.
class Sheet : public YardbookFixture {
protected:
    void SetUp() override {
        Start(true);
        WriteStation("123456", Station());
        doc = Open(123456);
    }
    std::unique_ptr<CTrackPropertySheet> Make(const CTrackInfo& record) {
        return std::make_unique<CTrackPropertySheet>(*app, "Колія", record, [this](QDialog& d) {
            return answer ? answer(d) : int(QDialog::Rejected);
        });
    }
    // Finds a control by object name; a missing one is reported with its id and comes back as
    // null.
    template <class T>
    static T* Control(CTrackPropertySheet& sheet, const char* id) {
        T* control = sheet.findChild<T*>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // Clicks the item whose Qt::UserRole data equals `value`; when none matches, the test fails.
    static void ClickEntry(QListWidget* list, int value) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == value) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no entry " << value;
    }
    // Values of the items whose Qt::UserRole + 1 flag is set, in list order.
    static std::vector<int> Marked(QListWidget* list) {
        std::vector<int> marked;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole + 1).toBool()) marked.push_back(list->item(i)->data(Qt::UserRole).toInt());
        return marked;
    }
    std::function<int(QDialog&)> answer;
};

}  // namespace

TEST_F(Sheet, ThePurposeIsOneMarkThatASecondClickTakesAway) {
    CTrackInfo record;
    record.num = 4;
    record.destCodeRef = 2;
    record.prPropusk1VM = true;
    auto sheet = Make(record);
    sheet->show();
    auto* dest = Control<QListWidget>(*sheet, "1103");
    auto* goods = Control<QListWidget>(*sheet, "1101");
    // The record's values show up as marks: destCodeRef 2 marks entry 2, and the goods list starts
    // with entry 3 marked.
    EXPECT_EQ(Marked(dest), std::vector<int>{2});
    EXPECT_EQ(Marked(goods), std::vector<int>{3});
    // Only one entry holds the mark: clicking 1 moves it there, and clicking the marked entry
    // again clears it.
    ClickEntry(dest, 1);
    EXPECT_EQ(Marked(dest), std::vector<int>{1});
    ClickEntry(dest, 1);
    EXPECT_TRUE(Marked(dest).empty());
    ClickEntry(goods, 1);
    ClickEntry(goods, 3);
    // With 1052 empty, OK is disabled; a non-empty 1053 enables it again.
    Control<QLineEdit>(*sheet, "1052")->clear();
    EXPECT_FALSE(sheet->OkButton()->isEnabled());
    Control<QLineEdit>(*sheet, "1053")->setText(" а ");
    EXPECT_TRUE(sheet->OkButton()->isEnabled());
    sheet->accept();
    const CTrackInfo& r = sheet->Record();
    EXPECT_EQ(r.destCodeRef, 0);
    // An empty 1052 is stored as -1, and 1053's text is trimmed before it is stored.
    EXPECT_EQ(r.num, -1);
    EXPECT_EQ(r.lit, "а");
    EXPECT_TRUE(r.prPriem1VM);
    EXPECT_FALSE(r.prPropusk1VM);
}

TEST_F(Sheet, PagesNeverShownKeepTheirFieldsExactly) {
    CTrackInfo record;
    record.num = 12;
    record.avgGradientValue = 2.25;
    record.maxGradientValue = -1.05;
    record.operationText = "  приймання поїздів  ";
    record.haveContactCodeRef = 7;  // no entry of the list
    record.contactNaprOdd = "з боку вокзалу";
    // A sheet accepted without being shown returns the record unchanged, including the untrimmed
    // text and the contact code 7 that no list entry has.
    auto unvisited = Make(record);
    unvisited->accept();
    EXPECT_EQ(unvisited->Record(), record);

    auto visited = Make(record);
    visited->show();
    // Visiting pages makes the controls take over. Gradients show one decimal with a comma: 2.25
    // shows as "2,3" and -1.05 as "-1,1", and those shown values are what is saved.
    visited->Tabs()->setCurrentIndex(2);
    visited->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Control<QLineEdit>(*visited, "1080")->text(), "2,3");
    EXPECT_EQ(Control<QLineEdit>(*visited, "1084")->text(), "-1,1");
    auto* text = Control<QPlainTextEdit>(*visited, "1014");
    // With the cursor at the end, the double-clicked entry goes after the existing text; the saved
    // text loses its leading spaces.
    text->moveCursor(QTextCursor::End);
    auto* directions = Control<QListWidget>(*visited, "1062");
    ASSERT_EQ(directions->count(), 3);
    DoubleClick(directions, directions->model()->index(0, 0));
    visited->accept();
    const CTrackInfo& r = visited->Record();
    EXPECT_DOUBLE_EQ(r.avgGradientValue, 2.3);
    EXPECT_DOUBLE_EQ(r.maxGradientValue, -1.1);
    EXPECT_EQ(r.operationText, "приймання поїздів  парного напрямку");
    // Once the page was shown, the contact combo's preselected entry (data 0) replaced the unknown
    // code 7.
    EXPECT_EQ(r.haveContactCodeRef, 0);  // the preselection stood
}

TEST_F(Sheet, GradientFieldsTakeOneDecimalWithEitherSeparator) {
    auto sheet = Make(CTrackInfo{});
    sheet->show();
    sheet->Tabs()->setCurrentIndex(2);
    auto* avg = Control<QLineEdit>(*sheet, "1080");
    auto* max = Control<QLineEdit>(*sheet, "1084");
    // Only one decimal is accepted, so "1,25" stops at "1,2".
    QTest::keyClicks(avg, "1,25");
    EXPECT_EQ(avg->text(), "1,2");
    // Characters that would break the pattern are refused one by one, here the leading dot, the
    // second minus and the last 5, leaving "-3.4"; either separator is read as the decimal point.
    QTest::keyClicks(max, ".-3-.45");
    EXPECT_EQ(max->text(), "-3.4");
    sheet->accept();
    EXPECT_DOUBLE_EQ(sheet->Record().avgGradientValue, 1.2);
    EXPECT_DOUBLE_EQ(sheet->Record().maxGradientValue, -3.4);
}

TEST_F(Sheet, ContactFieldsFollowTheContactWireAndTheirDistances) {
    CTrackInfo record;
    record.num = 1;
    record.haveContactCodeRef = 1;
    record.contactDistanceOdd = 120;
    record.contactDistanceEven = 80;
    record.contactNaprOdd = "з боку вокзалу";
    record.contactNaprEven = "з боку поля";
    auto sheet = Make(record);
    sheet->show();
    sheet->Tabs()->setCurrentIndex(2);
    auto* contact = Control<QComboBox>(*sheet, "1093");
    auto* odd = Control<QLineEdit>(*sheet, "1095");
    auto* even = Control<QLineEdit>(*sheet, "1096");
    auto* sideOdd = Control<QComboBox>(*sheet, "1127");
    auto* sideEven = Control<QComboBox>(*sheet, "1128");
    // Contact code 1 with both distances set enables all four fields, and each side shows the
    // stored text.
    EXPECT_TRUE(odd->isEnabled() && even->isEnabled() && sideOdd->isEnabled() && sideEven->isEnabled());
    EXPECT_EQ(sideOdd->currentText(), "з боку вокзалу");

    // A zero odd distance clears and disables the odd side only.
    odd->setText("0");
    EXPECT_EQ(sideOdd->currentText(), "");
    EXPECT_FALSE(sideOdd->isEnabled());
    EXPECT_TRUE(sideEven->isEnabled());

    // Choosing the entry with data 0 disables all four fields and clears them, and the record gets
    // zeros and empty sides.
    contact->setCurrentIndex(contact->findData(0));
    for (QWidget* w : std::initializer_list<QWidget*>{odd, even, sideOdd, sideEven}) EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(odd->text(), "");
    EXPECT_EQ(even->text(), "");
    EXPECT_EQ(sideEven->currentText(), "");
    sheet->accept();
    EXPECT_EQ(sheet->Record().contactDistanceEven, 0);
    EXPECT_EQ(sheet->Record().contactNaprEven, "");
    EXPECT_EQ(sheet->Record().haveContactCodeRef, 0);
}

TEST_F(Sheet, TheDescentDialogStoresASideOrNoneAtOnce) {
    CTrackInfo record;
    record.num = 1;
    record.avgGradientSide = "на захід";
    record.maxGradientPeregonCodeRef = 17;
    auto sheet = Make(record);
    sheet->show();
    sheet->Tabs()->setCurrentIndex(2);
    auto* avgShown = Control<QLineEdit>(*sheet, "1006");
    // A stored side text is shown as is.
    EXPECT_EQ(avgShown->text(), "на захід");
    // Peregon 17 is not among the station's neighbours.
    EXPECT_EQ(Control<QLineEdit>(*sheet, "1010")->text(), "");

    // "---" and text made only of spaces are stored as empty; other text is trimmed. A side text
    // always clears the peregon code.
    const struct {
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {{"---", "---", ""},
                 {"  у бік Києва ", "у бік Києва", "у бік Києва"},
                 {"в бік непарної горловини", "в бік непарної горловини", "в бік непарної горловини"},
                 {"   ", "", ""}};
    for (const auto& c : cases) {
        // Each click on 1125 opens the descent dialog through `answer`, which switches to the
        // other-text choice; that enables the side list and disables the station list.
        answer = [&](QDialog& dialog) {
            auto& d = static_cast<CDlgNapr&>(dialog);
            EXPECT_TRUE(d.OtherRadio()->isChecked() || d.StationsRadio()->isChecked());
            d.OtherRadio()->setChecked(true);
            EXPECT_TRUE(d.SideList()->isEnabled());
            EXPECT_FALSE(d.StationList()->isEnabled());
            d.SideList()->setEditText(QString::fromUtf8(c.typed));
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(Control<QPushButton>(*sheet, "1125"), Qt::LeftButton);
        EXPECT_EQ(avgShown->text().toStdString(), c.shown);
        // Read from its start, in a field as wide as the text.
        EXPECT_EQ(avgShown->cursorPosition(), 0);
        EXPECT_GE(avgShown->minimumWidth(), avgShown->fontMetrics().horizontalAdvance(avgShown->text()));
        EXPECT_EQ(sheet->Record().avgGradientSide, c.stored);
        EXPECT_EQ(sheet->Record().avgGradientPeregonCodeRef, 0);
    }

    // The adjacent-station variant: the list's entry of value 0, "---".
    answer = [](QDialog& dialog) {
        auto& d = static_cast<CDlgNapr&>(dialog);
        EXPECT_TRUE(d.StationsRadio()->isChecked());
        EXPECT_EQ(d.StationList()->currentData().toInt(), 0);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(Control<QPushButton>(*sheet, "1126"), Qt::LeftButton);
    EXPECT_EQ(sheet->Record().maxGradientPeregonCodeRef, 0);
    EXPECT_EQ(sheet->Record().maxGradientSide, "");
}

TEST_F(Sheet, TheDescentDialogOpensOnTheStoredChoice) {
    const struct {
        int peregon;
        const char* side;
        bool other;
        const char* sideText;
    } cases[] = {{0, "на схід", true, "на схід"}, {0, "", false, "---"}, {17, "", false, "---"}};
    for (const auto& c : cases) {
        CDlgNapr dialog(*app, c.peregon, c.side);
        EXPECT_EQ(dialog.OtherRadio()->isChecked(), c.other) << c.side;
        EXPECT_EQ(dialog.SideList()->isEnabled(), c.other);
        EXPECT_EQ(dialog.SideList()->currentText().toStdString(), c.sideText);
        EXPECT_EQ(dialog.StationList()->currentData().toInt(), 0);
    }
    // Text made only of spaces reads as an empty other-text choice.
    CDlgNapr blank(*app, 0, "x");
    blank.SideList()->setEditText("   ");
    EXPECT_EQ(blank.Choice().text, "");
    EXPECT_TRUE(blank.Choice().other);
}

// The number is typed at once; Tab then goes through every control of each
// page in the order they stand, and through the buttons back to the tabs.
TEST_F(Sheet, EveryControlOfEachPageIsReachedByTab) {
    CTrackInfo record;
    // Disabled controls take no Tab focus, so the contact fields must be enabled for the third
    // page's list to hold.
    record.haveContactCodeRef = 1;  // the contact fields are enabled
    record.contactDistanceOdd = 120;
    record.contactDistanceEven = 80;
    auto sheet = Make(record);
    ASSERT_TRUE(ShowActive(*sheet));
    ASSERT_NE(sheet->focusWidget(), nullptr);
    // The first focus is 1052, so typing at once fills it and enables OK.
    QTest::keyClicks(sheet->focusWidget(), "12");
    EXPECT_EQ(Control<QLineEdit>(*sheet, "1052")->text(), "12");
    EXPECT_TRUE(sheet->OkButton()->isEnabled());
    const QStringList buttons{"IDOK", "IDCANCEL", "tabs"};
    const QStringList pages[] = {
        QStringList{"1052", "1053", "1103", "1101", "1054", "1055", "1102"},
        QStringList{"1057", "1058", "1062", "1014", "1063"},
        QStringList{"1066", "1068", "1070", "1077", "1073", "1075", "1080", "1006", "1125", "1084",
                    "1086", "1010", "1126", "1091", "1100", "1093", "1095", "1127", "1096", "1128"},
    };
    QTabBar* tabs = sheet->Tabs()->tabBar();
    for (int page = 0; page < 3; ++page) {
        // After clicking a tab the focus starts on the tab bar, so SameCycle allows the cycle to
        // begin anywhere.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        ASSERT_EQ(sheet->Tabs()->currentIndex(), page);
        const QStringList cycle = TabCycle(sheet.get());
        EXPECT_TRUE(SameCycle(cycle, pages[page] + buttons)) << page << ": " << cycle.join(' ').toStdString();
    }
}

// --- the calculator ------------------------------------------------------------------

namespace {

class Calculator : public Windows {
protected:
    // Points the frame at a copy of the CALCULATOR_STANDIN program in the test directory and makes
    // Tmp, where that program writes calculator.log.
    void UseStandIn() {
        frame->calculatorPath = QString::fromStdString(Path("Shoecalc"));
        ASSERT_TRUE(QFile::copy(CALCULATOR_STANDIN, frame->calculatorPath));
        QDir().mkpath(QString::fromStdString(Path("Tmp")));
    }
};

}  // namespace

TEST_F(Calculator, RunsWithTheStationUnlockedAndItsChangesAreKept) {
    OpenWindow(2, {2, 5, 8});
    UseStandIn();
    // Without YARDBOOK_STANDIN_KEEP_LOCK the program gives the station back when it ends.
    qunsetenv("YARDBOOK_STANDIN_KEEP_LOCK");
    List()->Run(kCalculate);
    const std::string log = vtest::ReadFile(Path("Tmp/calculator.log"));
    // The program logged the station code, the park and track it was given, and that it held the
    // lock.
    EXPECT_EQ(log, "123456 PARK 8\nlocked\ndone\n");
    // The editor holds the lock again and keeps its window; the file is marked locked.
    EXPECT_TRUE(doc->LockedByUs());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->Abandoned());
    EXPECT_NE(ReadUtf8("Data/123456_TRA.xml").find("pr_locked=\"1\""), std::string::npos);
    // The item shows the track as the calculator left it; the tree is as it was.
    EXPECT_EQ(List()->TrackItem(8)->icon(0).pixmap(16, 20).toImage(), TreeImage(7).pixmap(16, 20).toImage());
    EXPECT_EQ(CParkTreeView::InfoOf(Tree()->currentItem()), (TreeObjInfo{ObjectKind::Park, 5}));
    // Later changes are made on the document the calculator left.
    SelectTrack(8);
    // Moving track 8 down keeps the CALC element the program added, so the move was saved on the
    // reloaded document.
    List()->Run(kDown);
    EXPECT_EQ(TrackCodesOnDisk(5), (std::vector<std::string>{"7", "9", "8"}));
    EXPECT_NE(ReadUtf8("Data/123456_TRA.xml").find("<CALC CODE=\"1\""), std::string::npos);
}

// The real calculator: it takes the station that the editor let go, holds it
// while its window is open, and gives it back when asked to end; the editor
// then holds it again.
TEST_F(Calculator, TheRealCalculatorTakesTheStationAndGivesItBack) {
    OpenWindow(2, {2, 5, 8});
    // The SHOECALC_BINARY program is copied into the test directory with the language file and the
    // Dic and Xsl folders it uses.
    frame->calculatorPath = QString::fromStdString(Path("Shoecalc"));
    ASSERT_TRUE(QFile::copy(SHOECALC_BINARY, frame->calculatorPath));
    for (const char* installed : {"Lang/Shoecalc.xml", "Dic", "Xsl"}) install->CopyInstalled(installed);
    const std::string station = Path("Data/123456_TRA.xml");
    // /proc gives each process's executable as a resolved path, so the copied program's path is
    // made canonical before comparing.
    const std::string calculator = std::filesystem::canonical(Path("Shoecalc")).string();
    std::atomic<bool> tookIt{false};
    // Run blocks this thread until the calculator ends, so a second thread watches it and ends it.
    std::thread watcher([&] {
        // The calculator's process, then its lock on the station.
        pid_t pid = 0;
        // Scans /proc every 25 ms, up to 600 times (about 15 seconds), for a process running that
        // executable; the sleep runs after each failed scan.
        for (int i = 0; i < 600 && !pid; ++i, QThread::msleep(25))
            for (const auto& e : std::filesystem::directory_iterator("/proc")) {
                std::error_code ec;
                if (std::filesystem::read_symlink(e.path() / "exe", ec).string() == calculator) {
                    pid = static_cast<pid_t>(std::stol(e.path().filename().string()));
                    break;
                }
            }
        // If no process was found, the thread returns without signalling; `tookIt` stays false and
        // the expectation below fails.
        if (!pid) return;
        // Waits the same way until the file, read as CP1251, carries pr_locked="1", then asks the
        // program to end with SIGTERM.
        for (int i = 0; i < 600 && !tookIt; ++i, QThread::msleep(25))
            tookIt = vtest::FromCp1251(vtest::ReadFile(station)).find("pr_locked=\"1\"") != std::string::npos;
        ::kill(pid, SIGTERM);
    });
    List()->Run(kCalculate);
    watcher.join();
    EXPECT_TRUE(tookIt);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_FALSE(frame->Abandoned());
    EXPECT_TRUE(doc->LockedByUs());
    EXPECT_NE(ReadUtf8("Data/123456_TRA.xml").find("pr_locked=\"1\""), std::string::npos);
    // Each editor that ends leaves the closed layout: a line break between
    // every two adjacent tags.
    EXPECT_EQ(ReadUtf8("Data/123456_TRA.xml").find("><"), std::string::npos);
    frame.reset();
    doc.reset();
    // Closing the frame and document writes pr_locked="0" in the same layout.
    const std::string closed = ReadUtf8("Data/123456_TRA.xml");
    EXPECT_NE(closed.find("pr_locked=\"0\""), std::string::npos);
    EXPECT_EQ(closed.find("><"), std::string::npos) << closed;
}

TEST_F(Calculator, AStationTakenMeanwhileEndsTheEditorWithoutWritingIt) {
    OpenWindow(2, {2, 5, 8});
    UseStandIn();
    // The variable makes the program keep the station locked when it ends; it is cleared right
    // after, so later tests do not see it.
    qputenv("YARDBOOK_STANDIN_KEEP_LOCK", "1");
    List()->Run(kCalculate);
    qunsetenv("YARDBOOK_STANDIN_KEEP_LOCK");
    // The editor gives up the station: it no longer holds the lock and shows message 46.
    EXPECT_TRUE(frame->Abandoned());
    EXPECT_FALSE(doc->LockedByUs());
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages.back().number, 46);
    const std::string left = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    frame.reset();
    doc.reset();
    // Closing an abandoned editor writes nothing to the file.
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), left);
}

TEST_F(Calculator, AMissingCalculatorIsReportedAndTheStationStaysOpen) {
    OpenWindow(2, {2, 5, 8});
    // Nothing is copied to this path, so the program cannot be found.
    frame->calculatorPath = QString::fromStdString(Path("Shoecalc"));
    app->SetLanguage("UKR", nullptr);
    List()->Run(kCalculate);
    // One message, number 50, with the program's name in its text; the station stays locked by the
    // editor.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].number, 50);
    EXPECT_EQ(recorder->messages[0].text,
              "Помилка запускання програми розрахунку норм закріплення.\r\n Не знайдено файл програми Shoecalc.");
    EXPECT_TRUE(doc->LockedByUs());
}

// On the sample district station the adjacent stations come from the
// installed transform: a stored neighbour is selected, a lost one falls back.
TEST_F(Sheet, TheDescentDialogListsTheNeighboursOfTheSampleStation) {
    // The sample station replaces the one opened in SetUp.
    install->CopyInstalled("Data/322905_TRA.xml");
    doc.reset();
    doc = Open(322905);
    // A known peregon gives its station's name and ignores the side; an unknown one gives empty;
    // code 0 gives the side text.
    EXPECT_EQ(CTrackPropertySheet::DescentText(*app, 322918, "ігнорується"), "Сокирне");
    EXPECT_EQ(CTrackPropertySheet::DescentText(*app, 17, ""), "");
    EXPECT_EQ(CTrackPropertySheet::DescentText(*app, 0, "на захід"), "на захід");
    // Four stations are listed; a stored neighbour is selected, and the unknown 17 falls back to
    // entry 0.
    const std::pair<int, int> cases[] = {{322918, 322918}, {17, 0}};
    for (const auto& [stored, selected] : cases) {
        CDlgNapr dialog(*app, stored, "");
        EXPECT_TRUE(dialog.StationsRadio()->isChecked());
        EXPECT_FALSE(dialog.SideList()->isEnabled());
        EXPECT_EQ(dialog.StationList()->count(), 4);
        EXPECT_EQ(dialog.StationList()->currentData().toInt(), selected) << stored;
    }
    CDlgNapr dialog(*app, 322805, "");
    // Peregon 322805 is a listed neighbour, so the dialog's choice keeps its code with a non-empty
    // name.
    const DescentChoice choice = dialog.Choice();
    EXPECT_EQ(choice.peregonCode, 322805);
    EXPECT_FALSE(choice.other);
    EXPECT_FALSE(choice.text.empty());
}
