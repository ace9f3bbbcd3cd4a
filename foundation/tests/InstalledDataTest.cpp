// The installed data is part of the product: every file parses, is written in
// windows-1251, and gives the programs what they read from it.
#include "EditingSession.h"
#include "IniFile.h"
#include "TestSupport.h"
#include "cls_XML.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

// Collects every regular file below the installation folder, at any depth, whose extension equals
// ext, dot included, as ".xml".
std::vector<fs::path> InstalledFiles(const std::string& ext) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(vtest::InstallationDir()))
        if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
    return files;
}

// One code per entry of the Data folder, by pub_PATH::CodeFromFileName. The codes are sorted so
// that their order does not depend on the directory listing.
std::vector<std::string> SampleCodes() {
    std::vector<std::string> codes;
    for (const auto& e : fs::directory_iterator(vtest::InstallationDir() + "/Data"))
        codes.push_back(pub_PATH::CodeFromFileName(e.path().filename().string()));
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

TEST(InstalledData, EveryXmlFileParsesAndIsInWindows1251) {
    auto files = InstalledFiles(".xml");
    auto xsl = InstalledFiles(".xsl");
    files.insert(files.end(), xsl.begin(), xsl.end());
    // At least ten files are required, so that a wrong installation folder, which would give an
    // empty list and an empty loop, cannot pass.
    ASSERT_GE(files.size(), 10u);
    for (const auto& f : files) {
        vandrel::XmlError error;
        EXPECT_NE(vandrel::ParseXmlFile(f.string(), {}, &error), nullptr) << f << ": " << error.ToString();
        // rfind at position 0 finds the declaration only at the very start, so the file must begin
        // with it byte for byte.
        EXPECT_EQ(vtest::ReadFile(f.string()).rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u) << f;
    }
}

TEST(InstalledData, SettingsFileHasEveryKey) {
    const std::string ini = vtest::InstallationDir() + "/vandrel.ini";
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Pub", "Lang"), "UKR");
    const std::string data = vtest::ReadFile(ini);
    const struct {
        const char* section;
        std::vector<const char*> keys;
    } expected[] = {
        {"Pub", {"Lang"}},
        {"Stationdesk", {"Url", "UrlImportList", "UrlImport", "UrlExport", "UrlUpdate", "Login", "Pass", "UpdateFile", "Station", "Editor"}},
        {"Actwriter", {"TRA", "Item"}},
        {"Shoecalc", {"AxisRoundDownNum", "BothSideBoot"}},
        {"Yardbook_Editor", {"Station", "ParkSystem", "Park", "Track"}},
    };
    for (const auto& s : expected) {
        const auto at = data.find("[" + std::string(s.section) + "]");
        ASSERT_NE(at, std::string::npos) << s.section;
        // The section's body runs from its header to the next line that starts with "[", or to the
        // end of the file.
        const auto end = data.find("\n[", at + 1);
        const std::string body = data.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A key counts only at the start of a line and directly followed by "=", as "\nKey=".
        for (const char* key : s.keys) EXPECT_NE(body.find(std::string("\n") + key + "="), std::string::npos) << s.section << "/" << key;
    }
    EXPECT_EQ(vandrel::IniFile::Get(ini, "Stationdesk", "Pass"), "");  // never a password in the file
}

TEST(InstalledData, PublicMessagesInBothLanguages) {
    for (const char* program : {"Stationdesk", "Actwriter", "Shoecalc"}) {
        for (const char* code : {"UKR", "RUS"}) {
            ASSERT_TRUE(pub_LANG::LoadLanguageFrom(vtest::InstallationDir() + "/Lang/" + program + ".xml", code));
            // Messages 1 to 5 of each program's language file, in each language.
            for (int n = 1; n <= 5; ++n) {
                const auto m = pub_LANG::LookupMessage(n, "C:/S/x.xml", "", true);
                EXPECT_TRUE(m.found) << program << " " << n;
                // Besides the lookup, the MSG element itself must have a TEXT child named by the
                // language code.
                const xmlNodePtr msg = vandrel::SelectFirst(pub_LANG::PublicNode(), "MESSAGEs/MSG[@NUM='" + std::to_string(n) + "']");
                EXPECT_NE(vandrel::SelectFirst(msg, std::string("TEXT/") + code), nullptr) << program << " " << n << " " << code;
                EXPECT_FALSE(m.title.empty());
                EXPECT_EQ(m.text.find("<BR>"), std::string::npos);
            }
            // Message 2 must put the file name it is given into its text.
            EXPECT_NE(pub_LANG::LookupMessage(2, "C:/S/x.xml", "", true).text.find("C:/S/x.xml"), std::string::npos);
        }
    }
}

TEST(InstalledData, EditorsListHidesItsFirstAndLastItem) {
    vtest::ScratchInstall install;
    install.CopyInstalled("Dic");
    pub_LANG::SetCode("UKR");
    const auto dic = pub_XML::LoadDic("EDITOR");
    const auto items = vandrel::Select(dic.get(), "//ITEM");
    ASSERT_GE(items.size(), 5u);
    std::vector<std::string> shown;
    // Only indices 1 to size-2 are taken, so the first and last ITEM are left out. The expectation
    // below then requires exactly three shown programs.
    for (std::size_t i = 1; i + 1 < items.size(); ++i) shown.push_back(vandrel::AttrOr(items[i], "EXE_NAME"));
    EXPECT_EQ(shown, (std::vector<std::string>{"Yardbook", "Actwriter", "Shuntmap"}));
    for (auto* item : items) EXPECT_FALSE(pub_LANG::LangText(vandrel::FirstChildElement(item, "TEXT")).empty());
}

TEST(InstalledData, SampleStationsLoadWithTheirHeaders) {
    vtest::ScratchInstall install("Actwriter");
    install.CopyInstalled("Data");
    install.CopyInstalled("Dic");
    install.CopyInstalled("Xsl");
    const auto codes = SampleCodes();
    ASSERT_GE(codes.size(), 3u);
    const auto stations = pub_XML::LoadDic("STATION");
    for (const std::string& code : codes) {
        const std::string bytes = vtest::ReadFile(install.Path("Data/" + code + "_TRA.xml"));
        // Tags that touch ("><") mean the file is not in its on-disk layout.
        EXPECT_EQ(bytes.find("><"), std::string::npos) << code << " is not in its on-disk form";
        cls_XML doc;
        ASSERT_TRUE(doc.Load(code)) << doc.LastError().ToString();
        // A freshly loaded sample is not locked.
        EXPECT_EQ(doc.Locked(), false) << code;
        auto stat = doc.Stat();
        EXPECT_EQ(stat->Code(), code);
        for (const char* lang : {"UKR", "RUS"}) {
            pub_LANG::SetCode(lang);
            EXPECT_FALSE(stat->Name().empty()) << code << lang;
            EXPECT_FALSE(stat->TypeName(false).empty()) << code << lang;
            EXPECT_FALSE(stat->TypeName(true).empty()) << code << lang;
            // The road name must end with the railway wording of either language.
            EXPECT_TRUE(std::regex_search(stat->RoadName(), std::regex("(залізниці|железной дороги)$"))) << code << lang;
        }
        // The station is known to the network's list of stations.
        EXPECT_NE(vandrel::SelectFirst(stations.get(), "//STATION[@CODE=" + code + "]"), nullptr) << code;
        EXPECT_GE(vandrel::Select(doc.Source(), "//TRACK").size(), 4u) << code;
    }
}

TEST(InstalledData, TheRoadTransformOnAnUnknownRoadGivesEmptyNames) {
    vtest::ScratchInstall install("Actwriter");
    install.CopyInstalled("Xsl");
    install.WriteCp1251("Data/000009_TRA.xml", vtest::StationXml("9"));
    std::string xml = vtest::FromCp1251(vtest::ReadFile(install.Path("Data/000009_TRA.xml")));
    // 18 is the length of ROAD_CODE_REF="32", so exactly that attribute is swapped for a road code
    // the transform does not know.
    xml.replace(xml.find("ROAD_CODE_REF=\"32\""), 18, "ROAD_CODE_REF=\"99\"");
    install.WriteCp1251("Data/000009_TRA.xml", xml);
    cls_XML doc;
    ASSERT_TRUE(doc.Load("000009"));
    pub_LANG::SetCode("UKR");
    // An unknown road gives an empty name, not a failed load.
    EXPECT_EQ(doc.Stat()->RoadName(), "");
}

TEST(InstalledData, GeneratedLargeStationGoesThroughTheWholeLockCycle) {
    vtest::ScratchInstall install("Actwriter");
    QProcess gen;
    gen.start(QString::fromStdString(std::string(VANDREL_BINARY_DIR) + "/bin/genstation"),
              {QString::fromStdString(install.Path("Data/999001_TRA.xml")), "400000", "999001"});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0);

    cls_XML doc;
    ASSERT_TRUE(doc.Load("999001")) << doc.LastError().ToString();
    // The counts and the full serialized text of the loaded station are kept to compare with the
    // same station after a save through an editing session.
    const std::size_t tracks = vandrel::Select(doc.Source(), "//TRACK").size();
    const std::size_t marks = vandrel::Select(doc.Source(), "//MARK").size();
    ASSERT_GT(tracks, 50u);
    std::string before;
    vandrel::SerializeNode(xmlDocGetRootElement(doc.Source()), "UTF-8", before);

    // Open, Save(true) and Close run in that order: the save happens inside the open session, and
    // the session is closed before the file is loaded again.
    vandrel::EditingSession session;
    ASSERT_EQ(session.Open("999001"), vandrel::SessionResult::Opened);
    ASSERT_TRUE(session.Document().Save(true));
    ASSERT_TRUE(session.Close());

    cls_XML again;
    ASSERT_TRUE(again.Load("999001"));
    EXPECT_EQ(vandrel::Select(again.Source(), "//TRACK").size(), tracks);
    EXPECT_EQ(vandrel::Select(again.Source(), "//MARK").size(), marks);
    std::string after;
    xmlNodePtr head = vandrel::SelectFirst(again.Source(), "//HEAD");
    // The reloaded HEAD takes the date_update of the session's document. The regex below also
    // strips every date_update attribute from both texts before they are compared.
    pub_XML::SetAttribute(again.Source(), head, "date_update", vandrel::AttrOr(vandrel::SelectFirst(session.Document().Source(), "//HEAD"), "date_update"));
    vandrel::SerializeNode(xmlDocGetRootElement(again.Source()), "UTF-8", after);
    // Only the date of the change differs from what was loaded.
    const std::regex date(R"(date_update="[^"]*")");
    EXPECT_EQ(std::regex_replace(after, date, ""), std::regex_replace(before, date, ""));
}
