/*
 * Tests the language layer against one language file written into a scratch installation. The code
 * is read from the settings file when the file is loaded. Texts are then looked up per form and
 * control, relative to the form pushed last. Numbered messages come from the current form before
 * the public section. Reason tags become translated texts, with their technical details kept
 * apart. The language code is process-wide state that every later lookup follows, so a test sets
 * it before the reads that depend on it.
 */
#include "TestSupport.h"
#include "ReasonMessages.h"
#include "Reasons.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

namespace {

// The public section holds message 2 and the reason texts, which no form owns. Both forms have a
// message numbered 1, so a lookup must know which form is current. A control name keeps its
// parenthesised index. stb(1) has only a UKR child and plain has no language children, which shows
// the fallbacks. %1 and %2 are placeholders, and the escaped BR tag turns into a line break when a
// message is shown.
const char* kLang = R"XML(<?xml version="1.0" encoding="windows-1251"?>
<BODY>
<PUBLIC>
<MESSAGEs>
<MSG NUM="2" BTN="48"><TITLE><UKR>Stationdesk</UKR><RUS>Stationdesk</RUS></TITLE>
<TEXT><UKR>Не знайдено файл:&lt;BR&gt;%1</UKR><RUS>Не найден файл:&lt;BR&gt;%1</RUS></TEXT></MSG>
</MESSAGEs>
<REASONs>
<REASON NAME="detail"><UKR>Технічні відомості: %1</UKR><RUS>Технические сведения: %1</RUS></REASON>
<REASON NAME="archive.too_large"><UKR>Архів завеликий.</UKR><RUS>Архив слишком велик.</RUS></REASON>
</REASONs>
</PUBLIC>
<FORM NAME="frm_MAIN">
<CAPTION><UKR>Станції</UKR><RUS>Станции</RUS></CAPTION>
<CONTROLs>
<CONTROL NAME="lbl_TITLE"><UKR>Назва</UKR><RUS>Название</RUS></CONTROL>
<CONTROL NAME="img_COPY(3)"><UKR>Копія 3</UKR><RUS>Копия 3</RUS></CONTROL>
<CONTROL NAME="stb(1)"><UKR>Готово</UKR></CONTROL>
<CONTROL NAME="plain">Без мови</CONTROL>
</CONTROLs>
<MESSAGEs>
<MSG NUM="1" BTN="36"><TITLE><UKR>Видалення</UKR></TITLE><TEXT><UKR>Видалити %1 з %2?</UKR></TEXT></MSG>
</MESSAGEs>
</FORM>
<FORM NAME="frm_IMPORT">
<MESSAGEs>
<MSG NUM="1" BTN="64"><TITLE><UKR>Імпорт</UKR></TITLE><TEXT><UKR>Імпорт завершено</UKR></TEXT></MSG>
</MESSAGEs>
</FORM>
</BODY>)XML";

}  // namespace

// The settings give the code in lower case, and the element lookups only match because Code()
// reports it upper-cased. ControlText with one argument reads from the form pushed last, which is
// why PushForm comes first and PopForm ends the test.
TEST(Language, TextsByCodeAndWindow) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Lang/Stationdesk.xml", kLang);
    install.WriteCp1251("vandrel.ini", "[Pub]\r\nLang=ukr\r\n");
    ASSERT_TRUE(pub_LANG::LoadLanguage());
    EXPECT_EQ(pub_LANG::Code(), "UKR");  // upper-cased
    pub_LANG::PushForm("frm_MAIN");
    EXPECT_EQ(pub_LANG::LangText(vandrel::FirstChildElement(pub_LANG::FormNode("frm_MAIN"), "CAPTION")), "Станції");
    EXPECT_EQ(pub_LANG::ControlText("lbl_TITLE"), "Назва");
    EXPECT_EQ(pub_LANG::ControlText("img_COPY(3)"), "Копія 3");
    // The index is part of the control's name, so the existing stb(1) does not make stb(2) found.
    EXPECT_EQ(pub_LANG::ControlText("stb(2)"), "");  // missing entry: empty
    EXPECT_EQ(pub_LANG::ControlText("plain"), "Без мови");  // no language children: the whole text
    // With Fallback::Empty the same node gives nothing instead of its whole text, so a caller can
    // tell a missing translation from a present one.
    EXPECT_EQ(pub_LANG::LangText(pub_LANG::ControlNode("frm_MAIN", "plain"), pub_LANG::Fallback::Empty), "");

    pub_LANG::SetCode("RUS");
    EXPECT_EQ(pub_LANG::ControlText("lbl_TITLE"), "Название");
    // stb(1) has no RUS child, and the whole text of that element is its only text, the UKR one.
    EXPECT_EQ(pub_LANG::ControlText("stb(1)"), "Готово");  // the editors' fallback: whole text
    pub_LANG::PopForm("frm_MAIN");
}

// The recorder collects every message shown and answers kNo, so ShowMessage returning kNo proves
// the answer is passed back.
TEST(Language, NumberedMessagesOfTheCurrentWindowAndPublic) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Lang/Stationdesk.xml", kLang);
    install.WriteCp1251("vandrel.ini", "[Pub]\r\nLang=UKR\r\n");
    pub_LANG::LoadLanguage();
    vtest::MessageRecorder recorder(pub_LANG::kNo);

    pub_LANG::PushForm("frm_MAIN");
    // Number 1 resolves in frm_MAIN, whose message takes two values; the recorded text shows %1
    // and %2 replaced in order.
    EXPECT_EQ(pub_LANG::ShowMessage(1, "a.xml", "Data", false), pub_LANG::kNo);
    pub_LANG::PushForm("frm_IMPORT");  // a child window is loaded: its own messages answer
    // While frm_IMPORT is on top, number 1 is that form's message rather than frm_MAIN's, hence
    // the second recorded text.
    pub_LANG::ShowMessage(1);
    pub_LANG::PopForm("frm_IMPORT");
    // Number 2 exists only in the public section, so it is found when the current form has none.
    // Its escaped break comes out as \r\n.
    pub_LANG::ShowMessage(2, "a.xml", "", true);
    // A number found nowhere shows nothing and returns kNoAnswer, which is why only three messages
    // are recorded.
    EXPECT_EQ(pub_LANG::ShowMessage(99), pub_LANG::kNoAnswer);
    pub_LANG::PopForm("frm_MAIN");

    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0].title, "Видалення");
    EXPECT_EQ(recorder.messages[0].text, "Видалити a.xml з Data?");
    // The style is the BTN attribute of the message that was found: 36 for frm_MAIN's number 1 and
    // 48 for the public number 2.
    EXPECT_EQ(recorder.messages[0].style, 36);
    EXPECT_EQ(recorder.messages[1].text, "Імпорт завершено");
    EXPECT_EQ(recorder.messages[2].text, "Не знайдено файл:\r\na.xml");
    EXPECT_EQ(recorder.messages[2].style, 48);
}

TEST(Language, MessageTextsAndDefaultAnswers) {
    // FillMessageText needs no loaded file. The BR tag becomes \r\n, and an empty second value
    // leaves nothing after it, so the result ends with the break.
    EXPECT_EQ(pub_LANG::FillMessageText("Файл %1<BR>%2", "a.xml", ""), "Файл a.xml\r\n");
    // Because %1 is replaced first, the '%2' it inserts is then replaced as well. The text goes
    // from '%1 %1 %2' to '%2 %2 %2' and then to 'x x x'.
    EXPECT_EQ(pub_LANG::FillMessageText("%1 %1 %2", "%2", "x"), "x x x");  // %1 first, then %2
    // Each row pairs a message style with the answer DefaultAnswer must give for it. The last row
    // is written as the sum 4 + 512 and expects the same answer as 3 and 36.
    const struct {
        int style, answer;
    } cases[] = {{0, 1}, {1, 1}, {257, 2}, {2, 3}, {514, 5}, {3, 6}, {36, 6}, {292, 7}, {5, 4}, {261, 2}, {4 + 512, 6}};
    // Streaming the style makes a failing row name itself.
    for (const auto& c : cases) EXPECT_EQ(pub_LANG::DefaultAnswer(c.style), c.answer) << c.style;
}

// With no language file installed, loading fails and every lookup reads as empty. A message that
// cannot be found is not presented, so the recorder stays empty and kNoAnswer comes back.
TEST(Language, MissingFileReadsAsEmptyTexts) {
    vtest::ScratchInstall install;
    EXPECT_FALSE(pub_LANG::LoadLanguage());
    EXPECT_EQ(pub_LANG::ControlText("frm_MAIN", "lbl_TITLE"), "");
    vtest::MessageRecorder recorder;
    EXPECT_EQ(pub_LANG::ShowMessage(2, "x", "", true), pub_LANG::kNoAnswer);
    EXPECT_TRUE(recorder.messages.empty());
}

// The dictionary is written with an upper-case name and read with a lower-case one.
TEST(Language, DictionaryTextsByNumericCode) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Dic/dic_STATION_TYPE.xml",
                        R"(<?xml version="1.0" encoding="windows-1251"?><DIC><ITEM CODE_OBJ="03" SHORT="ст.">)"
                        R"(<NAME><UKR>станція</UKR><RUS>станция</RUS></NAME><NAME_ROD><UKR>станції</UKR></NAME_ROD></ITEM></DIC>)");
    pub_LANG::SetCode("UKR");
    const auto dic = pub_XML::LoadDic("station_type");  // found whatever the case
    // The last argument picks where the text is read. false reads the named child element in the
    // current language; true reads the named attribute of the item.
    EXPECT_EQ(pub_LANG::DicText(dic.get(), 3, "NAME_ROD", false), "станції");
    // Code 3 finds the item whose CODE_OBJ is "03", so codes compare as numbers, not as text.
    EXPECT_EQ(pub_LANG::DicText(dic.get(), 3, "SHORT", true), "ст.");
    // No item has code 4, so the text is empty.
    EXPECT_EQ(pub_LANG::DicText(dic.get(), 4, "NAME", false), "");
    // A field name carrying more than a plain element name reads as empty, even though NAME itself
    // exists.
    EXPECT_EQ(pub_LANG::DicText(dic.get(), 3, "NAME|//x", false), "");
}

// Tagged puts a bracketed tag before the technical text. ReasonText replaces the tagged string
// with the REASON text of that NAME. ReasonDetails fills the 'detail' REASON's %1 with the
// technical text.
TEST(Language, RefusalsAreToldInTheLanguageWithTheirDetailsApart) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Lang/Stationdesk.xml", kLang);
    install.WriteCp1251("vandrel.ini", "[Pub]\r\nLang=RUS\r\n");
    ASSERT_TRUE(pub_LANG::LoadLanguage());
    namespace reason = vandrel::reason;
    // big carries both a tag and a technical text, so it is shown as the translated reason with
    // the text kept as details.
    const std::string big = reason::Tagged(reason::kArchiveTooLarge, "The archive unpacks to more than 4 MB");
    // Five rows. A tag with text gives a translation and details. A tag with empty text gives no
    // details, having nothing to put in %1. Untagged text, a tag with no REASON in this file, and
    // a bracket that names no REASON are all shown unchanged.
    const struct {
        std::string given, shown, details;
    } cases[] = {
        {big, "Архив слишком велик.", "Технические сведения: The archive unpacks to more than 4 MB"},
        {reason::Tagged(reason::kArchiveTooLarge, ""), "Архив слишком велик.", ""},
        {"no tag at all", "no tag at all", ""},
        {reason::Tagged(reason::kXmlDoctype, "x"), "[xml.doctype] x", ""},  // not in this file: as it is
        {"[a' or '1'='1] x", "[a' or '1'='1] x", ""},                     // a file's text never reaches the path
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pub_LANG::ReasonText(c.given), c.shown) << c.given;
        EXPECT_EQ(pub_LANG::ReasonDetails(c.given), c.details) << c.given;
    }
    // Shown, the reason is the message's last value and the technical text
    // goes to the details.
    std::vector<std::pair<std::string, std::string>> shown;
    // PresentedDetails is read from inside the presenter, while the message is being shown.
    pub_LANG::SetPresenter([&](const pub_LANG::Message& m) {
        shown.emplace_back(m.text, pub_LANG::PresentedDetails());
        return int(pub_LANG::kOk);
    });
    // With no value given, the reason's translated text fills %1. With a value, the value fills %1
    // and the reason only supplies the details.
    pub_LANG::ShowReason(2, big, std::nullopt, true);
    pub_LANG::ShowReason(2, big, std::string("a.7z"), true);
    // A plain message after the reasons has empty details, so the details of an earlier ShowReason
    // do not linger.
    pub_LANG::ShowMessage(2, "b", "", true);
    // Cleared so that no later call reaches a lambda whose captured vector has gone out of scope.
    pub_LANG::SetPresenter(nullptr);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Не найден файл:\r\nАрхив слишком велик.", "Технические сведения: The archive unpacks to more than 4 MB"},
        {"Не найден файл:\r\na.7z", "Технические сведения: The archive unpacks to more than 4 MB"},
        {"Не найден файл:\r\nb", ""}};
    EXPECT_EQ(shown, expected);
    // Split returns the tag's name, as the language file spells it, and the text after the tag.
    EXPECT_EQ(reason::Split(big).first, "archive.too_large");
    // A tag may carry the bound it names; only a number comes back as one.
    const std::string bound = reason::Tagged(reason::kArchiveTooLarge, "The archive unpacks to more than 64 MB", "64");
    EXPECT_EQ(reason::Split(bound), std::make_pair(std::string("archive.too_large"), std::string("The archive unpacks to more than 64 MB")));
    EXPECT_EQ(reason::Value(bound), "64");
    EXPECT_EQ(pub_LANG::ReasonText(bound), "Архив слишком велик.");
    // A value that is not all digits comes back empty, as does a tag with no value.
    EXPECT_EQ(reason::Value("[archive.too_large=6'4] x"), "");
    EXPECT_EQ(reason::Value(big), "");
    // Set back to UKR because the code is process-wide and later tests read it.
    pub_LANG::SetCode("UKR");
}
