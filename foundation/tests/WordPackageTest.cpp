// A printable document converted into the package the viewer shows: the
// parts an office program needs, and what the 2003 vocabulary says in the
// form of the new one. The package is unpacked again with the archiver and
// its parts read as text.
#include "TestSupport.h"
#include "WordPackage.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Two sections: the first closed by its paragraph, with a header holding the
// page number and a numbering that starts at 11; the second the body's last.
const char* const kDocument =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
    "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
    "xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\" "
    "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\" xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
    "<w:fonts><w:defaultFonts w:ascii=\"Times New Roman\" w:fareast=\"Times New Roman\" w:h-ansi=\"Times New Roman\"/></w:fonts>"
    "<w:styles><w:style w:type=\"paragraph\" w:default=\"on\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "<w:rPr><wx:font wx:val=\"Times New Roman\"/><w:sz-cs w:val=\"24\"/><w:lang w:val=\"UK\" w:fareast=\"RU\"/></w:rPr>"
    "</w:style></w:styles>"
    "<w:body><wx:sect>"
    "<w:tbl><w:tblPr><w:tblLayout w:type=\"Fixed\"/><w:tblCellMar><w:left w:w=\"28\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"
    "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
    "<w:tr><w:trPr><w:trHeight w:val=\"400\" w:h-rule=\"at-least\"/><w:tblHeader/></w:trPr>"
    "<aml:annotation aml:id=\"1\" w:type=\"Word.Bookmark.Start\" w:name=\"TABLE_031000\"/>"
    "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/><w:vmerge w:val=\"restart\"/></w:tcPr>"
    "<w:p><w:r><w:t>Ко</w:t></w:r><w:r><w:softHyphen/><w:t>лія 17</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/><w:tcBorders><w:tl2br w:val=\"single\" w:sz=\"8\" "
    "wx:bdrwidth=\"20\"/></w:tcBorders><w:vAlign w:val=\"center\"/></w:tcPr><w:p><w:r><w:t> 2 </w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:tcPr><w:vmerge/></w:tcPr><w:p/></w:tc><w:tc><w:p>"
    "<w:r><w:pict><v:shapetype id=\"t202\"/><v:line from=\"0pt,0pt\" to=\"10pt,0pt\"/>"
    "<v:shape type=\"#t202\"><v:textbox><w:txbxContent><w:p><w:r><w:t>мітка</w:t></w:r></w:p></w:txbxContent></v:textbox>"
    "</v:shape></w:pict></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:pPr><w:sectPr><w:hdr w:type=\"odd\"><w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>11</w:t></w:r>"
    "</w:fldSimple></w:p></w:hdr><w:pgNumType w:start=\"11\" w:fmt=\"lower-roman\"/></w:sectPr></w:pPr></w:p>"
    "</wx:sect><wx:sect><w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"
    "<w:p><w:r><w:t>кінець</w:t><w:br w:type=\"page\"/></w:r></w:p>"
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgNumType w:start=\"13\"/></w:sectPr></wx:sect></w:body>"
    "</w:wordDocument>";

std::string Part(const std::string& folder, const std::string& name) { return vtest::ReadFile(folder + "/" + name); }

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(WordPackage, HoldsThePartsAndSaysWhatTheDocumentSays) {
    vtest::ScratchInstall install;
    install.CopyInstalled("Xsl/WML/wml_DOCX.xsl");
    install.WriteCp1251("Tmp/act 031000.xml", kDocument);
    const std::string docx = vandrel::PackagePathFor(install.Path("Tmp/act 031000.xml"));
    ASSERT_EQ(docx, install.Path("Tmp/act 031000.docx"));
    std::string error;
    ASSERT_EQ(vandrel::ConvertToPackage(install.Path("Tmp/act 031000.xml"), docx, &error), vandrel::PackageResult::Packed)
        << error;
    EXPECT_FALSE(fs::exists(docx + ".part"));

    const std::string folder = install.Path("unpacked");
    ASSERT_EQ(QProcess::execute(VANDREL_ARCHIVER, {"x", QString::fromStdString(docx), "-o" + QString::fromStdString(folder)}),
              0);
    const std::string types = Part(folder, "[Content_Types].xml");
    const std::string rels = Part(folder, "word/_rels/document.xml.rels");
    const std::string document = Part(folder, "word/document.xml");
    EXPECT_NE(Part(folder, "_rels/.rels").find("<Relationships xmlns="), std::string::npos) << "no prefix";
    EXPECT_NE(types.find("PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                         "wordprocessingml.document.main+xml\""),
              std::string::npos)
        << types;
    EXPECT_NE(Part(folder, "word/styles.xml").find("w:eastAsia=\"ru-RU\""), std::string::npos);
    EXPECT_NE(Part(folder, "word/styles.xml").find("<w:szCs w:val=\"24\"/>"), std::string::npos);
    EXPECT_EQ(Part(folder, "word/styles.xml").find("wx:"), std::string::npos);
    EXPECT_NE(Part(folder, "word/styles.xml").find("w:hAnsi=\"Times New Roman\""), std::string::npos);

    // One header part, referred to by the first section, holding the page
    // field; the numbering of both sections kept.
    EXPECT_EQ(Count(rels, "relationships/header\""), 1u) << rels;
    const std::size_t id = document.find("<w:headerReference");
    ASSERT_NE(id, std::string::npos) << document;
    EXPECT_NE(document.find("w:type=\"default\"", id), std::string::npos);
    EXPECT_EQ(Count(types, "wordprocessingml.header+xml"), 1u);
    EXPECT_NE(document.find("<w:pgNumType w:start=\"11\" w:fmt=\"lowerRoman\"/>"), std::string::npos);
    EXPECT_NE(document.find("<w:pgNumType w:start=\"13\"/></w:sectPr></w:body>"), std::string::npos)
        << "the last section closes the body";
    EXPECT_EQ(Count(document, "<w:sectPr>"), 2u);
    EXPECT_NE(document.find("<w:p><w:pPr><w:sectPr><w:headerReference"), std::string::npos);
    EXPECT_EQ(document.find("wx:"), std::string::npos);
    EXPECT_EQ(document.find("aml:"), std::string::npos);

    const std::size_t target = rels.find("Target=\"hdr");
    ASSERT_NE(target, std::string::npos) << rels;
    const std::string header = Part(folder, "word/" + rels.substr(target + 8, rels.find('"', target + 8) - target - 8));
    EXPECT_NE(header.find("<w:fldSimple w:instr=\" PAGE \">"), std::string::npos) << header;

    // The cells: merges, soft hyphen, blanks of a text, the heading row.
    for (const char* expected : {"<w:vMerge w:val=\"restart\"/>", "<w:vMerge/>", "<w:softHyphen/>",
                                 "<w:t xml:space=\"preserve\"> 2 </w:t>", "<w:tblHeader/>", "w:hRule=\"atLeast\"",
                                 "<w:tblLayout w:type=\"fixed\"/>", "<w:br w:type=\"page\"/>",
                                 // a paragraph of nothing but a page break starts a page itself
                                 "<w:p><w:pPr><w:pageBreakBefore/></w:pPr></w:p>"})
        EXPECT_NE(document.find(expected), std::string::npos) << expected;
    // The diagonal stays a border and is drawn across the cell (1000 twips
    // wide less its 28 of margin, 400 high), its content put at the top.
    EXPECT_NE(document.find("<w:tl2br w:val=\"single\" w:sz=\"8\"/>"), std::string::npos);
    EXPECT_NE(document.find("from=\"-1.4pt,0pt\" to=\"48.6pt,20pt\""), std::string::npos) << document;
    EXPECT_NE(document.find("<w:vAlign w:val=\"top\"/>"), std::string::npos);
    // Each shape of a drawing in a picture of its own, with the shape type;
    // the text box's content converted.
    EXPECT_EQ(Count(document, "<w:pict>"), 3u) << "two shapes and the diagonal";
    EXPECT_EQ(Count(document, "<v:shapetype id=\"t202\"/>"), 2u);
    EXPECT_NE(document.find("<w:txbxContent><w:p><w:r><w:t xml:space=\"preserve\">мітка</w:t>"), std::string::npos);
}

TEST(WordPackage, RefusesWhatItCannotConvert) {
    vtest::ScratchInstall install;
    install.Write("Tmp/broken.xml", "<w:wordDocument");
    install.WriteCp1251("Tmp/act.xml", kDocument);
    const struct {
        const char* document;
        bool transform;
        vandrel::PackageResult result;
    } cases[] = {
        {"Tmp/missing.xml", true, vandrel::PackageResult::Unreadable},
        {"Tmp/broken.xml", true, vandrel::PackageResult::Unreadable},
        {"Tmp/act.xml", false, vandrel::PackageResult::TransformFailed},
    };
    for (const auto& c : cases) {
        if (c.transform) install.CopyInstalled("Xsl/WML/wml_DOCX.xsl");
        else fs::remove(install.Path("Xsl/WML/wml_DOCX.xsl"));
        std::string error;
        EXPECT_EQ(vandrel::ConvertToPackage(install.Path(c.document), install.Path("Tmp/out.docx"), &error), c.result)
            << c.document;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(install.Path("Tmp/out.docx")));
    }
}
