// Acts and items: names, numbering, print templates, the act list kept in
// step with the station document, columns, fields and text fields.
#include "ActFixture.h"

#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_TEXT.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <filesystem>

using actwriter::cls_COLUMN;
using actwriter::cls_COLUMNs;
using actwriter::cls_FIELD;
using actwriter::cls_ITEM;
using actwriter::cls_TEXTs;
using actwriter::cls_TRA;
using actwriter::cls_TRAs;

using namespace awtest;

namespace {

// Walks the list from 1 to Count(), the list's own indexing, and returns the TIDs in memory order.
// The order checks below compare this with DocumentOrder to show that the list and the station
// document stay in step.
std::vector<std::string> ActOrder(const cls_TRAs& list) {
    std::vector<std::string> ids;
    for (int i = 1; i <= list.Count(); ++i) ids.push_back(list.Item(i)->TID());
    return ids;
}

// Reads the TID of each TRA under /DOCUMENT/STATION/TRA_SECTION in document order. This is the
// stored side of each order check, which becomes the file once the document is saved.
std::vector<std::string> DocumentOrder(xmlDocPtr doc) {
    std::vector<std::string> ids;
    for (xmlNodePtr tra : vandrel::Select(doc, "/DOCUMENT/STATION/TRA_SECTION/TRA")) ids.push_back(vandrel::AttrOr(tra, "TID"));
    return ids;
}

using Ids = std::vector<std::string>;

}  // namespace

// Each case gives an item of the ДУ-41 template: its level, number prefix, parent key and image.
// The parent is "T" plus the code of the item one level up, or "R" at the top. For example, 030401
// is level 3 under T030400 and numbered "3.4.1 ", while 030402 at the same place prints no number.
TEST_F(ActTest, ItemsAreNumberedAndPlacedInTheTree) {
    cls_TRA& act = Act("123456");
    ASSERT_TRUE(act.load_DOT());
    const struct {
        const char* code;
        int level;
        const char* num;
        const char* parent;
        const char* image;
    } cases[] = {
        {"000100", 2, "", "T000000", "TITLE"},         {"020000", 1, "2. ", "R", "CLOSE"},
        {"020100", 2, "2.1 ", "T020000", "TABLE"}, {"030000", 1, "3. ", "R", "CLOSE"},
        {"030400", 2, "3.4 ", "T030000", "CLOSE"}, {"030401", 3, "3.4.1 ", "T030400", "TEXT"},
        {"030402", 3, "", "T030400", "TEXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Items are looked up by "T" plus the code. The ASSERT ends the case before a missing item
        // is dereferenced.
        const cls_ITEM* item = act.ITEMs()->Item(std::string("T") + c.code);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Level(), c.level);
        EXPECT_EQ(item->Num(), c.num);
        EXPECT_EQ(item->Parent(), c.parent);
        EXPECT_EQ(item->Image(), c.image);
        // In this form an item's TID is "0_" followed by its code. The ДУ-41а act below uses "1_".
        EXPECT_EQ(item->TID(), std::string("0_") + c.code);
    }
    // Items are numbered from 1, so with nine items Item(10) is already past the end. Both a bad
    // index and an unknown key give nullptr rather than failing.
    EXPECT_EQ(act.ITEMs()->Count(), 9);
    EXPECT_EQ(act.ITEMs()->Item(1)->Code(), "000100");
    EXPECT_EQ(act.ITEMs()->Item(10), nullptr);
    EXPECT_EQ(act.ITEMs()->Item("T999999"), nullptr);
    // The other form has its own template and its own item TIDs.
    cls_TRA& formA = Act("12345601");
    ASSERT_TRUE(formA.load_DOT());
    EXPECT_EQ(formA.ITEMs()->Count(), 10);
    EXPECT_EQ(formA.ITEMs()->Item("T350100")->TID(), "1_350100");
}

TEST_F(ActTest, ActsAreNamedAfterTheStationAndTheirParkSystemOrPark) {
    EXPECT_EQ(Act("123456").Name(), "Вузлова ");
    EXPECT_EQ(Act("123456").NameFull(), "ТРА - Вузлова  (форма ДУ-41)");
    EXPECT_EQ(Act("12345601").Name(), "Вузлова Парна система");
    EXPECT_EQ(Act("12345601").NameFull(), "ТРА - Вузлова Парна система (форма ДУ-41а)");
    EXPECT_EQ(Act("1234560102").Name(), "Вузлова Сортувальний парк");
    // ДУ-41а on the station's own act.
    pub_XML::SetAttribute(xml->Source(), Act("123456").Source(), "DU41A", "1");
    EXPECT_EQ(Act("123456").NameFull(), "ТРА - Вузлова  (форма ДУ-41а)");
    // The park went: only the station is named.
    pub_XML::RemoveElement(vandrel::SelectFirst(xml->Source(), "//PARK[@CODE=2]"));
    EXPECT_EQ(Act("1234560102").Name(), "Вузлова ");
    // The language code is shared state, and TearDown is left to restore it. Here only the
    // station's name follows the language; the park system's name does not.
    pub_LANG::SetCode("RUS");
    EXPECT_EQ(Act("12345601").Name(), "Узловая Парна система");
}

// Each case names an act, a language and an item, and expects the template file that item prints
// on. The path is DotPath, then the form's folder, then ITEM_<code>_<language>.xml.
TEST_F(ActTest, PageGroupsPrintOnTheTemplateOfTheirFirstItem) {
    const struct {
        const char* tid;
        const char* lang;
        const char* code;
        const char* file;
    } cases[] = {
        {"123456", "UKR", "020000", "DU41/ITEM_020000_UKR.xml"},
        {"123456", "UKR", "020100", "DU41/ITEM_020000_UKR.xml"},  // same start page, after 020000
        {"123456", "UKR", "020200", "DU41/ITEM_020200_UKR.xml"},
        {"123456", "UKR", "990000", "DU41/ITEM_990000_UKR.xml"},  // an addition prints on its own
        {"123456", "UKR", "030400", "DU41/ITEM_030000_UKR.xml"},  // a blank start page reads 0
        {"12345601", "RUS", "020100", "DU41A/ITEM_020000_RUS.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tid) + " " + c.code);
        // The language is set before the act loads its template, because the template that loads
        // depends on the language. close_DOT at the end of each case makes the next case load
        // again under its own language.
        pub_LANG::SetCode(c.lang);
        cls_TRA& act = Act(c.tid);
        ASSERT_TRUE(act.load_DOT());
        EXPECT_EQ(act.ITEMs()->Item(std::string("T") + c.code)->PrintDotPath(), pub_PATH::DotPath() + c.file);
        act.close_DOT();
    }
}

TEST_F(ActTest, TheStationMayHaveOneActPerParkSystemAndParkAndOneOfItsOwn) {
    // Only the total is compared. Which park systems and parks count toward it is decided inside
    // CountLimit.
    EXPECT_EQ(acts->CountLimit(), 6);
}

// AddNew appends to the end. So 12345602 lands fourth, one Move up makes it third, and moving
// 123456 down then swaps it with 12345601.
TEST_F(ActTest, AddDeleteAndMoveKeepListAndFileInStep) {
    EXPECT_EQ(ActOrder(*acts), (Ids{"123456", "12345601", "1234560102"}));
    vandrel::XmlDoc made = vandrel::ParseXmlMemory("<TRA TID=\"12345602\" DU41A=\"0\"><ITEM CODE=\"000200\"/></TRA>", "new", {});
    cls_TRA* added = acts->AddNew(xmlDocGetRootElement(made.get()));
    ASSERT_NE(added, nullptr);
    // The returned act's Source lies in the station document, not in the parsed scratch document,
    // so the element is taken into the station.
    EXPECT_EQ(added->Source()->doc, xml->Source());
    EXPECT_TRUE(acts->Move("T12345602", true));
    EXPECT_FALSE(acts->Move("T123456", true));       // already first
    EXPECT_FALSE(acts->Move("T1234560102", false));  // already last
    EXPECT_TRUE(acts->Move("T123456", false));
    EXPECT_EQ(ActOrder(*acts), (Ids{"12345601", "123456", "12345602", "1234560102"}));
    // Delete reports false for a TID that is already gone. It does not treat that as success.
    EXPECT_TRUE(acts->Delete("T12345601"));
    EXPECT_FALSE(acts->Delete("T12345601"));
    const Ids expected{"123456", "12345602", "1234560102"};
    EXPECT_EQ(ActOrder(*acts), expected);
    EXPECT_EQ(DocumentOrder(xml->Source()), expected);
    // Every change went to the file at once.
    Reload();
    EXPECT_EQ(ActOrder(*acts), expected);
    // The ITEM child of the added TRA survived the save and the reload, so AddNew keeps the
    // element's content as well as the element.
    EXPECT_EQ(vandrel::Select(xml->Source(), "//TRA[@TID='12345602']/ITEM").size(), 1u);
    // Moving the last but one down appends it.
    EXPECT_TRUE(acts->Move("T12345602", false));
    // Before the move the order was 123456, 12345602, 1234560102. Moving 12345602 down past the
    // last act ends the sequence with it.
    EXPECT_EQ(DocumentOrder(xml->Source()), (Ids{"123456", "1234560102", "12345602"}));
}

// Every change is saved at once. When that save fails, Delete and Move return false, AddNew
// returns nullptr, and the list and the document both keep the starting order.
TEST_F(ActTest, AFailedSaveTakesTheChangeBack) {
    // A folder where the file was: no save can replace it, whoever runs the test.
    const std::string file = install->Path("Data/123456_TRA.xml");
    std::filesystem::remove(file);
    // The folder is given a child so that the path stays a folder that is not empty.
    std::filesystem::create_directories(file + "/in the way");
    EXPECT_FALSE(acts->Delete("T12345601"));
    EXPECT_FALSE(acts->Move("T12345601", true));
    vandrel::XmlDoc made = vandrel::ParseXmlMemory("<TRA TID=\"12345602\"/>", "new", {});
    EXPECT_EQ(acts->AddNew(xmlDocGetRootElement(made.get())), nullptr);
    const Ids unchanged{"123456", "12345601", "1234560102"};
    EXPECT_EQ(ActOrder(*acts), unchanged);
    EXPECT_EQ(DocumentOrder(xml->Source()), unchanged);
}

// Without TRA_SECTION the station loads with no acts. The first AddNew has to make the section
// itself, and the reload shows that both the section and the act reached the file.
TEST_F(ActTest, AStationWithoutActsGetsItsSectionWithTheFirst) {
    pub_XML::RemoveElement(vandrel::SelectFirst(xml->Source(), "//TRA_SECTION"));
    ASSERT_TRUE(xml->Save(false));
    Reload();
    EXPECT_EQ(acts->Count(), 0);
    vandrel::XmlDoc made = vandrel::ParseXmlMemory("<TRA TID=\"123456\"/>", "new", {});
    ASSERT_NE(acts->AddNew(xmlDocGetRootElement(made.get())), nullptr);
    Reload();
    EXPECT_EQ(ActOrder(*acts), (Ids{"123456"}));
}

TEST_F(ActTest, AMissingTemplateLoadsNoItems) {
    std::filesystem::remove(install->Path("Dot/dot_DU41_UKR.xml"));
    // When the template file is missing, load_DOT returns false and ITEMs stays null. Callers must
    // check the result before they walk the items.
    EXPECT_FALSE(Act("123456").load_DOT());
    EXPECT_EQ(Act("123456").ITEMs(), nullptr);
    // The letter of ДУ-41а is found whatever its case.
    EXPECT_TRUE(Act("12345601").load_DOT());
}

// LoadColumns must run before Columns() is read. Column and field TIDs extend the item TID with
// two-digit numbers: column 1 is "1_020100_01" and its field 2 is "1_020100_01_02". Fields can be
// found by index or by TID, and both give the same object.
TEST_F(ActTest, ColumnsAndFieldsReadTheTemplate) {
    cls_TRA& act = Act("12345601");
    ASSERT_TRUE(act.load_DOT());
    cls_ITEM* item = act.ITEMs()->Item("T020100");
    item->LoadColumns();
    const cls_COLUMNs* columns = item->Columns();
    ASSERT_EQ(columns->Count(), 10);
    EXPECT_TRUE(item->AutoNum() && item->AllowAdd() && item->AllowDel() && item->AllowEdit());
    EXPECT_EQ(item->MaxRowNum(), 0);
    EXPECT_TRUE(item->CanHaveNote());
    EXPECT_FALSE(act.ITEMs()->Item("T030401")->CanHaveNote());
    EXPECT_TRUE(item->HasMergedField());

    const cls_COLUMN* first = columns->Item(kNumber);
    EXPECT_EQ(first->TID(), "1_020100_01");
    EXPECT_EQ(first->Fields()->Item(2)->TID(), "1_020100_01_02");
    EXPECT_EQ(first->Fields()->Item("1_020100_01_02"), first->Fields()->Item(2));
    // The template's alignment is given both as an HTML word and as an Align value: column 1 is
    // "center" and Center, while the bracketed column reads Left.
    EXPECT_EQ(first->Width(), 5);
    EXPECT_EQ(first->HtmlAlign(), "center");
    EXPECT_EQ(first->FlexAlign(), cls_COLUMN::Align::Center);
    EXPECT_EQ(columns->Item(kBrackets)->FlexAlign(), cls_COLUMN::Align::Left);
    EXPECT_TRUE(columns->Item(kDash)->ShowDash() && columns->Item(kDash)->FirstLitBig());
    EXPECT_FALSE(columns->Item(kNumeric)->ShowDash());
    EXPECT_EQ(columns->Item(kNumeric)->Fields()->Item(1)->DataType(), "NUMERIC");
    EXPECT_EQ(columns->Item(kMulti)->Fields()->Item(1)->DataType(), "");
    EXPECT_TRUE(columns->Item(kMerged)->VMerge());
    // MergedFieldIndex is the index, counted from 1, of the column's merged field, and 0 when the
    // column has none, as in kMulti.
    EXPECT_EQ(columns->Item(kMerged)->MergedFieldIndex(), 1);
    EXPECT_EQ(columns->Item(kMulti)->MergedFieldIndex(), 0);
    EXPECT_FALSE(first->IsInvariant());
    // Sources: made with the field for choices, on demand for merges.
    const cls_FIELD* multi = columns->Item(kMulti)->Fields()->Item(1);
    // A choice field's DataSource is an XML document of dictionary ITEMs keyed by CODE_OBJ. The
    // plain auto-number field has no source at all.
    EXPECT_NE(vandrel::SelectFirst(multi->DataSource(), "//ITEM[@CODE_OBJ=9]"), nullptr);
    EXPECT_EQ(first->Fields()->Item(1)->DataSource(), nullptr);
    EXPECT_NE(columns->Item(kGrouped)->Fields()->Item(1)->GroupSource(), nullptr);
    EXPECT_EQ(columns->Item(kMerged)->Fields()->Item(1)->MergeSource(), nullptr);
    columns->Item(kMerged)->LoadMergeSource();
    EXPECT_NE(columns->Item(kMerged)->Fields()->Item(1)->MergeSource(), nullptr);
}

// The same field runs for both acts, and the NAME of entry 1 echoes each act's own TID. So the
// transform runs per act, with the TID as its input.
TEST_F(ActTest, AChoiceTransformGetsTheActCodeWhenTheFieldAsks) {
    for (const char* tid : {"12345601", "123456"}) {
        cls_TRA& act = Act(tid);
        ASSERT_TRUE(act.load_DOT());
        cls_ITEM* item = act.ITEMs()->Item("T020100");
        item->LoadColumns();
        const cls_FIELD* field = item->Columns()->Item(kTraCode)->Fields()->Item(1);
        EXPECT_TRUE(field->UseTRACode());
        EXPECT_EQ(pub_LANG::DicText(field->DataSource(), 1, "NAME", false), tid);
    }
}

// Help is built in the language asked for, from a word for the input kind and the dictionary's
// title. The title "Колії" stays as stored even in RUS. An unknown code such as BEL reads the
// Russian words. The trailing spaces are part of the expected text.
TEST_F(ActTest, HelpTellsWhatTheFieldDoesInTheLanguage) {
    cls_TRA& act = Act("123456");
    ASSERT_TRUE(act.load_DOT());
    cls_ITEM* item = act.ITEMs()->Item("T020100");
    item->LoadColumns();
    auto field = [&](int c, int f) { return item->Columns()->Item(c)->Fields()->Item(f); };
    const struct {
        int column, field;
        const char* lang;
        const char* help;
    } cases[] = {
        {kTraCode, 1, "UKR", "Множинний вибір Колії (+Ctrl - редагувати текст) "},
        {kTraCode, 1, "RUS", "Множественный выбор Колії (+Ctrl - редактировать текст) "},
        {kMulti, 1, "UKR", "Множинний вибір Колії "},
        {kFill, 1, "UKR", "Вибір  "},
        {kFill, 1, "RUS", "Выбор  "},
        {kNumber, 1, "UKR", "Значення не редагується  "},
        {kNumber, 1, "RUS", "Значение не редактируется  "},
        {kNumeric, 1, "BEL", "Ввод  "},
    };
    for (const auto& c : cases) EXPECT_EQ(field(c.column, c.field)->Help(c.lang), c.help) << c.column << c.lang;
    // A multiple choice joins its values with ", ". A single choice has an empty separator. The
    // bracketed column's first field opens with "(".
    EXPECT_EQ(field(kMulti, 1)->MultiSeparator(), ", ");
    EXPECT_EQ(field(kFill, 1)->MultiSeparator(), "");  // single choice
    EXPECT_EQ(field(kBrackets, 1)->TextBefore(), "(");
}

// Text item 020200 of ДУ-41а has no DataSource until LoadTextData runs. Its three template texts
// use \r\n line breaks, and the third one holds the act's TID twice and cannot be edited.
TEST_F(ActTest, TextFieldsAreStoredOnePerFieldWithLineBreaksAsBR) {
    cls_TRA& act = Act("12345601");
    ASSERT_TRUE(act.load_DOT());
    cls_ITEM* item = act.ITEMs()->Item("T020200");
    EXPECT_EQ(item->DataSource(), nullptr);
    ASSERT_TRUE(item->LoadTextData());
    cls_TEXTs* texts = item->TextFields();
    ASSERT_EQ(texts->Count(), 3);
    EXPECT_EQ(texts->Item(1)->DotText(), "перший\r\nрядок");
    EXPECT_EQ(texts->Item(3)->DotText(), "акт 12345601\r\n12345601");
    EXPECT_TRUE(texts->Item(1)->TextEdit());
    EXPECT_FALSE(texts->Item(3)->TextEdit());
    // hasData is false because nothing is stored yet for this item. Only the template texts are
    // loaded.
    EXPECT_FALSE(texts->hasData());

    texts->Item(1)->SetText("перший\r\nдругий");
    texts->Item(3)->SetText("третій");
    // SaveData writes one FIELD per template field into the document: \r\n becomes <BR>, and the
    // unset second field stores an empty TEXT. Only xml->Save puts this in the file, so it must
    // run before Reload.
    texts->SaveData();
    const auto stored = vandrel::Select(xml->Source(), "//TRA[@TID='12345601']/ITEM[@CODE='020200']/TEXT/FIELD");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(vandrel::Attr(stored[0], "TEXT"), "перший<BR>другий");
    EXPECT_EQ(vandrel::Attr(stored[1], "TEXT"), "");
    EXPECT_EQ(vandrel::Attr(stored[2], "TEXT"), "третій");

    ASSERT_TRUE(xml->Save(false));
    Reload();
    cls_TRA& again = Act("12345601");
    ASSERT_TRUE(again.load_DOT());
    cls_ITEM* reloaded = again.ITEMs()->Item("T020200");
    ASSERT_TRUE(reloaded->LoadTextData());
    EXPECT_TRUE(reloaded->TextFields()->hasData());
    EXPECT_EQ(reloaded->TextFields()->Item(1)->Text(), "перший\r\nдругий");
    EXPECT_EQ(reloaded->TextFields()->Item(2)->Text(), "");
    // Fewer stored fields than template fields: the rest read empty.
    pub_XML::RemoveElement(vandrel::SelectFirst(xml->Source(), "//ITEM[@CODE='020200']/TEXT/FIELD[3]"));
    // When loading again, stored FIELDs match template fields by position. So a missing third
    // FIELD leaves field 3 empty rather than moving any text.
    ASSERT_TRUE(reloaded->LoadTextData());
    EXPECT_EQ(reloaded->TextFields()->Item(3)->Text(), "");
    // An item without text fields has no note to load.
    EXPECT_FALSE(again.ITEMs()->Item("T030000")->LoadTextData());
}

TEST_F(ActTest, TheDataElementIsMadeOnceAndDatedOnRequest) {
    cls_TRA& act = Act("123456");
    ASSERT_TRUE(act.load_DOT());
    cls_ITEM* item = act.ITEMs()->Item("T020100");
    // A text item is not a table, so LoadTableData refuses it.
    EXPECT_FALSE(act.ITEMs()->Item("T020200")->LoadTableData());  // not a table
    ASSERT_TRUE(item->LoadTableData());
    // Table data and text data of one item share a single ITEM element. After loading both,
    // closing and loading again, there is still one ITEM with one TEXT child.
    ASSERT_TRUE(item->LoadTextData());
    item->SaveUpdateDate();
    act.SaveUpdateDate();
    act.close_DOT();
    ASSERT_TRUE(act.load_DOT());
    ASSERT_TRUE(act.ITEMs()->Item("T020100")->LoadTableData());
    const auto data = vandrel::Select(xml->Source(), "//TRA[@TID='123456']/ITEM[@CODE='020100']");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(vandrel::ChildElements(data[0], "TEXT").size(), 1u);
    // "dd.MM.yyyy HH:mm" of now, not the stored date.
    for (const std::string& date : {vandrel::AttrOr(data[0], "DATE_UPDATE"), act.DateUpdate()}) {
        // A date is 16 characters long, and the year starts at offset 6. Comparing only the year
        // with DateStamp keeps the check from depending on the minute. The inequality shows the
        // stored date was replaced.
        EXPECT_EQ(date.size(), 16u) << date;
        EXPECT_NE(date, "01.02.2025 10:00");
        EXPECT_EQ(date.substr(6, 4), pub_CONV::DateStamp().substr(6, 4));
    }
}
