// Tracks: how each attribute is read and written, the number check, codes,
// editing without a change, and deletion.
#include "YardbookFixture.h"
#include "pub_XML.h"

#include <functional>

using namespace yardbook;
using namespace ybtest;

namespace {

constexpr TreeObjInfo TrackObj(int code) { return {ObjectKind::Track, code}; }
constexpr TreeObjInfo ParkObj(int code) { return {ObjectKind::Park, code}; }

// Walks the libxml2 attribute list in document order, pairing each name with its value, so
// comparing two results checks order as well as values.
std::vector<std::pair<std::string, std::string>> Attributes(const xmlNode* e) {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        const char* name = reinterpret_cast<const char*>(a->name);
        attributes.emplace_back(name, vandrel::AttrOr(e, name));
    }
    return attributes;
}

std::vector<std::string> AttributeNames(const xmlNode* e) {
    std::vector<std::string> names;
    for (const xmlAttr* a = e->properties; a; a = a->next) names.emplace_back(reinterpret_cast<const char*>(a->name));
    return names;
}

// Park 1 "Парк А" with tracks 12 and а; the conventional park with track 20.
const std::string kTracks =
    "<PARKI comment=\"x\"><PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\"><PARK CODE=\"0\" NAME_FULL=\"(колії, "
    "які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\">" + Track(3, "20") +
    "</PARK><PARK CODE=\"1\" NAME_FULL=\"Парк А\" NAME_ROD=\"\" TYPE_CODE_REF=\"1\">" + Track(1, "12") + Track(2, "", "а") +
    Track(4, "14", "", "LENGTH_EVEN=\"850\"") + "</PARK></PARK_SYSTEM></PARKI>";

class TrackData : public MessagesTest {
protected:
};
INSTANTIATE_TEST_SUITE_P(Lang, TrackData, ::testing::Values(false, true), LangName);

}  // namespace

// Each case parses one TRACK element with the given attributes and checks one reading rule.
// Integers take leading digits after spaces, so " 12abc" gives 12 and "x7" gives 0. Decimals stop
// at a comma, so "2,5" gives 2.0. A flag is on when its value is above 0, so " 0 " is off. Texts
// keep their spaces, and an empty attribute reads as an absent one.
TEST(TrackRecord, EachAttributeIsReadByItsRule) {
    const struct {
        const char* attributes;
        std::function<bool(const CTrackInfo&)> holds;
        const char* what;
    } cases[] = {
        {"", [](const CTrackInfo& t) { return t == CTrackInfo{}; }, "nothing present: the defaults"},
        {"NUM=\"\" LENGTH_EVEN=\"\"", [](const CTrackInfo& t) { return t.num == -1 && t.lengthEven == 0; }, "empty is absent"},
        {"NUM=\" 12abc\"", [](const CTrackInfo& t) { return t.num == 12; }, "integers by the C rule"},
        {"CODE=\"x7\"", [](const CTrackInfo& t) { return t.code == 0; }, "no digits read as 0"},
        {"AVG_GRADIENT_VALUE=\"2,5\"", [](const CTrackInfo& t) { return t.avgGradientValue == 2.0; }, "a comma ends the number"},
        {"MAX_GRADIENT_VALUE=\" -1.5\"", [](const CTrackInfo& t) { return t.maxGradientValue == -1.5; }, "a point is the separator"},
        {"PR_NACTIVE=\"2\" PR_PRIEM_1VM=\" 0 \"",
         [](const CTrackInfo& t) { return t.prNActive && !t.prPriem1VM; },
         "flags are on above 0"},
        {"HAVE_ALS_CODE_REF=\"-1\" AVG_GRADIENT_SIDE=\" в бік упору \"",
         [](const CTrackInfo& t) { return t.haveAlsCodeRef == -1 && t.avgGradientSide == " в бік упору "; },
         "texts as stored"},
    };
    for (const auto& c : cases) {
        const std::string xml = std::string("<TRACK ") + c.attributes + "/>";
        const vandrel::XmlDoc d = vandrel::ParseXmlMemory(xml, "t", {});
        EXPECT_TRUE(c.holds(ReadTrackAttributes(xmlDocGetRootElement(d.get())))) << c.what << ": " << xml;
    }
}

// In the first case, zero lengths, numbers and gradients are written empty, while flags and
// references such as DEST_CODE_REF are written "0"; AVG_GRADIENT_PEREGON_CODE_REF at 0 is empty,
// though. In the second, gradients get one decimal (2 gives "2.0"), a HAVE_INSULATION_CODE_REF of
// -1 is written empty, and MAX_GRADIENT_SIDE is trimmed while CONTACT_NAPR_ODD keeps its spaces.
// In the third, 0.05 rounds up to "0.1" and a negative length limit is empty.
TEST(TrackRecord, EveryAttributeIsWrittenInItsStoredForm) {
    const struct {
        std::function<void(CTrackInfo&)> change;
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        // A new track with a letter only: lengths, numbers and gradients of 0 are empty.
        {[](CTrackInfo& t) { t.lit = "а"; },
         {{"NUM", ""}, {"LIT", "а"}, {"DEST_CODE_REF", "0"}, {"PR_NACTIVE", "0"}, {"LENGTH_EVEN", ""},
          {"LENGTH_ODD", ""}, {"LENGTH_LIMIT", ""}, {"AVG_GRADIENT_VALUE", ""}, {"AVG_GRADIENT_PEREGON_CODE_REF", ""},
          {"MAX_GRADIENT_LENGTH", ""}, {"VAGON_CODE_REF", "0"}, {"CAPACITY_ODD", ""}, {"HAVE_INSULATION_CODE_REF", "0"},
          {"HAVE_CONTACT_CODE_REF", "0"}, {"CONTACT_DISTANCE_ODD", ""}, {"HAVE_ALS_CODE_REF", "0"},
          {"PR_OTPRAVLENIE_1VM", "0"}}},
        {[](CTrackInfo& t) {
             t.num = 12;
             t.avgGradientValue = 2;
             t.maxGradientValue = -1.5;
             t.avgGradientPeregonCodeRef = 322905;
             t.prNActive = t.prPriem1VM = true;
             t.haveInsulationCodeRef = -1;
             t.maxGradientSide = "  в бік упору ";
             t.contactNaprOdd = " в бік колії ";
         },
         {{"NUM", "12"}, {"AVG_GRADIENT_VALUE", "2.0"}, {"MAX_GRADIENT_VALUE", "-1.5"},
          {"AVG_GRADIENT_PEREGON_CODE_REF", "322905"}, {"PR_NACTIVE", "1"}, {"PR_PRIEM_1VM", "1"},
          {"HAVE_INSULATION_CODE_REF", ""}, {"MAX_GRADIENT_SIDE", "в бік упору"}, {"CONTACT_NAPR_ODD", " в бік колії "}}},
        {[](CTrackInfo& t) {
             t.num = 0;
             t.avgGradientValue = 0.05;
             t.maxGradientValue = 3;
             t.lengthLimit = -4;
         },
         {{"NUM", ""}, {"AVG_GRADIENT_VALUE", "0.1"}, {"MAX_GRADIENT_VALUE", "3.0"}, {"LENGTH_LIMIT", ""}}},
    };
    for (const auto& c : cases) {
        CTrackInfo info;
        c.change(info);
        // The element already carries CODE="8", which WriteTrackAttributes must leave untouched,
        // as checked below.
        const vandrel::XmlDoc d = vandrel::ParseXmlMemory("<TRACK CODE=\"8\"/>", "t", {});
        xmlNodePtr track = xmlDocGetRootElement(d.get());
        ASSERT_TRUE(WriteTrackAttributes(track, info));
        for (const auto& [name, value] : c.expected) EXPECT_EQ(vandrel::Attr(track, name), value) << name;
        EXPECT_EQ(vandrel::AttrOr(track, "CODE"), "8");
    }
}

TEST(TrackRecord, EveryTrackOfTheSampleStationsIsWrittenBackAsItWasStored) {
    // A round trip over real station files of the installation: reading and then writing each
    // track must reproduce its attribute list exactly.
    for (const char* sample : {"322805", "322905", "452108"}) {
        const vandrel::XmlDoc station =
            vandrel::ParseXmlFile(vtest::InstallationDir() + "/Data/" + sample + "_TRA.xml", {});
        const auto tracks = vandrel::Select(station.get(), "//TRACK");
        ASSERT_FALSE(tracks.empty());
        for (xmlNodePtr track : tracks) {
            SCOPED_TRACE(std::string(sample) + " track " + vandrel::AttrOr(track, "CODE"));
            // A fresh element: the attributes come out in the stored order and form too.
            vandrel::XmlNode copy(xmlNewDocNode(station.get(), nullptr, BAD_CAST "TRACK", nullptr));
            // CODE is set first because stored tracks list it first and the comparison includes
            // order.
            pub_XML::SetAttribute(station.get(), copy.get(), "CODE", vandrel::AttrOr(track, "CODE"));
            ASSERT_TRUE(WriteTrackAttributes(copy.get(), ReadTrackAttributes(track)));
            EXPECT_EQ(Attributes(copy.get()), Attributes(track));
        }
    }
}

// The cases run in order on one document, so earlier additions count for later ones. Existing
// codes are 1 to 4, and the accepted additions get 5 to 8. A number with its letter part must be
// unique only within its park: 12а is accepted beside 12, and 20 is accepted in park 1 though it
// exists in the conventional park. 15' is refused the second time. Message 35 names the park, 36
// is for the station item, and 34 is for an unknown park.
TEST_P(TrackData, NumbersAreUniqueWithinOnePark) {
    WriteStation("123456", kTracks);
    doc = Open(123456);
    const auto track = [](int num, std::string lit) {
        CTrackInfo t;
        t.num = num;
        t.lit = std::move(lit);
        return t;
    };
    const std::string taken = "Збереження змін неможливе.||Колія з номером ";
    const struct {
        TreeObjInfo park;
        CTrackInfo info;
        int code;  // 0: refused
        std::vector<Shown> shown;
    } cases[] = {
        {ParkObj(1), track(12, ""), 0, {{35, BuiltIn::Error, taken + "12 вже існує.", "12", "Парк А"}}},
        {kStationItem, track(20, ""), 0, {{36, BuiltIn::Error, taken + "20 вже існує.", "20"}}},
        {ParkObj(1), track(12, "а"), 5, {}},
        // Tracks without a number are never taken for one another.
        {ParkObj(1), track(-1, "а"), 6, {}},
        {ParkObj(1), track(20, ""), 7, {}},
        // The letter part is compared as a value, whatever it holds.
        {ParkObj(1), track(15, "'"), 8, {}},
        {ParkObj(1), track(15, "'"), 0, {{35, BuiltIn::Error, taken + "15' вже існує.", "15'", "Парк А"}}},
        {ParkObj(9), track(1, ""), 0,
         {{34, BuiltIn::Error, "Помилка при додаванні нової колії.||Не визначений об'єкт до якого додається нова колія."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.NumberText());
        CTrackInfo info = c.info;
        // AddTrack reports success and on success fills info.code; the new node must read back
        // equal to what was passed.
        EXPECT_EQ(doc->AddTrack(c.park, info), c.code != 0);
        if (c.code) {
            EXPECT_EQ(info.code, c.code);
            const xmlNodePtr added = doc->FindObject(ObjectKind::Track, c.code);
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(CYardbookDoc::ReadTrack(added), info);
        }
        ExpectShown(c.shown);
    }
    // A track keeps its own number when it is written again...
    EXPECT_EQ(doc->EditTrack(TrackObj(4), "Колія №14",
                             [](CTrackInfo& t) {
                                 t.lengthEven = 900;
                                 return true;
                             }),
              EditResult::Changed);
    // ...but cannot take another's.
    EXPECT_EQ(doc->EditTrack(TrackObj(4), "Колія №14",
                             [](CTrackInfo& t) {
                                 t.num = 12;
                                 return true;
                             }),
              EditResult::Failed);
    ExpectShown({{35, BuiltIn::Error, taken + "12 вже існує.", "12", "Парк А"},
                 {38, BuiltIn::Error, "Помилка при збереженні даних по колії 'Колія №14'.", "Колія №14"}});
    // The failed edit left the number at 14 and kept the 900 saved by the edit before it.
    EXPECT_EQ(vandrel::AttrOr(doc->FindObject(ObjectKind::Track, 4), "NUM"), "14");
    EXPECT_EQ(vandrel::AttrOr(doc->FindObject(ObjectKind::Track, 4), "LENGTH_EVEN"), "900");
}

TEST_P(TrackData, EditingWithoutAChangeWritesNothingAndKeepsTheDate) {
    WriteStation("123456", kTracks);
    doc = Open(123456);
    const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    // SaveCount shows whether a save was attempted at all, beyond what comparing the file can
    // show.
    const int saves = doc->SaveCount();
    // A callback that returns true with nothing changed and one that returns false after a change
    // both yield Unchanged.
    EXPECT_EQ(doc->EditTrack(TrackObj(4), "Колія №14", [](CTrackInfo&) { return true; }), EditResult::Unchanged);
    EXPECT_EQ(doc->EditTrack(TrackObj(4), "Колія №14",
                             [](CTrackInfo& t) {
                                 t.num = 99;
                                 return false;  // Cancel
                             }),
              EditResult::Unchanged);
    EXPECT_EQ(doc->SaveCount(), saves);
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
    ExpectShown({});

    // An unknown track code fails with message 42.
    EXPECT_EQ(doc->EditTrack(TrackObj(77), "Колія №77", [](CTrackInfo&) { return true; }), EditResult::Failed);
    ExpectShown({{42, BuiltIn::Error,
                  "Помилка при редагуванні властивостей колії 'Колія №77'.||Не знайдено об'єкту колії в XML документі "
                  "станції.",
                  "Колія №77"}});
}

TEST_P(TrackData, ADeletedTracksCodeGoesToTheNextNewTrack) {
    WriteStation("123456", kTracks);
    doc = Open(123456);
    const int saves = doc->SaveCount();
    EXPECT_TRUE(doc->DeleteTrack(TrackObj(2), "Колія а"));
    EXPECT_EQ(doc->SaveCount(), saves + 1);
    ExpectShown({{31, BuiltIn::Confirmation,
                  "Видаляється колія \"Колія а\".\nПри видалені колії будуть видалені також усі пов'язані з нею "
                  "данні.||Крім цього буде видалена уся інформація про цю колію з пунктів ТРА.\n\n Ви дійсно бажаєте "
                  "видалити вибрану колію?",
                  "Колія а"}});
    CTrackInfo info;
    info.num = 16;
    ASSERT_TRUE(doc->AddTrack(ParkObj(1), info));
    // The deleted track's code 2 is reused, not 5, the one after the highest.
    EXPECT_EQ(info.code, 2);
    // The first track of a station gets code 1, in the conventional park.
    WriteStation("234567", "");
    doc = Open(234567);
    CTrackInfo first;
    first.lit = "б";
    ASSERT_TRUE(doc->AddTrack(kStationItem, first));
    EXPECT_EQ(first.code, 1);
    EXPECT_EQ(doc->FindObject(ObjectKind::Track, 1)->parent, doc->FindObject(ObjectKind::Station, 0));
    // Every attribute is there, in the stored order.
    const auto names = AttributeNames(doc->FindObject(ObjectKind::Track, 1));
    // A new track is written with all 32 attributes, CODE first, NUM second and PR_PRIEM_1VM last.
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names.front(), "CODE");
    EXPECT_EQ(names[1], "NUM");
    EXPECT_EQ(names.back(), "PR_PRIEM_1VM");

}

TEST_P(TrackData, DeletingATrackTakesItsProfileAndItsReferences) {
    WriteActTemplates();
    // Track 12 has a profile (MARKs, CALCs), a TRA reference and a manoeuvre reference, beside
    // track 121, whose code starts with the same digits.
    WriteStation("123456",
                 "<PARKI comment=\"x\"><PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\"><PARK CODE=\"0\" "
                 "NAME_FULL=\"x\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"><TRACK CODE=\"12\" NUM=\"12\" LIT=\"\"><MARKs><MARK "
                 "VALUE=\"0\"/></MARKs><CALCs/></TRACK>" + Track(121, "121") + "</PARK></PARK_SYSTEM></PARKI>"
                 "<TRA_SECTION><TRA TID=\"123456\"><ITEM CODE=\"020301\"><TR><TD/><TD><FIELD/><FIELD><REF CODE=\"121\"/>"
                 "<REF CODE=\"12\"/></FIELD></TD></TR></ITEM></TRA></TRA_SECTION>"
                 "<MANEVRY><MREGION CODE=\"1\"><MGROUP CODE=\"1\" PARK_CODE_REF=\"0\"><TRACK_REF CODE=\"1\" "
                 "STATION_TRACK_CODE_REF=\"12\"/><TRACK_REF CODE=\"2\" STATION_TRACK_CODE_REF=\"121\"/></MGROUP></MREGION>"
                 "</MANEVRY>");
    doc = Open(123456);
    // The answer given to confirmation 31: No cancels the deletion and leaves the track in place.
    recorder->answer = pub_LANG::kNo;
    EXPECT_FALSE(doc->DeleteTrack(TrackObj(12), "Колія №12"));
    EXPECT_NE(doc->FindObject(ObjectKind::Track, 12), nullptr);
    recorder->answer = pub_LANG::kYes;
    EXPECT_TRUE(doc->DeleteTrack(TrackObj(12), "Колія №12"));
    const std::string file = ReadUtf8("Data/123456_TRA.xml");
    // The profile goes with the track.
    EXPECT_EQ(file.find("<MARK"), std::string::npos);
    // The TRA REF to 12 is removed while REF 121 stays, so codes are matched whole, not by prefix.
    EXPECT_NE(file.find("<FIELD>\r\n<REF CODE=\"121\"/>\r\n</FIELD>"), std::string::npos);
    // A manoeuvre reference to the deleted track is kept with its code blanked rather than
    // removed.
    EXPECT_NE(file.find("<TRACK_REF CODE=\"1\" STATION_TRACK_CODE_REF=\"\"/>"), std::string::npos);
    EXPECT_NE(file.find("<TRACK_REF CODE=\"2\" STATION_TRACK_CODE_REF=\"121\"/>"), std::string::npos);
    Forget();

    // A track that is no longer there: the second line of the built-in text
    // starts with the third "|".
    EXPECT_FALSE(doc->DeleteTrack(TrackObj(12), "Колія №12"));
    const std::string confirm = "Видаляється колія \"Колія №12\".\nПри видалені колії будуть видалені також усі "
                                "пов'язані з нею данні.||Крім цього буде видалена уся інформація про цю колію з "
                                "пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибрану колію?";
    ExpectShown({{31, BuiltIn::Confirmation, confirm, "Колія №12"},
                 {40, BuiltIn::Error,
                  "Помилка при видаленні колії 'Колія №12'.|||В документі станції така колія не знайдена", "Колія №12"}});
}
