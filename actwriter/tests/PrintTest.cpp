// Printing the act into WordprocessingML: a small act template and small
// print templates, each group showing one rule of the export.
#include "ActFixture.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TEXT.h"
#include "cls_WORDML.h"

#include <filesystem>

using actwriter::cls_ITEM;
using actwriter::cls_ROW;
using actwriter::cls_WORDML;

namespace awtest {
namespace {

// Act template of the ДУ-41 form in Ukrainian: a title page, a confirmation, group 020000
// reserving three pages from 4 with the table 020100 and the text 020200, the norms table 031000
// reserving three pages from 11, and an addition 050100 that has no print template. In 020100 the
// second column merges and the third is a choice drawn from the PARKS stylesheet. ALIGN is written
// in either case, and the export writes it in lower case.
const char* const kActTemplate = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DOT><BODY>
<ITEM CODE="000100" NAME="Титульний аркуш" TYPE_CODE_REF="3" HIDE_NUM="1" START_PAGE_NUM="1" PAGES_COUNT="1"/>
<ITEM CODE="000200" NAME="Затвердження" TYPE_CODE_REF="1" HIDE_NUM="1" START_PAGE_NUM="1"/>
<ITEM CODE="020000" NAME="Колійний розвиток" TYPE_CODE_REF="0" HIDE_NUM="0" START_PAGE_NUM="4" PAGES_COUNT="3"/>
<ITEM CODE="020100" NAME="Колії" TYPE_CODE_REF="2" HIDE_NUM="0" START_PAGE_NUM="4">
<TABLE><COLGROUP>
<COL WIDTH="10%" ALIGN="LEFT"><FIELD TYPE_CODE_REF="1"/></COL>
<COL WIDTH="10%" ALIGN="CENTER" MERGE="1"><FIELD TYPE_CODE_REF="1"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="2" SRC_DIC="TEST_CHOICE" MRG_XSL="FIXTURE/PARKS" TEXT_EDIT="0" MULTI_SELECT="0"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="0" DOT_TEXT="м"/></COL>
</COLGROUP></TABLE>
<TEXT><FIELD TEXT_EDIT="1" TEXT=""/></TEXT></ITEM>
<ITEM CODE="020200" NAME="Опис" TYPE_CODE_REF="1" HIDE_NUM="0" START_PAGE_NUM="4">
<TEXT><FIELD TEXT_EDIT="1" TEXT=""/><FIELD TEXT_EDIT="1" TEXT=""/></TEXT></ITEM>
<ITEM CODE="031000" NAME="Норми" TYPE_CODE_REF="2" HIDE_NUM="0" START_PAGE_NUM="11" PAGES_COUNT="3">
<TABLE><COLGROUP>
<COL WIDTH="50%" ALIGN="left"><FIELD TYPE_CODE_REF="1"/></COL>
<COL WIDTH="50%" ALIGN="left" MERGE="1"><FIELD TYPE_CODE_REF="1"/></COL>
</COLGROUP></TABLE></ITEM>
<ITEM CODE="050100" NAME="Схема" TYPE_CODE_REF="1" HIDE_NUM="0" PR_ADDITION="1" START_PAGE_NUM="15"/>
</BODY></DOT>
)X";

// Codes 1 and 3 in park А, 5, 7 and 9 in park Б.
const char* const kParks = R"X(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><BODY>
<ITEM CODE_OBJ="1" MERGE_CODE="1"><MERGE_TEXT>Парк А</MERGE_TEXT><PRINT_TEXT>1</PRINT_TEXT></ITEM>
<ITEM CODE_OBJ="3" MERGE_CODE="1"><MERGE_TEXT>Парк А</MERGE_TEXT><PRINT_TEXT>3</PRINT_TEXT></ITEM>
<ITEM CODE_OBJ="5" MERGE_CODE="2"><MERGE_TEXT>Парк Б</MERGE_TEXT><PRINT_TEXT>5</PRINT_TEXT></ITEM>
<ITEM CODE_OBJ="7" MERGE_CODE="2"><MERGE_TEXT>Парк Б</MERGE_TEXT><PRINT_TEXT>7</PRINT_TEXT></ITEM>
<ITEM CODE_OBJ="9" MERGE_CODE="2"><MERGE_TEXT>Парк Б</MERGE_TEXT><PRINT_TEXT>9</PRINT_TEXT></ITEM>
</BODY></xsl:template>
</xsl:stylesheet>
)X";

// Section properties: the group's start page goes to pgNumType start and its reserved page count
// to cols num, so both numbers can be read back from the exported sectPr.
const char* const kSectionProps = R"X(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml">
<xsl:param name="v_START_PAGE_NUM" select="0"/>
<xsl:param name="v_PAGES_COUNT" select="0"/>
<xsl:template match="/"><w:wordDocument><w:sectPr>
<w:pgNumType w:start="{$v_START_PAGE_NUM}"/><w:cols w:num="{$v_PAGES_COUNT}"/>
</w:sectPr></w:wordDocument></xsl:template>
</xsl:stylesheet>
)X";

// Endorsement stylesheet that yields the given text as the Ukrainian NAME whatever act code it is
// passed, so each part of the confirmation is a known string.
std::string Endorsement(const std::string& text) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:param name=\"v_CODE_TRA\" select=\"''\"/>"
           "<xsl:template match=\"/\"><R><NAME><UKR>" + text + "</UKR></NAME></R></xsl:template>"
           "</xsl:stylesheet>\n";
}

// A table cell 1000 twips wide holding one paragraph with one run of text.
std::string Cell(const std::string& text) {
    return "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr/><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:tc>";
}
// Only the start of a bookmark is written; the export finds the node that follows it by the
// bookmark's name.
std::string Mark(const std::string& name) { return "<aml:annotation aml:id=\"0\" w:type=\"Word.Bookmark.Start\" w:name=\"" + name + "\"/>"; }
// A table with a one-column grid around the given rows.
std::string Table(const std::string& rows) {
    return "<w:tbl><w:tblPr><w:tblW w:w=\"4000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1000\"/></w:tblGrid>" +
           rows + "</w:tbl>";
}
// A whole WordprocessingML 2003 document with one wx:sect whose own sectPr sets A4 page size.
std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
           " xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\""
           " xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\"><w:body><wx:sect>" +
           body + "<w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></wx:sect></w:body></w:wordDocument>\n";
}

// A header row (tblHeader) with the text Колія, which the padding tables copy in the reserve test.
const std::string kHeading = "<w:tr><w:trPr><w:tblHeader/></w:trPr>" + Cell("Колія") + "</w:tr>";

// Fixture whose SetUp writes the act template, the stylesheets and the print templates, then
// reloads, so each test starts with act 123456 loaded with its template and no data.
class PrintTest : public ActTest {
protected:
    void SetUp() override {
        ActTest::SetUp();
        // All files are written before Reload, which reads the act with this template.
        install->WriteCp1251("Dot/dot_DU41_UKR.xml", kActTemplate);
        install->WriteCp1251("Xsl/FIXTURE/PARKS.xsl", kParks);
        install->WriteCp1251("Xsl/WML/wml_SECTION_PROP_UKR.xsl", kSectionProps);
        install->CopyInstalled("Dic/dic_PAGE_LIT.xml");
        install->WriteCp1251("Xsl/ENDORSE/TRA_CONFIRM_DOC_DATE.xsl", Endorsement("12.03.2024"));
        install->WriteCp1251("Xsl/ENDORSE/TRA_CONFIRM_DOC_NUM.xsl", Endorsement("№ 15 маневровий"));
        install->WriteCp1251("Xsl/ENDORSE/TRA_CONFIRM_DOC_TYPE.xsl", Endorsement("Наказ"));
        install->WriteCp1251("Xsl/ENDORSE/TRA_CONFIRM_POST.xsl", Endorsement("начальника"));
        // Title template: MARK_TRA_NAME before the name row, then a second table whose two rows
        // begin with the confirmation post and document marks.
        install->WriteCp1251("Dot/DU41/ITEM_000100_UKR.xml",
                             Document(Table(Mark("MARK_TRA_NAME") + "<w:tr>" + Cell("назва") + "</w:tr>") +
                                      Table("<w:tr>" + Mark("MARK_CONFIRM_POST") + Cell("посада") + "</w:tr><w:tr>" +
                                            Mark("MARK_CONFIRM_DOC") + Cell("документ") + "</w:tr>")));
        // Group template: the heading, a merge heading pattern marked MERGE_020100, the four-cell
        // row pattern TABLE_020100, then one-row tables for the note of 020100 and the text of
        // 020200.
        install->WriteCp1251(
            "Dot/DU41/ITEM_020000_UKR.xml",
            Document(Table(kHeading + Mark("MERGE_020100") + "<w:tr>" + Cell("парк") + "</w:tr>" + Mark("TABLE_020100") +
                           "<w:tr>" + Cell("x") + Cell("x") + Cell("x") + Cell("м") + "</w:tr>") +
                     Table(Mark("TEXT_020100") + "<w:tr>" + Cell("примітка") + "</w:tr>") +
                     Table(Mark("TEXT_020200") + "<w:tr>" + Cell("текст") + "</w:tr>")));
        // Norms template: the heading and a two-cell row pattern, with no merge heading pattern.
        install->WriteCp1251("Dot/DU41/ITEM_031000_UKR.xml",
                             Document(Table(kHeading + Mark("TABLE_031000") + "<w:tr>" + Cell("x") + Cell("x") + "</w:tr>")));
        Reload();
        // load_DOT builds the act's items from the template; ItemOf and every test depend on it.
        ASSERT_TRUE(Act("123456").load_DOT());
    }

    cls_ITEM* ItemOf(const std::string& code) { return Act("123456").ITEMs()->Item("T" + code); }

    // Rows typed into a table item, one vector of cell texts per row; a
    // cell of column 3 (a choice) takes the text as the entry's code.
    void FillRows(const std::string& code, const std::vector<std::vector<std::string>>& rows) {
        // Loads the rows, appends one row per vector (units are numbered from 1), saves them and
        // unloads the rows, so Export works from saved data.
        cls_ITEM* item = ItemOf(code);
        ASSERT_TRUE(item->LoadTableData());
        for (const auto& texts : rows) {
            cls_ROW* row = item->Rows()->AddNew();
            for (std::size_t c = 0; c < texts.size(); ++c) {
                // The third column of 020100 is the PARKS choice: the text is added as a code
                // reference, for example 5, whose print text 5 and merge text Парк Б come from
                // kParks.
                if (code == "020100" && c == 2) row->Unit(3, 1)->Refs()->Add(texts[c]);
                else row->Unit(static_cast<int>(c) + 1, 1)->SetText(texts[c]);
            }
        }
        item->Rows()->SaveData();
        item->UnloadTableData();
    }
    void SetTexts(const std::string& code, const std::vector<std::string>& texts) {
        cls_ITEM* item = ItemOf(code);
        ASSERT_TRUE(item->LoadTextData());
        // Text fields are numbered from 1; the item's texts are saved and unloaded as in FillRows.
        for (std::size_t i = 0; i < texts.size(); ++i) item->TextFields()->Item(static_cast<int>(i) + 1)->SetText(texts[i]);
        item->TextFields()->SaveData();
        item->UnloadTextData();
    }

    // The group of `code` exported into its template.
    std::unique_ptr<cls_WORDML> Export(const std::string& code) {
        auto writer = std::make_unique<cls_WORDML>(&Act("123456"));
        // Loads the print template of the item's group; ExportGroup then fills it, and the
        // returned writer holds the result in Source().
        EXPECT_EQ(writer->Load(ItemOf(code)->PrintDotPath()), vandrel::DotLoad::Loaded);
        writer->ExportGroup(ItemOf(code));
        return writer;
    }
};

// The root element of the exported document.
xmlNodePtr Root(const cls_WORDML& w) { return xmlDocGetRootElement(w.Source()); }
std::vector<xmlNodePtr> Tables(const cls_WORDML& w) {
    return vandrel::Select(w.Source(), "//*[local-name()='tbl']");
}
// The w:tr children of a table.
std::vector<xmlNodePtr> Rows(xmlNodePtr table) { return vandrel::WordChildren(table, "tr"); }
// The texts of a node's w:t, joined.
std::string Text(xmlNodePtr node) {
    std::string out;
    for (xmlNodePtr t : vandrel::Select(node, ".//*[local-name()='t']")) out += vandrel::NodeText(t);
    return out;
}
// Returns "-" when the cell has no vmerge, "cont" when vmerge has no val (the cell continues a
// merge), and otherwise the val, such as restart.
std::string Merge(xmlNodePtr cell) {
    xmlNodePtr v = vandrel::FirstWord(cell, "vmerge");
    if (!v) return "-";
    const std::string val = vandrel::WordAttr(v, "val");
    return val.empty() ? "cont" : val;
}
// Throws if the row has fewer cells than c + 1.
xmlNodePtr CellAt(xmlNodePtr row, int c) { return vandrel::WordChildren(row, "tc").at(static_cast<std::size_t>(c)); }

TEST_F(PrintTest, TableRowsGetMergeHeadingsVerticalMergesAndJustification) {
    // The third cell is the park code: 1 and 3 lie in park А, while 5, 7 and 9 lie in park Б. The
    // second cell is the merged column.
    FillRows("020100", {{"1", "А", "1"}, {"2", "А", "3"}, {"3", "Б", "5"}, {"4", "Б", "7"}, {"5", "—", "9"}});
    auto w = Export("020100");
    const std::vector<xmlNodePtr> rows = Rows(Tables(*w).at(0));
    // Heading, then a merge heading before rows 1 and 3; both patterns gone.
    std::vector<std::string> texts;
    for (xmlNodePtr r : rows) texts.push_back(Text(r));
    EXPECT_EQ(texts, (std::vector<std::string>{"Колія", "Парк А", "1А1м", "2А3м", "Парк Б", "3Б5м", "4Б7м", "5—9м"}));
    // А, А, Б, Б, —: start, continue, start, continue, not merged.
    std::vector<std::string> merges;
    // Indices skip the heading at 0 and the merge headings at 1 and 4.
    for (int r : {2, 3, 5, 6, 7}) merges.push_back(Merge(CellAt(rows[r], 1)));
    EXPECT_EQ(merges, (std::vector<std::string>{"restart", "cont", "restart", "cont", "-"}));
    EXPECT_EQ(Merge(CellAt(rows[2], 0)), "-");  // a column without MERGE
    // The first column's ALIGN="LEFT" and the second's CENTER come out as left and center.
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(CellAt(rows[2], 0), "jc"), "val"), "left");
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(CellAt(rows[2], 1), "jc"), "val"), "center");
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(CellAt(rows[7], 1), "jc"), "val"), "center");  // the dash
    // The bookmarks stay in the document.
    EXPECT_NE(w->FindMarkedNode("tr", "TABLE_020100"), nullptr);
}

// The merge heading's text is written even when the pattern cell has no run, no paragraph, or a
// run without w:t.
TEST_F(PrintTest, MergeHeadingsTakeTheirTextWhateverThePatternHolds) {
    // A heading pattern with a run without text (in bold), with a paragraph
    // without a run, with a cell without a paragraph.
    const struct {
        const char* cell;
        bool bold;
    } patterns[] = {
        {"<w:tc><w:p><w:r><w:rPr><w:b/></w:rPr></w:r></w:p></w:tc>", true},
        {"<w:tc><w:p><w:pPr/></w:p></w:tc>", false},
        {"<w:tc><w:tcPr/></w:tc>", false},
    };
    FillRows("020100", {{"1", "А", "1"}, {"3", "Б", "5"}});
    // Each pattern overwrites the 020000 template, and Export loads it anew, so the same two rows
    // are checked against all three patterns.
    for (const auto& p : patterns) {
        install->WriteCp1251("Dot/DU41/ITEM_020000_UKR.xml",
                             Document(Table(kHeading + Mark("MERGE_020100") + "<w:tr>" + p.cell + "</w:tr>" +
                                            Mark("TABLE_020100") + "<w:tr>" + Cell("x") + Cell("x") + Cell("x") +
                                            Cell("м") + "</w:tr>")));
        auto w = Export("020000");
        const std::vector<xmlNodePtr> rows = Rows(Tables(*w).at(0));
        std::vector<std::string> texts;
        for (xmlNodePtr r : rows) texts.push_back(Text(r));
        EXPECT_EQ(texts, (std::vector<std::string>{"Колія", "Парк А", "1А1м", "Парк Б", "3Б5м"})) << p.cell;
        // The heading text lands in a w:t whose run keeps the pattern's run properties, so only
        // the first pattern gives bold.
        xmlNodePtr t = vandrel::FirstWord(rows.at(1), "t");
        ASSERT_NE(t, nullptr) << p.cell;
        EXPECT_EQ(vandrel::FirstWord(t->parent, "b") != nullptr, p.bold) << p.cell;
    }
}

// No data is filled, so the export runs on an item with no rows and empty texts.
TEST_F(PrintTest, EmptyTableKeepsItsPatternRowAndEmptyTextsFollowTheirKind) {
    auto w = Export("020000");
    const std::vector<xmlNodePtr> tables = Tables(*w);
    // The note of 020100 without text lost its table; the text item 020200
    // kept its one as a blank cell with a line to write on.
    ASSERT_EQ(tables.size(), 2u);
    const std::vector<xmlNodePtr> rows = Rows(tables[0]);
    ASSERT_EQ(rows.size(), 2u);  // heading and pattern; the merge pattern went
    // The pattern row keeps its placeholder texts, and the last cell its м.
    EXPECT_EQ(Text(rows[1]), "xxxм");
    xmlNodePtr cell = CellAt(Rows(tables[1]).at(0), 0);
    EXPECT_EQ(Text(cell), " ");
    // The blank text cell gets a single bottom border: sz 8, in eighths of a point, makes a
    // one-point line.
    xmlNodePtr bottom = vandrel::FirstWord(vandrel::FirstWord(cell, "tcBorders"), "bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(vandrel::WordAttr(bottom, "val"), "single");
    EXPECT_EQ(vandrel::WordAttr(bottom, "sz"), "8");
    EXPECT_EQ(vandrel::AttrOr(bottom, "bdrwidth"), "20");
}

// Each field gets its own row; a CRLF inside a field splits it into paragraphs of the same cell,
// with justification both and soft hyphens in the words.
TEST_F(PrintTest, TextFieldsEachGetARowJustifiedWithSoftHyphens) {
    SetTexts("020200", {"маневровий\r\nдругий рядок", "третій"});
    SetTexts("020100", {"примітка до колій"});
    auto w = Export("020000");
    const std::vector<xmlNodePtr> tables = Tables(*w);
    // Three tables: the 020100 table, its note (kept now that it has text), and the 020200 text.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(Text(tables[1]), "примітка до колій");
    const std::vector<xmlNodePtr> rows = Rows(tables[2]);
    ASSERT_EQ(rows.size(), 2u);
    xmlNodePtr first = CellAt(rows[0], 0);
    EXPECT_EQ(vandrel::WordChildren(first, "p").size(), 2u);
    EXPECT_EQ(vandrel::Select(first, ".//*[local-name()='softHyphen']").size() >= 3, true);
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(first, "jc"), "val"), "both");
    EXPECT_EQ(Text(rows[1]), "третій");
}

// The merged second column holds X in every row, yet the merge restarts at row 3, where the first
// cell changes from А to Б.
TEST_F(PrintTest, NormsItemStartsABlockWhereTheFirstCellChanges) {
    FillRows("031000", {{"А", "X"}, {"А", "X"}, {"Б", "X"}, {"Б", "X"}});
    auto w = Export("031000");
    const std::vector<xmlNodePtr> rows = Rows(Tables(*w).at(0));
    // Rows are the heading plus four data rows; there is no merge heading pattern here.
    ASSERT_EQ(rows.size(), 5u);
    std::vector<std::string> merges;
    for (int r = 1; r <= 4; ++r) merges.push_back(Merge(CellAt(rows[r], 1)));
    EXPECT_EQ(merges, (std::vector<std::string>{"restart", "cont", "restart", "cont"}));
}

TEST_F(PrintTest, GroupGetsItsOwnSectionPropertiesAndPadsToItsReservedPages) {
    auto w = Export("020000");
    xmlNodePtr props = vandrel::FirstWord(Root(*w), "sectPr");
    // Start 4 and num 3 come from START_PAGE_NUM and PAGES_COUNT of 020000, passed through
    // kSectionProps.
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(props, "pgNumType"), "start"), "4");
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(props, "cols"), "num"), "3");
    // Three pages reserved, one filled: two page breaks; the last item is a
    // text, so no table heading repeats.
    EXPECT_EQ(w->InsertBlankPages(1), 2);
    EXPECT_EQ(vandrel::Select(w->Source(), "//*[local-name()='br'][@*[local-name()='type']='page']").size(), 2u);
    EXPECT_EQ(Tables(*w).size(), 2u);

    auto norms = Export("031000");
    // InsertBlankPages takes the pages already filled and returns the breaks added: here 3
    // reserved minus 1 filled gives 2. For a table group, each padding page also gets a copy of
    // the heading row in a table of its own.
    EXPECT_EQ(norms->InsertBlankPages(1), 2);
    const std::vector<xmlNodePtr> tables = Tables(*norms);
    ASSERT_EQ(tables.size(), 3u);
    // The two padding tables hold only the heading row, and each keeps a tblGrid.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(Rows(tables[i]).size(), 1u);
        EXPECT_EQ(Text(tables[i]), "Колія");
        EXPECT_NE(vandrel::WordChild(tables[i], "tblGrid"), nullptr);
    }
    // Three filled pages of three reserved leave nothing to pad.
    EXPECT_EQ(norms->InsertBlankPages(3), 0);  // already full
}

TEST_F(PrintTest, TitleAndConfirmationFillTheirMarks) {
    auto w = Export("000100");
    xmlNodePtr doc = w->FindMarkedNode("tc", "MARK_CONFIRM_DOC");
    // The document mark joins date and number with a space; the post mark below joins type and
    // post.
    EXPECT_EQ(Text(doc), "12.03.2024 № 15 маневровий");
    EXPECT_GE(vandrel::Select(doc, ".//*[local-name()='softHyphen']").size(), 3u);
    EXPECT_EQ(Text(w->FindMarkedNode("tc", "MARK_CONFIRM_POST")), "Наказ начальника");
    // The title page: the name in capitals, the road on a line of its own.
    xmlNodePtr title = w->FindMarkedNode("tc", "MARK_TRA_NAME");
    const std::vector<xmlNodePtr> lines = vandrel::WordChildren(title, "p");
    ASSERT_EQ(lines.size(), 2u);
    // The first line holds the name in capitals, ending with a space.
    EXPECT_EQ(Text(lines[0]), "ВУЗЛОВА ");
    // The title page keeps the template's own section properties.
    EXPECT_EQ(vandrel::FirstWord(Root(*w), "pgNumType"), nullptr);
}

TEST_F(PrintTest, GroupsJoinIntoOneDocumentOfSections) {
    std::vector<std::vector<std::string>> counted;
    actwriter::PrintOptions options;
    // Page counting is replaced: the counter records each batch of files it gets and reports
    // PageLayout{1, {}} for each file.
    options.counter = [&](const std::vector<std::string>& files) {
        counted.push_back(files);
        return std::vector<actwriter::PageLayout>(files.size(), actwriter::PageLayout{1, {}});
    };
    const std::string out = install->Path("Tmp/act.xml");
    const auto outcome = actwriter::PrintGroups(
        Act("123456"), {ItemOf("000100"), ItemOf("020000"), ItemOf("031000"), ItemOf("050100")}, out, options);
    EXPECT_EQ(outcome.result, actwriter::PrintResult::Printed);
    // Four starts give three groups, because the addition 050100 has no template.
    EXPECT_EQ(outcome.groups, 3);
    ASSERT_EQ(outcome.missing.size(), 1u);  // the addition has no template here
    // One count for both groups that reserve pages.
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].size(), 2u);

    vandrel::XmlDoc doc = vandrel::ParseXmlFile(out, {});
    ASSERT_TRUE(doc);
    const std::vector<xmlNodePtr> sections = vandrel::Select(doc.get(), "//*[local-name()='sect']");
    ASSERT_EQ(sections.size(), 3u);
    // The first two sections end in a paragraph whose pPr carries their sectPr; the last keeps its
    // sectPr as a direct child.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(vandrel::WordChild(sections[i], "sectPr"), nullptr);
        xmlNodePtr last = xmlLastElementChild(sections[i]);
        EXPECT_TRUE(vandrel::IsWord(last, "p"));
        EXPECT_NE(vandrel::FirstWord(vandrel::WordChild(last, "pPr"), "sectPr"), nullptr);
    }
    EXPECT_NE(vandrel::WordChild(sections[2], "sectPr"), nullptr);
    // Padding happened in the joined groups: 2 + 2 page breaks.
    EXPECT_EQ(vandrel::Select(doc.get(), "//*[local-name()='br']").size(), 4u);
    // Only the first group's file for counting may stay in Tmp/.
    EXPECT_FALSE(std::filesystem::exists(counted[0][1]));
}

}  // namespace
}  // namespace awtest
