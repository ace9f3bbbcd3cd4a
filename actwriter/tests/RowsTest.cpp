// Table rows: storage, row operations and the texts of units and cells.
#include "ActFixture.h"

#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "pub_XML.h"

using actwriter::cls_ITEM;
using actwriter::cls_ROW;
using actwriter::cls_ROWs;
using actwriter::cls_TRA;
using actwriter::cls_UNIT;

using namespace awtest;

namespace {

// Tests the rows of the table of item T020100 in act 123456: how units are stored as TR/TD/FIELD,
// loaded back, renumbered and turned into cell texts. SetUp opens that table, and each test then
// builds rows with rows->AddNew or LoadRow and reads unit and cell texts. The table starts with no
// rows, so the first row a test adds is Item(1). Cell texts are computed when they are read, so a
// language switch or an edited rule file changes them without reloading the rows.
class RowsTest : public ActTest {
protected:
    void SetUp() override {
        ActTest::SetUp();
        OpenTable("123456");
    }
    void OpenTable(const std::string& tid) {
        act = &Act(tid);
        // A failed ASSERT here leaves only this helper, but a fatal failure raised during SetUp
        // stops the test body from running, so the tests never use a null rows pointer.
        ASSERT_TRUE(act->load_DOT());
        item = act->ITEMs()->Item("T020100");
        ASSERT_TRUE(item->LoadTableData());
        // rows is the item's own collection, so AddNew and SaveData act on the item's data, and
        // Source() is the item's stored node.
        rows = item->Rows();
    }
    // A stored TR in the form of the station document, loaded into a new row.
    cls_ROW* LoadRow(const std::string& tr) {
        vandrel::XmlDoc doc = vandrel::ParseXmlMemory(tr, "row", {});
        // The new row is appended and counted before LoadData runs, even if the TR turns out to be
        // empty.
        cls_ROW* row = rows->AddNew();
        rows->LoadData(xmlDocGetRootElement(doc.get()), row);
        return row;
    }
    static std::string Field(const std::string& text) { return "<FIELD TEXT=\"" + text + "\"/>"; }

    cls_TRA* act = nullptr;
    cls_ITEM* item = nullptr;
    cls_ROWs* rows = nullptr;
};

}  // namespace

// A value is framed as "(value)" only when an earlier unit has a value; otherwise its opening
// bracket is dropped. For example, "", "А", "Б" gives "А)" followed by "(Б)". Print and screen
// texts agree.
TEST_F(RowsTest, OpeningBracketsNeedAValueBeforeThem) {
    const struct {
        const char* a;
        const char* b;
        const char* c;
        const char* cell;
    } cases[] = {
        {"", "А", "Б", "А)(Б)"},
        {"first", "А", "Б", "(first)(А)(Б)"},
        {"", "", "Б", "Б)"},
        {"first", " ", "Б", "(first)(Б)"},  // a blank value counts as none
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        cls_ROW* row = rows->AddNew();
        row->Unit(kBrackets, 1)->SetText(c.a);
        row->Unit(kBrackets, 2)->SetText(c.b);
        row->Unit(kBrackets, 3)->SetText(c.c);
        EXPECT_EQ(row->Cell(kBrackets)->Text(false), c.cell) << c.a << "|" << c.b << "|" << c.c;
        EXPECT_EQ(row->Cell(kBrackets)->Text(true), c.cell);
    }
}

// Text made only of spaces, tabs and hyphens shows as an em dash, while "-5" keeps its hyphen. The
// first letter is capitalised, including Ukrainian letters such as ї.
TEST_F(RowsTest, AnEmptyCellShowsADashAndATextStartsWithACapital) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"", "—"},           {" - ", "—"},        {"\t  ", "—"},       {"- \t -", "—"},
        {"-5", "-5"},        {"стоянка", "Стоянка"}, {"їжак", "Їжак"}, {"5 вагонів", "5 вагонів"},
    };
    // One row is reused for every case; each SetText replaces the previous text.
    cls_ROW* row = rows->AddNew();
    for (const auto& c : cases) {
        row->Unit(kDash, 1)->SetText(c.text);
        EXPECT_EQ(row->Cell(kDash)->Text(false), c.cell) << c.text;
    }
    // Without SHOW_DASH an empty cell stays empty.
    EXPECT_EQ(row->Cell(kNumeric)->Text(false), "");
}

// kMulti joins "колія N" in reference order with ", ". kGrouped gathers the references by park,
// with ";\r\n" between groups: for 9, 5, 7, tracks 5 and 7 share park А and get the plural form
// and "[n]", while 9 stands alone in park Б with "[1]".
TEST_F(RowsTest, MultipleChoicesFollowTheReferencesAndGroupsTheSource) {
    const struct {
        std::vector<std::string> refs;
        const char* multi;
        const char* grouped;
    } cases[] = {
        {{"3", "1"}, "колія 3, колія 1", "колія парку С 3 [1];\r\nколія парку Б 1 [1]"},
        {{"9", "5", "7"}, "колія 9, колія 5, колія 7", "колії парку А 5, 7 [n];\r\nколія парку Б 9 [1]"},
        // A group of one entry is framed by the SINGLE texts also when others follow it.
        {{"1", "3", "7", "9"}, "колія 1, колія 3, колія 7, колія 9",
         "колія парку А 7 [1];\r\nколія парку С 3 [1];\r\nколії парку Б 9, 1 [n]"},
        {{}, "", ""},
        // Codes that name nothing, or are not numbers, show nothing.
        {{"42", "1] | //ITEM[1"}, ", ", ""},
    };
    for (const auto& c : cases) {
        cls_ROW* row = rows->AddNew();
        for (const std::string& code : c.refs) {
            row->Unit(kMulti, 1)->Refs()->Add(code);
            row->Unit(kGrouped, 1)->Refs()->Add(code);
        }
        // Codes that resolve to nothing still produce empty entries joined by ", ", which is why
        // the last kMulti case reads ", ".
        EXPECT_EQ(row->Unit(kMulti, 1)->FullText(), c.multi);
        EXPECT_EQ(row->Unit(kGrouped, 1)->FullText(), c.grouped);
    }
    // The word changes to "путь" on an existing row, so the text is resolved from the current
    // language on each read.
    pub_LANG::SetCode("RUS");
    EXPECT_EQ(rows->Item(1)->Unit(kMulti, 1)->FullText(), "путь 3, путь 1");
}

TEST_F(RowsTest, NumbersAreStoredWithTheDecimalComma) {
    const struct {
        const char* stored;
        const char* loaded;
    } cases[] = {{"12.5", "12,5"}, {"12,5", "12,5"}, {" 7 ", "7"}, {"12.50", "12,5"}, {"abc", ""}, {"", ""}};
    // Each case loads a new row whose fourth TD belongs to the kNumeric column. A point becomes a
    // comma, a trailing zero is dropped ("12.50" gives "12,5"), and text that is not a number
    // loads as empty.
    for (const auto& c : cases)
        EXPECT_EQ(LoadRow("<TR><TD/><TD/><TD/><TD>" + Field(c.stored) + "</TD></TR>")->Unit(kNumeric, 1)->Text(), c.loaded)
            << c.stored;
    rows->SaveData();
    // TR[1] is the first case, so the saved form keeps the comma.
    EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(rows->Source(), "TR[1]/TD[4]/FIELD"), "TEXT"), "12,5");
}

TEST_F(RowsTest, RowsAreSavedInTheStoredFormAndLoadBack) {
    cls_ROW* row = rows->AddNew();
    row->Unit(kNumber, 1)->SetText("ignored");  // a fixed field stores no text
    row->Unit(kNumber, 2)->SetText("два\r\nрядки");
    row->Unit(kMulti, 1)->Refs()->Add("3");
    row->Unit(kMulti, 1)->Refs()->Add("1");
    row->Unit(kTraCode, 1)->SetText("вільний текст");
    row->Unit(kTraCode, 1)->Refs()->Add("1");  // an editable choice keeps its text only
    rows->SaveData();
    std::string stored;
    ASSERT_TRUE(vandrel::SerializeNode(vandrel::SelectFirst(rows->Source(), "TR"), "UTF-8", stored));
    // The fixed field stores TEXT="" and a line break is stored as an escaped BR tag. A reference
    // field stores REF children with no TEXT, and the editable choice keeps only its text, with no
    // REF.
    EXPECT_EQ(stored,
              "<TR><TD><FIELD TEXT=\"\"/><FIELD TEXT=\"два&lt;BR&gt;рядки\"/></TD>"
              "<TD><FIELD TEXT=\"\"/><FIELD TEXT=\"\"/><FIELD TEXT=\"\"/></TD><TD><FIELD TEXT=\"\"/></TD>"
              "<TD><FIELD TEXT=\"\"/></TD><TD><FIELD><REF CODE=\"3\"/><REF CODE=\"1\"/></FIELD></TD>"
              "<TD><FIELD/></TD><TD><FIELD/></TD><TD><FIELD TEXT=\"\"/><FIELD TEXT=\"\"/><FIELD TEXT=\"\"/></TD>"
              "<TD><FIELD TEXT=\"вільний текст\"/></TD><TD><FIELD/></TD></TR>");
    // The note stays after the rows.
    ASSERT_TRUE(item->LoadTextData());
    rows->SaveData();
    // Once the note is loaded, SaveData writes the rows before it, so the TEXT element stays the
    // last child.
    EXPECT_TRUE(vandrel::NameIs(vandrel::ChildElements(rows->Source()).back(), "TEXT"));

    item->UnloadTableData();
    ASSERT_TRUE(item->LoadTableData());
    ASSERT_EQ(item->Rows()->Count(), 1);
    const cls_ROW* back = item->Rows()->Item(1);
    EXPECT_EQ(back->Unit(kNumber, 1)->Text(), "");
    // The fixed unit loads empty, and the cell takes its "1" from the row's index.
    EXPECT_EQ(back->Cell(kNumber)->Text(false), "1 два\r\nрядки");
    EXPECT_EQ(back->Cell(kMulti)->Text(false), "колія 3, колія 1");
    EXPECT_EQ(back->Cell(kTraCode)->Text(false), "вільний текст");
}

TEST_F(RowsTest, LoadingSkipsWhatIsMissingAndIgnoresWhatIsExtra) {
    // The third FIELD of the first TD is ignored, and TDs that are missing leave their units empty
    // with no references.
    cls_ROW* row = LoadRow("<TR><TD><FIELD TEXT=\"5\"/><FIELD TEXT=\"a\"/><FIELD TEXT=\"extra\"/></TD><TD><FIELD TEXT=\"А\"/></TD></TR>");
    EXPECT_EQ(row->Unit(kNumber, 1)->Text(), "");  // fixed: never loaded
    EXPECT_EQ(row->Unit(kNumber, 2)->Text(), "a");
    EXPECT_EQ(row->Unit(kBrackets, 1)->Text(), "А");
    EXPECT_EQ(row->Unit(kBrackets, 2)->Text(), "");
    EXPECT_EQ(row->Unit(kMulti, 1)->Refs()->Count(), 0);
    LoadRow("<TR/>");
    // The whitespace between the tags is not taken as a TD, and this row loads with the rest.
    LoadRow("<TR>" + std::string(12, ' ') + "<TD/><TD/><TD/><TD/><TD/><TD/><TD/><TD/><TD/><TD/><TD/><TD/></TR>");
    EXPECT_EQ(rows->Count(), 3);
}

TEST_F(RowsTest, DeletingAndMovingRowsRenumbers) {
    for (const char* text : {"a", "b", "c", "d"}) rows->AddNew()->Unit(kNumber, 2)->SetText(text);
    auto texts = [&] {
        std::vector<std::string> out;
        for (int r = 1; r <= rows->Count(); ++r) {
            // Each row's Index must equal its position after every operation; the kNumber cell
            // prints that index before its text.
            EXPECT_EQ(rows->Item(r)->Index(), r);
            out.push_back(rows->Item(r)->Cell(kNumber)->Text(false));
        }
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_TRUE(rows->Delete(2));
    EXPECT_EQ(texts(), (Texts{"1 a", "2 c", "3 d"}));
    EXPECT_TRUE(rows->MoveUp(3));
    EXPECT_EQ(texts(), (Texts{"1 a", "2 d", "3 c"}));
    EXPECT_TRUE(rows->MoveDown(1));
    EXPECT_EQ(texts(), (Texts{"1 d", "2 a", "3 c"}));
    // AddNew(2) inserts at position 2 and shifts the later rows down.
    rows->AddNew(2)->Unit(kNumber, 2)->SetText("new");
    EXPECT_EQ(texts(), (Texts{"1 d", "2 new", "3 a", "4 c"}));
    // Moving past either end, or deleting beyond Count, returns false and leaves the rows as they
    // are.
    EXPECT_FALSE(rows->MoveUp(1));
    EXPECT_FALSE(rows->MoveDown(4));
    EXPECT_FALSE(rows->Delete(5));
    rows->DeleteAll();
    EXPECT_EQ(rows->Count(), 0);
    EXPECT_EQ(rows->AddNew()->Index(), 1);
}

TEST_F(RowsTest, AFillingChoiceWritesItsTextsIntoTheRow) {
    cls_ROW* row = rows->AddNew();
    // Choosing entry 5 writes its texts into other units of the same row.
    row->Unit(kFill, 1)->Refs()->Add("5");
    EXPECT_EQ(row->Unit(kNumber, 2)->Text(), "парк А");
    EXPECT_EQ(row->Unit(kDash, 1)->Text(), "стоянка");
    EXPECT_EQ(row->Cell(kDash)->Text(false), "Стоянка");
    // Edits are overwritten when the entry is chosen again.
    row->Unit(kNumber, 2)->SetText("змінено");
    row->Unit(kDash, 1)->SetText("теж");
    row->Unit(kFill, 1)->Refs()->Clear();
    row->Unit(kFill, 1)->Refs()->Add("5");
    EXPECT_EQ(row->Unit(kNumber, 2)->Text(), "парк А");
    EXPECT_EQ(row->Unit(kDash, 1)->Text(), "стоянка");
    // An entry may fill the choosing unit itself; an unknown one fills nothing.
    row->Unit(kFill, 1)->Refs()->Item(1)->SetCode("6");
    EXPECT_EQ(row->Cell(kFill)->Text(false), "сама себе");
    // An unknown code fills nothing and leaves the texts written by the earlier choice.
    row->Unit(kFill, 1)->Refs()->Item(1)->SetCode("7' or '1'='1");
    EXPECT_EQ(row->Unit(kNumber, 2)->Text(), "парк А");
    // Loading fills too: the stored texts before the choosing field give way.
    cls_ROW* loaded = LoadRow("<TR><TD><FIELD/><FIELD TEXT=\"старе\"/></TD><TD/><TD><FIELD TEXT=\"старе\"/></TD>"
                              "<TD/><TD/><TD/><TD><FIELD><REF CODE=\"5\"/></FIELD></TD></TR>");
    EXPECT_EQ(loaded->Unit(kNumber, 2)->Text(), "парк А");
    EXPECT_EQ(loaded->Unit(kDash, 1)->Text(), "стоянка");
}

TEST_F(RowsTest, ExclusiveFieldsLockEachOther) {
    cls_ROW* row = rows->AddNew();
    cls_UNIT* first = row->Unit(kExclusive, 1);
    cls_UNIT* second = row->Unit(kExclusive, 2);
    cls_UNIT* third = row->Unit(kExclusive, 3);
    EXPECT_FALSE(first->Locked());
    EXPECT_FALSE(second->Locked());
    // A value in the first field locks the second but neither itself nor the third.
    first->SetText("5");
    EXPECT_TRUE(second->Locked());
    EXPECT_FALSE(first->Locked());
    EXPECT_FALSE(third->Locked());  // not in the group
    // Another row is not affected.
    EXPECT_FALSE(rows->AddNew()->Unit(kExclusive, 2)->Locked());
    first->SetText("");
    EXPECT_FALSE(second->Locked());
    // The exclusion file is read on every evaluation.
    first->SetText("5");
    // An empty DOT in the rule file removes the lock at once, with no reload.
    install->WriteCp1251("Dot/dot_FIELD_EXCEPTION.xml", "<DOT/>");
    EXPECT_FALSE(second->Locked());
}

TEST_F(RowsTest, AMergedFieldPrintsItsMergeText) {
    // MergeCode reads the merge source, so it must be loaded before the unit is asked.
    item->Columns()->Item(kMerged)->LoadMergeSource();
    cls_ROW* row = rows->AddNew();
    cls_UNIT* unit = row->Unit(kMerged, 1);
    EXPECT_EQ(unit->MergeCode(), 0);
    unit->Refs()->Add("5");
    EXPECT_EQ(unit->MergeCode(), 2);
    EXPECT_EQ(unit->MergeText(), "Парк А");
    EXPECT_EQ(unit->FullText(), "колія 5");
    // The print text differs from the screen text, and Cell(...)->Text(true) uses the print form.
    EXPECT_EQ(unit->PrintText(), "5 (друк)");
    EXPECT_EQ(row->Cell(kMerged)->Text(true), "5 (друк)");
    EXPECT_EQ(row->Cell(kMerged)->Text(false), "колія 5");
    // Two references, or an entry the source does not list: no merge.
    unit->Refs()->Add("3");
    EXPECT_EQ(unit->MergeCode(), 0);
    EXPECT_EQ(unit->PrintText(), unit->FullText());
}
