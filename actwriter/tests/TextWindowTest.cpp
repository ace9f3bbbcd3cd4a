// The text item window and its input window, on the offscreen platform:
// proposed texts, fields that take no typing, saving on closing, the note
// under a table.
#include "UiFixture.h"
#include "cls_ITEM.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"
#include "frm_TEXT.h"
#include "pub_LANG.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::frm_TEXT;
using actwriter::frm_TEXT_INPUT;

using awtest::StationWith;

namespace {

// Item 020100 holds one free field and one field that takes no typing, whose proposed text carries
// an encoded BR line break. Item 020200 is a table with a note field under it.
const char* const kTemplate = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DOT><BODY>
<ITEM CODE="020100" NAME="Опис" TYPE_CODE_REF="1" HIDE_NUM="0">
<TEXT><FIELD TEXT_EDIT="1" HELP="Вільний текст"/><FIELD TEXT_EDIT="0" TEXT="Запропонований&lt;BR&gt;текст" HELP="Лише запропонований"/></TEXT></ITEM>
<ITEM CODE="020200" NAME="Таблиця" TYPE_CODE_REF="2" HIDE_NUM="0">
<TABLE AUTO_NUM="0" ALLOW_ADD="1" ALLOW_DEL="1" ALLOW_EDIT="1" MAX_ROW_NUM="">
<COLGROUP><COL WIDTH="100%" ALIGN="left"><FIELD TYPE_CODE_REF="1" HELP="Текст"/></COL></COLGROUP>
<THEAD><TR><TH>Текст</TH></TR></THEAD></TABLE>
<TEXT><FIELD TEXT_EDIT="1" TEXT="" HELP="Примітка"/></TEXT></ITEM>
</BODY></DOT>
)X";

// Fixture for the text window. Each test gets station 123456 with an act that has no stored items
// but has the date 01.01.2025 10:00.
class ActwriterText : public awtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        install->WriteCp1251("Dot/dot_DU41_UKR.xml", kTemplate);
        Station("123456", StationWith("123456", 1, 2, 3,
            "<TRA_SECTION><TRA TID=\"123456\" DU41A=\"0\" DATE_UPDATE=\"01.01.2025 10:00\"/></TRA_SECTION>"));
        Open("123456");
        act = session->Acts().Item("T123456");
        act->load_DOT();
    }
    // The item lookup is dereferenced without a check.
    cls_ITEM& Item(const char* code) { return *act->ITEMs()->Item(std::string("T") + code); }
    cls_TRA* act = nullptr;
};

}  // namespace

TEST_F(ActwriterText, TheInputWindowOffersTheProposedTextAndKeepsReadOnlyFieldsReadOnly) {
    frm_TEXT w(Item("020100"), false);
    // Three rows: a title row, then one row for each of the item's two fields.
    EXPECT_EQ(w.Grid()->rowCount(), 3);
    EXPECT_TRUE(w.Grid()->item(0, 1)->text().startsWith("Текст пункту"));
    EXPECT_EQ(w.Grid()->currentRow(), 1);  // the title row passes on to the first paragraph
    // Status panel 3 shows the HELP of the current field.
    EXPECT_TRUE(w.Status()->PanelText(3).contains("Вільний текст"));
    QStringList seen;
    OnModal([&](QDialog& d) {
        auto& input = dynamic_cast<frm_TEXT_INPUT&>(d);
        if (input.Proposed()->text().isEmpty()) {
            // No proposed text: nothing to take over, but typing is allowed.
            seen << "free";
            EXPECT_FALSE(input.Button("PASTE")->isEnabled());
            EXPECT_FALSE(input.TextBox()->isReadOnly());
            input.TextBox()->setPlainText("перший  ,рядок\nдругий\nтретій");
        } else {
            seen << "proposed";
            EXPECT_TRUE(input.TextBox()->isReadOnly());
            EXPECT_TRUE(input.Button("PASTE")->isEnabled());
            // PASTE copies the proposed text, and its encoded BR turns into a newline.
            input.Button("PASTE")->trigger();
        }
        input.Accept();
        return input.result();
    });
    w.EditRow(1);
    w.EditRow(2);
    EXPECT_EQ(seen, (QStringList{"free", "proposed"}));
    // Blanks before the comma are dropped, and the row grows to fit three lines.
    EXPECT_EQ(w.Grid()->item(1, 1)->text(), "перший,рядок\nдругий\nтретій");
    EXPECT_EQ(w.Grid()->item(2, 1)->text(), "Запропонований\nтекст");
    EXPECT_GE(w.Grid()->rowHeight(1), 3 * QFontMetrics(w.Grid()->font()).height());
    EXPECT_GE(w.Grid()->rowHeight(2), 40);
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(w.Action(frm_TEXT::Act::Save)->isEnabled());

    // CLEAR empties even a field that takes no typing.
    OnModal([&](QDialog& d) {
        auto& input = dynamic_cast<frm_TEXT_INPUT&>(d);
        input.Button("CLEAR")->trigger();
        input.Accept();
        return input.result();
    });
    w.EditRow(2);
    EXPECT_EQ(w.Grid()->item(2, 1)->text(), "");
    ASSERT_TRUE(w.Save());
    const std::string file = File("123456");
    // Newlines are written back to the file as encoded BR.
    EXPECT_NE(file.find("перший,рядок&lt;BR&gt;другий&lt;BR&gt;третій"), std::string::npos) << file;
}

TEST_F(ActwriterText, ClosingWithYesWritesTheFileAndTheItemsDate) {
    {
        frm_TEXT w(Item("020100"), false);
        // Printing is offered because this is an item's own text and not a table's note.
        EXPECT_TRUE(w.Action(frm_TEXT::Act::Print)->isVisible());
        OnModal([&](QDialog& d) {
            auto& input = dynamic_cast<frm_TEXT_INPUT&>(d);
            input.TextBox()->setPlainText("новий текст");
            input.Accept();
            return input.result();
        });
        w.EditRow(1);
        messages->answer = pub_LANG::kCancel;
        // Cancel refuses the close. Yes writes the file at once.
        EXPECT_FALSE(w.close());
        messages->answer = pub_LANG::kYes;
        EXPECT_TRUE(w.close());
        // The item's text window asks with message 1. The note of a table asks with 2.
        EXPECT_EQ(messages->messages.back().number, 1);
    }
    const std::string file = File("123456");
    EXPECT_NE(file.find("новий текст"), std::string::npos);
    EXPECT_EQ(file.find("01.01.2025 10:00"), std::string::npos);  // the act's date is new
    // Besides replacing the act's date, the write gives the item its own DATE_UPDATE.
    EXPECT_NE(vandrel::AttrOr(Item("020100").DataSource(), "DATE_UPDATE"), "");
}

TEST_F(ActwriterText, TheNoteOfATableHasNoPrintAndAsksWithItsOwnMessage) {
    // True opens the window as a table's note: no print action, and a different title row.
    frm_TEXT w(Item("020200"), true);
    EXPECT_FALSE(w.Action(frm_TEXT::Act::Print)->isVisible());
    EXPECT_TRUE(w.Grid()->item(0, 1)->text().startsWith("Примітка до таблиці"));
    OnModal([&](QDialog& d) {
        auto& input = dynamic_cast<frm_TEXT_INPUT&>(d);
        input.TextBox()->setPlainText("примітка");
        input.Accept();
        return input.result();
    });
    w.EditRow(1);
    messages->answer = pub_LANG::kNo;
    // No lets the window close without writing, so the note never reaches the file.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(messages->messages.back().number, 2);
    EXPECT_EQ(File("123456").find("примітка"), std::string::npos);
}
