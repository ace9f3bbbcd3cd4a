// The editor's own document access: files found relative to the current
// directory, XML loading with its messages, numbered messages with their
// built-in texts, and the open-lock-save-close cycle of the station document.
#include "YardbookFixture.h"

#include "Text.h"
#include "pub_CONV.h"

#include <QDir>
#include <QFile>

#include <regex>

using namespace yardbook;
using namespace ybtest;

namespace {

// The built-in text of message 46, compared against what the lock tests see shown.
const char* const kLockedText =
    "Файл обраного роздільного пункту ||в поточний момент заблокований іншим редактором.||"
    "Закройте всі редактори Стелвар та повторіть спробу.";
// The built-in text of message 47, shown when the lock flag cannot be written.
const char* const kLockSetText = "Помилка встановлення ознаки блокування файлу обраного роздільного пункту.";

class DocAccess : public MessagesTest {};
// Each test of the suite runs twice, with the parameter false and then true, named by LangName.
INSTANTIATE_TEST_SUITE_P(Lang, DocAccess, ::testing::Values(false, true), LangName);

// Texts of one language entry, for a hand-made language file.
std::string Entry(const char* tag, const std::string& ukr) { return std::string("<") + tag + "><UKR>" + ukr + "</UKR></" + tag + ">"; }

}  // namespace

TEST_P(DocAccess, FilesAreFoundUnderTheCurrentFolderWhateverTheirLetterCase) {
    install->Write("Xsl/Lists/Some_List.xsl", "<x/>");
    install->Write("Data/012345_tra.xml", "<x/>");
    // Each case pairs a name as asked with the path FindFile must return for it.
    const struct {
        const char* asked;
        std::string found;
    } cases[] = {
        {"Xsl/LISTS/Some_List.xsl", Path("Xsl/Lists/Some_List.xsl")},
        {"xsl\\lists\\SOME_LIST.XSL", Path("Xsl/Lists/Some_List.xsl")},
        {"Data/012345_TRA.xml", Path("Data/012345_tra.xml")},
        // Nothing there: the name comes back as asked, for the load to report.
        {"Data/999999_TRA.xml", "Data/999999_TRA.xml"},
        {"Xsl/Lists", "Xsl/Lists"},  // a folder is not a file
    };
    // The asked name goes into the failure output so that a failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(app->FindFile(c.asked), c.found) << c.asked;
    // ExistingFile reports a missing file as nullopt, whereas FindFile hands the name back
    // unchanged.
    EXPECT_EQ(app->ExistingFile("Data/999999_TRA.xml"), std::nullopt);
}

TEST_P(DocAccess, LoadingAFileReportsWhatWentWrong) {
    install->Write("Broken.xml", "<a><b></a>");
    install->Write("Typed.xml", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>");
    install->Write("Good.xml", "<a>\r\n  <b/>\r\n</a>");
    const std::string broken = Path("Broken.xml"), typed = Path("Typed.xml"), missing = Path("Missing.xml");

    EXPECT_EQ(app->LoadXmlFile(""), nullptr);
    EXPECT_EQ(app->LoadXmlFile(missing), nullptr);
    EXPECT_EQ(app->LoadXmlFile(broken), nullptr);
    EXPECT_EQ(app->LoadXmlFile(typed), nullptr);  // a declared document type is never taken in
    // One message per failed load, in the order of the loads: the empty name gets message 1 with
    // no value, and the other three carry their path as the value.
    ExpectShown({
        {1, BuiltIn::Error, "Не задане ім'я XML файлу для відкриття."},
        {2, BuiltIn::Error, "Не знайдено файл " + missing + ".", missing},
        {4, BuiltIn::Error, "Помилка при завантажені файлу " + broken + ".", broken},
        {4, BuiltIn::Error, "Помилка при завантажені файлу " + typed + ".", typed},
    });

    // Good.xml has line breaks and indentation between its elements.
    const vandrel::XmlDoc good = app->LoadXmlFile(Path("Good.xml"));
    ASSERT_NE(good, nullptr);
    // Blank text between elements is not kept.
    EXPECT_EQ(xmlDocGetRootElement(good.get())->children->type, XML_ELEMENT_NODE);
    // A load that succeeds shows nothing.
    ExpectShown({});
}

TEST(DocAccessMessages, TheLanguageFileDecidesTextTitleAndStyleWhereItHasAText) {
    vtest::ScratchInstall install("Yardbook");
    vtest::MessageRecorder recorder(pub_LANG::kNo);
    CYardbookApp app;
    // Message 2 has a Ukrainian title and text with style 36, message 4 has Russian texts only,
    // and message 1 has no BTN.
    const std::string lang =
        "<BODY><FORM NAME=\"frm_PARKS_TRACKS\"><MESSAGEs>"
        "<MSG NUM=\"2\" BTN=\"36\">" + Entry("TITLE", "Файл") + Entry("TEXT", "Немає %1 і %2.||Перевірте %1.") + "</MSG>"
        "<MSG NUM=\"4\" BTN=\"16\"><TITLE><RUS>Файл</RUS></TITLE><TEXT><RUS>Ошибка %1</RUS></TEXT></MSG>"
        "<MSG NUM=\"1\">" + Entry("TITLE", "Ім'я") + Entry("TEXT", "Немає імені") + "</MSG>"
        "</MESSAGEs></FORM></BODY>";
    // The language file is parsed from memory, so no file is needed for this test.
    app.SetLanguage("UKR", vandrel::ParseXmlMemory(lang, "lang", {}));

    // %1 and %2 are filled in, "||" breaks the line, BTN is the style, and
    // the box's answer comes back.
    EXPECT_EQ(app.ShowNumberedMessage(2, "a.xml", "b"), pub_LANG::kNo);
    // No text in the language of the program: the caller shows its own.
    EXPECT_EQ(app.ShowNumberedMessage(4, "a.xml"), -1);
    // With no Ukrainian text for message 4, Notify falls back to the built-in text given here and
    // still returns the box's answer.
    EXPECT_EQ(app.Notify(4, BuiltIn::Error, "Помилка при завантажені файлу a.xml.", "a.xml"), pub_LANG::kNo);
    // A message without BTN is still shown, as a plain box.
    app.ShowNumberedMessage(1);
    // Three boxes: message 2, Notify's fallback for 4 and message 1; the bare
    // ShowNumberedMessage(4) returned -1 and showed nothing.
    ASSERT_EQ(recorder.messages.size(), 3u);
    // Both %1 are replaced and "||" becomes "\r\n".
    EXPECT_EQ(recorder.messages[0].text, "Немає a.xml і b.\r\nПеревірте a.xml.");
    EXPECT_EQ(recorder.messages[0].title, "Файл");
    EXPECT_EQ(recorder.messages[0].style, 36);
    EXPECT_EQ(recorder.messages[1].text, "Помилка при завантажені файлу a.xml.");
    // The fallback box of an error takes a fixed title and style 16 rather than anything from the
    // language file.
    EXPECT_EQ(recorder.messages[1].title, "Увага!!! Помилка!!!");
    EXPECT_EQ(recorder.messages[1].style, 16);
    EXPECT_EQ(recorder.messages[2].style, 0);

    // Without a language file every message is the caller's.
    app.SetLanguage("UKR", nullptr);
    // Without a language document even message 2, which had a text before, returns -1.
    EXPECT_EQ(app.ShowNumberedMessage(2, "a.xml"), -1);
}

TEST_P(DocAccess, NoStationCodeOpensNothing) {
    // Neither 0 nor a negative code names a station; each pass expects message 37 alone.
    for (int code : {0, -1}) {
        CYardbookDoc doc(*app, code);
        EXPECT_FALSE(doc.OpenStation());
        EXPECT_EQ(doc.FilePath(), "");
        EXPECT_EQ(doc.Document(), nullptr);
        ExpectShown({{37, BuiltIn::Error, "Неможливо відкрити XML документ станції.||Не задана ЄСР станції."}});
    }
}

TEST_P(DocAccess, AFiveDigitCodeOpensTheSixDigitFile) {
    // The file name carries the code padded with a leading zero to six digits.
    WriteStation("012345", "");
    CYardbookDoc doc(*app, 12345);
    ASSERT_TRUE(doc.OpenStation());
    EXPECT_EQ(doc.FilePath(), Path("Data/012345_TRA.xml"));
    // The network's list does not know the station: its code and the plain type name.
    EXPECT_EQ(doc.StationName(), "12345");
    EXPECT_EQ(doc.StationTypeName(), "Станція");
    ExpectShown({});
}

TEST_P(DocAccess, OpeningLocksAndClosingUnlocksWithoutTouchingTheDate) {
    WriteStation("123456", "<PARKI comment=\"x\"><PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\"><PARK CODE=\"0\" "
                           "NAME_FULL=\"(колії, які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/>"
                           "</PARK_SYSTEM></PARKI>");
    {
        // The document lives only in this block, so its destructor runs before the checks that
        // follow.
        CYardbookDoc doc(*app, 123456);
        ASSERT_TRUE(doc.OpenStation());
        // While open, the application shares the document it holds with the doc object.
        EXPECT_EQ(app->StationSource().get(), doc.Document());
        const std::string locked = ReadUtf8("Data/123456_TRA.xml");
        EXPECT_NE(locked.find("pr_locked=\"1\""), std::string::npos);
        // Taking the lock saves the file but leaves the update date that WriteStation wrote.
        EXPECT_NE(locked.find("date_update=\"01.02.2024 10:15\""), std::string::npos);
    }
    // The document object is gone: the lock is cleared, the date stays.
    const std::string closed = ReadUtf8("Data/123456_TRA.xml");
    // Closing writes the lock flag back to 0 and keeps the same date.
    EXPECT_NE(closed.find("pr_locked=\"0\""), std::string::npos);
    EXPECT_NE(closed.find("date_update=\"01.02.2024 10:15\""), std::string::npos);
    // The application's reference to the station is dropped when the doc goes.
    EXPECT_EQ(app->StationSource(), nullptr);
    ExpectShown({});
}

TEST_P(DocAccess, ASaveWritesOneElementPerLineAndIsStable) {
    // The station is written in UTF-8 on one line, with "&amp;" and two non-ASCII letters, so the
    // save must re-encode it and split its elements.
    install->Write("Data/123456_TRA.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DOCUMENT><HEAD pr_locked=\"0\" date_update=\"\"/>"
                         "<STATION CODE=\"123456\"><PARKI><PARK_SYSTEM CODE=\"0\"><PARK CODE=\"0\" NAME_FULL=\"Є &amp; ґ\">"
                         "<TRACK CODE=\"1\"/></PARK></PARK_SYSTEM></PARKI></STATION></DOCUMENT>");
    doc = Open(123456);
    ASSERT_TRUE(doc->SaveStation(false));
    const std::string first = vtest::ReadFile(Path("Data/123456_TRA.xml"));
    // The save declares windows-1251 and puts each element on its own line with "\r\n".
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOCUMENT>\r\n<HEAD ", 0), 0u);
    // No element follows another on the same line anywhere in the file.
    EXPECT_EQ(first.find("><"), std::string::npos);
    // The file is read back from windows-1251; the escaped ampersand and both letters must survive
    // the conversion.
    EXPECT_NE(vtest::FromCp1251(first).find("NAME_FULL=\"Є &amp; ґ\">\r\n<TRACK CODE=\"1\"/>\r\n</PARK>"),
              std::string::npos);
    ASSERT_TRUE(doc->SaveStation(false));
    // A second save of the unchanged document writes the same bytes.
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), first);

    // A save that records the change writes the date in the stored form.
    ASSERT_TRUE(doc->SaveStation(true));
    std::smatch date;
    const std::string stamped = ReadUtf8("Data/123456_TRA.xml");
    ASSERT_TRUE(std::regex_search(stamped, date, std::regex("date_update=\"([^\"]*)\"")));
    // The stamped date has two-digit day and month, a four-digit year and hours and minutes.
    EXPECT_TRUE(std::regex_match(date[1].str(), std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)"))) << date[1];
    // Four saves in all: the one that set the lock on opening and the three above.
    EXPECT_EQ(doc->SaveCount(), 3 + 1);  // the lock's save and three more
    ExpectShown({});
}

TEST_P(DocAccess, TheLockFlagDecidesWhetherTheDocumentOpens) {
    const struct {
        const char* head;
        bool opens;
    } cases[] = {
        {"pr_locked=\"0\"", true},
        {"pr_locked=\" 0 \"", true},
        {"pr_locked=\"\"", true},
        {"", true},
        {"pr_locked=\"1\"", false},
        {"pr_locked=\" 2\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        WriteStation("123456", "", c.head);
        // Kept so that a refusal can be checked to leave the file byte for byte as it was.
        const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
        CYardbookDoc doc(*app, 123456);
        EXPECT_EQ(doc.OpenStation(), c.opens);
        EXPECT_EQ(doc.LockedByUs(), c.opens);
        if (c.opens) {
            EXPECT_NE(ReadUtf8("Data/123456_TRA.xml").find("pr_locked=\"1\""), std::string::npos);
            ExpectShown({});
        } else {
            // A refused open writes nothing, not even the lock flag.
            EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
            ExpectShown({{46, BuiltIn::Error, kLockedText}});
        }
    }
}

TEST_P(DocAccess, ADocumentThatCannotTakeTheLockIsLeftAsItWas) {
    // Station 111111 is written without a HEAD element, which carries the lock flag.
    install->WriteCp1251("Data/111111_TRA.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOCUMENT>\r\n"
                                                "<STATION CODE=\"111111\"/>\r\n</DOCUMENT>");
    WriteStation("222222", "");
    // The second station has a header but a file that cannot be written, so the lock fails at the
    // save.
    vtest::MakeReadOnly(Path("Data/222222_TRA.xml"));
    const std::string noHead = vtest::ReadFile(Path("Data/111111_TRA.xml"));
    const std::string readOnly = vtest::ReadFile(Path("Data/222222_TRA.xml"));

    CYardbookDoc headless(*app, 111111);
    EXPECT_FALSE(headless.OpenStation());
    // Without HEAD the missing tag is named (message 8) and then the lock failure (47).
    ExpectShown({{8, BuiltIn::Error, "Не знайдено тега HEAD у XML документі станції.", "HEAD"},
                 {47, BuiltIn::Error, kLockSetText}});

    CYardbookDoc unwritable(*app, 222222);
    EXPECT_FALSE(unwritable.OpenStation());
    EXPECT_FALSE(unwritable.LockedByUs());
    // The header is not read yet when the lock is set, so the name is empty.
    ExpectShown({{6, BuiltIn::Error, "Помилка при збережені даних по станції .", ""}, {47, BuiltIn::Error, kLockSetText}});

    // Neither failed open leaves any change in its file.
    EXPECT_EQ(vtest::ReadFile(Path("Data/111111_TRA.xml")), noHead);
    EXPECT_EQ(vtest::ReadFile(Path("Data/222222_TRA.xml")), readOnly);
}

TEST_P(DocAccess, ALockTakenByAnotherEditorSinceTheLoadIsRespected) {
    WriteStation("123456", "");
    doc = Open(123456);
    // The document stays loaded in this editor while the file no longer holds its lock.
    ASSERT_TRUE(doc->UnlockStation());
    // Another editor opens the station while this one holds no lock.
    std::string other = ReadUtf8("Data/123456_TRA.xml");
    // Sets the flag in the file as another editor opening the station would.
    vandrel::ReplaceAll(other, "pr_locked=\"0\"", "pr_locked=\"1\"");
    // Written in windows-1251, the encoding the editor saves in.
    install->WriteCp1251("Data/123456_TRA.xml", other);
    const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));

    // The lock is read from the file as it is now, not from the loaded copy, so the other editor's
    // flag refuses it with message 46.
    EXPECT_FALSE(doc->LockStation());
    // Nor is the document written while it is not ours.
    EXPECT_FALSE(doc->SaveStation(true));
    // Neither call wrote to the file.
    EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
    ExpectShown({{46, BuiltIn::Error, kLockedText},
                 {6, BuiltIn::Error, "Помилка при збережені даних по станції 123456.", "123456"}});
}

TEST_P(DocAccess, TheStationHeaderComesFromTheNetworksList) {
    // Installed station files, whose codes the network's list knows.
    install->CopyInstalled("Data/322905_TRA.xml");
    install->CopyInstalled("Data/452108_TRA.xml");
    {
        doc = Open(322905);
        EXPECT_EQ(doc->StationName(), "Городище-Подільське");
        EXPECT_EQ(doc->StationTypeName(), "Станція");
    }
    // With the Russian language the name and the type name come in Russian.
    app->SetLanguage("RUS", nullptr);
    {
        doc = Open(452108);
        EXPECT_EQ(doc->StationName(), "Новокаменка-Сортировочная");
        EXPECT_EQ(doc->StationTypeName(), "Станция");
    }
    // Without the list the station is named by its code.
    QFile::remove(QString::fromStdString(Path("Dic/dic_STATION.xml")));
    app->SetLanguage("UKR", nullptr);
    // A local doc, separate from the fixture's, opened after the list has been removed.
    CYardbookDoc doc(*app, 322905);
    ASSERT_TRUE(doc.OpenStation());
    EXPECT_EQ(doc.StationTypeName() + " " + doc.StationName(), "Станція 322905");
    // The missing list is reported once, by its relative path, and the open still succeeds.
    ExpectShown({{2, BuiltIn::Error, "Не знайдено файл Dic/dic_STATION.xml.", "Dic/dic_STATION.xml"}});
}

TEST_P(DocAccess, TransformsTakeTheirParameterAndReportTheirErrors) {
    // Echo copies its parameter v_X, whose default is 'none', into CODE_OBJ of its one ITEM.
    install->Write("Xsl/T/Echo.xsl",
                   "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:param name=\"v_X\" select=\"'none'\"/>"
                   "<xsl:template match=\"/\"><BODY><ITEM CODE_OBJ=\"{$v_X}\"><NAME><UKR>укр</UKR>"
                   "<RUS>рус</RUS></NAME></ITEM></BODY></xsl:template></xsl:stylesheet>");
    // Stop ends the transform at once with a terminating message.
    install->Write("Xsl/T/Stop.xsl",
                   "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop</xsl:message></xsl:template>"
                   "</xsl:stylesheet>");
    WriteStation("123456", "");
    doc = Open(123456);

    // Runs Echo with one parameter and returns CODE_OBJ of its first ITEM, or "(none)" when no
    // document comes back.
    const auto echoed = [&](const std::string& name, const std::string& value) {
        const vandrel::SharedDoc out = app->ListDocument("", "T/Echo", name, value);
        return out ? vandrel::AttrOr(vandrel::SelectFirst(out.get(), "//ITEM"), "CODE_OBJ") : std::string("(none)");
    };
    EXPECT_EQ(echoed("v_X", "'PARK'"), "PARK");  // a text carries its own quotes
    EXPECT_EQ(echoed("v_X", "17"), "17");
    // An empty value, or a parameter the stylesheet does not declare, leaves the default 'none'.
    EXPECT_EQ(echoed("v_X", ""), "none");  // no value: the parameter keeps its own
    EXPECT_EQ(echoed("v_Y", "17"), "none");
    // LookupName runs Echo without a parameter, so only the code "none" matches its ITEM and
    // yields the Ukrainian name.
    EXPECT_EQ(app->LookupName("17", "", "T/Echo"), "");
    EXPECT_EQ(app->LookupName("none", "", "T/Echo"), "укр");
    EXPECT_EQ(app->LookupName("1", "dic_STATION_TYPE"), "Станція");
    // An empty code finds no name even in the station-type dictionary.
    EXPECT_EQ(app->LookupName("", "dic_STATION_TYPE"), "");
    // With no transform named, the list document is the station document itself.
    EXPECT_EQ(app->ListDocument("", "").get(), doc->Document());
    // A transform that is not installed gives nothing, without a message.
    EXPECT_EQ(app->ListDocument("", "T/Missing"), nullptr);
    ExpectShown({});

    EXPECT_EQ(app->ListDocument("", "T/Stop"), nullptr);
    // The terminating transform shows exactly one box.
    ASSERT_EQ(recorder->messages.size(), 1u);
    const auto& box = recorder->messages[0];
    EXPECT_EQ(box.title, "Ошибки COM:");
    EXPECT_EQ(box.style, 16);
    // The text has four lines: an eight-digit hexadecimal code, a code value, the source ending in
    // Stop.xsl, and a description.
    EXPECT_TRUE(std::regex_match(box.text, std::regex(" Код = [0-9a-f]{8}\n Кодовое значение = .+\n Источник = .*Stop\\.xsl\n"
                                                      " Описание = .+\n")))
        << box.text;
}
