/*
 * Tests the widget helpers against a small language file: texts applied to widgets by object name,
 * core results and viewer outcomes turned into numbered messages, message box layouts, Qt's own
 * button translations, single-instance checks, the analysis tree, window placement and
 * command-line parsing. Before each test the fixture writes kLang into a scratch installation and
 * loads its UKR texts, so every expected string below comes from that file unless a test loads
 * another. Tests that check messages hold a MessageRecorder, which collects each message a helper
 * raises so its number, text and style can be compared.
 */
#include "FormTexts.h"
#include "GuiProgram.h"
#include "MessageBox.h"
#include "SessionMessage.h"
#include "ResultMessages.h"
#include "SingleInstance.h"
#include "TestSupport.h"
#include "cls_ERRORs.h"
#include "frm_TEST.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>

using vandrel::Q;

namespace {

// Controls are matched by NAME. An index in brackets picks one of several widgets or panels, as in
// img_COPY(3) and stb(1), or a toolbar button by its key, as in tbr(COPY). Each MSG's BTN becomes
// the message's style: the viewer test expects 16 for message 2 and 48 for message 5. The escaped
// <BR> in tbx is read back as a newline.
const char* kLang = R"XML(<?xml version="1.0" encoding="windows-1251"?>
<BODY>
<FORM NAME="frm_X"><CAPTION><UKR>Вікно</UKR><RUS>Окно</RUS></CAPTION>
<CONTROLs>
<CONTROL NAME="lbl_TITLE"><UKR>Заголовок</UKR><RUS>Заглавие</RUS></CONTROL>
<CONTROL NAME="img_COPY(3)"><UKR>Третя</UKR></CONTROL>
<CONTROL NAME="tbx"><UKR>рядок 1&lt;BR&gt;рядок 2</UKR></CONTROL>
<CONTROL NAME="stb(1)"><UKR>Файл:</UKR></CONTROL>
<CONTROL NAME="stb(3)"><UKR>Код:</UKR></CONTROL>
<CONTROL NAME="mn_COPY"><UKR>Копіювати</UKR></CONTROL>
<CONTROL NAME="mn_TEST"><UKR>Аналіз документа</UKR></CONTROL>
<CONTROL NAME="tbr(COPY)"><UKR>З диску</UKR></CONTROL>
<CONTROL NAME="cmd_OK"><UKR>Гаразд</UKR></CONTROL>
</CONTROLs>
</FORM>
<FORM NAME="frm_TEST"><CAPTION><UKR>Аналіз: </UKR></CAPTION><CONTROLs>
<CONTROL NAME="tv"><UKR>Результати</UKR></CONTROL>
<CONTROL NAME="tv_NO_ERROR"><UKR>Помилок немає</UKR></CONTROL>
<CONTROL NAME="stb(1)"><UKR>Всього помилок:</UKR></CONTROL>
</CONTROLs></FORM>
<PUBLIC><MESSAGEs><MSG NUM="2" BTN="16"><TITLE><UKR>Увага</UKR></TITLE><TEXT><UKR>Не знайдено %1</UKR></TEXT></MSG>
<MSG NUM="5" BTN="48"><TITLE><UKR>Увага</UKR></TITLE><TEXT><UKR>Закрийте документ</UKR></TEXT></MSG></MESSAGEs>
<REASONs><REASON NAME="viewer.no_display"><UKR>немає дисплея; документ:</UKR></REASON></REASONs></PUBLIC>
</BODY>)XML";

// Each test gets a fresh scratch installation, so a language file one test rewrites never reaches
// another.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        // The file declares windows-1251, so it is written in that encoding rather than as the
        // UTF-8 of the source literal.
        install.WriteCp1251("Lang/Stationdesk.xml", kLang);
        // Only the UKR children are read; the RUS caption and title are there to show that the
        // other language is passed over.
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    }
    vtest::ScratchInstall install;
};

}  // namespace

TEST_F(Widgets, WindowTextsByKindOfControl) {
    QMainWindow w;
    auto* title = new QLabel(&w);
    title->setObjectName("lbl_TITLE");
    auto* third = new QLabel(&w);
    third->setObjectName("img_COPY(3)");
    auto* picture = new QLabel(&w);
    picture->setObjectName("img_LOGO");
    // img_LOGO has no entry in the form, so its text must stay as set.
    picture->setProperty("image", true);
    picture->setText("keep");
    auto* tbx = new QLineEdit(&w);
    tbx->setObjectName("tbx");
    auto* ok = new QPushButton("x", &w);
    ok->setObjectName("cmd_OK");
    // Four panels, but the form names only stb(1) and stb(3), so panels 2 and 4 stay empty, as the
    // check below shows.
    auto* stb = new vandrel::StatusBar(4, &w);
    stb->setObjectName("stb");
    QAction* copy = w.menuBar()->addAction("x");
    copy->setObjectName("mn_COPY");
    QAction* test = w.menuBar()->addAction("x");
    test->setObjectName("mn_TEST");
    QToolBar* tbr = w.addToolBar("t");
    tbr->setObjectName("tbr");
    QAction* button = tbr->addAction("x");
    // A toolbar button is found by this key: tbr(COPY) gives this button its tooltip, and no
    // tbr(TEST) entry exists.
    button->setProperty("key", "COPY");
    QAction* testButton = tbr->addAction("x");
    testButton->setProperty("key", "TEST");
    // Each button is linked to a menu action. By the last check, the TEST button, which has no tbr
    // entry of its own, shows its menu item's text "Аналіз документа" as a tooltip.
    vandrel::MirrorMenuItem(button, copy);
    vandrel::MirrorMenuItem(testButton, test);

    vandrel::ApplyFormTexts(&w, "frm_X");
    EXPECT_EQ(w.windowTitle(), "Вікно");
    EXPECT_EQ(title->text(), "Заголовок");
    EXPECT_EQ(third->text(), "Третя");
    EXPECT_EQ(picture->text(), "keep");
    EXPECT_EQ(tbx->text(), "рядок 1\nрядок 2");
    EXPECT_EQ(ok->text(), "Гаразд");
    EXPECT_EQ(copy->text(), "Копіювати");
    EXPECT_EQ(button->toolTip(), "З диску");
    const QStringList panels = {stb->PanelText(1), stb->PanelText(2), stb->PanelText(3), stb->PanelText(4)};
    EXPECT_EQ(panels, (QStringList{"Файл:", "", "Код:", ""}));

    // Disabling only the TEST menu action and then syncing the toolbar disables its mirrored
    // button and leaves the COPY button enabled.
    test->setEnabled(false);
    vandrel::SyncToolbar(tbr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(testButton->isEnabled());
    EXPECT_EQ(testButton->toolTip(), "Аналіз документа");
}

TEST_F(Widgets, TheCoresResultsReadAsTheirMessages) {
    vtest::MessageRecorder recorder;
    using pub_SHELL::StartResult;
    // TellStartResult returns the result it was given unchanged. It only shows a message for
    // Missing: message 2, with %1 replaced by the program's installed path.
    EXPECT_EQ(vandrel::TellStartResult(StartResult::Started, "Actwriter"), StartResult::Started);
    EXPECT_EQ(vandrel::TellStartResult(StartResult::NotStarted, "Actwriter"), StartResult::NotStarted);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(vandrel::TellStartResult(StartResult::Missing, "Shuntmap"), StartResult::Missing);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Не знайдено " + pub_SHELL::InstalledProgramPath("Shuntmap"));

    recorder.messages.clear();
    // TellDotLoad returns true only for Loaded. Missing and Unreadable both show message 2 with
    // the file's path, so messages[1] here is the one for Unreadable.
    EXPECT_TRUE(vandrel::TellDotLoad(vandrel::DotLoad::Loaded, "Dot/a.xml"));
    EXPECT_TRUE(recorder.messages.empty());
    for (const vandrel::DotLoad failed : {vandrel::DotLoad::Missing, vandrel::DotLoad::Unreadable})
        EXPECT_FALSE(vandrel::TellDotLoad(failed, "Dot/a.xml"));
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, "Не знайдено Dot/a.xml");
}

TEST_F(Widgets, TheViewersOutcomesReadAsTheirMessages) {
    using pub_WORDVIEWER::ViewerResult;
    struct Case {
        ViewerResult result;
        std::string detail;
        int number;  // 0: nothing shown
        std::string text;
        int style;
    };
    // Found and Shown show nothing. Every other outcome shows message 2 or 5 with its BTN style.
    // For NoDisplay, %1 becomes the viewer.no_display reason, then CR LF, then the detail.
    const Case cases[] = {
        {ViewerResult::Found, "/usr/bin/soffice", 0, "", 0},
        {ViewerResult::Shown, "", 0, "", 0},
        {ViewerResult::NoViewer, "LibreOffice (soffice)", 2, "Не знайдено LibreOffice (soffice)", 16},
        {ViewerResult::ViewerOpen, "", 5, "Закрийте документ", 48},
        {ViewerResult::NoDisplay, "Tmp/a.xml", 2, "Не знайдено немає дисплея; документ:\r\nTmp/a.xml", 16},
        {ViewerResult::NoPackage, "Tmp/a.docx", 2, "Не знайдено Tmp/a.docx", 16},
        {ViewerResult::NotStarted, "/opt/viewer", 2, "Не знайдено /opt/viewer", 16},
    };
    for (const Case& c : cases) {
        vtest::MessageRecorder recorder;
        // The return value is true exactly when no message is shown; the loop checks that against
        // number == 0.
        EXPECT_EQ(vandrel::TellViewerOutcome({c.result, c.detail}), c.number == 0) << c.detail;
        if (c.number == 0) {
            EXPECT_TRUE(recorder.messages.empty()) << c.detail;
            continue;
        }
        ASSERT_EQ(recorder.messages.size(), 1u) << c.detail;
        EXPECT_EQ(recorder.messages[0].number, c.number) << c.detail;
        EXPECT_EQ(recorder.messages[0].text, c.text);
        EXPECT_EQ(recorder.messages[0].style, c.style) << c.detail;
    }
}

TEST_F(Widgets, MessageBoxStylesAndAnswers) {
    // Style 36 gives Yes and No with a question icon and Yes as the default. The sum 2 + 16 + 512
    // gives Abort, Retry and Ignore, a critical icon, and Ignore, the third answer, as the
    // default.
    const auto layout = vandrel::LayoutForStyle(36);
    EXPECT_EQ(layout.answers, (std::vector<int>{pub_LANG::kYes, pub_LANG::kNo}));
    EXPECT_EQ(layout.icon, QMessageBox::Question);
    EXPECT_EQ(layout.defaultAnswer, pub_LANG::kYes);
    const auto abort = vandrel::LayoutForStyle(2 + 16 + 512);
    EXPECT_EQ(abort.answers, (std::vector<int>{pub_LANG::kAbort, pub_LANG::kRetry, pub_LANG::kIgnore}));
    EXPECT_EQ(abort.icon, QMessageBox::Critical);
    EXPECT_EQ(abort.defaultAnswer, pub_LANG::kIgnore);

    // A real box: clicking No answers 7.
    pub_LANG::Message m;
    m.found = true;
    m.title = "Видалення";
    m.text = "Видалити?\r\nНазавжди.";
    m.style = 36;
    // ShowMessageBox blocks in the box's own event loop, so the check is queued with a zero delay.
    // It runs once the box is the active modal widget and ends the loop by clicking. An ASSERT in
    // the lambda only leaves the lambda.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The CR LF pair in the message text is shown as a single newline.
        EXPECT_EQ(box->text(), "Видалити?\nНазавжди.");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(vandrel::ShowMessageBox(m), pub_LANG::kNo);

    // A title longer than the text: the box is wide enough for the title
    // bar to show it whole.
    m.title = "Завершення роботи редактора маневрових районів...";
    m.text = "Файл заблокований.";
    m.style = 16;
    // The title is captured by value because m is changed before the next box is shown.
    QTimer::singleShot(0, [title = QString::fromStdString(m.title)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QFont bold = box->font();
        bold.setBold(true);
        // The box must be wider than the title in bold plus 60 pixels. A box sized only for the
        // short text would cut the title off.
        EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 60);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(vandrel::ShowMessageBox(m), pub_LANG::kOk);
}

TEST_F(Widgets, QtsOwnButtonsSpeakTheProgramsLanguage) {
    // The Qt translation installs for UKR and is refused for ENG.
    ASSERT_TRUE(vandrel::InstallQtTranslation("UKR"));
    EXPECT_FALSE(vandrel::InstallQtTranslation("ENG"));
    pub_LANG::Message m;
    m.found = true;
    m.title = "Видалення";
    m.text = "Видалити?";
    m.style = 36;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Qt's button labels may carry an '&' mnemonic, so it is stripped before comparing.
        EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), "Так");
        EXPECT_EQ(box->button(QMessageBox::No)->text().remove('&'), "Ні");
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(vandrel::ShowMessageBox(m), pub_LANG::kYes);

    // What Qt's own translation lacks comes from the installed language file.
    ASSERT_TRUE(pub_LANG::LoadLanguageFrom(vtest::SourceDir() + "/installation/Lang/Stationdesk.xml", "RUS"));
    // A string the file does not translate comes back as the source text.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Папка");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Nothing of ours"), "Nothing of ours");
    // Switching the code to UKR without reloading changes the translation, so the loaded file
    // holds both languages' texts.
    pub_LANG::SetCode("UKR");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Тека");
}

TEST_F(Widgets, ASecondInstanceBringsTheFirstToTheFront) {
    QWidget window;
    window.showMinimized();
    vandrel::SingleInstance first("Stationdesk");
    ASSERT_TRUE(first.Check());
    first.SetWindow(&window);
    vtest::MessageRecorder recorder;
    // The language file is rewritten after the first instance has started, so the message the
    // second instance shows comes from this file: number 1.
    install.WriteCp1251("Lang/Stationdesk.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs><MSG NUM=\"1\" BTN=\"64\">"
                        "<TITLE>Stationdesk</TITLE><TEXT>Уже запущено</TEXT></MSG></MESSAGEs></PUBLIC></BODY>");
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");

    vandrel::SingleInstance second("Stationdesk");
    // The second Check fails and shows message 1. The request to raise the first window is handled
    // asynchronously, hence the wait of up to 100 × 20 ms = 2 s below.
    EXPECT_FALSE(second.Check());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, 1);
    for (int i = 0; i < 100 && window.isMinimized(); ++i) QTest::qWait(20);
    EXPECT_FALSE(window.isMinimized());
}

// A station another editor holds is told with public message 4 of the
// program's language file; the other outcomes of an opening tell nothing.
TEST_F(Widgets, AnEditingSessionsRefusalIsToldWithItsPublicMessage) {
    // This test reads the installed Actwriter language file, not the fixture's, for its message 4.
    ASSERT_TRUE(pub_LANG::LoadLanguageFrom(vtest::InstallationDir() + "/Lang/Actwriter.xml", "UKR"));
    vtest::MessageRecorder recorder;
    // Opened, NotLoaded and LockFailed each return false and show nothing. Only LockedByOther
    // returns true, with message 4.
    for (auto quiet : {vandrel::SessionResult::Opened, vandrel::SessionResult::NotLoaded,
                       vandrel::SessionResult::LockFailed})
        EXPECT_FALSE(vandrel::ShowSessionMessage(quiet));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(vandrel::ShowSessionMessage(vandrel::SessionResult::LockedByOther));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, 4);
    EXPECT_NE(recorder.messages[0].text.find("заблокований"), std::string::npos) << recorder.messages[0].text;
}

// Where no private folder for locks can be had, the manager does not take
// itself for a second instance: it says why it cannot start, from the
// installed language file.
TEST_F(Widgets, WithoutAPrivateFolderForLocksTheManagerSaysSo) {
    const std::string cache = install.Path("cache");
    // The runtime folder is made writable by everyone (perms::all), so it is not private. With
    // XDG_RUNTIME_DIR unset and XDG_CACHE_HOME pointing here, the check must refuse with message
    // 10 rather than report a second instance.
    std::filesystem::create_directories(cache + "/vandrel-runtime");
    std::filesystem::permissions(cache + "/vandrel-runtime", std::filesystem::perms::all);
    // Both variables are saved to be restored at the end. qgetenv gives an empty value for an
    // unset variable, so an empty saved value is restored as unset.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR"), cacheBefore = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
    ASSERT_TRUE(pub_LANG::LoadLanguageFrom(vtest::InstallationDir() + "/Lang/Stationdesk.xml", "UKR"));
    vtest::MessageRecorder recorder;
    vandrel::SingleInstance instance("Stationdesk");
    EXPECT_FALSE(instance.Check());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, 10);
    EXPECT_NE(recorder.messages[0].text.find("не може перевірити, чи його вже запущено"), std::string::npos)
        << recorder.messages[0].text;
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    qputenv("XDG_CACHE_HOME", cacheBefore);
    if (runtimeBefore.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    if (cacheBefore.isEmpty()) qunsetenv("XDG_CACHE_HOME");
}

TEST_F(Widgets, AnalysisTreeOfOneSectionAndTwoErrors) {
    install.WriteCp1251("Dot/dot_TEST_X.xml", R"XML(<?xml version="1.0" encoding="windows-1251"?><DOT>
<ITEM CODE_OBJ="010100" EDITOR_CODE_REF="0"><NAME><UKR>Колії</UKR></NAME></ITEM>
<ITEM CODE_OBJ="010101" PR_CRITICAL="1"><NAME><UKR>Колія без номера: %1</UKR></NAME></ITEM>
<ITEM CODE_OBJ="010102" PR_CRITICAL="0"><NAME><UKR>Колія без призначення</UKR></NAME></ITEM>
<ITEM CODE_OBJ="010200" EDITOR_CODE_REF="3"><NAME><UKR>не ця назва</UKR></NAME></ITEM>
</DOT>)XML");
    // Editor 3 is named here. Section 010200 refers to it and takes this name as its title instead
    // of its own NAME.
    install.WriteCp1251("Dic/dic_EDITOR.xml", R"XML(<?xml version="1.0" encoding="windows-1251"?><DIC>
<ITEM CODE_OBJ="3" EXE_NAME="Shuntmap"><NAME><UKR>Редактор районів</UKR></NAME></ITEM></DIC>)XML");
    auto result = vandrel::ParseXmlMemory(R"XML(<R>
<ITEM ERROR_CODE_REF="010101" PARENT_CODE_REF="0101"><FREE_TEXT><UKR>парк 1</UKR><RUS>парк 1 рус</RUS></FREE_TEXT></ITEM>
<ITEM ERROR_CODE_REF="010101" PARENT_CODE_REF="0101"><FREE_TEXT>парк 2</FREE_TEXT></ITEM></R>)XML", "", {});

    // The window's caption is the form's caption with the station name appended.
    vandrel::frm_TEST window("Вербівка");
    EXPECT_EQ(window.windowTitle(), "Аналіз: Вербівка");
    window.show_RESULTs("TEST_X", result.get());
    // Nodes are keyed "E" plus the code. Findings add a three-digit index: the two 010101 findings
    // become E010101000 and E010101001 under section 010100.
    QTreeWidgetItem* section = window.Node("E010100");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->text(0), "1. Колії");
    EXPECT_TRUE(section->font(0).bold());
    ASSERT_EQ(section->childCount(), 2);
    EXPECT_EQ(section->child(0)->data(0, Qt::UserRole).toString(), "E010101000");
    // The finding's UKR free text replaces %1. The second finding's FREE_TEXT has no language
    // children, so its plain content is used.
    EXPECT_EQ(section->child(0)->text(0), "[010101] - Колія без номера: парк 1");
    EXPECT_EQ(section->child(1)->data(0, Qt::UserRole).toString(), "E010101001");
    EXPECT_EQ(section->child(1)->text(0), "[010101] - Колія без номера: парк 2");
    QTreeWidgetItem* areas = window.Node("E010200");
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->text(0), "2. Редактор районів");
    ASSERT_EQ(areas->childCount(), 1);
    EXPECT_EQ(areas->child(0)->data(0, Qt::UserRole).toString(), "E010200000");
    // A section without findings gets one child, with index 000, reading the tv_NO_ERROR text.
    EXPECT_EQ(areas->child(0)->text(0), "Помилок немає");
    EXPECT_EQ(window.Status()->PanelText(1), "Всього помилок:");
    EXPECT_EQ(window.Status()->PanelText(2), "2");
    EXPECT_EQ(window.Status()->PanelText(5), "2");
    EXPECT_EQ(window.Status()->PanelText(8), "0");

    // Without findings every section says it has none; a missing catalogue
    // leaves the root alone.
    auto empty = vandrel::ParseXmlMemory("<R/>", "", {});
    // Showing a new result replaces the previous tree. With <R/> the first section's only child is
    // its no-error node, and the total becomes 0.
    window.show_RESULTs("TEST_X", empty.get());
    EXPECT_EQ(window.Node("E010100")->child(0)->data(0, Qt::UserRole).toString(), "E010100000");
    EXPECT_EQ(window.Status()->PanelText(2), "0");
    // A catalogue that cannot be found leaves one empty top-level item.
    window.show_RESULTs("NOTHING", empty.get());
    EXPECT_EQ(window.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(window.Tree()->topLevelItem(0)->childCount(), 0);
}

TEST(WindowPlace, AMainWindowOpensMaximisedOnItsScreenHoweverItWasStarted) {
    // The manager and the parks-and-tracks editor start the editors in the
    // "normal" state; the editors' main windows open maximised all the same.
    for (const char* state : {"", "normal", "maximized"}) {
        SCOPED_TRACE(state);
        // Each state is tried, including an empty value. The editors are started as "normal" but
        // must still open maximised.
        qputenv("VANDREL_WINDOW_STATE", state);
        QMainWindow window;
        window.resize(512, 245);
        vandrel::ShowAsStarted(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.isMaximized());
        const QRect area = window.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().width() << "x"
                                                           << window.frameGeometry().height();
        // The client area must cover at least two-thirds of the free area. On 1280×800 that means
        // 1,024,000 × 2 / 3 ≈ 682,667 pixels, well above the 512 × 245 = 125,440 the window was
        // resized to.
        EXPECT_GE(window.width() * window.height() * 3, area.width() * area.height() * 2);
    }
    // Unset so that later tests see no state.
    qunsetenv("VANDREL_WINDOW_STATE");
}

// The first entry, the program's name, is dropped along with every entry starting with '-'. "/x"
// is kept. After "--" nothing more is taken as an option, so "-5" survives in the fourth case but
// not in the second.
TEST(CommandLine, OptionsAnywhereArePassedOverAndTheRestKeepTheirOrder) {
    const struct {
        QStringList line;
        std::vector<std::string> positional;
    } cases[] = {
        {{"Shoecalc", "322905", "PARK", "5"}, {"322905", "PARK", "5"}},
        // Before, between and after: a stray option moves no piece.
        {{"Shoecalc", "-x", "322905", "--y", "PARK", "-5"}, {"322905", "PARK"}},
        {{"Yardbook", "/x", "322905"}, {"/x", "322905"}},
        {{"Actwriter", "--", "-5", "322905"}, {"-5", "322905"}},
        {{"Shuntmap", "Станція №1"}, {"Станція №1"}},
        {{"Actwriter", "-x"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vandrel::PositionalArguments(c.line), c.positional) << c.line.join(' ').toStdString();
}

TEST(WindowPlace, ARestoredFrameIsFittedIntoTheFreeArea) {
    const QRect area(0, 0, 1280, 800);
    const struct {
        QRect frame, fitted;
    } cases[] = {
        {{100, 100, 600, 400}, {100, 100, 600, 400}},   // inside: untouched
        {{100, 40, 1200, 800}, {80, 0, 1200, 800}},     // too high and past the right: moved up and left
        {{-50, 700, 300, 200}, {0, 600, 300, 200}},     // past the left and the bottom
        {{200, 200, 1500, 900}, {0, 0, 1280, 800}},     // larger than the screen: shrunk
    };
    // A frame is moved, not resized, while it fits. For {100,40,1200,800}, the right edge 1300
    // exceeds 1280 by 20, so x becomes 80, and the bottom 840 exceeds 800 by 40, so y becomes 0. A
    // frame larger than the area in both directions becomes the area itself.
    for (const auto& c : cases) EXPECT_EQ(vandrel::FitInto(c.frame, area), c.fitted) << c.frame.x() << "," << c.frame.y();
}
