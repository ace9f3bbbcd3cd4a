// The installed data of the shunting-areas editor: its language file and its
// transforms, run as the program runs them on the sample stations.
#include "ShuntmapFixture.h"

#include "Xml.h"

using namespace shuntmap;
using namespace smtest;

namespace {

using InstalledData = ShuntmapFixture;

// Station codes of the installed sample files, each copied into the scratch Data folder before it
// is opened.
const char* const kSamples[] = {"322805", "322905", "452108"};

}  // namespace

TEST_F(InstalledData, TheLanguageFileHasEveryEntryInBothLanguages) {
    const vandrel::XmlDoc lang = vandrel::ParseXmlFile(vtest::InstallationDir() + "/Lang/Shuntmap.xml", {});
    ASSERT_TRUE(lang);
    const std::string main = "//FORM[@NAME='frm_MANEVRY']";
    const std::string area = "//FORM[@NAME='frm_MREGION']";
    const std::string group = "//FORM[@NAME='frm_MGROUP']";
    // Each entry is an XPath to one label; the loop at the end requires both a UKR and a RUS child
    // with text under every entry.
    std::vector<std::string> entries = {main + "/CAPTION", area + "/CAPTION", group + "/CAPTION",
                                        area + "//CONTROL[@NAME='LBL'][@TYPE=1]",
                                        area + "//CONTROL[@NAME='CHECK'][@TYPE=1]"};
    for (const char* c : {"mn_ADD", "mn_EDIT", "mn_DEL", "mn_UP", "mn_DOWN", "dod_REGION", "dod_GROUP", "STATUS"})
        entries.push_back(main + "//CONTROL[@NAME='" + c + "']");
    for (const std::string& form : {area, group})
        for (int t : {1, 2}) entries.push_back(form + "//CONTROL[@NAME='BTN'][@TYPE=" + std::to_string(t) + "]");
    for (int t = 1; t <= 5; ++t) entries.push_back(group + "//CONTROL[@NAME='LBL'][@TYPE=" + std::to_string(t) + "]");
    // Messages: where, number and box style.
    const struct {
        std::string form;
        int number;
        int style;
    } messages[] = {{main, 1, 36}, {main, 21, 16}, {area, 1, 48}, {group, 2, 48}};
    // Each message must carry BTN equal to the listed style, and its TITLE and TEXT join the
    // entries that are checked in both languages.
    for (const auto& m : messages) {
        const std::string msg = m.form + "//MSG[@NUM=" + std::to_string(m.number) + "]";
        EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(lang.get(), msg), "BTN"), std::to_string(m.style)) << msg;
        entries.push_back(msg + "/TITLE");
        entries.push_back(msg + "/TEXT");
    }
    for (const auto& entry : entries)
        for (const char* code : {"UKR", "RUS"})
            EXPECT_FALSE(vandrel::NodeText(vandrel::SelectFirst(lang.get(), entry + "/" + code)).empty())
                << entry << "/" << code;
}

// Each sample gets a fresh document. The two park lists must hold the same codes in the same
// order, each with text, and every park must list tracks.
TEST_F(InstalledData, EveryTransformListsTheSampleStations) {
    for (const char* code : kSamples) {
        SCOPED_TRACE(code);
        install->CopyInstalled(std::string("Data/") + code + "_TRA.xml");
        doc = std::make_unique<CShuntmapDoc>(*app, code);
        ASSERT_EQ(doc->Start().result, StartResult::Ready);
        const auto parks = doc->List("Shuntmap_PARK");
        const auto parksRod = doc->List("Shuntmap_PARK_ROD");
        ASSERT_FALSE(parks.empty());
        ASSERT_EQ(parks.size(), parksRod.size());
        for (std::size_t i = 0; i < parks.size(); ++i) {
            EXPECT_EQ(parks[i].code, parksRod[i].code);
            EXPECT_FALSE(parks[i].text.empty());
            EXPECT_FALSE(parksRod[i].text.empty());
            const auto tracks = doc->TracksOf(parks[i].code);
            EXPECT_FALSE(tracks.empty()) << parks[i].text;
            // rfind with position 0 only matches at the start, so this checks that the text begins
            // with the prefix.
            for (const auto& t : tracks) EXPECT_EQ(t.text.rfind("Колія №", 0), 0u) << t.text;
        }
        EXPECT_FALSE(doc->List("Shuntmap_LOCATION_PLACE").empty());
        for (const auto& area : doc->Areas()) {
            EXPECT_EQ(area.text.rfind("Маневровий район №", 0), 0u) << area.text;
            for (const auto& g : doc->GroupsOf(area.code)) EXPECT_FALSE(g.text.empty());
        }
        // The document is released before the next sample is copied and opened.
        doc.reset();
    }
    EXPECT_TRUE(recorder->messages.empty());
}

// Pins the exact texts the transforms produce for one sample: area 3, whose number is hidden, gets
// a suffix, and each group text joins the park, its tracks and the side.
TEST_F(InstalledData, TheDistrictStationShowsItsAreasAsAnEngineerWritesThem) {
    install->CopyInstalled("Data/322905_TRA.xml");
    doc = std::make_unique<CShuntmapDoc>(*app, "322905");
    ASSERT_EQ(doc->Start().result, StartResult::Ready);
    std::vector<std::string> texts;
    for (const auto& a : doc->Areas()) texts.push_back(a.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Маневровий район №1", "Маневровий район №2",
                                               "Маневровий район №3 (номер не показується в ТРА)"}));
    texts.clear();
    for (const auto& g : doc->GroupsOf(1)) texts.push_back(g.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Парк А: колії 2, 4, 6 — з парного боку",
                                               "Сортувальний парк: всі колії — з боку сортувальної гірки"}));
    EXPECT_EQ(doc->StationTitle(), "Станція Городище-Подільське");
}
