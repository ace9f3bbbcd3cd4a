/*
 * Tests reading and writing vandrel.ini through pub_INI and IniFile in a scratch installation.
 * Reads match section and key names without regard to case, decode windows-1251, drop quotes and
 * surrounding blanks, and cut values at 254 characters; broken bytes and huge lines are read
 * through. A write changes or adds one line and leaves every other byte as it was. It appends a
 * missing section at the end, refuses a read-only file, and gives the saved file the mode of a
 * newly created one.
 */
#include "IniFile.h"
#include "TestSupport.h"
#include "pub_INI.h"
#include "pub_PATH.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace fs = std::filesystem;
using vandrel::IniFile;

namespace {

// Holds CR LF line ends, a comment line, blanks around "=" and after a value, a quoted Cyrillic
// value and an empty one. The tests write it in windows-1251.
const char* kIni =
    "; settings of the workstation\r\n"
    "[Pub]\r\n"
    "Lang=UKR\r\n"
    "\r\n"
    "[Stationdesk]\r\n"
    "Url = http://127.0.0.1:8089 \r\n"
    "Login=\"Петренко\"\r\n"
    "UpdateFile=\r\n"
    "\r\n"
    "[Actwriter]\r\n"
    "TRA=S012345\r\n";

}  // namespace

TEST(Settings, ReadsValuesAsTheSystemCallsDo) {
    vtest::ScratchInstall install("Actwriter");
    install.WriteCp1251("vandrel.ini", kIni);
    EXPECT_EQ(pub_INI::GetIni("Pub", "Lang"), "UKR");
    EXPECT_EQ(pub_INI::GetIni("pub", "LANG"), "UKR");  // names without regard to case
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Url"), "http://127.0.0.1:8089");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Login"), "Петренко");  // windows-1251, quotes dropped
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Missing"), "");
    EXPECT_EQ(pub_INI::GetIni("Nowhere", "Lang"), "");
    // GetOwnIni reads the section named after the installation's program, here Actwriter.
    EXPECT_EQ(pub_INI::GetOwnIni("TRA"), "S012345");
    // With the base path moved to a folder without the file, a read gives an empty string.
    pub_PATH::SetBasePath(install.Base() + "elsewhere");
    EXPECT_EQ(pub_INI::GetIni("Pub", "Lang"), "");  // no file
}

TEST(Settings, ALongValueReadsAsItsFirst254Characters) {
    vtest::ScratchInstall install;
    const std::string cyr(300, '\xE0');  // 300 times "а" in windows-1251
    install.Write("vandrel.ini", "[Stationdesk]\r\nUpdateFile=" + cyr + "\r\n");
    const std::string value = pub_INI::GetIni("Stationdesk", "UpdateFile");
    EXPECT_EQ(value.size(), 254u * 2);  // two UTF-8 bytes a letter
    EXPECT_EQ(value.substr(0, 2), "а");
}

TEST(Settings, BadBytesAndHugeLinesDoNotStopTheReader) {
    vtest::ScratchInstall install;
    // Holds a bad byte 0x98 in a value, a 1 MiB line with no "=", and a line holding a NUL and
    // 0xFF, hence the explicit length 8. Then comes a section with bare LF line ends and a
    // 5001-character value.
    std::string junk = "[Pub]\r\nLang=U\x98KR\r\n" + std::string(1 << 20, 'x') + std::string("\r\n\x00\xFF=\x01\r\n", 8);
    junk += "[Stationdesk]\nStation=S" + std::string(5000, '1') + "\n";
    install.Write("vandrel.ini", junk);
    EXPECT_EQ(pub_INI::GetIni("Pub", "Lang"), "U\xEF\xBF\xBDKR");
    // Plain ASCII, so 254 characters are 254 bytes here.
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Station").size(), 254u);
    // A write still keeps every other byte of such a file.
    ASSERT_TRUE(pub_INI::SetIni("Stationdesk", "Editor", "E2"));
    const std::string after = vtest::ReadFile(install.Path("vandrel.ini"));
    // The old bytes stay a prefix of the file, so the new key went in after them, at the end of
    // the last section.
    EXPECT_EQ(after.substr(0, junk.size()), junk);
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Editor"), "E2");
}

TEST(Settings, AWriteChangesOneLineAndKeepsEveryOther) {
    vtest::ScratchInstall install;
    install.WriteCp1251("vandrel.ini", kIni);
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* expected;  // the file afterwards
    } cases[] = {
        {"Stationdesk", "updatefile", "C:/S/Tmp/Оновлення.7z",
         "; settings of the workstation\r\n[Pub]\r\nLang=UKR\r\n\r\n[Stationdesk]\r\nUrl = http://127.0.0.1:8089 \r\n"
         "Login=\"Петренко\"\r\nUpdateFile=C:/S/Tmp/Оновлення.7z\r\n\r\n[Actwriter]\r\nTRA=S012345\r\n"},
        {"Pub", "Viewer", "",
         "; settings of the workstation\r\n[Pub]\r\nLang=UKR\r\nViewer=\r\n\r\n[Stationdesk]\r\nUrl = http://127.0.0.1:8089 \r\n"
         "Login=\"Петренко\"\r\nUpdateFile=C:/S/Tmp/Оновлення.7z\r\n\r\n[Actwriter]\r\nTRA=S012345\r\n"},
        {"Yardbook_Editor", "Track", "17\r\nLang=RUS",
         "; settings of the workstation\r\n[Pub]\r\nLang=UKR\r\nViewer=\r\n\r\n[Stationdesk]\r\nUrl = http://127.0.0.1:8089 \r\n"
         "Login=\"Петренко\"\r\nUpdateFile=C:/S/Tmp/Оновлення.7z\r\n\r\n[Actwriter]\r\nTRA=S012345\r\n"
         "[Yardbook_Editor]\r\nTrack=17  Lang=RUS\r\n"},
    };
    // The cases run in order on one file, so each expected text includes the earlier changes.
    // "updatefile" rewrites the UpdateFile line with its own spelling, and Viewer goes after the
    // last key of [Pub]. The missing section is appended, and in its value the CR and the LF each
    // became a blank.
    for (const auto& c : cases) {
        ASSERT_TRUE(pub_INI::SetIni(c.section, c.key, c.value)) << c.key;
        EXPECT_EQ(vtest::FromCp1251(vtest::ReadFile(install.Path("vandrel.ini"))), c.expected) << c.key;
    }
    EXPECT_EQ(pub_INI::GetIni("Pub", "Lang"), "UKR");  // a value cannot smuggle in a line
}

TEST(Settings, ALastLineWithoutItsLineEndGetsOneBeforeANewLine) {
    vtest::ScratchInstall install;
    install.Write("vandrel.ini", "[Pub]\r\nLang=UKR");
    ASSERT_TRUE(pub_INI::SetIni("Pub", "Viewer", "x"));
    EXPECT_EQ(vtest::ReadFile(install.Path("vandrel.ini")), "[Pub]\r\nLang=UKR\r\nViewer=x\r\n");
    ASSERT_TRUE(pub_INI::SetIni("Pub", "Lang", "RUS"));  // a changed line keeps its ending
    ASSERT_TRUE(pub_INI::SetIni("Other", "A", "1"));
    EXPECT_EQ(vtest::ReadFile(install.Path("vandrel.ini")), "[Pub]\r\nLang=RUS\r\nViewer=x\r\n[Other]\r\nA=1\r\n");
}

TEST(Settings, NewFileAndReadOnlyFile) {
    vtest::ScratchInstall install;
    ASSERT_TRUE(pub_INI::SetIni("Shoecalc", "AxisRoundDownNum", "2"));
    EXPECT_EQ(vtest::ReadFile(install.Path("vandrel.ini")), "[Shoecalc]\r\nAxisRoundDownNum=2\r\n");

    // A read-only file makes IniFile::Set fail with an error that says read-only, and the stored
    // value stays 2.
    vtest::MakeReadOnly(install.Path("vandrel.ini"));
    std::string error;
    EXPECT_FALSE(IniFile::Set(install.Path("vandrel.ini"), "Shoecalc", "AxisRoundDownNum", "4", &error));
    EXPECT_NE(error.find("read-only"), std::string::npos);
    EXPECT_EQ(pub_INI::GetIni("Shoecalc", "AxisRoundDownNum"), "2");
}

// The settings are saved by a new file renamed over the old one. It gets the
// mode of any file the process creates, whatever the old one had: a file
// that one engineer of the installation's group left closed to the others
// is open to them again after the next save, and a program whose mask keeps
// its files private keeps the settings private too.
TEST(Settings, ASaveGivesTheFileTheModeOfANewFile) {
    const struct {
        mode_t mask;
        std::optional<fs::perms> before;  // no file before
    } cases[] = {
        {002, std::nullopt}, {002, fs::perms(0644)}, {002, fs::perms(0600)}, {002, fs::perms(0666)},
        {022, std::nullopt}, {022, fs::perms(0664)}, {077, fs::perms(0664)},
    };
    for (const auto& c : cases) {
        vtest::ScratchInstall install("Actwriter");
        if (c.before) {
            install.WriteCp1251("vandrel.ini", kIni);
            fs::permissions(install.Path("vandrel.ini"), *c.before);
        }
        // The mask is process-wide, so it is set only around the save and restored at once.
        const mode_t ours = ::umask(c.mask);
        const bool saved = pub_INI::SetOwnIni("TRA", "S322905");
        ::umask(ours);
        // The mask and the mode print in decimal: 022 as 18, 0644 as 420.
        const std::string name = "mask " + std::to_string(c.mask) + ", before " +
                                 (c.before ? std::to_string(static_cast<int>(*c.before)) : std::string("none"));
        ASSERT_TRUE(saved) << name;
        // The expected mode is 0666 without the mask's bits. Mask 022 gives 0644, and mask 077
        // gives 0600 even from a file that was 0664.
        EXPECT_EQ(fs::status(install.Path("vandrel.ini")).permissions(), fs::perms(0666 & ~c.mask)) << name;
        EXPECT_EQ(pub_INI::GetOwnIni("TRA"), "S322905") << name;
    }
}
