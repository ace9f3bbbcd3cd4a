// Park systems and parks: the structure, codes, names, editing, deletion with
// its clean-up of references, act identities and moves.
#include "YardbookFixture.h"
#include "pub_XML.h"

using namespace yardbook;
using namespace ybtest;

namespace {

// Shorthands for the tree items of a park system or a park, identified by kind and code.
constexpr TreeObjInfo System(int code) { return {ObjectKind::ParkSystem, code}; }
constexpr TreeObjInfo Park(int code) { return {ObjectKind::Park, code}; }

// Opens park system 0 and puts the conventional park 0 in it, but leaves the system unclosed.
// Callers append more parks to system 0 and close it themselves, as kParks and the act-identity
// test do.
const std::string kConventional =
    "<PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\"><PARK CODE=\"0\" NAME_FULL=\"(колії, які не об'єднані в "
    "парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/>";

// Parks 1 and 2 in the even system, park 4 outside park systems, the odd system empty.
const std::string kParks = "<PARKI comment=\"Системы парков, парки, станционные пути\">" + kConventional +
                           "<PARK CODE=\"4\" NAME_FULL=\"Вантажний район\" NAME_ROD=\"вантажного району\" "
                           "TYPE_CODE_REF=\"6\"/></PARK_SYSTEM>"
                           "<PARK_SYSTEM CODE=\"1\" NAME_FULL=\"Парна система\" NAME_ROD=\"парної системи\">"
                           "<PARK CODE=\"1\" NAME_FULL=\" Парк А\" NAME_ROD=\"парку А\" TYPE_CODE_REF=\"2\"/>"
                           "<PARK CODE=\"2\" NAME_FULL=\"Сортувальний парк\" NAME_ROD=\"\" TYPE_CODE_REF=\"3\"/>"
                           "</PARK_SYSTEM>"
                           "<PARK_SYSTEM CODE=\"2\" NAME_FULL=\"Непарна система\" NAME_ROD=\"непарної системи\"/>"
                           "</PARKI>";

class ParksData : public MessagesTest {
protected:
    // NAME_FULL of each match in document order, read from the document in memory rather than the
    // file.
    std::vector<std::string> Names(const char* xpath) const {
        std::vector<std::string> names;
        for (xmlNodePtr e : vandrel::Select(doc->Document(), xpath)) names.push_back(vandrel::AttrOr(e, "NAME_FULL"));
        return names;
    }
    // CODE of each match in document order, from the document in memory.
    std::vector<std::string> Codes(const char* xpath) const {
        std::vector<std::string> codes;
        for (xmlNodePtr e : vandrel::Select(doc->Document(), xpath)) codes.push_back(vandrel::AttrOr(e, "CODE"));
        return codes;
    }
};
// Runs every test twice, with the parameter false and true, named by LangName. The messages
// expected below are the same in both runs.
INSTANTIATE_TEST_SUITE_P(Lang, ParksData, ::testing::Values(false, true), LangName);

}  // namespace

TEST_P(ParksData, TheStructureIsCompletedAtOpeningAndWrittenByTheNextSave) {
    // Two stations lacking the park structure: one with an empty body, one with a bare PARKI
    // carrying comment "x".
    WriteStation("123456", "");
    WriteStation("234567", "<PARKI comment=\"x\"/>");
    for (int code : {123456, 234567}) {
        doc = Open(code);
        // The comment is only supplied when PARKI itself had to be created. An existing PARKI
        // keeps its own comment.
        EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(doc->Document(), "//STATION/PARKI"), "comment"),
                  code == 123456 ? "Системы парков, парки, станционные пути" : "x");
        // Looking up the station item with code 0 gives the conventional park. Its parent must be
        // park system 0.
        const xmlNodePtr park = doc->FindObject(ObjectKind::Station, 0);
        ASSERT_NE(park, nullptr);
        EXPECT_EQ(vandrel::AttrOr(park, "NAME_FULL"), "(колії, які не об'єднані в парки)");
        EXPECT_EQ(vandrel::AttrOr(park, "TYPE_CODE_REF"), "0");
        EXPECT_EQ(vandrel::AttrOr(park->parent, "CODE"), "0");
        // Not on disk until something is saved: at the latest when the lock is cleared.
        const std::string file = "Data/" + std::to_string(code) + "_TRA.xml";
        // Opening completes the structure only in memory. The file still has no PARK element.
        EXPECT_EQ(ReadUtf8(file).find("<PARK "), std::string::npos);
        // Destroying the document clears the lock, and that writes the completed structure. It
        // appears in the file with CRLF between elements.
        doc.reset();
        EXPECT_NE(ReadUtf8(file).find("<PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\">\r\n<PARK CODE=\"0\""),
                  std::string::npos);
    }
    ExpectShown({});

    // A document without STATION still opens; the check says what is missing.
    install->WriteCp1251("Data/345678_TRA.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<D>\r\n"
                                                "<HEAD pr_locked=\"0\"/>\r\n</D>");
    // Built directly instead of through Open, so the missing STATION is seen by OpenStation.
    // Opening still reports success but shows message 8 naming STATION.
    CYardbookDoc bare(*app, 345678);
    EXPECT_TRUE(bare.OpenStation());
    ExpectShown({{8, BuiltIn::Error, "Не знайдено тега STATION у XML документі станції.", "STATION"}});
}

TEST_P(ParksData, NewParksTakeTheLowestFreeCodeAndUniqueNames) {
    WriteStation("123456", kParks);
    doc = Open(123456);
    const struct {
        TreeObjInfo parent;
        const char* name;
        int code;  // -1: refused with the message below
        std::vector<Shown> shown;
    } cases[] = {
        // Codes 1, 2 and 4 are taken.
        {kStationItem, "Приймальний парк", 3, {}},
        {System(2), "Відправний парк", 5, {}},
        // " Парк А" lies in another park system; blanks do not make a new name, letter case does.
        {kStationItem, "Парк  А",
         -1,
         {{29, BuiltIn::Warning, "Збереження змін неможливе.||Парк з ім'ям \"Парк А\" вже існує.", "Парк А"}}},
        {System(2), "парк А", 6, {}},
        // The conventional park's name and park systems' names are not parks' names.
        {kStationItem, "(колії, які не об'єднані в парки)", 7, {}},
        {kStationItem, "Парна система", 8, {}},
        {kStationItem, "   ", -1, {{23, BuiltIn::Error, "Помилка при додаванні нового парку. Не задана назва парку."}}},
        {System(9), "Новий парк",
         -1,
         {{25, BuiltIn::Error,
           "Помилка при додаванні нового парку.||Не визначений об'єкт до якого додається новий парк."}}},
    };
    // Only the successful adds raise the save count by one each. Refusals are not counted, so a
    // refused add that saved would put every later check one off.
    int saves = doc->SaveCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case passes the same genitive name " роду  " and type 1. The stored NAME_ROD comes
        // out trimmed to "роду".
        EXPECT_EQ(doc->AddPark(c.parent, c.name, " роду  ", 1), c.code);
        ExpectShown(c.shown);
        if (c.code > 0) {
            EXPECT_EQ(doc->SaveCount(), ++saves);
        }
    }
    // Park system 2 receives its parks in the order they were added. The refused names took no
    // code, which is why "парк А" got 6 and the next accepted name got 7.
    EXPECT_EQ(Codes("//PARK_SYSTEM[@CODE='2']/PARK"), (std::vector<std::string>{"5", "6"}));
    const xmlNodePtr added = doc->FindObject(ObjectKind::Park, 6);
    EXPECT_EQ(vandrel::AttrOr(added, "NAME_ROD"), "роду");
    EXPECT_EQ(vandrel::AttrOr(added, "TYPE_CODE_REF"), "1");
    // Everything reached the file.
    EXPECT_NE(ReadUtf8("Data/123456_TRA.xml").find("<PARK CODE=\"6\" NAME_FULL=\"парк А\" NAME_ROD=\"роду\" TYPE_CODE_REF=\"1\"/>"),
              std::string::npos);
}

TEST_P(ParksData, ParkSystemsGetCodesAndNamesTheSameWay) {
    WriteStation("123456", kParks);
    doc = Open(123456);
    // A genitive name of blanks only is accepted and stored empty.
    EXPECT_EQ(doc->AddParkSystem("  Горочна   система ", "    "), 3);
    const xmlNodePtr added = doc->FindObject(ObjectKind::ParkSystem, 3);
    EXPECT_EQ(vandrel::AttrOr(added, "NAME_FULL"), "Горочна система");
    ASSERT_TRUE(vandrel::Attr(added, "NAME_ROD"));
    EXPECT_EQ(*vandrel::Attr(added, "NAME_ROD"), "");
    // A new park system goes directly under PARKI.
    EXPECT_EQ(added->parent, vandrel::SelectFirst(doc->Document(), "//PARKI"));
    // The name collapses to that of park system 1, so it is refused with warning 30. An empty name
    // is refused with error 24. Both return -1.
    EXPECT_EQ(doc->AddParkSystem("Парна  система", ""), -1);
    EXPECT_EQ(doc->AddParkSystem("", "роду"), -1);
    ExpectShown({{30, BuiltIn::Warning, "Збереження змін неможливе.||Система парків з ім'ям \"Парна система\" вже існує.",
                  "Парна система"},
                 {24, BuiltIn::Error, "Помилка при додаванні нової системи парків.||Не задана назва системи парків."}});

    // The first park system and the first park of a station get code 1.
    WriteStation("234567", "");
    doc = Open(234567);
    // Park system 0 and park 0 of a completed structure do not take part: the first new system and
    // the first new park each get 1.
    EXPECT_EQ(doc->AddParkSystem("Система", ""), 1);
    EXPECT_EQ(doc->AddPark(System(1), "Парк", "", 0), 1);
}

TEST_P(ParksData, EditingWithoutAChangeWritesNothing) {
    WriteStation("123456", kParks);
    doc = Open(123456);
    const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    const int saves = doc->SaveCount();
    ParkValues offered;
    // Records the values the dialog is filled with, then answers with a name that normalises to
    // the stored one. The edit must count that as no change.
    const auto keep = [&](ParkValues& v) {
        offered = v;
        v.name = "  Парк  А ";  // the same name once normalised
        return true;
    };
    EXPECT_EQ(doc->EditPark(Park(1), System(1), " Парк А", keep), EditResult::Unchanged);
    // The dialog is filled with the stored values, normalised.
    EXPECT_EQ(offered.name, "Парк А");
    EXPECT_EQ(offered.nameRod, "парку А");
    EXPECT_EQ(offered.type, 2);
    // A cancelled dialog (false) also gives Unchanged. Neither call saves or rewrites the file.
    EXPECT_EQ(doc->EditPark(Park(1), System(1), "Парк А", [](ParkValues&) { return false; }), EditResult::Unchanged);
    EXPECT_EQ(doc->SaveCount(), saves);
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
    ExpectShown({});
}

TEST_P(ParksData, EditingChecksAndWritesTheNewValues) {
    WriteStation("123456", kParks);
    doc = Open(123456);
    // Builds a dialog answer that replaces all three values and confirms.
    const auto set = [](std::string name, std::string rod, int type) {
        return [=](ParkValues& v) {
            v = {name, rod, type};
            return true;
        };
    };
    // The type alone is a change.
    EXPECT_EQ(doc->EditPark(Park(1), System(1), "Парк А", set("Парк А", "парку А", 1)), EditResult::Changed);
    EXPECT_EQ(vandrel::AttrOr(doc->FindObject(ObjectKind::Park, 1), "TYPE_CODE_REF"), "1");
    EXPECT_EQ(vandrel::AttrOr(doc->FindObject(ObjectKind::Park, 1), "NAME_FULL"), "Парк А");
    // The park system's name and genitive name are normalised before comparing and storing, so "
    // непарної " is stored as "непарної".
    EXPECT_EQ(doc->EditParkSystem(System(2), "Непарна система", set(" Непарна  система", " непарної ", 0)),
              EditResult::Changed);
    EXPECT_EQ(vandrel::AttrOr(doc->FindObject(ObjectKind::ParkSystem, 2), "NAME_ROD"), "непарної");
    ExpectShown({});

    // Renaming to a name that normalises to park 4's is refused, even though park 4 lies in
    // another park system. An empty name is refused too.
    EXPECT_EQ(doc->EditPark(Park(2), System(1), "Сортувальний парк", set("Вантажний  район", "", 3)), EditResult::Failed);
    EXPECT_EQ(doc->EditPark(Park(2), System(1), "Сортувальний парк", set(" ", "", 3)), EditResult::Failed);
    // Park 4 is not under park system 1.
    EXPECT_EQ(doc->EditPark(Park(4), System(1), "Вантажний район", set("Х", "", 0)), EditResult::Failed);
    EXPECT_EQ(doc->EditParkSystem(System(7), "Сьома", set("Х", "", 0)), EditResult::Failed);
    // The four refused edits leave these messages, in this order.
    ExpectShown({
        {29, BuiltIn::Warning, "Збереження змін неможливе.||Парк з ім'ям \"Вантажний район\" вже існує.", "Вантажний район"},
        {15, BuiltIn::Error, "Помилка при збережені змін у XML документ станції."},
        {21, BuiltIn::Error, "Помилка при редагувані властивостей парку \"Вантажний район\" .", "Вантажний район"},
        {22, BuiltIn::Error, "Помилка при редагувані властивостей системи парків \"Сьома\" .", "Сьома"},
    });
    // Park 1 now has the name normalised by the type-only edit, without its leading blank. Park 2
    // keeps its name after both refused renames.
    EXPECT_EQ(Names("//PARK_SYSTEM[@CODE='1']/PARK"), (std::vector<std::string>{"Парк А", "Сортувальний парк"}));
}

TEST_P(ParksData, AParkSystemWithParksIsNotDeleted) {
    WriteStation("123456", kParks);
    doc = Open(123456);
    const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    EXPECT_FALSE(doc->DeleteParkSystem(System(1), "Парна система"));
    // The park list is built from the stored names, one per line, so " Парк А" keeps its leading
    // blank.
    const std::string list = ":\n Парк А\nСортувальний парк";
    // Refused with the warning alone. No confirmation is asked while parks remain.
    ExpectShown({{52, BuiltIn::Warning,
                  "Вибрана для видалення паркова система \"Парна система\" має парки" + list +
                      ".\n\nДля видалення цієї паркової системи треба спочатку видалити усі її парки.",
                  "Парна система", list}});
    // Only a No.
    recorder->answer = pub_LANG::kNo;
    EXPECT_FALSE(doc->DeleteParkSystem(System(2), "Непарна система"));
    ExpectShown({{19, BuiltIn::Confirmation,
                  "Видаляється паркова система \"Непарна система\".\nПри видалені паркової системи буде видалена уся "
                  "інформація про неї з пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибрану паркову систему?",
                  "Непарна система"}});
    // After the No, the file is byte for byte unchanged and park system 2 still exists.
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
    EXPECT_NE(doc->FindObject(ObjectKind::ParkSystem, 2), nullptr);
}

TEST_P(ParksData, DeletingAParkSystemTakesItsOwnActAlong) {
    // The acts are TID 123456 for the station, 12345602 (station followed by the two-digit system
    // code 02) for park system 2, and 1234560201 for a park of it.
    WriteStation("123456", kParks + "<TRA_SECTION><TRA TID=\"123456\"/><TRA TID=\"12345602\" DU41A=\"0\"/>"
                                    "<TRA TID=\"1234560201\"/></TRA_SECTION>");
    doc = Open(123456);
    // Park system 2 has an act of its own; park system 1, with no TID 12345601, has none.
    EXPECT_TRUE(doc->HasOwnAct(System(2)));
    EXPECT_FALSE(doc->HasOwnAct(System(1)));
    EXPECT_TRUE(doc->DeleteParkSystem(System(2), "Непарна система"));
    // Both confirmations are asked, the general one first and then the own-act one, and the
    // recorder's answer lets both pass.
    ExpectShown({{19, BuiltIn::Confirmation,
                  "Видаляється паркова система \"Непарна система\".\nПри видалені паркової системи буде видалена уся "
                  "інформація про неї з пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибрану паркову систему?",
                  "Непарна система"},
                 {53, BuiltIn::Confirmation,
                  "Паркова система \"Непарна система\" має власний ТРА.\nПри видаленні паркової системи її ТРА також "
                  "буде видалено.\n\n Ви дійсно бажаєте видалити вибрану паркову систему?",
                  "Непарна система"}});
    EXPECT_EQ(Codes("//PARK_SYSTEM"), (std::vector<std::string>{"0", "1"}));
    std::vector<std::string> acts;
    for (xmlNodePtr a : vandrel::Select(doc->Document(), "//TRA")) acts.push_back(vandrel::AttrOr(a, "TID"));
    // Only the park system's own act goes. Act 1234560201 stays, as does the station act.
    EXPECT_EQ(acts, (std::vector<std::string>{"123456", "1234560201"}));
    EXPECT_EQ(ReadUtf8("Data/123456_TRA.xml").find("CODE=\"2\" NAME_FULL=\"Непарна"), std::string::npos);
}

TEST_P(ParksData, DeletingAParkCleansEveryReferenceAndSavesOnce) {
    WriteActTemplates();
    // Park 5 with tracks 7 and 9; track 3 and park 4 stay. Act 1234560005 is park 5's own.
    const std::string refs = "<TR><TD><FIELD/></TD><TD><FIELD><REF CODE=\"5\"/><REF CODE=\"4\"/></FIELD>"
                             "<FIELD><REF CODE=\"7\"/><REF CODE=\"3\"/><REF CODE=\"9\"/></FIELD></TD></TR>";
    // The refs row is put into item 020301 twice, so the deletion must clean both rows.
    WriteStation("123456",
                 "<PARKI comment=\"x\"><PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\"><PARK CODE=\"0\" "
                 "NAME_FULL=\"(колії, які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\">" + Track(3, "3") + "</PARK>"
                 "<PARK CODE=\"4\" NAME_FULL=\"Парк Б\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/>"
                 "<PARK CODE=\"5\" NAME_FULL=\"Вантажний район\" NAME_ROD=\"\" TYPE_CODE_REF=\"6\">" +
                     Track(7, "41", "", "DEST_CODE_REF=\"5\"") + Track(9, "43") +
                     "</PARK></PARK_SYSTEM></PARKI>"
                     "<TRA_SECTION><TRA TID=\"123456\" DU41A=\"0\"><ITEM CODE=\"020301\">" + refs + refs +
                     "</ITEM></TRA><TRA TID=\"1234560005\" DU41A=\"0\"/></TRA_SECTION>"
                     "<MANEVRY><MREGION CODE=\"1\" NUM=\"1\" PR_SHOW_NUM=\"1\">"
                     "<MGROUP CODE=\"1\" PARK_CODE_REF=\"5\" NAME=\"\" PR_ALL_TRACK=\"0\">"
                     "<TRACK_REF CODE=\"1\" STATION_TRACK_CODE_REF=\"9\"/><TRACK_REF CODE=\"2\" STATION_TRACK_CODE_REF=\"3\"/>"
                     "</MGROUP><MGROUP CODE=\"2\" PARK_CODE_REF=\"4\" NAME=\"\" PR_ALL_TRACK=\"1\"/></MREGION></MANEVRY>");
    doc = Open(123456);
    const int saves = doc->SaveCount();
    int busy = 0;
    // Counts +1 for each switch-on and -1 for each switch-off. A zero afterwards means every
    // switch-on was matched by a switch-off.
    app->SetBusyIndicator([&](bool on) { busy += on ? 1 : -1; });

    EXPECT_TRUE(doc->DeletePark(Park(5), kStationItem, "Вантажний район"));
    ExpectShown({{20, BuiltIn::Confirmation,
                  "Видаляється парк \"Вантажний район\".\nПри видалені парка будуть видалені також усі його колії.\nКрім "
                  "цього буде видалена уся інформація про ці об'єкти з пунктів ТРА.\n\n Ви дійсно бажаєте видалити "
                  "вибраний парк?",
                  "Вантажний район"},
                 {54, BuiltIn::Confirmation,
                  "Парк \"Вантажний район\"  має власний ТРА.\nПри видаленні парка його ТРА також буде видалено.\n\n Ви "
                  "дійсно бажаєте видалити вибраний парк?",
                  "Вантажний район"}});
    // One save for the whole deletion, however many references were cleaned.
    EXPECT_EQ(doc->SaveCount(), saves + 1);
    EXPECT_EQ(busy, 0);

    const std::string file = ReadUtf8("Data/123456_TRA.xml");
    // References to the park and its tracks are gone from the act, the others stay.
    const std::string cleaned = "<TD>\r\n<FIELD>\r\n<REF CODE=\"4\"/>\r\n</FIELD>\r\n<FIELD>\r\n<REF CODE=\"3\"/>\r\n</FIELD>\r\n</TD>";
    // In both rows only REFs 4 and 3 remain. The empty first cell and the FIELD elements
    // themselves stay.
    EXPECT_NE(file.find(cleaned + "\r\n</TR>\r\n<TR>\r\n<TD>\r\n<FIELD/>\r\n</TD>\r\n" + cleaned), std::string::npos) << file;
    // The shunting areas no longer point at them; their elements stay.
    EXPECT_NE(file.find("<MGROUP CODE=\"1\" PARK_CODE_REF=\"\""), std::string::npos);
    EXPECT_NE(file.find("<TRACK_REF CODE=\"1\" STATION_TRACK_CODE_REF=\"\"/>"), std::string::npos);
    EXPECT_NE(file.find("<TRACK_REF CODE=\"2\" STATION_TRACK_CODE_REF=\"3\"/>"), std::string::npos);
    EXPECT_NE(file.find("<MGROUP CODE=\"2\" PARK_CODE_REF=\"4\""), std::string::npos);
    // The park's own act and the park with its tracks are gone.
    EXPECT_EQ(file.find("1234560005"), std::string::npos);
    EXPECT_EQ(file.find("CODE=\"5\" NAME_FULL"), std::string::npos);
    EXPECT_EQ(file.find("CODE=\"7\""), std::string::npos);
    EXPECT_EQ(file.find("CODE=\"9\""), std::string::npos);
    EXPECT_NE(file.find("<TRA TID=\"123456\""), std::string::npos);

    // A park that is no longer there.
    EXPECT_FALSE(doc->DeletePark(Park(5), kStationItem, "Вантажний район"));
    ExpectShown({{20, BuiltIn::Confirmation,
                  "Видаляється парк \"Вантажний район\".\nПри видалені парка будуть видалені також усі його колії.\nКрім "
                  "цього буде видалена уся інформація про ці об'єкти з пунктів ТРА.\n\n Ви дійсно бажаєте видалити "
                  "вибраний парк?",
                  "Вантажний район"},
                 {44, BuiltIn::Error, "Помилка при видаленні об'єкту 'Вантажний район' з XML документу станції.",
                  "Вантажний район"}});
}

TEST_P(ParksData, ActIdentitiesGoBeyond32BitsAndStayWithinTwoDigitCodes) {
    // The stations and codes are chosen to reach the largest identities.
    WriteStation("999999", "<PARKI comment=\"x\">" + kConventional +
                               "<PARK CODE=\"105\" NAME_FULL=\"Сто п'ятий\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/></PARK_SYSTEM>"
                               "<PARK_SYSTEM CODE=\"1\" NAME_FULL=\"Перша\" NAME_ROD=\"\"><PARK CODE=\"5\" NAME_FULL=\"П'ятий\" "
                               "NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/></PARK_SYSTEM>"
                               "<PARK_SYSTEM CODE=\"99\" NAME_FULL=\"Остання\" NAME_ROD=\"\"><PARK CODE=\"99\" "
                               "NAME_FULL=\"Останній\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/></PARK_SYSTEM></PARKI>"
                               "<TRA_SECTION><TRA TID=\"9999999999\"/><TRA TID=\"9999990105\"/></TRA_SECTION>");
    doc = Open(999999);
    const xmlNodePtr last = doc->ElementOfTreeItem(Park(99), System(99));
    // Station 999999, park system 99 and park 99 give 9999999999. That is above 2^32 (4294967296),
    // hence the 64-bit literal. The park system alone gives 99999999.
    EXPECT_EQ(doc->ActIdentity(last), 9999999999LL);
    EXPECT_EQ(doc->ActIdentity(doc->ElementOfTreeItem(System(99))), 99999999LL);
    EXPECT_TRUE(doc->HasOwnAct(Park(99), System(99)));
    // Park 99 has its own act (TID 9999999999), but park system 99 does not, since no TID 99999999
    // exists.
    EXPECT_FALSE(doc->HasOwnAct(System(99)));
    // Park 105 outside park systems would take the identity of park 5 of park
    // system 1; a code beyond two digits has no act of its own.
    EXPECT_EQ(doc->ActIdentity(doc->ElementOfTreeItem(Park(105))), std::nullopt);
    EXPECT_TRUE(doc->HasOwnAct(Park(5), System(1)));
    // Deleting park 105 must leave act 9999990105 alone, because that act belongs to park 5 of
    // park system 1.
    EXPECT_TRUE(doc->DeletePark(Park(105), kStationItem, "Сто п'ятий"));
    EXPECT_NE(vandrel::SelectFirst(doc->Document(), "//TRA[@TID='9999990105']"), nullptr);
    // A park whose parent is not a park system has none either.
    const xmlNodePtr stray = xmlNewChild(vandrel::SelectFirst(doc->Document(), "//PARKI"), nullptr, BAD_CAST "PARK", nullptr);
    pub_XML::SetAttribute(doc->Document(), stray, "CODE", "7");
    EXPECT_EQ(doc->ActIdentity(stray), std::nullopt);
}

TEST_P(ParksData, MovesSwapNeighboursUnderOneParent) {
    WriteStation("123456", kParks);
    doc = Open(123456);
    int saves = doc->SaveCount();
    // The moved item, the neighbour it swaps with, upward or not, and the common parent. Moving
    // park 2 up past park 1 swaps them, and moving it down again restores the order.
    EXPECT_TRUE(doc->MoveObject(Park(2), Park(1), true, System(1)));
    EXPECT_EQ(Names("//PARK_SYSTEM[@CODE='1']/PARK"), (std::vector<std::string>{"Сортувальний парк", " Парк А"}));
    EXPECT_TRUE(doc->MoveObject(Park(2), Park(1), false, System(1)));
    EXPECT_EQ(Names("//PARK_SYSTEM[@CODE='1']/PARK"), (std::vector<std::string>{" Парк А", "Сортувальний парк"}));
    // With no parent given, park systems swap at the top level.
    EXPECT_TRUE(doc->MoveObject(System(2), System(1), true));
    EXPECT_EQ(Codes("//PARK_SYSTEM"), (std::vector<std::string>{"0", "2", "1"}));
    // Each successful move saves once: three moves, three saves.
    EXPECT_EQ(doc->SaveCount(), saves + 3);
    ExpectShown({});

    // Park 4 is not a neighbour of park 1: it lies outside park system 1.
    EXPECT_FALSE(doc->MoveObject(Park(4), Park(1), true));
    EXPECT_FALSE(doc->MoveObject(Park(1), Park(4), false, System(1)));
    EXPECT_FALSE(doc->MoveObject(Park(1), System(2), true, System(1)));
    ExpectShown({{17, BuiltIn::Error, "Помилка при переміщені об'єкта вгору."},
                 {18, BuiltIn::Error, "Помилка при переміщені об'єкта вниз."},
                 {17, BuiltIn::Error, "Помилка при переміщені об'єкта вгору."}});
    EXPECT_EQ(doc->SaveCount(), saves + 3);
}
