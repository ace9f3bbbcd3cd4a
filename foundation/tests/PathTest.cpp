/*
 * Checks the path helpers against a scratch installation. Each installed file is named in a fixed
 * subfolder below the base folder. Station codes are read back from file names and validated.
 * Installed names are resolved whatever their letter case, component by component.
 */
#include "TestSupport.h"
#include "pub_PATH.h"

#include <gtest/gtest.h>

using namespace pub_PATH;

// The program name given to ScratchInstall decides the language file's name.
TEST(Paths, NamesBelowTheBaseFolder) {
    vtest::ScratchInstall install("Actwriter");
    const std::string b = install.Base();
    EXPECT_EQ(BasePath(), b);
    EXPECT_EQ(SettingsPath(), b + "vandrel.ini");
    EXPECT_EQ(LangFilePath(), b + "Lang/Actwriter.xml");
    EXPECT_EQ(StationFilePath("012345"), b + "Data/012345_TRA.xml");
    // DicFilePath adds no extension, and an empty dictionary name gives an empty path rather than
    // the folder.
    EXPECT_EQ(DicFilePath("EDITOR"), b + "Dic/dic_EDITOR");
    EXPECT_EQ(DicFilePath(""), "");
    EXPECT_EQ(DotFilePath("DU41"), b + "Dot/dot_DU41.xml");
    // Backslashes in the stylesheet name become slashes, and .xsl is added.
    EXPECT_EQ(XslFilePath("TEST\\TEST_EDITOR"), b + "Xsl/TEST/TEST_EDITOR.xsl");
    EXPECT_EQ(TmpPath(), b + "Tmp/");
    EXPECT_EQ(ArchiverPath(), b + "7za" + ExecutableSuffix());
    EXPECT_EQ(StationFileMask(), "??????_TRA.xml");
}

TEST(Paths, CodesFromFileNamesAndSlashes) {
    // The code is the six digits before _TRA, with any folder dropped; letters among them, or no
    // digits at all, give empty.
    EXPECT_EQ(CodeFromFileName("012345_TRA.xml"), "012345");
    EXPECT_EQ(CodeFromFileName("/x/y/123456_TRA.xml"), "123456");
    EXPECT_EQ(CodeFromFileName("ABCDEF_TRA.xml"), "");
    EXPECT_EQ(CodeFromFileName("12a456_TRA.xml"), "");
    EXPECT_EQ(CodeFromFileName("TRA.xml"), "");
    EXPECT_EQ(StripTrailingSlash("C:\\S\\Tmp\\"), "C:\\S\\Tmp");
    EXPECT_EQ(StripTrailingSlash("/s/Tmp/"), "/s/Tmp");
    EXPECT_EQ(StripTrailingSlash("/s/Tmp"), "/s/Tmp");
    EXPECT_TRUE(IsValidStationCode("012345"));
    // Four digits pass; seven digits, separators, blanks and letters do not.
    EXPECT_TRUE(IsValidStationCode("5432"));
    for (const char* bad : {"", "1234567", "../x", "12 34", "12345a"}) EXPECT_FALSE(IsValidStationCode(bad)) << bad;
}

TEST(Paths, InstalledFilesAreFoundWithoutRegardToCase) {
    vtest::ScratchInstall install;
    install.Write("Xsl/Editor/pub_LINK_TAG.xsl", "x");
    install.Write("Dot/dot_DU41a_ukr.xml", "y");
    install.Write("Dic/Станції/dic_A.xml", "z");
    // Each component is matched against what exists regardless of case, Cyrillic names included,
    // and the result is spelled as on disk.
    EXPECT_EQ(ResolveInstalled(install.Base(), "Xsl/EDITOR/pub_link_tag.xsl"), install.Base() + "Xsl/Editor/pub_LINK_TAG.xsl");
    EXPECT_EQ(InstalledFile(install.Base() + "Dot/dot_DU41A_UKR.xml"), install.Base() + "Dot/dot_DU41a_ukr.xml");
    EXPECT_EQ(ResolveInstalled(install.Base(), "dic\\СТАНЦІЇ\\DIC_a.xml"), install.Base() + "Dic/Станції/dic_A.xml");
    // A missing component keeps the rest as spelled, naming what is missing.
    EXPECT_EQ(ResolveInstalled(install.Base(), "xsl/Nothing/a.xsl"), install.Base() + "Xsl/Nothing/a.xsl");
}
