// The clean-up of references to a deleted object: act items through the act
// templates and the link transform, other editors' attributes through the
// link file.
#include "YardbookFixture.h"

#include "EditorLink.h"

#include <QFile>

using namespace yardbook;
using namespace ybtest;

namespace {

class EditorLink : public MessagesTest {
protected:
    // An act with item 020301 (column 2, field 1 lists parks in ДУ-41) and
    // item 030100 (column 1, field 1 lists parks in ДУ-41а), each holding the
    // park 7 and the park 17.
    static std::string Act(const std::string& attributes) {
        return "<TRA " + attributes +
               "><ITEM CODE=\"020301\"><TR><TD/><TD><FIELD><REF CODE=\"7\"/><REF CODE=\"17\"/></FIELD></TD></TR></ITEM>"
               "<ITEM CODE=\"030100\"><TR><TD><FIELD><REF CODE=\"7\"/><REF CODE=\"17\"/></FIELD></TD></TR></ITEM></TRA>";
    }
    vandrel::XmlDoc Station(const std::string& body) {
        return vandrel::ParseXmlMemory("<DOCUMENT><HEAD/><STATION CODE=\"123456\">" + body + "</STATION></DOCUMENT>",
                                       "station", {});
    }
    static std::vector<std::string> Refs(xmlDocPtr doc, const std::string& xpath) {
        std::vector<std::string> codes;
        for (xmlNodePtr r : vandrel::Select(doc, xpath)) codes.push_back(vandrel::AttrOr(r, "CODE"));
        return codes;
    }
    using Codes = std::vector<std::string>;
};
INSTANTIATE_TEST_SUITE_P(Lang, EditorLink, ::testing::Values(false, true), LangName);

}  // namespace

TEST_P(EditorLink, EachActIsCleanedByTheTemplateOfItsForm) {
    WriteActTemplates();
    const struct {
        const char* du41a;
        bool formA;
    } cases[] = {{"", false}, {"0", false}, {"x1", false}, {"1", true}, {" 2", true}};
    std::string acts;
    for (const auto& c : cases) acts += Act(std::string("TID=\"a\" DU41A=\"") + c.du41a + "\"");
    acts += Act("TID=\"b\"");  // no DU41A at all: ДУ-41
    auto station = Station("<TRA_SECTION>" + acts + "</TRA_SECTION>");

    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK'", "7"));
    const auto tras = vandrel::Select(station.get(), "//TRA");
    for (std::size_t i = 0; i < tras.size(); ++i) {
        const bool formA = i < std::size(cases) && cases[i].formA;
        SCOPED_TRACE(i < std::size(cases) ? cases[i].du41a : "(none)");
        EXPECT_EQ(Refs(station.get(), "(//TRA)[" + std::to_string(i + 1) + "]/ITEM[@CODE='020301']//REF"),
                  formA ? Codes({"7", "17"}) : Codes({"17"}));
        EXPECT_EQ(Refs(station.get(), "(//TRA)[" + std::to_string(i + 1) + "]/ITEM[@CODE='030100']//REF"),
                  formA ? Codes({"17"}) : Codes({"7", "17"}));
    }
    ExpectShown({});
}

TEST_P(EditorLink, OnlyTheListedFieldOfEachRowLosesTheReference) {
    WriteActTemplates();
    auto station = Station(
        "<TRA_SECTION><TRA TID=\"123456\"><ITEM CODE=\"020301\">"
        // A park in field 1 and a track with the same code in field 2.
        "<TR><TD><FIELD><REF CODE=\"7\"/></FIELD></TD><TD><FIELD><REF CODE=\"3\"/><REF CODE=\"7\"/></FIELD>"
        "<FIELD><REF CODE=\"7\"/></FIELD></TD></TR>"
        // Rows shorter than the listed column or field.
        "<TR><TD><FIELD><REF CODE=\"7\"/></FIELD></TD></TR>"
        "<TR><TD/><TD/></TR>"
        // Rows may stand deeper in the item; a field holds an entry once.
        "<GROUP><TR><TD/><TD><FIELD><REF CODE=\"7\"/><REF CODE=\"70\"/></FIELD></TD></TR></GROUP>"
        "</ITEM></TRA></TRA_SECTION>");
    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK'", "7"));
    EXPECT_EQ(Refs(station.get(), "(//TR)[1]/TD[2]/FIELD[1]/REF"), Codes({"3"}));
    EXPECT_EQ(Refs(station.get(), "(//TR)[1]/TD[2]/FIELD[2]/REF"), Codes({"7"}));
    EXPECT_EQ(Refs(station.get(), "//TR/TD[1]/FIELD/REF"), Codes({"7", "7"}));
    EXPECT_EQ(Refs(station.get(), "//GROUP//REF"), Codes({"70"}));

    // The tracks' field is listed for tracks.
    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK/TRACK'", "7"));
    EXPECT_EQ(Refs(station.get(), "(//TR)[1]/TD[2]/FIELD[2]/REF"), Codes({}));
    ExpectShown({});
}

TEST_P(EditorLink, MissingPiecesSkipTheCleanUpSilently) {
    WriteActTemplates();
    const std::string acts = "<TRA_SECTION>" + Act("TID=\"1\"") + Act("TID=\"2\" DU41A=\"1\"") + "</TRA_SECTION>";
    // Without the ДУ-41а template only the ДУ-41 act is cleaned.
    QFile::remove(QString::fromStdString(Path("Dot/dot_DU41a_ukr.xml")));
    auto station = Station(acts);
    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK'", "7"));
    EXPECT_EQ(Refs(station.get(), "//TRA[@TID='1']/ITEM[@CODE='020301']//REF"), Codes({"17"}));
    EXPECT_EQ(Refs(station.get(), "//TRA[@TID='2']//REF"), Codes({"7", "17", "7", "17"}));
    // Without the link transform nothing is cleaned.
    QFile::remove(QString::fromStdString(Path("Xsl/EDITOR/pub_LINK_TAG.xsl")));
    station = Station(acts);
    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK'", "7"));
    EXPECT_EQ(Refs(station.get(), "//REF").size(), 8u);
    // No acts, nothing to do.
    station = Station("<PARKI/>");
    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK'", "7"));
    // Without the link file the attributes stay.
    QFile::remove(QString::fromStdString(Path("Dot/dot_EDITOR_LINK.xml")));
    station = Station("<MANEVRY><MREGION><MGROUP PARK_CODE_REF=\"7\"/></MREGION></MANEVRY>");
    EXPECT_FALSE(editor_link::CleanEditorLinks(*app, station.get(), "PARK", "7"));
    EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(station.get(), "//MGROUP"), "PARK_CODE_REF"), "7");
    // Nothing to clean without a document, a kind or a code that may go into an expression.
    EXPECT_FALSE(editor_link::CleanActItems(*app, nullptr, "'PARK'", "7"));
    EXPECT_FALSE(editor_link::CleanActItems(*app, station.get(), "", "7"));
    EXPECT_FALSE(editor_link::CleanActItems(*app, station.get(), "'PARK'", ""));
    EXPECT_FALSE(editor_link::CleanEditorLinks(*app, station.get(), "PARK", "7' or '1'='1"));
    ExpectShown({});
}

TEST_P(EditorLink, ABrokenTemplateIsReportedAndSkipped) {
    WriteActTemplates();
    install->Write("Dot/dot_DU41_ukr.xml", "<DOT><BODY>");
    auto station = Station("<TRA_SECTION>" + Act("TID=\"1\"") + "</TRA_SECTION>");
    EXPECT_TRUE(editor_link::CleanActItems(*app, station.get(), "'PARK'", "7"));
    EXPECT_EQ(Refs(station.get(), "//REF").size(), 4u);
    const std::string path = Path("Dot/dot_DU41_ukr.xml");
    ExpectShown({{4, BuiltIn::Error, "Помилка при завантажені файлу " + path + ".", path}});
}

TEST_P(EditorLink, AttributesHoldingTheCodeAreEmptiedAndOthersKept) {
    // The installed link file: shunting groups name their park and their tracks.
    auto station = Station(
        "<MANEVRY><MREGION CODE=\"1\"><MGROUP CODE=\"1\" PARK_CODE_REF=\"1\">"
        "<TRACK_REF CODE=\"1\" STATION_TRACK_CODE_REF=\"12\"/><TRACK_REF CODE=\"2\" STATION_TRACK_CODE_REF=\"121\"/>"
        "<TRACK_REF CODE=\"3\" STATION_TRACK_CODE_REF=\"12\"/></MGROUP></MREGION></MANEVRY>"
        "<OTHER STATION_TRACK_CODE_REF=\"12\"/>");
    EXPECT_TRUE(editor_link::CleanEditorLinks(*app, station.get(), "PARK/TRACK", "12"));
    std::vector<std::optional<std::string>> values;
    for (xmlNodePtr r : vandrel::Select(station.get(), "//TRACK_REF"))
        values.push_back(vandrel::Attr(r, "STATION_TRACK_CODE_REF"));
    EXPECT_EQ(values, (std::vector<std::optional<std::string>>{"", "121", ""}));
    EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(station.get(), "//OTHER"), "STATION_TRACK_CODE_REF"), "12");
    EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(station.get(), "//MGROUP"), "PARK_CODE_REF"), "1");
    EXPECT_TRUE(editor_link::CleanEditorLinks(*app, station.get(), "PARK", "1"));
    EXPECT_EQ(vandrel::Attr(vandrel::SelectFirst(station.get(), "//MGROUP"), "PARK_CODE_REF"), "");
    // Kinds without references elsewhere are fine too.
    for (const char* tag : {"PARK_SYSTEM", "MREGION", "MGROUP", "UNKNOWN"})
        EXPECT_TRUE(editor_link::CleanEditorLinks(*app, station.get(), tag, "1")) << tag;
    ExpectShown({});
}

TEST_P(EditorLink, ALinkFileThatNamesNoElementPathGoesToTheErrorBox) {
    const struct {
        const char* ref;
    } cases[] = {{"<REF TAG=\"MGROUP[1]|//HEAD\" ATTR=\"PARK_CODE_REF\"/>"}, {"<REF TAG=\"MGROUP\" ATTR=\"A B\"/>"}};
    for (const auto& c : cases) {
        install->Write("Dot/dot_EDITOR_LINK.xml",
                       std::string("<L><ITEM TAG=\"PARK\"><REF ATTR=\"X\"/><REF TAG=\"MGROUP\" ATTR=\"\"/>") + c.ref +
                           "<REF TAG=\"MGROUP\" ATTR=\"PARK_CODE_REF\"/></ITEM></L>");
        auto station = Station("<MGROUP PARK_CODE_REF=\"7\"/>");
        EXPECT_FALSE(editor_link::CleanEditorLinks(*app, station.get(), "PARK", "7")) << c.ref;
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, "Ошибки COM:");
        EXPECT_EQ(recorder->messages[0].style, 16);
        EXPECT_NE(recorder->messages[0].text.find(" Источник = " + Path("Dot/dot_EDITOR_LINK.xml") + "\n"),
                  std::string::npos);
        Forget();
        // The clean-up ended there.
        EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(station.get(), "//MGROUP"), "PARK_CODE_REF"), "7");
    }
}
