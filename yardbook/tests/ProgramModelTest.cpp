// The editor's program-wide data: the station code of the command line, the
// remembered selection of the settings, the gradient rules of the property
// sheet, and operations whose save the file refuses.
#include "YardbookFixture.h"

#include "IniFile.h"
#include "cls_XML.h"
#include "TextFile.h"

#include <QFile>
#include "YardbookText.h"

using namespace yardbook;
using namespace ybtest;

// Each case pairs an argument list with the expected code, -1 meaning none. Arguments that begin
// with "/" or "-" count as options and are passed over. Only the first other argument is read, so
// "abc" ahead of "123456" gives -1. Leading digits are taken ("77abc" gives 77) and leading spaces
// and zeros are ignored ("012345" gives 12345). The cases bound the code to 1..999999: "0" and
// "1234567" give -1, while "999999" passes.
TEST(YardbookProgram, TheStationCodeIsTheFirstArgumentThatIsNoOption) {
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"123456"}, 123456},         {{"012345"}, 12345},      {{"/x", "-y", "77abc"}, 77},
        {{"  42"}, 42},               {{}, -1},                 {{"../x"}, -1},
        {{"abc", "123456"}, -1},      {{"0"}, -1},              {{"1234567"}, -1},
        {{"999999"}, 999999},         {{"-123456"}, -1},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Brackets around each argument make an empty list and leading spaces visible in a failure
        // message, e.g. "[  42]".
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(CYardbookApp::StationCodeArgument(c.args), c.code) << shown;
    }
}

TEST(YardbookProgram, GradientsShowRoundedUpByTheirHundredthsAndTypingKeepsOneDecimal) {
    // A stored value is shown rounded away from zero to one decimal as soon as it has a hundredth:
    // 2.21 becomes 2.3, -1.05 becomes -1.1 and 1.999 becomes 2.0, while 2.3, 2.5 and 3.0 stay as
    // they are.
    const std::pair<double, double> shown[] = {{2.25, 2.3},  {-1.05, -1.1}, {2.5, 2.5},   {3.0, 3.0},
                                               {2.3, 2.3},   {2.21, 2.3},   {0.05, 0.1},  {-2.3, -2.3},
                                               {4.1, 4.1},   {1.999, 2.0}};
    for (const auto& [stored, display] : shown) EXPECT_DOUBLE_EQ(DisplayGradient(stored), display) << stored;

    // Typing keeps digits, a minus only at the start, one separator ("." or ",") only after a
    // digit, and one digit after it. So ".5" loses its point, "1..5" its second point, "--3" its
    // second minus, "3,14159" becomes "3,1", and letters such as "a" or "ж" are dropped. A lone
    // "-" or a trailing "7," is kept so that typing can go on.
    const std::pair<const char*, const char*> typed[] = {
        {"1,25", "1,2"}, {"1.25", "1.2"}, {"5-", "5"},     {".5", "5"},     {"-1,5", "-1,5"},
        {"1,2,", "1,2"}, {"12a3", "123"}, {"1..5", "1.5"}, {"ж7", "7"},     {"--3", "-3"},
        {"", ""},        {"-", "-"},      {"7,", "7,"},    {"3,14159", "3,1"},
    };
    for (const auto& [input, kept] : typed) EXPECT_EQ(FilterDecimal(input), kept) << input;
}

class ProgramSettings : public YardbookFixture {
protected:
    void SetUp() override { Start(true); }
    // Replaces vandrel.ini on each call, with a [Pub] section ahead of the editor's section, so
    // every case starts from its own section alone and the write checks can see that the other
    // section survives.
    void Ini(const std::string& section) {
        install->WriteCp1251("vandrel.ini", "[Pub]\r\nLang=ukr\r\n[Yardbook_Editor]\r\n" + section);
    }
};

TEST_F(ProgramSettings, TheSelectionIsTakenOnlyForTheStationItWasLeftAt) {
    // The saved selection applies only when its Station equals the opened one. An empty value
    // reads as 0, "5x" reads as 5 by its leading digits, and an absent key gives 0. A station of
    // -1 restores nothing even though it matches.
    const struct {
        const char* section;
        int station;
        RememberedSelection expected;
    } cases[] = {
        {"Station=123456\r\nParkSystem=2\r\nPark=5\r\nTrack=7\r\n", 123456, {2, 5, 7}},
        {"Station=123456\r\nParkSystem=2\r\nPark=5\r\nTrack=7\r\n", 654321, {0, 0, 0}},
        {"Station=123456\r\nParkSystem=\r\nPark=5x\r\n", 123456, {0, 5, 0}},
        {"Station=-1\r\nParkSystem=2\r\n", -1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Ini(c.section);
        // The mismatched case follows the matched one on the same app and still expects zeros, so
        // ReadSettings must clear what an earlier read left.
        app->ReadSettings(c.station);
        EXPECT_EQ(app->Remembered().parkSystem, c.expected.parkSystem) << c.section;
        EXPECT_EQ(app->Remembered().park, c.expected.park) << c.section;
        EXPECT_EQ(app->Remembered().track, c.expected.track) << c.section;
    }

    // The file holds station 123456, but the write below is for 654321, whose code and selection
    // replace it.
    Ini("Station=123456\r\nParkSystem=2\r\n");
    // Remembered() hands back a writable selection, filled here in the order park system, park,
    // track.
    app->Remembered() = {3, 0, 12};
    ASSERT_TRUE(app->WriteSettings(654321));
    EXPECT_EQ(vandrel::IniFile::Get(Path("vandrel.ini"), "Yardbook_Editor", "Station"), "654321");
    EXPECT_EQ(vandrel::IniFile::Get(Path("vandrel.ini"), "Yardbook_Editor", "ParkSystem"), "3");
    EXPECT_EQ(vandrel::IniFile::Get(Path("vandrel.ini"), "Yardbook_Editor", "Track"), "12");
    EXPECT_EQ(vandrel::IniFile::Get(Path("vandrel.ini"), "Pub", "Lang"), "ukr");
    // A negative station is written as -1, as the check below reads.
    ASSERT_TRUE(app->WriteSettings(-7));
    EXPECT_EQ(vandrel::IniFile::Get(Path("vandrel.ini"), "Yardbook_Editor", "Station"), "-1");

    // Without a settings file nothing is read and nothing is written.
    QFile::remove(QString::fromStdString(Path("vandrel.ini")));
    app->ReadSettings(123456);
    EXPECT_EQ(app->Remembered().park, 0);
    // Rather than create the file, WriteSettings reports failure.
    EXPECT_FALSE(app->WriteSettings(123456));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("vandrel.ini"))));
}

namespace {

// There are three park systems. System 0 holds the conventional park 0; system 1 holds park 1,
// with the two tracks the test calls 1 and 2, and the empty park 2; system 2 is empty. Each add,
// edit, move and delete below thus has a valid target.
const std::string kStation =
    "<PARKI><PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\">"
    "<PARK CODE=\"0\" NAME_FULL=\"(колії, які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/>"
    "</PARK_SYSTEM>"
    "<PARK_SYSTEM CODE=\"1\" NAME_FULL=\"Парна система\" NAME_ROD=\"парної системи\">"
    "<PARK CODE=\"1\" NAME_FULL=\"Парк А\" NAME_ROD=\"парку А\" TYPE_CODE_REF=\"2\">" +
    Track(1, "1") + Track(2, "2") +
    "</PARK><PARK CODE=\"2\" NAME_FULL=\"Парк Б\" NAME_ROD=\"парку Б\" TYPE_CODE_REF=\"2\"/></PARK_SYSTEM>"
    "<PARK_SYSTEM CODE=\"2\" NAME_FULL=\"Непарна система\" NAME_ROD=\"\"/></PARKI>";

class RefusedSave : public MessagesTest {};
// Every case runs once for each value of the parameter, named by LangName.
INSTANTIATE_TEST_SUITE_P(Lang, RefusedSave, ::testing::Values(false, true), LangName);

}  // namespace

// A read-only station file refuses every save: each operation shows message 6
// and reports failure, and the document in memory is again what the file holds.
TEST_P(RefusedSave, EveryOperationReportsTheFailureAndKeepsTheDocumentAsOnDisk) {
    WriteStation("123456", kStation);
    doc = Open(123456);
    const std::string file = Path("Data/123456_TRA.xml");
    // The snapshot is taken after Open, since opening already saves the lock (see the next test),
    // and before the file is made read-only.
    const std::string before = vtest::ReadFile(file);
    vtest::MakeReadOnly(file);
    const TreeObjInfo system1{ObjectKind::ParkSystem, 1}, system2{ObjectKind::ParkSystem, 2};
    const TreeObjInfo park1{ObjectKind::Park, 1}, park2{ObjectKind::Park, 2};
    const TreeObjInfo track1{ObjectKind::Track, 1}, track2{ObjectKind::Track, 2};
    // Accepts the dialog with a new name so that the edit goes on to the refused save.
    const auto rename = [](ParkValues& v) {
        v.name = "Нова назва";
        return true;
    };
    const struct {
        const char* name;
        std::function<bool()> run;
        std::vector<int> shown;
    } cases[] = {
        {"add park system", [&] { return doc->AddParkSystem("Третя", "третьої") > 0; }, {6}},
        {"add park", [&] { return doc->AddPark(system1, "Парк В", "парку В", 1) > 0; }, {6}},
        {"edit park system", [&] { return doc->EditParkSystem(system1, "Парна система", rename) != EditResult::Failed; }, {6}},
        {"edit park", [&] { return doc->EditPark(park1, system1, "Парк А", rename) != EditResult::Failed; }, {6}},
        {"delete park system", [&] { return doc->DeleteParkSystem(system2, "Непарна система"); }, {19, 6}},
        {"delete park", [&] { return doc->DeletePark(park2, system1, "Парк Б"); }, {20, 6}},
        {"move park system", [&] { return doc->MoveObject(system2, system1, true); }, {6}},
        {"add track", [&] {
             CTrackInfo info;
             info.num = 9;
             return doc->AddTrack(park1, info);
         }, {6}},
        {"edit track", [&] {
             return doc->EditTrack(track1, "1", [](CTrackInfo& r) {
                 r.lengthLimit = 850;
                 return true;
             }) != EditResult::Failed;
         }, {6, 38}},
        {"move track", [&] { return doc->MoveObject(track2, track1, true); }, {6}},
        {"delete track", [&] { return doc->DeleteTrack(track1, "1"); }, {31, 6}},
    };
    // For each case the call fails and the message numbers match in order: a confirmation 19, 20
    // or 31 comes before a delete's 6, and 38 comes after an edited track's 6. Message 6 must name
    // the station. After that, both the file and the document as re-serialised by ReformatForSave
    // must still equal the snapshot, with the lock still held.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.run());
        std::vector<int> shown;
        for (const auto& m : recorder->messages) shown.push_back(m.number);
        EXPECT_EQ(shown, c.shown);
        const auto six = std::find_if(recorder->messages.begin(), recorder->messages.end(),
                                      [](const auto& m) { return m.number == 6; });
        ASSERT_NE(six, recorder->messages.end());
        EXPECT_NE(six->text.find(doc->StationName()), std::string::npos);
        // Done before the next case, whose message list must hold only its own numbers.
        Forget();
        EXPECT_EQ(vtest::ReadFile(file), before);
        EXPECT_EQ(doc->ReformatForSave().value_or(""), before);
        EXPECT_TRUE(doc->LockedByUs());
    }
    // Makes the file writable again once every case has run.
    vtest::MakeReadOnly(file, false);
}

// The editor writes through the foundation's one writer: the same document
// comes out byte for byte as the foundation's conversion writes it.
TEST_F(ProgramSettings, AStationSavedByTheEditorIsWhatTheFoundationWrites) {
    // The sample mixes a declaration, comments, an entity and a CDATA section, so byte-for-byte
    // equality covers how the writer handles each.
    const std::string station =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!-- станція --><DOCUMENT>"
        "<HEAD pr_locked=\"0\" date_update=\"01.02.2024 10:15\" version=\"1.0.0\"/>"
        "<STATION CODE=\"123456\" NAME_FULL_UKR=\"Вербівка\" TYPE_CODE_REF=\"1\">"
        "<!-- a><b --><TRA TID=\"1\">текст &amp; <![CDATA[x><y]]></TRA>" + kStation + "</STATION></DOCUMENT>";
    install->WriteCp1251("Data/123456_TRA.xml", station);
    // The same bytes under two codes: one is saved by the editor, the other by the foundation.
    install->WriteCp1251("Data/654321_TRA.xml", station);
    doc = Open(123456);  // the lock is saved at once
    const std::string editor = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    // The editor's output puts a line break between "><" even inside the comment's text, and the
    // foundation's output must match it.
    EXPECT_NE(editor.find("<!-- a>\r\n<b -->"), std::string::npos);
    cls_XML xml;
    ASSERT_TRUE(xml.Load("654321"));
    // The lock the editor wrote is set here by hand, so the two outputs can differ only in how
    // they are written.
    ASSERT_TRUE(xml.SetAttr(vandrel::SelectFirst(xml.Source(), "//HEAD"), "pr_locked", "1"));
    ASSERT_TRUE(xml.Convert());
    EXPECT_EQ(vtest::ReadFile(Path("Data/654321_TRA.xml")), editor);
}
