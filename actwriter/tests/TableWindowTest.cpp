// The table item window with its input and choice windows, and the import
// of securing norms, driven on the offscreen platform. A small template
// shows each rule; the import runs the installed transforms on the sample
// district station.
#include "UiFixture.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TRA.h"
#include "frm_INPUT.h"
#include "frm_NORM.h"
#include "frm_SELECT.h"
#include "TextRows.h"
#include "frm_TABLE.h"
#include "pub_LANG.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QScrollBar>
#include <QTest>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

using actwriter::cls_FIELD;
using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::cls_UNIT;
using actwriter::frm_INPUT;
using actwriter::frm_NORM;
using actwriter::frm_SELECT;
using actwriter::frm_TABLE;

using awtest::StationWith;

namespace {

// Four items, each kept small to show one set of rules. Item 010000 is a plain section. Item
// 010100 is a seven-column table with a note: a fixed number, text, a NUMERIC field, a single
// choice that also takes text, a multi choice joined by ", ", a column of two fields joined by a
// blank, and a DATE field. Its widths sum to 5+20+10+20+20+15+10 = 100. Item 010200 caps rows at
// three, 010300 forbids adding, and 020100 is a text item.
const char* const kTemplate = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DOT><BODY>
<ITEM CODE="010000" NAME="Розділ" TYPE_CODE_REF="0" HIDE_NUM="0"/>
<ITEM CODE="010100" NAME="Колії" TYPE_CODE_REF="2" HIDE_NUM="0">
<TABLE AUTO_NUM="1" ALLOW_ADD="1" ALLOW_DEL="1" ALLOW_EDIT="1" MAX_ROW_NUM="">
<COLGROUP>
<COL WIDTH="5%" ALIGN="center"><FIELD TYPE_CODE_REF="0"/></COL>
<COL WIDTH="20%" ALIGN="left"><FIELD TYPE_CODE_REF="1" HELP="Назва"/></COL>
<COL WIDTH="10%" ALIGN="center"><FIELD TYPE_CODE_REF="1" DATA_TYPE="NUMERIC" HELP="Довжина"/></COL>
<COL WIDTH="20%" ALIGN="left"><FIELD TYPE_CODE_REF="2" SRC_DIC="TEST_CHOICE" TEXT_EDIT="1" MULTI_SELECT="0" HELP="Посада"/></COL>
<COL WIDTH="20%" ALIGN="left"><FIELD TYPE_CODE_REF="2" SRC_DIC="TEST_CHOICE" TEXT_EDIT="1" MULTI_SELECT="1" MULTI_SEPARATOR=", " HELP="Посади"/></COL>
<COL WIDTH="15%" ALIGN="left"><FIELD TYPE_CODE_REF="1" HELP="Перше"/><FIELD TYPE_CODE_REF="1" DIV_BEFORE=" " HELP="Друге"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="1" DATA_TYPE="DATE" FORMAT="dd.MM.yyyy" HELP="Дата"/></COL>
</COLGROUP>
<THEAD><TR><TH>№</TH><TH>Назва</TH><TH>Довжина</TH><TH>Посада</TH><TH>Посади</TH><TH>Пара</TH><TH>Дата</TH></TR></THEAD>
</TABLE>
<TEXT><FIELD TEXT_EDIT="1" TEXT="" HELP="Примітка"/></TEXT></ITEM>
<ITEM CODE="010200" NAME="Три рядки" TYPE_CODE_REF="2" HIDE_NUM="0">
<TABLE AUTO_NUM="0" ALLOW_ADD="1" ALLOW_DEL="1" ALLOW_EDIT="1" MAX_ROW_NUM="3">
<COLGROUP><COL WIDTH="100%" ALIGN="left"><FIELD TYPE_CODE_REF="1" HELP="Текст"/></COL></COLGROUP>
<THEAD><TR><TH>Текст</TH></TR></THEAD></TABLE></ITEM>
<ITEM CODE="010300" NAME="Без додавання" TYPE_CODE_REF="2" HIDE_NUM="1">
<TABLE AUTO_NUM="0" ALLOW_ADD="0" ALLOW_DEL="1" ALLOW_EDIT="1" MAX_ROW_NUM="">
<COLGROUP><COL WIDTH="100%" ALIGN="left"><FIELD TYPE_CODE_REF="1" HELP="Текст"/></COL></COLGROUP>
<THEAD><TR><TH>Текст</TH></TR></THEAD></TABLE></ITEM>
<ITEM CODE="020100" NAME="Опис" TYPE_CODE_REF="1" HIDE_NUM="0">
<TEXT><FIELD TEXT_EDIT="1" HELP="Вільний текст"/><FIELD TEXT_EDIT="0" TEXT="Запропонований&lt;BR&gt;текст" HELP="Лише запропонований"/></TEXT></ITEM>
</BODY></DOT>
)X";

// Dictionary TEST_CHOICE with entry 0 first and entries 1 to 3 after it. A single choice lists all
// four, so index 2 is the third entry. The multi choice shows only three, because entry 0 is left
// out there.
const char* const kChoices = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DIC><BODY>
<ITEM CODE_OBJ="0"><NAME><UKR>(немає)</UKR></NAME></ITEM>
<ITEM CODE_OBJ="1"><NAME><UKR>А</UKR></NAME></ITEM>
<ITEM CODE_OBJ="2"><NAME><UKR>Б</UKR></NAME></ITEM>
<ITEM CODE_OBJ="3"><NAME><UKR>В</UKR></NAME></ITEM>
</BODY></DIC>
)X";

// Builds n stored rows of two cells: an empty first cell, then a second cell "р1", "р2" and so on,
// counting from 1. Rows(2) gives р1 and р2. The insert and move tests trace rows by these texts.
std::string Rows(int n) {
    std::string rows;
    for (int i = 1; i <= n; ++i)
        rows += "<TR><TD><FIELD TEXT=\"\"/></TD><TD><FIELD TEXT=\"р" + std::to_string(i) + "\"/></TD></TR>";
    return rows;
}

// Fixture for the table window. Every test here gets the small template, its dictionary and a
// field-exception file, all written in windows-1251 before any act is opened.
class ActwriterTable : public awtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        install->WriteCp1251("Dot/dot_DU41_UKR.xml", kTemplate);
        install->WriteCp1251("Dic/dic_TEST_CHOICE.xml", kChoices);
        // Lists fields 01 and 02 of column 06 in item 010100, the column that holds two fields.
        // The exclusion test depends on these two entries.
        install->WriteCp1251("Dot/dot_FIELD_EXCEPTION.xml",
                             "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<DOT><ITEM><FIELD TID=\"0_010100_06_01\"/>"
                             "<FIELD TID=\"0_010100_06_02\"/></ITEM></DOT>\n");
    }
    // The station's act with `rows` stored rows in item 010100 and two in 010300.
    cls_ITEM& Item(const std::string& code, int rows = 0) {
        // Each call rebuilds station 123456 and reopens it, so a test calls Item once. Item 010100
        // and the act both carry the date 01.01.2025 10:00, which the save tests look for in the
        // written file. Item 010300 always gets two rows.
        Station("123456", StationWith("123456", 1, 2, 3,
            "<TRA_SECTION><TRA TID=\"123456\" DU41A=\"0\" DATE_UPDATE=\"01.01.2025 10:00\">"
            "<ITEM CODE=\"010100\" DATE_UPDATE=\"01.01.2025 10:00\">" + Rows(rows) + "</ITEM>"
            "<ITEM CODE=\"010300\">" + Rows(2) + "</ITEM></TRA></TRA_SECTION>"));
        Open("123456");
        // The act and item lookups are dereferenced without checks, so a template that fails to
        // load ends the test with a crash rather than a failed expectation.
        act = session->Acts().Item("T123456");
        act->load_DOT();
        return *act->ITEMs()->Item("T" + code);
    }
    // The securing norms item of sample station 322905's act; null when the
    // act or its template does not load.
    cls_ITEM* SampleNorms() {
        // Uses the installed template and exception list instead of the small ones, so that item
        // 031000 and its norm import exist.
        install->CopyInstalled("Dot/dot_DU41_UKR.xml");
        install->CopyInstalled("Dot/dot_FIELD_EXCEPTION.xml");
        SampleStation("322905");
        Open("322905");
        act = session->Acts().Item("T322905");
        // Both a missing act and a failed template load return null, so callers can stop on
        // ASSERT_NE.
        if (!act || !act->load_DOT()) return nullptr;
        return act->ITEMs()->Item("T031000");
    }
    // Finds a toolbar or menu action by its object name. A wrong name gives null, and the tests
    // dereference it at once.
    QAction* A(frm_TABLE& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }
    // Message numbers in the order they were shown, so a test can check both which prompts
    // appeared and how many times.
    std::vector<int> Shown() const {
        std::vector<int> numbers;
        for (const auto& m : messages->messages) numbers.push_back(m.number);
        return numbers;
    }
    // Set by Item or SampleNorms. The save tests use it to read the act's date and to close the
    // template before the session writes.
    cls_TRA* act = nullptr;
};

}  // namespace

// Item 010200 starts with no rows and has a maximum of three rows.
TEST_F(ActwriterTable, AnEmptyTableAddsItsFirstRowAndAMaximumStopsAdding) {
    frm_TABLE w(Item("010200"));
    EXPECT_EQ(w.Grid()->model()->rowCount(), 0);
    EXPECT_TRUE(A(w, "mn_ADD")->isEnabled());
    // With no rows there is nothing to delete or move.
    for (const char* name : {"mn_DEL", "mn_DEL_all", "mn_UP", "mn_DOWN"}) EXPECT_FALSE(A(w, name)->isEnabled()) << name;
    EXPECT_FALSE(w.Modified());
    // The field tabs stay disabled until there is a row to edit, and the norm import is hidden for
    // any item but the norms one.
    EXPECT_FALSE(w.Tabs()->isEnabled());
    EXPECT_FALSE(A(w, "mn_NORM")->isVisible());
    w.AddRow();
    EXPECT_EQ(w.Grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.CurrentRow(), 0);
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(A(w, "mn_SAVE")->isEnabled());
    EXPECT_TRUE(w.Tabs()->isEnabled());
    w.AddRow();
    w.AddRow();
    EXPECT_EQ(w.Grid()->model()->rowCount(), 3);
    EXPECT_FALSE(A(w, "mn_ADD")->isEnabled());
    w.DeleteRow();
    EXPECT_EQ(w.Grid()->model()->rowCount(), 2);
    EXPECT_TRUE(A(w, "mn_ADD")->isEnabled());
    // All rows go after a Yes.
    w.DeleteAllRows();
    // Message 1 is the single confirmation for deleting all rows. Both the grid and the item's
    // stored rows end up empty.
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_EQ(w.Grid()->model()->rowCount(), 0);
    EXPECT_EQ(w.Item().Rows()->Count(), 0);
}

TEST_F(ActwriterTable, ANewRowGoesAfterTheCursorOrAtTheEnd) {
    // Rows р1 to р5 sit at indexes 0 to 4, and no width message appears.
    frm_TABLE w(Item("010100", 5));
    EXPECT_TRUE(messages->messages.empty());  // the widths add up to 100
    // With the cursor on р2 (row 1), the new empty row goes in at row 2. That pushes р3 from index
    // 2 to index 3 and leaves six rows.
    w.SetCurrent(1, 2);
    w.AddRow();
    ASSERT_EQ(w.Grid()->model()->rowCount(), 6);
    EXPECT_EQ(w.CurrentRow(), 2);
    EXPECT_EQ(w.CellText(2, 2), "");
    EXPECT_EQ(w.CellText(3, 2), "р3");
    // Both number columns are renumbered 1 to 6 after the insert: the grid's own column 0 and the
    // template's AUTO_NUM column 1.
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(w.CellText(r, 0), QString::number(r + 1));
        EXPECT_EQ(w.CellText(r, 1), QString::number(r + 1));  // AUTO_NUM
    }
    // Row 5 now holds р5, the last row, so the new row is appended at index 6 and р5 stays where
    // it was.
    w.SetCurrent(5, 2);
    w.AddRow();
    EXPECT_EQ(w.Grid()->model()->rowCount(), 7);
    EXPECT_EQ(w.CurrentRow(), 6);
    EXPECT_EQ(w.CellText(5, 2), "р5");
    // Up and down keep the moved row current.
    w.SetCurrent(1, 2);
    // MoveRow(false) moves row 1 (р2) down: it swaps with the empty row at index 2, and the cursor
    // follows it to row 2.
    w.MoveRow(false);
    EXPECT_EQ(w.CurrentRow(), 2);
    EXPECT_EQ(w.CellText(2, 2), "р2");
    EXPECT_EQ(w.CellText(1, 2), "");
}

TEST_F(ActwriterTable, WithoutAddingRowsCannotMoveEither) {
    // Item 010300 has ALLOW_ADD="0" and the two rows that Item always stores there. The window
    // title ends with the item's name.
    frm_TABLE w(Item("010300"));
    EXPECT_TRUE(w.windowTitle().endsWith(" - Без додавання"));
    EXPECT_EQ(w.Grid()->model()->rowCount(), 2);
    w.SetCurrent(1, 1);
    // Even with a row current, moving is off along with adding, while both delete actions stay on.
    for (const char* name : {"mn_ADD", "mn_UP", "mn_DOWN"}) EXPECT_FALSE(A(w, name)->isEnabled()) << name;
    EXPECT_TRUE(A(w, "mn_DEL")->isEnabled());
    EXPECT_TRUE(A(w, "mn_DEL_all")->isEnabled());
}

TEST_F(ActwriterTable, TypedNumbersDatesAndSpacingFollowTheFieldsRules) {
    cls_ITEM& item = Item("010100", 1);
    item.LoadTableData();
    // Columns and fields count from 1 here: column 2 is the text field, 3 the NUMERIC one and 7
    // the DATE one.
    const cls_FIELD& text = *item.Columns()->Item(2)->Fields()->Item(1);
    const cls_FIELD& number = *item.Columns()->Item(3)->Fields()->Item(1);
    const cls_FIELD& date = *item.Columns()->Item(7)->Fields()->Item(1);
    using actwriter::InputCheck;
    // Numbers accept '.', 'б', '/', ',' and 'ю' as the separator, and each is stored as ','. The
    // letter 'x' is refused, and refused input comes back exactly as typed. Empty text is
    // accepted. Text loses blanks around punctuation. Dates follow FORMAT dd.MM.yyyy, so 5.3.2024
    // becomes 05.03.2024, while 31.02 is refused because the day does not exist.
    const struct { const cls_FIELD* field; const char* typed; InputCheck check; const char* stored; } cases[] = {
        {&number, "12.5", InputCheck::Accepted, "12,5"},  {&number, "12б5", InputCheck::Accepted, "12,5"},
        {&number, "12/5", InputCheck::Accepted, "12,5"},  {&number, "12,5", InputCheck::Accepted, "12,5"},
        {&number, "12ю5", InputCheck::Accepted, "12,5"},  {&number, "12x5", InputCheck::NotNumber, "12x5"},
        {&number, "", InputCheck::Accepted, ""},          {&text, "a  ,b", InputCheck::Accepted, "a,b"},
        {&text, "№ 5 :", InputCheck::Accepted, "№5:"},    {&date, "5.3.2024", InputCheck::Accepted, "05.03.2024"},
        {&date, "31.02.2024", InputCheck::NotDate, "31.02.2024"}, {&date, "завтра", InputCheck::NotDate, "завтра"},
    };
    for (const auto& c : cases) {
        const auto result = actwriter::CheckInput(*c.field, c.typed);
        EXPECT_EQ(result.check, c.check) << c.typed;
        EXPECT_EQ(result.text, c.stored) << c.typed;
    }
    item.UnloadTableData();
}

TEST_F(ActwriterTable, ARefusedNumberKeepsTheInputWindowOpenWithTheTypedText) {
    frm_TABLE w(Item("010100", 1));
    // Column 3 is the NUMERIC field.
    w.SetCurrent(0, 3);
    int opened = 0;
    OnModal([&](QDialog& d) {
        auto& input = dynamic_cast<frm_INPUT&>(d);
        ++opened;
        input.TextBox()->setPlainText("12x5");
        // A refused number leaves the dialog result at 0 and keeps "12x5" in the box, so the user
        // can correct it without retyping.
        input.Accept();
        EXPECT_EQ(input.result(), 0);
        EXPECT_EQ(input.TextBox()->toPlainText(), "12x5");
        input.TextBox()->setPlainText("12.5");
        input.Accept();
        return input.result();
    });
    // The second argument false opens the usual windows for field 1 of the current column.
    w.ChooseField(1, false);
    // One opening with message 1 shows that the refusal was reported inside the same window and
    // did not reopen it.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_EQ(w.CellText(0, 3), "12,5");
    EXPECT_TRUE(w.Modified());
}

TEST_F(ActwriterTable, AFieldThatTakesTextOpensTheChoiceThenTheInputOrWithCtrlTheInputAlone) {
    frm_TABLE w(Item("010100", 1));
    // Column 4 is the single choice with TEXT_EDIT="1".
    w.SetCurrent(0, 4);
    QStringList windows;
    OnModal([&](QDialog& d) {
        if (auto* choice = dynamic_cast<frm_SELECT*>(&d)) {
            windows << "choice";
            EXPECT_FALSE(choice->MultiSelect());
            // Entry 0 is listed first in a single choice, so index 2 is Б.
            choice->List()->setCurrentItem(choice->List()->topLevelItem(2));  // Б
            choice->Accept();
            return choice->result();
        }
        auto& input = dynamic_cast<frm_INPUT&>(d);
        windows << "input:" + input.TextBox()->toPlainText();
        input.TextBox()->appendPlainText("ще");
        input.Accept();
        return input.result();
    });
    // The chosen entry fills the input window. Appending "ще" adds a new line, so the cell becomes
    // "Б\nще".
    w.ChooseField(1, false);
    EXPECT_EQ(windows, (QStringList{"choice", "input:Б"}));
    EXPECT_EQ(w.CellText(0, 4), "Б\nще");
    windows.clear();
    // With true, only the input window opens, showing the cell's current text.
    w.ChooseField(1, true);
    EXPECT_EQ(windows, (QStringList{"input:Б\nще"}));

    // Several entries ticked are joined by the separator.
    w.SetCurrent(0, 5);
    OnModal([&](QDialog& d) {
        if (auto* choice = dynamic_cast<frm_SELECT*>(&d)) {
            EXPECT_TRUE(choice->MultiSelect());
            EXPECT_EQ(choice->List()->topLevelItemCount(), 3);  // no entry "0" with ticks
            choice->List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            choice->List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
            choice->Accept();
            return choice->result();
        }
        auto& input = dynamic_cast<frm_INPUT&>(d);
        input.Accept();
        return input.result();
    });
    // Ticking the first two of the three listed entries stores them joined by MULTI_SEPARATOR: "А,
    // Б".
    w.ChooseField(1, false);
    EXPECT_EQ(w.CellText(0, 5), "А, Б");
}

TEST_F(ActwriterTable, AFieldExcludedByAnotherWithAValueCannotBeChosen) {
    frm_TABLE w(Item("010100", 1));
    // Column 6 holds two fields, whose tabs first show pictures 1 and 2.
    w.SetCurrent(0, 6);
    EXPECT_EQ(w.TabPicture(1), 1);
    EXPECT_EQ(w.TabPicture(2), 2);
    // Writes the first field of column 6 in row 1 directly. Moving the cursor away and back makes
    // the tabs read the new value.
    w.Item().Rows()->Item(1)->Unit(6, 1)->SetText("перше");
    w.SetCurrent(0, 5);
    w.SetCurrent(0, 6);
    // Once the first field has a value, the second field's tab shows picture 7. Tab index 1 is its
    // tab.
    EXPECT_EQ(w.TabPicture(2), 7);
    EXPECT_TRUE(w.Tabs()->tabText(1).contains("Друге")) << w.Tabs()->tabText(1).toStdString();
    int opened = 0;
    OnModal([&](QDialog&) { return ++opened, 0; });
    // The excluded field opens no window at all, so the handler is never called.
    w.ChooseField(2, false);
    EXPECT_EQ(opened, 0);
    // The fixed number column opens nothing either.
    w.SetCurrent(0, 1);
    // The AUTO_NUM column shows the same picture 7 and opens nothing either.
    EXPECT_EQ(w.TabPicture(1), 7);
    w.ChooseField(1, false);
    EXPECT_EQ(opened, 0);
}

TEST_F(ActwriterTable, ClosingWithYesKeepsTheRowsForTheEndWithoutWritingNow) {
    cls_ITEM& item = Item("010100", 1);
    // The file's contents before the change, to prove that closing writes nothing.
    const std::string before = File("123456");
    {
        frm_TABLE w(item);
        w.AddRow();
        w.Item().Rows()->Item(2)->Unit(2, 1)->SetText("нова");
        // Cancel keeps the window open. Yes lets it close, but the rows are only kept in memory.
        messages->answer = pub_LANG::kCancel;
        EXPECT_FALSE(w.close());
        messages->answer = pub_LANG::kYes;
        EXPECT_TRUE(w.close());
    }
    // The close prompt is message 2, shown once for each close attempt.
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2}));
    EXPECT_EQ(File("123456"), before);
    // Neither the item's date nor the act's date moves on Yes.
    EXPECT_EQ(vandrel::AttrOr(item.DataSource(), "DATE_UPDATE"), "01.01.2025 10:00");
    EXPECT_EQ(act->DateUpdate(), "01.01.2025 10:00");
    // The template is closed before the session closes. Only then does the file get the new text
    // while keeping the old date.
    act->close_DOT();
    ASSERT_TRUE(session->Close());
    const std::string after = File("123456");
    EXPECT_NE(after.find("TEXT=\"нова\""), std::string::npos);
    EXPECT_NE(after.find("DATE_UPDATE=\"01.01.2025 10:00\""), std::string::npos);
}

TEST_F(ActwriterTable, SaveWritesTheRowsAndBothDatesAndNoDiscardsChanges) {
    cls_ITEM& item = Item("010100", 1);
    {
        frm_TABLE w(item);
        w.AddRow();
        w.Item().Rows()->Item(2)->Unit(2, 1)->SetText("збережена");
        // Save writes at once, clears the modified flag and turns Save off.
        ASSERT_TRUE(w.Save());
        EXPECT_FALSE(w.Modified());
        EXPECT_FALSE(A(w, "mn_SAVE")->isEnabled());
        // Adding another row makes the window unsaved again, so printing is turned off.
        EXPECT_TRUE(A(w, "mn_PRINT")->isEnabled());  // what is saved can be printed
        w.AddRow();
        EXPECT_FALSE(A(w, "mn_PRINT")->isEnabled());
        messages->answer = pub_LANG::kNo;
        EXPECT_TRUE(w.close());
    }
    const std::string file = File("123456");
    EXPECT_NE(file.find("TEXT=\"збережена\""), std::string::npos);
    // The old date appears nowhere in the file, which shows that Save replaced both the item's
    // date and the act's date.
    EXPECT_EQ(file.find("01.01.2025 10:00"), std::string::npos);  // item and act dates are new
    item.LoadTableData();
    EXPECT_EQ(item.Rows()->Count(), 2);
    item.UnloadTableData();
}

// Runs on the installed template and sample station 322905, whose item 031000 shows the norm
// import.
TEST_F(ActwriterTable, ImportedNormsGoAfterTheCursorInTreeOrder) {
    install->CopyInstalled("Dot/dot_DU41_UKR.xml");
    install->CopyInstalled("Dot/dot_FIELD_EXCEPTION.xml");
    SampleStation("322905");
    Open("322905");
    act = session->Acts().Item("T322905");
    ASSERT_NE(act, nullptr);
    ASSERT_TRUE(act->load_DOT());
    ASSERT_NE(act->ITEMs()->Item("T031000"), nullptr);
    frm_TABLE w(*act->ITEMs()->Item("T031000"));
    EXPECT_TRUE(A(w, "mn_NORM")->isVisible());
    const int before = w.Grid()->model()->rowCount();
    // The original second row is remembered, to check later where it ends up.
    ASSERT_GE(before, 2);
    const QString second = w.CellText(1, 1);
    w.SetCurrent(0, 1);
    int imported = -1;
    OnModal([&](QDialog& d) {
        auto& dialog = dynamic_cast<frm_NORM&>(d);
        // OK stays disabled until some entry is ticked.
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        QStringList keys;
        for (int i = 0; i < dialog.Tree()->topLevelItemCount(); ++i) keys << dialog.Tree()->topLevelItem(i)->data(0, Qt::UserRole).toString();
        // The entries keep the tree's own order, T32 then T2 then T4, and are not sorted by key.
        EXPECT_EQ(keys.mid(0, 3), (QStringList{"T32", "T2", "T4"}));
        dialog.Tree()->topLevelItem(0)->setCheckState(0, Qt::Checked);  // 2 rows
        dialog.Tree()->topLevelItem(2)->setCheckState(0, Qt::Checked);  // 6 rows
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        messages->answer = pub_LANG::kNo;
        // Answering No to the confirmation imports nothing and keeps the dialog open. The second
        // Accept, after Yes, imports.
        dialog.Accept();
        EXPECT_EQ(dialog.Imported(), 0);
        messages->answer = pub_LANG::kYes;
        dialog.Accept();
        imported = dialog.Imported();
        return dialog.result();
    });
    w.ImportNorms();
    // Two rows plus six rows gives 8 imported rows, inserted after cursor row 0 at rows 1 to 8.
    EXPECT_EQ(imported, 8);
    ASSERT_EQ(w.Grid()->model()->rowCount(), before + 8);
    // The first entry's two rows take rows 1 and 2, so the second ticked entry starts at row 3.
    // The old row 1 moves to row 9.
    EXPECT_TRUE(w.CellText(1, 1).startsWith("16\nвід г.с. 73")) << w.CellText(1, 1).toStdString();
    EXPECT_TRUE(w.CellText(3, 1).startsWith("8\nвід г.с. 7 ")) << w.CellText(3, 1).toStdString();
    EXPECT_EQ(w.CellText(9, 1), second);
    // The cursor ends on the last imported row, 8. The closing message 2 carries the count 8 in
    // its text.
    EXPECT_EQ(w.CurrentRow(), 8);
    EXPECT_TRUE(w.Modified());
    ASSERT_FALSE(messages->messages.empty());
    EXPECT_EQ(messages->messages.back().number, 2);
    EXPECT_NE(messages->messages.back().text.find("8"), std::string::npos);
    // No makes the window's close at scope exit discard the import.
    messages->answer = pub_LANG::kNo;
}

TEST_F(ActwriterTable, RowsImportedMidTableAreAsHighAsInAFreshWindow) {
    cls_ITEM* norms = SampleNorms();
    ASSERT_NE(norms, nullptr);
    cls_ITEM& item = *norms;
    // Presses a toolbar button by its "key" property through a real mouse click, so the window's
    // own slots and row sizing run.
    auto press = [](frm_TABLE& w, const char* key) {
        for (QAction* a : w.Toolbar()->actions())
            if (a->property("key").toString() == key) QTest::mouseClick(w.Toolbar()->widgetForAction(a), Qt::LeftButton);
    };
    // Scrolls the cell into view first, because visualRect of a row outside the view gives no
    // point to click.
    auto clickCell = [](frm_TABLE& w, int r, int c) {
        w.Grid()->scrollTo(w.Grid()->model()->index(r, c));
        QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {}, w.Grid()->visualRect(w.Grid()->model()->index(r, c)).center());
    };
    auto heights = [](frm_TABLE& w) {
        std::vector<int> h;
        for (int r = 0; r < w.Grid()->model()->rowCount(); ++r) h.push_back(w.Grid()->rowHeight(r));
        return h;
    };
    std::vector<int> imported;
    {
        frm_TABLE w(item);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // A table of 8 rows, the cursor in row 2.
        while (w.Grid()->model()->rowCount() > 8) {
            clickCell(w, 8, 1);
            press(w, "DEL");
        }
        clickCell(w, 1, 2);
        ASSERT_EQ(w.CurrentRow(), 1);
        OnModal([&](QDialog& d) {
            auto& dialog = dynamic_cast<frm_NORM&>(d);
            dialog.show();
            // Entries 0 and 2 are ticked by click and Space, giving 2 + 6 = 8 rows. These go in at
            // rows 2 to 9, giving 16 rows and the cursor on 9.
            for (int i : {0, 2}) {  // 2 and 6 rows
                QTreeWidgetItem* node = dialog.Tree()->topLevelItem(i);
                QTest::mouseClick(dialog.Tree()->viewport(), Qt::LeftButton, {}, dialog.Tree()->visualItemRect(node).center());
                QTest::keyClick(dialog.Tree(), Qt::Key_Space);
            }
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            return dialog.result();
        });
        press(w, "NORM");
        ASSERT_EQ(w.Grid()->model()->rowCount(), 16);
        EXPECT_EQ(w.CurrentRow(), 9);
        // Saving lets the fresh window load exactly the rows whose heights were taken.
        press(w, "SAVE");
        ASSERT_FALSE(w.Modified());
        imported = heights(w);
        w.close();
    }
    frm_TABLE fresh(item);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    // Every row height measured after the mid-table import must match what a fresh window measures
    // for the same rows.
    EXPECT_EQ(imported, heights(fresh));
    // The shifted rows hold several lines and are measured for them.
    EXPECT_GT(imported[10], QFontMetrics(fresh.Grid()->font()).height() + 4);
    messages->answer = pub_LANG::kNo;
}

TEST_F(ActwriterTable, RowsFarBelowTheViewAreMeasuredWhenScrolledTo) {
    cls_ITEM* norms = SampleNorms();
    ASSERT_NE(norms, nullptr);
    frm_TABLE w(*norms);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Empty rows after the first push the rows of several lines far below.
    const int before = w.Grid()->model()->rowCount();
    QWidget* add = nullptr;
    for (QAction* a : w.Toolbar()->actions())
        if (a->property("key").toString() == "ADD") add = w.Toolbar()->widgetForAction(a);
    ASSERT_NE(add, nullptr);
    // Three hundred empty rows, added through the button, push the original rows of several lines
    // far below the view.
    for (int k = 0; k < 300; ++k) QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(w.Grid()->model()->rowCount(), before + 300);
    // The last index, before + 299, is an original row pushed down to the very end.
    const int last = before + 299;
    // Back at the top, a narrower window wraps the far rows into more lines.
    QTest::keyClick(w.Grid(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(w.CurrentRow(), 0);
    w.showNormal();
    // Halving the width after showNormal makes text wrap into more lines than it did when the rows
    // were first measured.
    w.resize(w.width() / 2, w.height());
    QApplication::processEvents();
    QScrollBar* bar = w.Grid()->verticalScrollBar();
    // The condition k == 0 forces at least one PageDown. The limit of 400 stops the loop if the
    // scroll bar never reaches its maximum.
    for (int k = 0; k < 400 && (k == 0 || bar->value() < bar->maximum()); ++k) {
        QTest::keyClick(w.Grid(), Qt::Key_PageDown);
        QApplication::processEvents();
    }
    // Measured for its lines: measuring it once more changes nothing.
    const int shown = w.Grid()->rowHeight(last);
    w.Grid()->resizeRowToContents(last);
    EXPECT_EQ(shown, w.Grid()->rowHeight(last));
    // Row 1 is one of the empty added rows, so a measured last row must be taller.
    EXPECT_GT(shown, w.Grid()->rowHeight(1));
    // The last row fills the bottom of the view, which shows the scrolling reached it.
    EXPECT_EQ(w.Grid()->rowAt(w.Grid()->viewport()->height() - 1), last);
    messages->answer = pub_LANG::kNo;
}

// Counts the lines a text wraps into at a given pixel width. The expected counts are traced from
// the width of one word.
TEST(ActwriterTextLines, WrapsAtBlanksAndBreaksWordsWiderThanTheLine) {
    QFont font;
    actwriter::TextLines lines(font);
    const QFontMetrics fm(font);
    const int word = fm.horizontalAdvance("колія");
    // Empty text still counts as one line. A word exactly as wide as the line fits on one line.
    // Two words need 2w plus a blank to share a line. A newline forces two lines at any width. A
    // width of w-1 breaks the word itself. Three words in a width for two take two lines.
    const struct { QString text; int width; int expected; } cases[] = {
        {"", 100, 1},
        {"колія", word, 1},
        {"колія колія", word, 2},
        {"колія колія", 2 * word + fm.horizontalAdvance(' '), 1},
        {"колія\nколія", 10 * word, 2},
        {"колія", word - 1, 2},  // one word broken inside
        {"колія  колія колія", 2 * word + fm.horizontalAdvance(' '), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(lines.Lines(c.text, c.width), c.expected) << c.text.toStdString() << " " << c.width;
}

TEST_F(ActwriterTable, AFieldWithAParentListsOnlyTheEntriesOfTheParentsChoice) {
    install->CopyInstalled("Dot/dot_DU41_UKR.xml");
    install->CopyInstalled("Dot/dot_FIELD_EXCEPTION.xml");
    SampleStation("322905");
    Open("322905");
    act = session->Acts().Item("T322905");
    ASSERT_TRUE(act->load_DOT());
    // Column 3 of item 030401 is a multi choice whose entries depend on the parent value in the
    // same row.
    cls_ITEM& areas = *act->ITEMs()->Item("T030401");  // shunting areas: the area, then its groups
    ASSERT_TRUE(areas.LoadTableData());
    ASSERT_GE(areas.Rows()->Count(), 2);
    QStringList first, second;
    for (int r : {1, 2}) {
        cls_UNIT& groups = *areas.Rows()->Item(r)->Unit(3, 1);
        ASSERT_GT(groups.Refs()->Count(), 0);
        // The choice window is built directly from the unit and its row and column, without a
        // table window.
        frm_SELECT choice(groups, r, 3);
        EXPECT_TRUE(choice.MultiSelect());
        QStringList& listed = r == 1 ? first : second;
        int ticked = 0;
        for (int i = 0; i < choice.List()->topLevelItemCount(); ++i) {
            listed << choice.List()->topLevelItem(i)->text(0);
            ticked += choice.List()->topLevelItem(i)->checkState(0) == Qt::Checked;
        }
        // The ticks shown match the references the row already stores.
        EXPECT_EQ(ticked, groups.Refs()->Count()) << r;
    }
    // Two areas list their own groups.
    EXPECT_FALSE(first.isEmpty());
    // Rows 1 and 2 get different lists.
    EXPECT_NE(first, second);
    areas.UnloadTableData();
}

TEST_F(ActwriterTable, ASaveTheFileRefusesIsToldAndKeepsTheChanges) {
    cls_ITEM& item = Item("010100", 1);
    frm_TABLE w(item);
    w.AddRow();
    // A read-only data file makes the save fail.
    vtest::MakeReadOnly(install->Path("Data/123456_TRA.xml"));
    const std::string before = vtest::ReadFile(install->Path("Data/123456_TRA.xml"));
    EXPECT_FALSE(w.Save());
    // The failure is reported as message 3, the changes stay unsaved and Save stays enabled, and
    // the file is left as it was.
    EXPECT_EQ(Shown(), std::vector<int>{3});
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(A(w, "mn_SAVE")->isEnabled());
    EXPECT_EQ(vtest::ReadFile(install->Path("Data/123456_TRA.xml")), before);
    vtest::MakeReadOnly(install->Path("Data/123456_TRA.xml"), false);
    // Once the file is writable again, the same unsaved changes save.
    EXPECT_TRUE(w.Save());
    // No makes the close at scope exit discard nothing further.
    messages->answer = pub_LANG::kNo;
}
