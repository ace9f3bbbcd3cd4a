// The installed data of the parks-and-tracks editor: its language file, its
// dictionaries and its transforms, run as the program runs them on the sample
// stations.
#include "YardbookFixture.h"

#include "CNumber.h"

#include <algorithm>
#include <map>
#include <set>

using namespace yardbook;
using namespace ybtest;

namespace {

// Station codes of the installed samples. Each has a Data/<code>_TRA.xml in the installation,
// which the tests either copy and open or parse straight from the installation directory.
const char* const kSamples[] = {"322805", "322905", "452108"};

// Calls Start(true) before every test. OpenSample works on a copy of an installed station, while
// Installed reads the shipped file itself, so checks made through Installed see the data exactly
// as installed.
class InstalledData : public YardbookFixture {
protected:
    void SetUp() override { Start(true); }

    // The copy has to come first, because Open takes only the number and looks for the file the
    // copy puts in place. std::stoi turns "322805" into 322805; a code with leading zeros would
    // lose them in the number but not in the copied file name.
    std::unique_ptr<CYardbookDoc> OpenSample(const std::string& code) {
        install->CopyInstalled("Data/" + code + "_TRA.xml");
        return Open(std::stoi(code));
    }
    // Parses a file under the installation directory, such as "Lang/Yardbook.xml" or
    // "Dic/dic_STATION.xml". Nothing is copied, and any result is independent of edits a test
    // makes to opened documents.
    static vandrel::XmlDoc Installed(const std::string& relative) {
        return vandrel::ParseXmlFile(vtest::InstallationDir() + "/" + relative, {});
    }
};

}  // namespace

TEST_F(InstalledData, TheLanguageFileHasEveryMessageInBothLanguages) {
    // Number: style, and how many values the program fills in.
    const std::map<int, std::pair<int, int>> messages = {
        {1, {16, 0}},  {2, {16, 1}},  {3, {16, 1}},  {4, {16, 1}},  {5, {16, 1}},   {6, {16, 1}},  {7, {16, 1}},
        {8, {16, 1}},  {9, {16, 1}},  {10, {16, 2}}, {11, {16, 0}}, {12, {16, 1}},  {15, {16, 0}}, {16, {16, 0}},
        {17, {16, 0}}, {18, {16, 0}}, {19, {292, 1}}, {20, {292, 1}}, {21, {16, 1}}, {22, {16, 1}}, {23, {16, 0}},
        {24, {16, 0}}, {25, {16, 0}}, {27, {16, 0}}, {28, {16, 0}}, {29, {48, 1}}, {30, {48, 1}}, {31, {292, 1}},
        {32, {16, 0}}, {33, {16, 1}}, {34, {16, 0}}, {35, {16, 2}}, {36, {16, 1}}, {37, {16, 0}}, {38, {16, 1}},
        {39, {16, 1}}, {40, {16, 1}}, {41, {16, 1}}, {42, {16, 1}}, {44, {16, 1}}, {45, {16, 0}}, {46, {16, 0}},
        {47, {16, 0}}, {48, {16, 0}}, {49, {16, 0}}, {50, {16, 1}}, {52, {48, 2}}, {53, {292, 1}}, {54, {292, 1}},
    };
    // Gathers the NUM of every MSG in the language document into a set. Comparing it with the
    // map's keys fails on a missing or an extra number. The gaps 13, 14, 26, 43 and 51 therefore
    // must be absent from the file too. A duplicate NUM collapses in the set and passes.
    std::set<int> present;
    for (xmlNodePtr msg : vandrel::Select(app->LangDocument(), "//MSG")) present.insert(cnumber::CInt(vandrel::AttrOr(msg, "NUM")));
    std::set<int> expected;
    for (const auto& [n, info] : messages) expected.insert(n);
    EXPECT_EQ(present, expected);

    // The file is parsed again for each language so that both languages are read from the
    // installed file. Every message must be readable, have a title, carry the listed style and
    // contain exactly the placeholders the count asks for.
    for (const char* code : {"UKR", "RUS"}) {
        app->SetLanguage(code, Installed("Lang/Yardbook.xml"));
        for (const auto& [n, info] : messages) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(n));
            MessageInfo m;
            ASSERT_TRUE(app->ReadMessage(n, m));
            EXPECT_FALSE(m.title.empty());
            EXPECT_EQ(m.style, info.first);
            // The placeholder check is exact in both directions. Message 10 (count 2) needs both
            // %1 and %2. Message 1 (count 0) fails if it has a stray %1. Message 2 (count 1) needs
            // %1 and must not have %2.
            EXPECT_EQ(m.text.find("%1") != std::string::npos, info.second >= 1);
            EXPECT_EQ(m.text.find("%2") != std::string::npos, info.second >= 2);
        }
    }
}

TEST_F(InstalledData, EveryWindowTextIsThereInBothLanguages) {
    std::vector<std::string> tails = {"//CAPTION", "//CONTROL[@NAME=\"STATUS\"]", "//PUBLIC//CONTROL[@NAME='dlg_OK']",
                                      "//PUBLIC//CONTROL[@NAME='dlg_CANCEL']",
                                      "//FORM[@NAME='dlg_EDIT_TRACK_PROP']/CONTROL[@NAME='ADD_NEW_TRACK']",
                                      "//FORM[@NAME='dlg_EDIT_TRACK_PROP']/CONTROL[@NAME='EDIT_TRACK']",
                                      "//FORM[@NAME='dlg_EDIT_NAPR']//CAPTION"};
    // Names looked up anywhere in the main form: each must be there once only.
    const std::vector<std::string> anywhere = {
        "mn_ADD", "mn_ADD_TRACK", "mn_EDIT", "mn_DEL", "mn_UP", "mn_DOWN", "mn_ADD_PARK_SYSTEM", "mn_ADD_PARK",
        "mn_RUN_NZ", "IDC_TYPE_OPER_HEAD", "dlg_OPASN_TRACK_PRIYOM_ITEM", "dlg_OPASN_TRACK_OTPR_ITEM",
        "dlg_OPASN_TRACK_PROPUSK_ITEM", "dlg_OPASN_TRACK_STOYANKA_ITEM", "dlg_NAPR_CHETN_ITEM", "dlg_NAPR_NECHETN_ITEM",
        "dlg_NAPR_OBA_ITEM"};
    // Each of these names is looked up without a form around it, so the whole language document
    // must hold exactly one CONTROL with it. A second copy in another form fails the count even if
    // its text is fine.
    for (const auto& name : anywhere) {
        tails.push_back("//CONTROL[@NAME='" + name + "']");
        EXPECT_EQ(vandrel::Select(app->LangDocument(), "//CONTROL[@NAME='" + name + "']").size(), 1u) << name;
    }
    const std::map<std::string, std::vector<std::string>> forms = {
        {"dlg_EDIT_PARK_PARKSYS",
         {"dlg_TITLE_ADD_PARKSYS", "dlg_TITLE_EDIT_PARKSYS", "dlg_HEAD_EDIT_NAME_PARKSYS", "dlg_HEAD_EDIT_NAME_ROD_PARKSYS"}},
        {"dlg_EDIT_PARK",
         {"dlg_TITLE_ADD_PARK", "dlg_TITLE_EDIT_PARK", "dlg_HEAD_EDIT_NAME_PARK", "dlg_HEAD_EDIT_NAME_ROD_PARK",
          "dlg_HEAD_EDIT_TYPE_PARK"}},
        {"dlg_EDIT_MAIN_TRACK_PROP",
         {"IDC_NUM_PUT_STATIC", "IDC_NUM_STATIC", "IDC_LIT_STATIC", "IDC_NAZN_STATIC", "IDC_NAZN_CAPT_STATIC",
          "IDC_OPASN_GRUZ_STATIC", "IDC_BORDER_STATIC", "IDC_FROM_STATIC", "IDC_TO_STATIC", "IDC_NACTIVE_CHECK"}},
        {"dlg_EDIT_CHAR_TRACK_PROP",
         {"IDC_OPER_STATIC", "IDC_TYPE_OPER_STATIC", "IDC_OBJ_OPER_STATIC", "IDC_NAPR_STATIC", "IDC_NAZN_FOR_STATIC",
          "IDC_CLEAR_BUTTON"}},
        {"dlg_EDIT_OTHER_TRACK_PROP",
         {"IDC_LEN_STATIC", "IDC_LINIT_STATIC", "IDC_POLEZN_STATIC", "IDC_POLEZN_LEN_ODD_STATIC",
          "IDC_POLEZN_LEN_EVEN_STATIC", "IDC_CAPACITY_STATIC", "IDC_ROD_VAG_STATIC", "IDC_CAPACITY_ODD_STATIC",
          "IDC_CAPACITY_EVEN_STATIC", "IDC_GRADIENT_STATIC", "IDC_GRAD_VALUE_STATIC", "PERMIL", "IDC_NAPR_STATIC",
          "IDC_MAX_GRAD_STATIC", "IDC_MAX_GRAD_VAL_STATIC", "IDC_MAX_GRAD_LEN_STATIC", "IDC_MAX_GRAD_NAPR_STATIC",
          "IDC_NALICHIE_STATIC", "IDC_NAL_ELECTR_IZOL_STATIC", "IDC_NAL_CONTACT_STATIC", "IDC_LEN_CONTACT_STATIC",
          "IDC_M_ODD_STATIC", "IDC_M_EVEN_STATIC", "IDC_NAL_USTR_CODE_STATIC"}},
        {"dlg_EDIT_NAPR", {"IDC_NAPR_STATIC", "IDC_SELECT_NAPR_RADIO", "IDC_SELECT_OTHER_NAPR_RADIO"}},
    };
    for (const auto& [form, names] : forms) {
        // Only the three TRACK_PROP pages get their own caption checked here. The caption of
        // dlg_EDIT_NAPR is already among the fixed paths at the top.
        if (form.find("TRACK_PROP") != std::string::npos) tails.push_back("//FORM[@NAME='" + form + "']/CAPTION");
        // The pages look their controls up with double quotes around the name, the dialogs with single ones.
        const char q = form == "dlg_EDIT_MAIN_TRACK_PROP" || form == "dlg_EDIT_CHAR_TRACK_PROP" ? '"' : '\'';
        // Builds paths such as //FORM[@NAME='dlg_EDIT_PARK']//CONTROL[@NAME='dlg_TITLE_ADD_PARK'].
        // The quote character follows the rule in the comment above, so the path matches the form
        // the program itself passes.
        for (const auto& name : names)
            tails.push_back("//FORM[@NAME='" + form + "']//CONTROL[@NAME=" + q + name + q + "]");
    }
    // Every collected path must yield non-empty text in both languages. The file is re-read for
    // each language, as at the message check.
    for (const char* code : {"UKR", "RUS"}) {
        app->SetLanguage(code, Installed("Lang/Yardbook.xml"));
        for (const auto& tail : tails) EXPECT_FALSE(app->FormLangText(tail).empty()) << code << " " << tail;
    }
    // Back to Ukrainian for exact comparisons. These compare whole strings, so the trailing blank
    // in the steepest-element label below is part of what the file must hold.
    app->SetLanguage("UKR", Installed("Lang/Yardbook.xml"));
    EXPECT_EQ(app->FormLangText("//CAPTION"), "Стелвар: Редактор відомості парків та колій");
    EXPECT_EQ(app->FormLangText("//FORM[@NAME='dlg_EDIT_OTHER_TRACK_PROP']//CONTROL[@NAME='IDC_NAPR_STATIC']"),
              "Напрямок спуску:");
    EXPECT_EQ(app->FormLangText("//FORM[@NAME='dlg_EDIT_OTHER_TRACK_PROP']//CONTROL[@NAME='IDC_MAX_GRAD_STATIC']"),
              "Ухил макс. за крутизною елементу ");
    // Nothing is found for a language the file does not have.
    app->SetLanguage("ENG", Installed("Lang/Yardbook.xml"));
    // With a language code the file lacks, the lookup gives an empty string rather than failing.
    EXPECT_EQ(app->FormLangText("//CAPTION"), "");
}

TEST_F(InstalledData, DictionariesHoldEveryCodeAndTextTheSamplesUse) {
    const char* const dictionaries[] = {
        "dic_PARK_TYPE",         "dic_TRACK_DEST",        "dic_TRACK_OPERATION", "dic_TRACK_OPERATION_OBJECT",
        "dic_TRACK_GRADIENT_SIDE", "dic_TRACK_HAVE_INSULATION", "dic_TRACK_HAVE_CONTACT", "dic_TRACK_CONTACT_SIDE",
        "dic_TRACK_HAVE_ALS"};
    // Filled while each dictionary is read and used afterwards to check the samples. Only the
    // Ukrainian text is kept per code.
    std::map<std::string, std::map<int, std::string>> names;  // dictionary: code -> Ukrainian name
    for (const char* dic : dictionaries) {
        SCOPED_TRACE(dic);
        // Found and read the way the windows read them.
        const vandrel::SharedDoc doc = app->ListDocument(dic, "");
        ASSERT_NE(doc, nullptr);
        for (xmlNodePtr item : vandrel::Select(doc.get(), "//ITEM")) {
            // Checks the first attribute in the item's attribute list, not just that CODE_OBJ
            // exists. An item whose CODE_OBJ comes after another attribute fails.
            ASSERT_NE(item->properties, nullptr);
            EXPECT_STREQ(reinterpret_cast<const char*>(item->properties->name), "CODE_OBJ");
            const int code = cnumber::CInt(vandrel::AttrOr(item, "CODE_OBJ"));
            // Each code may appear only once per dictionary. A repeated code would otherwise
            // silently overwrite the stored name.
            EXPECT_FALSE(names[dic].count(code)) << code;
            const xmlNodePtr name = vandrel::FirstChildElement(item, "NAME");
            names[dic][code] = vandrel::NodeText(vandrel::FirstChildElement(name, "UKR"));
            for (const char* lang : {"UKR", "RUS"}) {
                ASSERT_NE(vandrel::FirstChildElement(name, lang), nullptr) << code << lang;
                // The one entry allowed to have empty text in both languages is code 0 of
                // dic_TRACK_CONTACT_SIDE. Every other entry needs non-empty UKR and RUS names.
                if (std::string(dic) != "dic_TRACK_CONTACT_SIDE" || code != 0) {
                    EXPECT_FALSE(vandrel::NodeText(vandrel::FirstChildElement(name, lang)).empty()) << code << lang;
                }
            }
        }
    }
    // The entries the lists preselect.
    for (const char* dic : {"dic_TRACK_HAVE_INSULATION", "dic_TRACK_HAVE_CONTACT", "dic_TRACK_HAVE_ALS", "dic_TRACK_GRADIENT_SIDE"})
        EXPECT_TRUE(names[dic].count(0)) << dic;
    // Matches a stored attribute against the Ukrainian names, not against codes. The gradient and
    // contact side attributes of a station hold names, so a Russian name in a station file fails
    // here.
    const auto hasName = [&](const char* dic, const std::string& text) {
        for (const auto& [code, name] : names[dic])
            if (name == text) return true;
        return false;
    };
    for (const char* sample : kSamples) {
        const vandrel::XmlDoc station = Installed(std::string("Data/") + sample + "_TRA.xml");
        // number(@CODE) > 0 leaves out the conventional park 0, and also any park whose CODE is
        // not a number. Every other park's type must be a code of dic_PARK_TYPE.
        for (xmlNodePtr park : vandrel::Select(station.get(), "//PARK[number(@CODE) > 0]"))
            EXPECT_TRUE(names["dic_PARK_TYPE"].count(cnumber::CInt(vandrel::AttrOr(park, "TYPE_CODE_REF")))) << sample;
        // Each track's purpose, insulation, contact and ALS references must be codes of their
        // dictionaries. A code missing from a dictionary makes the window unable to show it.
        for (xmlNodePtr track : vandrel::Select(station.get(), "//TRACK")) {
            const auto code = [&](const char* a) { return cnumber::CInt(vandrel::AttrOr(track, a)); };
            SCOPED_TRACE(std::string(sample) + " track " + vandrel::AttrOr(track, "CODE"));
            EXPECT_TRUE(names["dic_TRACK_DEST"].count(code("DEST_CODE_REF")));
            EXPECT_TRUE(names["dic_TRACK_HAVE_INSULATION"].count(code("HAVE_INSULATION_CODE_REF")));
            EXPECT_TRUE(names["dic_TRACK_HAVE_CONTACT"].count(code("HAVE_CONTACT_CODE_REF")));
            EXPECT_TRUE(names["dic_TRACK_HAVE_ALS"].count(code("HAVE_ALS_CODE_REF")));
            // A side attribute is checked only when present and non-empty. An empty side is
            // allowed and is not looked up.
            for (const char* side : {"AVG_GRADIENT_SIDE", "MAX_GRADIENT_SIDE"})
                if (const std::string s = vandrel::AttrOr(track, side); !s.empty()) {
                    EXPECT_TRUE(hasName("dic_TRACK_GRADIENT_SIDE", s)) << s;
                }
            for (const char* side : {"CONTACT_NAPR_ODD", "CONTACT_NAPR_EVEN"})
                if (const std::string s = vandrel::AttrOr(track, side); !s.empty()) {
                    EXPECT_TRUE(hasName("dic_TRACK_CONTACT_SIDE", s)) << s;
                }
        }
    }
}

TEST_F(InstalledData, TheTrackListGivesEveryTrackOfAParkInDocumentOrder) {
    for (const char* sample : kSamples) {
        doc = OpenSample(sample);
        // Every PARK is listed, including the conventional park 0 of park system 0. The list
        // transform takes the park code as v_PARK_CODE_REF.
        for (xmlNodePtr park : vandrel::Select(doc->Document(), "//PARK")) {
            const std::string parkCode = vandrel::AttrOr(park, "CODE");
            SCOPED_TRACE(std::string(sample) + " park " + parkCode);
            const vandrel::SharedDoc list =
                app->ListDocument("", "EDITOR/Yardbook_TRACK_BY_PARK", "v_PARK_CODE_REF", parkCode);
            ASSERT_NE(list, nullptr);
            std::vector<std::string> listed, stored;
            for (xmlNodePtr item : vandrel::Select(list.get(), "//ITEM")) {
                listed.push_back(vandrel::AttrOr(item, "CODE_OBJ"));
                // The item's name in the current language must be non-empty. Its icon must be one
                // of the four types 0 to 3.
                EXPECT_FALSE(app->LangChildText(vandrel::FirstChildElement(item, "NAME")).empty());
                const std::string icon = vandrel::AttrOr(item, "ICON_TYPE_CODE_REF");
                EXPECT_TRUE(icon == "0" || icon == "1" || icon == "2" || icon == "3") << icon;
            }
            // Only direct TRACK children of the park count. Comparing the vectors checks both that
            // no track is missing or added and that the list keeps the document's order.
            for (xmlNodePtr track : vandrel::ChildElements(park, "TRACK")) stored.push_back(vandrel::AttrOr(track, "CODE"));
            EXPECT_EQ(listed, stored);
        }
    }
    // What a track's item says, by its number, letter, state and purpose.
    WriteStation("123456", "<PARKI><PARK_SYSTEM CODE=\"0\"><PARK CODE=\"0\">" +
                               Track(1, "12", "а", "DEST_CODE_REF=\"1\"") + Track(2, "", "б", "DEST_CODE_REF=\"10\"") +
                               Track(3, "", "", "DEST_CODE_REF=\"3\"") +
                               Track(4, "7", "", "DEST_CODE_REF=\"1\" PR_NACTIVE=\"1\"") +
                               "</PARK></PARK_SYSTEM><PARK_SYSTEM CODE=\"1\"><PARK CODE=\"0\">" + Track(5, "1") +
                               "</PARK></PARK_SYSTEM></PARKI>");
    // Four tracks in the conventional park exercise the naming and icon cases below. A fifth
    // track, also in a park coded 0 but under park system 1, must not appear in the list for code
    // 0.
    doc = Open(123456);
    // Expected items in document order. Track 1 (number 12, letter а, purpose 1) reads "Колія
    // №12а" with icon 1. Track 2 has only a letter, so "№" is dropped. Track 3 has neither and
    // reads "без номера". Track 4 has purpose 1 like track 1 but is marked inactive, and gets icon
    // 3 instead of 1.
    const struct {
        const char* code;
        const char* ukr;
        const char* rus;
        const char* icon;
    } items[] = {{"1", "Колія №12а", "Путь №12а", "1"},
                 {"2", "Колія б", "Путь б", "2"},
                 {"3", "Колія без номера", "Путь без номера", "0"},
                 {"4", "Колія №7", "Путь №7", "3"}};
    // Code 0 is the park of the conventional park system only.
    const vandrel::SharedDoc list = app->ListDocument("", "EDITOR/Yardbook_TRACK_BY_PARK", "v_PARK_CODE_REF", "0");
    const auto listed = vandrel::Select(list.get(), "//ITEM");
    ASSERT_EQ(listed.size(), std::size(items));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(vandrel::AttrOr(listed[i], "CODE_OBJ"), items[i].code);
        EXPECT_EQ(vandrel::AttrOr(listed[i], "ICON_TYPE_CODE_REF"), items[i].icon);
        EXPECT_EQ(vandrel::NodeText(vandrel::SelectFirst(listed[i], "NAME/UKR")), items[i].ukr);
        EXPECT_EQ(vandrel::NodeText(vandrel::SelectFirst(listed[i], "NAME/RUS")), items[i].rus);
    }
    // A park code that does not exist gives a document with no items, not a null one.
    EXPECT_EQ(vandrel::Select(app->ListDocument("", "EDITOR/Yardbook_TRACK_BY_PARK", "v_PARK_CODE_REF", "9").get(), "//ITEM")
                  .size(),
              0u);
    // None of the listing above shows a message.
    ExpectShown({});
}

TEST_F(InstalledData, ThePeregonListGivesTheAdjacentStationsOfTheNetworksList) {
    const vandrel::XmlDoc network = Installed("Dic/dic_STATION.xml");
    for (const char* sample : kSamples) {
        SCOPED_TRACE(sample);
        doc = OpenSample(sample);
        // The list always starts with code 0, named "---", followed by the network's PEREGON
        // entries for this station in the network file's order.
        std::vector<std::string> expected = {"0"};
        for (xmlNodePtr p : vandrel::Select(network.get(), std::string("//STATION[@CODE='") + sample + "']/PEREGON"))
            expected.push_back(vandrel::AttrOr(p, "STATION_CODE_REF"));
        // Every sample must have at least one neighbour, or the comparison would only check the
        // "---" entry.
        ASSERT_GT(expected.size(), 1u);
        for (const char* lang : {"UKR", "RUS"}) {
            // Switches the language without passing a document. Each item's name must then equal
            // the network's NAME_FULL_UKR or NAME_FULL_RUS for that station.
            app->SetLanguage(lang, nullptr);
            const vandrel::SharedDoc list = app->ListDocument("", "EDITOR/Yardbook_PEREGON");
            ASSERT_NE(list, nullptr);
            std::vector<std::string> listed;
            for (xmlNodePtr item : vandrel::Select(list.get(), "//ITEM")) {
                const std::string code = vandrel::AttrOr(item, "CODE_OBJ");
                listed.push_back(code);
                const std::string name = app->LangChildText(vandrel::FirstChildElement(item, "NAME"));
                const xmlNodePtr station = vandrel::SelectFirst(network.get(), "//STATION[@CODE='" + code + "']");
                EXPECT_EQ(name, code == "0" ? "---" : vandrel::AttrOr(station, (std::string("NAME_FULL_") + lang).c_str()));
            }
            EXPECT_EQ(listed, expected);
        }
        // Every adjacent station a track of the sample names is in the list, so the sheet can show it.
        for (xmlNodePtr track : vandrel::Select(doc->Document(), "//TRACK"))
            for (const char* a : {"AVG_GRADIENT_PEREGON_CODE_REF", "MAX_GRADIENT_PEREGON_CODE_REF"})
                if (const std::string code = vandrel::AttrOr(track, a); !code.empty()) {
                    EXPECT_NE(std::find(expected.begin(), expected.end(), code), expected.end()) << code;
                }
    }
    // A station the network's list does not know has no adjacent stations.
    WriteStation("123456", "");
    doc = Open(123456);
    EXPECT_EQ(vandrel::Select(app->ListDocument("", "EDITOR/Yardbook_PEREGON").get(), "//ITEM").size(), 1u);
    ExpectShown({});
}

TEST_F(InstalledData, TheLinkTransformListsTheFieldsOfEachKind) {
    // Writes the act templates that the cases below load by form name, for example
    // Dot/dot_DU41_ukr.xml.
    WriteActTemplates();
    using Triple = std::tuple<std::string, std::string, std::string>;
    // Each case pairs a tag with a template and the item, column and field codes the transform
    // must list, in order. 'PARK' and 'PARK/TRACK' both point into item 020301, column 2, but at
    // fields 1 and 2. 'TRACK' alone finds nothing, so a tag is matched whole, not as the end of a
    // longer tag. The DU41a template yields a different item for the same tag.
    const struct {
        const char* tag;
        const char* form;
        std::vector<Triple> fields;
    } cases[] = {
        {"'PARK'", "DU41", {{"020301", "2", "1"}}},
        {"'PARK/TRACK'", "DU41", {{"020301", "2", "2"}}},
        {"'MGROUP'", "DU41", {{"020301", "3", "4"}}},
        {"'PARK_SYSTEM'", "DU41", {}},
        {"'MREGION'", "DU41", {}},
        {"'TRACK'", "DU41", {}},
        {"'PARK'", "DU41a", {{"030100", "1", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.form);
        const vandrel::XmlDoc actTemplate = app->LoadXmlFile(Path(std::string("Dot/dot_") + c.form + "_ukr.xml"));
        const vandrel::XmlDoc links =
            app->TransformWithParam(actTemplate.get(), app->FindFile("Xsl/EDITOR/pub_LINK_TAG.xsl"), "v_TAG", c.tag);
        // The transform must produce a document even when it lists nothing. The empty cases are
        // checked as an empty item list, not as a null result.
        ASSERT_NE(links, nullptr);
        std::vector<Triple> fields;
        for (xmlNodePtr item : vandrel::Select(links.get(), "//ITEM"))
            fields.emplace_back(vandrel::AttrOr(item, "ITEM_CODE_REF"), vandrel::AttrOr(item, "COLUMN_CODE_REF"),
                                vandrel::AttrOr(item, "FIELD_CODE_REF"));
        EXPECT_EQ(fields, c.fields);
    }
    // A station document is no act template: nothing in it is a link.
    for (const char* sample : kSamples) {
        const vandrel::XmlDoc station = Installed(std::string("Data/") + sample + "_TRA.xml");
        const vandrel::XmlDoc links =
            app->TransformWithParam(station.get(), app->FindFile("Xsl/EDITOR/pub_LINK_TAG.xsl"), "v_TAG", "'PARK'");
        // A station file yields an empty list, not a null document.
        ASSERT_NE(links, nullptr);
        EXPECT_TRUE(vandrel::Select(links.get(), "//ITEM").empty()) << sample;
    }
    ExpectShown({});
}

TEST_F(InstalledData, DeletingATrackRemovesItFromTheActsOfTheSampleStation) {
    // The district station keeps acts of the station and of a park system that
    // name its tracks in the tracks item, the parks item and the securing norms.
    doc = OpenSample("322905");
    // The three fields, one in each act item, where the sample station names tracks. Each path is
    // relative to a TRA element.
    const std::string linked[] = {"ITEM[@CODE='020100']/TR/TD[2]/FIELD[1]", "ITEM[@CODE='020200']/TR/TD[3]/FIELD[1]",
                                  "ITEM[@CODE='031000']/TR/TD[1]/FIELD[1]"};
    // Counts, for every act and each of the three fields, the REFs carrying the given code. Keys
    // look like "<TID> ITEM[...]/FIELD[1]", so a count left anywhere after the deletion is
    // reported with its place.
    auto refsTo = [&](xmlDocPtr station, const std::string& code) {
        std::map<std::string, std::size_t> found;
        for (const std::string& field : linked)
            for (xmlNodePtr act : vandrel::Select(station, "//TRA"))
                found[vandrel::AttrOr(act, "TID") + " " + field] += vandrel::Select(act, field + "/REF[@CODE='" + code + "']").size();
        return found;
    };
    // A track with stored norms: every one of the three items names it.
    vandrel::XmlDoc before = vandrel::ParseXmlFile(Path("Data/322905_TRA.xml"), {});
    // Takes the track code from the first securing-norm REF of act 32290501. The choice is made in
    // the copy as it stands before the deletion.
    xmlNodePtr normRef = vandrel::SelectFirst(before.get(), "//TRA[@TID='32290501']/ITEM[@CODE='031000']/TR/TD[1]/FIELD[1]/REF");
    ASSERT_NE(normRef, nullptr);
    const std::string code = vandrel::AttrOr(normRef, "CODE");
    std::size_t named = 0;
    for (const auto& [where, n] : refsTo(before.get(), code)) named += n;
    EXPECT_GE(named, 5u);  // two acts, three items, several norms
    // Total of all REFs in all acts before deleting. Used to prove that only the counted
    // references go.
    const std::size_t allRefs = vandrel::Select(before.get(), "//TRA//REF").size();

    // Answers yes to the deletion's confirmation. The result is then read back from disk, so the
    // deletion must also have saved.
    recorder->answer = pub_LANG::kYes;
    ASSERT_TRUE(doc->DeleteTrack({ObjectKind::Track, cnumber::CInt(code)}, "Колія"));
    vandrel::XmlDoc after = vandrel::ParseXmlFile(Path("Data/322905_TRA.xml"), {});
    for (const auto& [where, n] : refsTo(after.get(), code)) EXPECT_EQ(n, 0u) << where;
    // Nothing else of the acts went: the rows stay, with their other entries.
    EXPECT_EQ(vandrel::Select(after.get(), "//TRA//REF").size(), allRefs - named);
    EXPECT_EQ(vandrel::Select(after.get(), "//TRA//TR").size(), vandrel::Select(before.get(), "//TRA//TR").size());
}
