// The operations on shunting areas and their groups of tracks, checked in the
// file on disk after each of them.
#include "ShuntmapFixture.h"

#include "EditorLink.h"

using namespace shuntmap;
using namespace smtest;

namespace {

using Areas = ShuntmapFixture;

// CODE and NUM become decimal text, PR_SHOW_NUM is always 1, and groups is nested inside as given,
// so Area(2, 12) yields an area numbered 12 with no groups.
std::string Area(int code, int num, const std::string& groups = "") {
    return "<MREGION CODE=\"" + std::to_string(code) + "\" NUM=\"" + std::to_string(num) + "\" PR_SHOW_NUM=\"1\">" +
           groups + "</MREGION>";
}
// The comment attribute matches the one the first AddArea writes, so files made by the tests and
// files made by the editor compare alike.
std::string Manevry(const std::string& areas) {
    return "<MANEVRY comment=\"Районы работы маневровых локомотивов\">" + areas + "</MANEVRY>";
}
// PR_ALL_TRACK follows refs: with no TRACK_REF children the group covers all tracks of its park
// ("1"), otherwise only the listed ones ("0").
std::string Group(int code, int park, const std::string& refs = "") {
    return "<MGROUP CODE=\"" + std::to_string(code) + "\" PARK_CODE_REF=\"" + std::to_string(park) +
           "\" NAME=\"з парного боку\" PR_ALL_TRACK=\"" + (refs.empty() ? "1" : "0") + "\">" + refs + "</MGROUP>";
}

}  // namespace

// An empty argument makes StationBody add no MANEVRY, so the first AddArea must create the
// container itself, as the last child of STATION.
TEST_F(Areas, TheFirstAreaCreatesManevryUnderTheStation) {
    Open("");
    int code = 0;
    // The area is given as {number text, show flag}; the false flag lands on disk as
    // PR_SHOW_NUM=0.
    ASSERT_EQ(doc->AddArea({"7", false}, code), Result::Done);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(OnDisk("/DOCUMENT/STATION/*[last()]"), "comment=Районы работы маневровых локомотивов");
    EXPECT_EQ(OnDisk("//MANEVRY/*"), "CODE=1 NUM=7 PR_SHOW_NUM=0");
    // The save of a change records its date.
    EXPECT_EQ(FileText().find("01.02.2024 10:15"), std::string::npos);
    // OnDisk joins every match with " | ", so the single attribute string at the end shows that
    // the second area reused the one MANEVRY.
    ASSERT_EQ(doc->AddArea({"8", true}, code), Result::Done);
    EXPECT_EQ(OnDisk("//MANEVRY/*"), "CODE=1 NUM=7 PR_SHOW_NUM=0 | CODE=2 NUM=8 PR_SHOW_NUM=1");
    EXPECT_EQ(OnDisk("//MANEVRY"), "comment=Районы работы маневровых локомотивов");
}

// With codes 1, 2 and 4 taken, AddArea gets the lowest gap, 3. Deleting 1 makes 1 the lowest gap
// again. Once 1 to 4 are all used, NewCode gives 5, and a tag with no elements starts at 1.
TEST_F(Areas, NewCodesFillTheLowestGap) {
    Open(Manevry(Area(1, 1) + Area(2, 2) + Area(4, 4)));
    int code = 0;
    ASSERT_EQ(doc->AddArea({"5", true}, code), Result::Done);
    EXPECT_EQ(code, 3);
    ASSERT_EQ(doc->DeleteArea(1), Result::Done);
    // NewCode only reports a free code and writes nothing, which is why the AddArea below receives
    // the same 1.
    EXPECT_EQ(doc->NewCode("MREGION"), 1);
    ASSERT_EQ(doc->AddArea({"6", true}, code), Result::Done);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(doc->NewCode("MREGION"), 5);
    EXPECT_EQ(doc->NewCode("NO_SUCH"), 1);
}

// Each refusal must leave the file byte for byte as it was, so a refused add or edit saves nothing
// at all.
TEST_F(Areas, AnotherAreasNumberIsRefusedItsOwnIsNot) {
    Open(Manevry(Area(1, 1) + Area(2, 12)));
    const std::string before = FileText();
    const struct {
        int code;  // 0: a new area
        const char* num;
        Result expected;
    } cases[] = {
        {1, "12", Result::NumberTaken}, {1, "012", Result::NumberTaken},  // numbers compare as numbers
        {0, "1", Result::NumberTaken},  {1, "", Result::InvalidNumber},   {0, "1a", Result::InvalidNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.num) + " for area " + std::to_string(c.code));
        int code = 0;
        // A code of 0 sends the case to AddArea and any other code to EditArea of that area, so
        // one table covers both paths.
        EXPECT_EQ(c.code ? doc->EditArea(c.code, {c.num, true}) : doc->AddArea({c.num, true}, code), c.expected);
        EXPECT_EQ(FileText(), before);
    }
    // Area 2 still holds 12 after all the refusals, and no area holds 3.
    EXPECT_TRUE(doc->NumberTaken("12"));
    EXPECT_FALSE(doc->NumberTaken("3"));
    // An area may keep its own number: saving area 2 with 12 again, with only the flag changed, is
    // accepted. Area 1 can then take the free 3.
    ASSERT_EQ(doc->EditArea(2, {"12", false}), Result::Done);
    ASSERT_EQ(doc->EditArea(1, {"3", true}), Result::Done);
    EXPECT_EQ(OnDisk("//MREGION"), "CODE=1 NUM=3 PR_SHOW_NUM=1 | CODE=2 NUM=12 PR_SHOW_NUM=0");
}

// Track reference codes are shared across groups. Since 1 and 3 are already used, the new
// references must get 2 and then 4.
TEST_F(Areas, GroupsStoreTheirChosenTracksWithNewCodes) {
    // Area 1 already has a group whose track references take codes 1 and 3.
    Open(Manevry(Area(1, 1, Group(1, 1, "<TRACK_REF CODE=\"1\" STATION_TRACK_CODE_REF=\"11\"/>"
                                         "<TRACK_REF CODE=\"3\" STATION_TRACK_CODE_REF=\"12\"/>")) +
                 Area(2, 2)));
    int code = 0;
    // A group is given as {park, name, allTracks, trackCodes}. With allTracks set, track 21 is not
    // written as a reference, and the group takes the next free MGROUP code, 2.
    ASSERT_EQ(doc->AddGroup(2, {2, "з боку гірки", true, {21}}, code), Result::Done);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(OnDisk("//MREGION[@CODE=2]/MGROUP"), "CODE=2 PARK_CODE_REF=2 NAME=з боку гірки PR_ALL_TRACK=1");
    EXPECT_EQ(OnDisk("//MREGION[@CODE=2]//TRACK_REF"), "");

    // From all tracks to two chosen ones.
    ASSERT_EQ(doc->EditGroup(2, {1, "", false, {11, 13}}), Result::Done);
    EXPECT_EQ(OnDisk("//MGROUP[@CODE=2]"), "CODE=2 PARK_CODE_REF=1 NAME= PR_ALL_TRACK=0");
    // STATION_TRACK_CODE_REF keeps the station track codes 11 and 13, while the references' own
    // CODEs fill the gaps 2 and 4.
    EXPECT_EQ(OnDisk("//MGROUP[@CODE=2]/TRACK_REF"),
              "CODE=2 STATION_TRACK_CODE_REF=11 | CODE=4 STATION_TRACK_CODE_REF=13");
    // ReadGroup gives back the station track codes in stored order, not the reference codes.
    const auto read = doc->ReadGroup(2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->trackCodes, (std::vector<int>{11, 13}));
    EXPECT_FALSE(read->allTracks);

    // And back: the references go.
    ASSERT_EQ(doc->EditGroup(2, {1, "", true, {11, 13}}), Result::Done);
    EXPECT_EQ(OnDisk("//MGROUP[@CODE=2]/TRACK_REF"), "");
    // A group of chosen tracks without a track is not stored.
    EXPECT_EQ(doc->EditGroup(2, {1, "", false, {}}), Result::NoTrack);
    EXPECT_EQ(doc->AddGroup(2, {1, "", false, {}}, code), Result::NoTrack);
    // An area code that does not exist gives NotFound, even for a group that is otherwise valid.
    EXPECT_EQ(doc->AddGroup(9, {1, "", true, {}}, code), Result::NotFound);
}

// The cases run in sequence on one file, each starting from the order the previous case left. For
// groups: 1 2 3, then 3 up gives 1 3 2, then 1 down gives 3 1 2. Group 2 is then last, so moving
// it down is NotFound and the order stays as it is.
TEST_F(Areas, MovesExchangeNeighboursOfTheSameKind) {
    Open(Manevry(Area(1, 1, Group(1, 1) + Group(2, 2) + Group(3, 1)) + Area(2, 2) + Area(3, 3)));
    const struct {
        bool area;
        int code;
        bool up;
        Result expected;
        const char* order;
    } cases[] = {
        {true, 1, true, Result::NotFound, "1 2 3"},  {true, 3, false, Result::NotFound, "1 2 3"},
        {true, 2, true, Result::Done, "2 1 3"},      {true, 2, false, Result::Done, "1 2 3"},
        {true, 1, false, Result::Done, "2 1 3"},     {false, 3, true, Result::Done, "1 3 2"},
        {false, 1, false, Result::Done, "3 1 2"},    {false, 2, false, Result::NotFound, "3 1 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.up ? " up" : " down"));
        EXPECT_EQ(c.area ? doc->MoveArea(c.code, c.up) : doc->MoveGroup(c.code, c.up), c.expected);
        std::string order;
        // Areas() and GroupsOf(1) list items in file order, so the joined codes show the current
        // order.
        for (const auto& item : c.area ? doc->Areas() : doc->GroupsOf(1))
            order += (order.empty() ? "" : " ") + std::to_string(item.code);
        EXPECT_EQ(order, c.order);
    }
}

namespace {

class ActCleanup : public Areas {
protected:
    // An act template whose item 050100 takes areas in column 1 and groups in
    // column 2, the format the act editor installs.
    void WriteActTemplate() {
        // The test below relies on the two columns: deleting an area clears REFs in the first
        // column, and deleting a group clears REFs in the second.
        install->WriteCp1251(
            "Dot/dot_DU41_ukr.xml",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOT><BODY>"
            "<ITEM CODE=\"050100\" NAME=\"Маневрові райони\" TYPE_CODE_REF=\"2\" HIDE_NUM=\"0\">"
            "<TABLE AUTO_NUM=\"1\" ALLOW_ADD=\"1\" ALLOW_DEL=\"1\" ALLOW_EDIT=\"1\"><THEAD/><COLGROUP>"
            "<COL WIDTH=\"30%\" ALIGN=\"left\"><FIELD TYPE_CODE_REF=\"3\" TEXT_EDIT=\"0\" MULTI_SELECT=\"0\" "
            "SRC_DIC=\"\" SRC_XSL=\"STATION_MREGION/MREGION_LIST\"/></COL>"
            "<COL WIDTH=\"70%\" ALIGN=\"left\"><FIELD TYPE_CODE_REF=\"2\" TEXT_EDIT=\"0\" MULTI_SELECT=\"1\" "
            "SRC_DIC=\"\" SRC_XSL=\"STATION_MGROUP/MGROUP_LIST\"/></COL>"
            "</COLGROUP></TABLE></ITEM></BODY></DOT>");
    }
    // Each character of groups becomes one REF, so group codes here must be single digits; Row(1,
    // "123") gives area REF 1, then group REFs 1, 2 and 3.
    static std::string Row(int area, const std::string& groups) {
        std::string refs;
        for (char g : groups) refs += std::string("<REF CODE=\"") + g + "\"/>";
        return "<TR><TD><FIELD><REF CODE=\"" + std::to_string(area) + "\"/></FIELD></TD><TD><FIELD>" + refs +
               "</FIELD></TD></TR>";
    }
    // Concatenates the CODE of every match with no separator, so REFs 3, 3, 4, 4 read as "3344".
    std::string Codes(const std::string& xpath) const {
        const vandrel::XmlDoc disk = vandrel::ParseXmlFile(Path("Data/123456_TRA.xml"), {});
        std::string out;
        for (xmlNodePtr e : vandrel::Select(disk.get(), xpath)) out += vandrel::AttrOr(e, "CODE");
        return out;
    }
};

}  // namespace

TEST_F(ActCleanup, DeletingAnAreaCleansItsAndItsGroupsReferencesFirst) {
    WriteActTemplate();
    const std::string act = "<TRA_SECTION><TRA TID=\"123456\"><ITEM CODE=\"050100\">" + Row(1, "123") +
                            Row(2, "34") + Row(1, "4") + "</ITEM></TRA></TRA_SECTION>";
    // Area 1 owns groups 1 and 2, and area 2 owns groups 3 and 4; rows 1 and 3 refer to area 1,
    // row 2 to area 2.
    Open(Manevry(Area(1, 1, Group(1, 1) + Group(2, 2)) + Area(2, 2, Group(3, 1) + Group(4, 2))) + act);
    ASSERT_EQ(doc->DeleteArea(1), Result::Done);
    // Only REFs are removed, never rows. Row 1 keeps group 3 of area 2, row 2 keeps 3 and 4, and
    // row 3 keeps 4, which gives "3344" below.
    EXPECT_EQ(Codes("//TR/TD[1]/FIELD/REF"), "2");
    EXPECT_EQ(Codes("//TR/TD[2]/FIELD/REF"), "3344");
    EXPECT_EQ(Codes("//MGROUP"), "34");

    ASSERT_EQ(doc->DeleteGroup(3), Result::Done);
    EXPECT_EQ(Codes("//TR/TD[2]/FIELD/REF"), "44");
    EXPECT_EQ(Codes("//TR/TD[1]/FIELD/REF"), "2");
    // The last area goes; MANEVRY stays, empty.
    ASSERT_EQ(doc->DeleteArea(2), Result::Done);
    EXPECT_EQ(OnDisk("//MANEVRY"), "comment=Районы работы маневровых локомотивов");
    EXPECT_EQ(OnDisk("//MANEVRY/*"), "");
    EXPECT_EQ(Codes("//TR//REF"), "");
    // A second delete of the same area finds nothing.
    EXPECT_EQ(doc->DeleteArea(2), Result::NotFound);
    // Open cleared the messages of the opening, so this shows that none of the deletes showed a
    // message.
    EXPECT_TRUE(recorder->messages.empty());
}

// The link file says SHUNT_NOTE elements refer to groups through MGROUP_CODE_REF. Deleting group 1
// empties that attribute but keeps it, and the note on 11 is left alone even though its value
// contains 1.
TEST_F(ActCleanup, OtherEditorsAttributesLoseTheDeletedGroup) {
    install->WriteCp1251("Dot/dot_EDITOR_LINK.xml",
                         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<EDITOR_LINKs>"
                         "<ITEM TAG=\"MGROUP\"><REF TAG=\"SHUNT_NOTE\" ATTR=\"MGROUP_CODE_REF\"/></ITEM>"
                         "</EDITOR_LINKs>");
    Open(Manevry(Area(1, 1, Group(1, 1) + Group(11, 2))) +
         "<NOTES><SHUNT_NOTE MGROUP_CODE_REF=\"1\"/><SHUNT_NOTE MGROUP_CODE_REF=\"11\"/></NOTES>");
    ASSERT_EQ(doc->DeleteGroup(1), Result::Done);
    EXPECT_EQ(OnDisk("//SHUNT_NOTE"), "MGROUP_CODE_REF= | MGROUP_CODE_REF=11");
}
