#include "TestSupport.h"
#include "WordTemplate.h"

#include <gtest/gtest.h>

using vandrel::WordTemplate;

namespace {

// A small template: a heading table whose cell is marked through the table
// around it, and a body row marked directly, whose cells carry properties,
// a justified paragraph and a formatted run.
const char* kTemplate =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
    "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\">\n"
    "  <w:body>\n"
    "    <aml:annotation aml:id=\"0\" w:type=\"Word.Bookmark.Start\" w:name=\"MARK_TITLE\"/>\n"
    "    <w:tbl><w:tr><w:tc><w:p><w:r><w:t>Назва</w:t></w:r></w:p></w:tc></w:tr></w:tbl>\n"
    "    <w:tbl>\n"
    "      <aml:annotation aml:id=\"1\" w:type=\"Word.Bookmark.Start\" w:name=\"MARK_ROW\"/>\n"
    "      <w:tr>\n"
    "        <w:tc><w:tcPr><w:tcW w:w=\"900\" w:type=\"dxa\"/><w:tcBorders/></w:tcPr>"
    "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:rPr><w:sz w:val=\"20\"/></w:rPr><w:t>x</w:t></w:r></w:p></w:tc>\n"
    "        <w:tc><w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc>\n"
    "      </w:tr>\n"
    "    </w:tbl>\n"
    "  </w:body>\n"
    "</w:wordDocument>\n";

std::vector<std::string> RunTexts(xmlNodePtr paragraph) {
    std::vector<std::string> texts;
    for (xmlNodePtr r : vandrel::WordChildren(paragraph, "r"))
        texts.push_back((vandrel::WordChild(r, "softHyphen") ? "-" : "") + vandrel::NodeText(r));
    return texts;
}

}  // namespace

TEST(WordTemplate, FindsMarkedRowsAndCellsAndWritesParagraphsAndSoftHyphens) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Dot/dot_SMALL.xml", kTemplate);
    WordTemplate doc;
    ASSERT_EQ(doc.Load(install.Path("Dot/dot_SMALL.xml")), vandrel::DotLoad::Loaded);

    // Found through the table that holds it, and directly.
    xmlNodePtr title = doc.FindMarkedNode("tc", "MARK_TITLE");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(vandrel::NodeText(title), "Назва");
    xmlNodePtr row = doc.FindMarkedNode("tr", "MARK_ROW");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(doc.FindMarkedNode("tc", "MARK_NONE"), nullptr);
    EXPECT_FALSE(doc.FillMark("MARK_NONE", "a", false));

    // Two lines, two paragraphs; the cell keeps its properties and the run
    // its format.
    xmlNodePtr cell = vandrel::WordChildren(row, "tc")[0];
    doc.WriteCellText(cell, "12\r\nпарк", false);
    auto paragraphs = vandrel::WordChildren(cell, "p");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(RunTexts(paragraphs[0]), std::vector<std::string>{"12"});
    EXPECT_EQ(RunTexts(paragraphs[1]), std::vector<std::string>{"парк"});
    EXPECT_NE(vandrel::WordChild(cell, "tcPr"), nullptr);
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(paragraphs[1], "sz"), "val"), "20");
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(paragraphs[1], "jc"), "val"), "left");

    // With hyphenation every syllable after the first is its own run that
    // starts with a soft hyphen; without it the word stays whole.
    xmlNodePtr plain = vandrel::WordChildren(row, "tc")[1];
    doc.WriteCellText(plain, "маневровий", true);
    paragraphs = vandrel::WordChildren(plain, "p");
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(RunTexts(paragraphs[0]), (std::vector<std::string>{"ма", "-нев", "-ро", "-вий"}));
    xmlNodePtr second = vandrel::WordChildren(paragraphs[0], "r")[1];
    EXPECT_TRUE(vandrel::IsWord(vandrel::WordChild(second, "softHyphen")->next, "t"));
    ASSERT_TRUE(doc.FillMark("MARK_TITLE", "маневровий", false));
    EXPECT_EQ(RunTexts(vandrel::WordChild(title, "p")), std::vector<std::string>{"маневровий"});
    doc.WriteCellText(title, "", false);
    EXPECT_EQ(vandrel::NodeText(title), " ");

    // Justification: the existing w:jc, or a new one in the first w:pPr.
    doc.SetJustification(cell, "center");
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(cell, "jc"), "val"), "center");
    doc.SetJustification(title, "right");
    EXPECT_EQ(vandrel::WordAttr(vandrel::FirstWord(title, "jc"), "val"), "right");
}

TEST(WordTemplate, VerticalMergesBookmarksAndSaving) {
    vtest::ScratchInstall install;
    vtest::MessageRecorder recorder;
    install.WriteCp1251("Dot/dot_SMALL.xml", kTemplate);
    install.WriteCp1251("Lang/Stationdesk.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs>"
                        "<MSG NUM=\"2\" BTN=\"16\"><TITLE>T</TITLE><TEXT>Немає %1</TEXT></MSG></MESSAGEs></PUBLIC></BODY>");
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    WordTemplate doc;
    // A template that does not load is reported, never shown here: the
    // language file has the message, and still nothing reaches the user.
    EXPECT_EQ(doc.Load(install.Path("Dot/dot_NONE.xml")), vandrel::DotLoad::Missing);
    install.Write("Dot/dot_BAD.xml", "no XML");
    EXPECT_EQ(doc.Load(install.Path("Dot/dot_BAD.xml")), vandrel::DotLoad::Unreadable);
    EXPECT_FALSE(doc.Loaded());
    EXPECT_TRUE(recorder.messages.empty());
    ASSERT_EQ(doc.Load(install.Path("Dot/dot_SMALL.xml")), vandrel::DotLoad::Loaded);

    xmlNodePtr row = doc.FindMarkedNode("tr", "MARK_ROW");
    auto cells = vandrel::WordChildren(row, "tc");
    doc.SetVerticalMerge(cells[0], vandrel::VerticalMerge::Restart);
    doc.SetVerticalMerge(cells[1], vandrel::VerticalMerge::Continue);
    // In the schema's place: after the width, before the borders.
    xmlNodePtr restart = vandrel::FirstWord(cells[0], "vmerge");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(vandrel::WordAttr(restart, "val"), "restart");
    EXPECT_TRUE(vandrel::IsWord(restart->prev, "tcW"));
    EXPECT_TRUE(vandrel::IsWord(restart->next, "tcBorders"));
    xmlNodePtr cont = vandrel::FirstWord(cells[1], "vmerge");
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(cont->properties, nullptr);
    EXPECT_TRUE(vandrel::IsWord(cont->parent->parent, "tc"));

    doc.WriteCellText(cells[1], "станція", true);
    doc.RemoveAnnotations();
    EXPECT_EQ(doc.FindMarkedNode("tr", "MARK_ROW"), nullptr);
    doc.OutFilePath = install.Path("Tmp/out.xml");
    ASSERT_EQ(doc.Save(), vandrel::SaveResult::Saved);
    doc.UnloadDot();
    EXPECT_FALSE(doc.Loaded());
    EXPECT_EQ(doc.Save(), vandrel::SaveResult::NothingLoaded);

    const std::string saved = vtest::FromCp1251(vtest::ReadFile(install.Path("Tmp/out.xml")));
    EXPECT_EQ(saved.find("annotation"), std::string::npos);
    EXPECT_NE(saved.find("<w:t>стан</w:t></w:r><w:r><w:softHyphen/><w:t>ція</w:t>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<w:vmerge w:val=\"restart\"/>"), std::string::npos);
}
