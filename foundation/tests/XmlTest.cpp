/*
 * Tests loading installed XML files and running installed XSLT stylesheets. Missing or broken
 * files give empty documents rather than null. A transform takes one optional parameter and leaves
 * its source unchanged. A kept compiled stylesheet is expected to follow changes to its file.
 * Stylesheets are written into a scratch installation under Xsl/ and named without the .xsl
 * extension. The last test covers DOM helpers that add, find, set and remove elements and
 * attributes.
 */
#include "TestSupport.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

namespace {

// Counts the TRACK elements whose PARK equals P_PARK (0 unless given) and copies the station's
// CODE, so each result shows which parameter value took effect; TEXT echoes P_TEXT.
const char* kCountXsl = R"(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:param name="P_PARK" select="0"/>
<xsl:param name="P_TEXT" select="'none'"/>
<xsl:template match="/">
<RESULT COUNT="{count(//TRACK[@PARK=$P_PARK])}" TEXT="{$P_TEXT}"><xsl:copy-of select="//STATION/@CODE"/></RESULT>
</xsl:template>
</xsl:stylesheet>)";

// Serializes to UTF-8 text so the source can be compared before and after the transforms.
std::string Serialized(xmlDocPtr doc) {
    std::string out;
    vandrel::SerializeDoc(doc, "UTF-8", out);
    return out;
}

}  // namespace

TEST(InstalledXml, MissingOrBrokenFilesLoadAsEmptyDocuments) {
    vtest::ScratchInstall install;
    install.Write("Dot/dot_BROKEN.xml", "<a><b></a>");
    // Every case, an empty name included, must give a document object with no root rather than
    // null, so a selection on it is simply empty.
    vandrel::XmlDoc docs[] = {pub_XML::LoadDic("NOTHING"), pub_XML::LoadDot("BROKEN"), pub_XML::LoadXsl("NOTHING"),
                              pub_XML::LoadDic("")};
    for (const auto& doc : docs) {
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(xmlDocGetRootElement(doc.get()), nullptr);
        EXPECT_TRUE(vandrel::Select(doc.get(), "//ITEM").empty());
    }
}

TEST(InstalledXml, TransformWithParametersLeavesTheSourceUnchanged) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Xsl/Count/TRACKS.xsl", kCountXsl);
    auto source = vandrel::ParseXmlMemory(
        R"(<D><STATION CODE="12"><TRACK PARK="1"/><TRACK PARK="2"/><TRACK PARK="2"/></STATION></D>)", "", {});
    const std::string before = Serialized(source.get());

    // The name differs in case from the file Count/TRACKS.xsl and is still expected to find it.
    // CODE 12 shows the transform ran, and COUNT is 0 because no track is in the default park 0.
    auto plain = pub_XML::Transform("", "COUNT/tracks", "", "", source.get());
    ASSERT_NE(plain.doc, source.get());
    xmlNodePtr r = xmlDocGetRootElement(plain.doc);
    EXPECT_EQ(vandrel::Attr(r, "COUNT"), "0");
    EXPECT_EQ(vandrel::Attr(r, "TEXT"), "none");
    EXPECT_EQ(vandrel::Attr(r, "CODE"), "12");

    // A backslash is accepted as the folder separator; park 2 holds two tracks, so COUNT is 2.
    auto number = pub_XML::Transform("", "Count\\TRACKS", "P_PARK", "2", source.get());
    EXPECT_EQ(vandrel::Attr(xmlDocGetRootElement(number.doc), "COUNT"), "2");
    // The value is read as an XPath expression, so a string needs its own quotes, which do not
    // appear in TEXT.
    auto text = pub_XML::Transform("", "Count/TRACKS", "P_TEXT", "'Парк №1'", source.get());
    EXPECT_EQ(vandrel::Attr(xmlDocGetRootElement(text.doc), "TEXT"), "Парк №1");
    // A parameter the stylesheet does not declare changes nothing: COUNT keeps the default park's
    // 0.
    auto unknown = pub_XML::Transform("", "Count/TRACKS", "P_NONE", "5", source.get());
    EXPECT_EQ(vandrel::Attr(xmlDocGetRootElement(unknown.doc), "COUNT"), "0");

    auto none = pub_XML::Transform("", "", "", "", source.get());
    EXPECT_EQ(none.doc, source.get());  // no stylesheet: the source itself
    EXPECT_EQ(Serialized(source.get()), before);

    // A missing stylesheet gives an empty document, not the source.
    auto missing = pub_XML::Transform("", "NOTHING", "", "", source.get());
    EXPECT_EQ(xmlDocGetRootElement(missing.doc), nullptr);

    // From a file: the name is given without ".xml".
    install.Write("Tmp/list.xml", R"(<D><STATION CODE="7"/></D>)");
    // With no source document, the first argument names the file to transform, with .xml added:
    // Tmp/list is read from Tmp/list.xml.
    auto fromFile = pub_XML::Transform(install.Path("Tmp/list"), "Count/TRACKS", "", "", nullptr);
    EXPECT_EQ(vandrel::Attr(xmlDocGetRootElement(fromFile.doc), "CODE"), "7");
}

TEST(InstalledXml, AKeptCompiledTransformFollowsItsFile) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Xsl/Count/TRACKS.xsl", kCountXsl);
    auto source = vandrel::ParseXmlMemory(R"(<D><STATION CODE="12"><TRACK PARK="0"/></STATION></D>)", "", {});
    auto first = pub_XML::TransformInstalled(source.get(), "Count/TRACKS");
    EXPECT_EQ(vandrel::Attr(xmlDocGetRootElement(first.doc), "COUNT"), "1");

    // Another file in its place (another size): the next use takes it.
    std::string changed = kCountXsl;
    // Replacing the 6 characters of COUNT= with the 7 of NUMBER= makes the file one byte longer,
    // the change the kept transform must notice.
    changed.replace(changed.find("COUNT="), 6, "NUMBER=");
    install.WriteCp1251("Xsl/Count/TRACKS.xsl", changed);
    auto second = pub_XML::TransformInstalled(source.get(), "Count/TRACKS");
    EXPECT_EQ(vandrel::Attr(xmlDocGetRootElement(second.doc), "NUMBER"), "1");

    // Broken or gone: an error or an empty result, never the old transform.
    install.Write("Xsl/Count/TRACKS.xsl", "<xsl:stylesheet");
    // An unparsable stylesheet gives a document with no root.
    EXPECT_EQ(xmlDocGetRootElement(pub_XML::TransformInstalled(source.get(), "Count/TRACKS").doc), nullptr);
    install.Write("Xsl/Count/TRACKS.xsl", "<a/>");
    // Well-formed XML that is not a stylesheet reports an error instead.
    EXPECT_FALSE(pub_XML::TransformInstalled(source.get(), "Count/TRACKS").error.Empty());
}

TEST(InstalledXml, DomHelpers) {
    auto doc = vandrel::ParseXmlMemory("<D><STATION><PARKI/></STATION></D>", "", {});
    xmlNodePtr station = vandrel::SelectFirst(doc.get(), "//STATION");
    EXPECT_EQ(pub_XML::GetOrAddChild(doc.get(), station, "PARKI"), vandrel::FirstChildElement(station, "PARKI"));
    xmlNodePtr maneuvers = pub_XML::GetOrAddChild(doc.get(), station, "MANEVRY");
    ASSERT_NE(maneuvers, nullptr);
    // A name with a blank is not a valid element name: null comes back and nothing is added.
    EXPECT_EQ(pub_XML::AddChild(doc.get(), station, "bad name"), nullptr);
    // The value is stored as given; GetAttr reads back the same text with & and < unchanged.
    EXPECT_TRUE(pub_XML::SetAttribute(doc.get(), maneuvers, "NAME", "A & <B>"));
    EXPECT_EQ(pub_XML::GetAttr(maneuvers, "NAME"), "A & <B>");
    EXPECT_EQ(pub_XML::GetAttr(maneuvers, "NONE"), std::nullopt);
    auto removed = pub_XML::RemoveElement(maneuvers);
    // After MANEVRY is removed, only PARKI is left.
    EXPECT_EQ(vandrel::ChildElements(station).size(), 1u);
    pub_XML::RemoveChildren(station);
    EXPECT_TRUE(vandrel::ChildElements(station).empty());
}
