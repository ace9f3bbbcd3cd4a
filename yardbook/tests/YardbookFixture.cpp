/*
 * Builds a scratch copy of the installed editor, makes it the current directory, and runs the
 * application on it with every shown message recorded. Start must run before any other helper, and
 * TearDown undoes it in reverse. The tests write station and act-template files into the copy with
 * the Write helpers and open a station with Open. ExpectShown then compares the recorded messages
 * with the installed language file, or with the built-in texts when the copy has no language. Open
 * and ExpectShown both clear the record, so each check sees only the messages shown after the
 * previous one.
 */
#include "YardbookFixture.h"

#include "Text.h"

#include <QDir>

namespace ybtest {

// A failing ASSERT here returns at once, leaving previousFolder empty if it fails before the
// folder is saved.
void YardbookFixture::Start(bool lang) {
    withLanguage = lang;
    install = std::make_unique<vtest::ScratchInstall>("Yardbook");
    for (const char* folder : {"Dic", "Xsl", "Dot"}) install->CopyInstalled(folder);
    if (withLanguage) {
        install->CopyInstalled("Lang");
        install->CopyInstalled("vandrel.ini");
    }
    // The folder is saved before it changes, so TearDown can put it back.
    previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(install->Base())));
    recorder = std::make_unique<vtest::MessageRecorder>(pub_LANG::kYes);
    app = std::make_unique<yardbook::CYardbookApp>();
    // As the window layer shows what the data layer tells.
    app->SetNoticeHandler([a = app.get()](const yardbook::Notice& notice) {
        // Turns the notice id into the message number and kind, and passes the built-in text along
        // with both values, so Notify can take the language file's text when there is one.
        const yardbook::MessageEntry& entry = yardbook::Entry(notice.id);
        return a->Notify(entry.number, entry.kind, yardbook::BuiltInText(notice), notice.text1, notice.text2);
    });
    app->LoadLanguage();
    // The code is UKR whether or not Lang was copied, and only the language document depends on
    // withLanguage.
    ASSERT_EQ(app->LangCode(), "UKR");
    ASSERT_EQ(app->LangDocument() != nullptr, withLanguage);
}

// Releases in dependency order: the document before the application it uses, and the recorder
// after the application.
void YardbookFixture::TearDown() {
    doc.reset();
    app.reset();
    recorder.reset();
    // Skipped when Start stopped before the folder was saved.
    if (!previousFolder.isEmpty()) QDir::setCurrent(previousFolder);
    install.reset();
}

void YardbookFixture::WriteStation(const std::string& code6, const std::string& stationBody,
                                   const std::string& headAttrs) {
    // For example, code6 "123456" gives Data/123456_TRA.xml, holding one STATION with that CODE
    // and a fixed name, update date and version.
    install->WriteCp1251("Data/" + code6 + "_TRA.xml",
                         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOCUMENT>\r\n<HEAD " + headAttrs +
                             " date_update=\"01.02.2024 10:15\" version=\"1.0.0\"/>\r\n<STATION CODE=\"" + code6 +
                             "\" NAME_FULL_UKR=\"Вербівка\" TYPE_CODE_REF=\"1\">" + stationBody +
                             "</STATION>\r\n</DOCUMENT>");
}

std::string YardbookFixture::ReadUtf8(const std::string& relative) const {
    // The file on disk is windows-1251 and is converted so tests can compare it with UTF-8
    // literals.
    return vtest::FromCp1251(vtest::ReadFile(Path(relative)));
}

void YardbookFixture::WriteActTemplates() {
    install->WriteCp1251(
        "Dot/dot_DU41_ukr.xml",
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOT><BODY>"
        "<ITEM CODE=\"010000\" NAME=\"Загальні відомості\" TYPE_CODE_REF=\"0\" HIDE_NUM=\"0\"/>"
        "<ITEM CODE=\"020301\" NAME=\"Колії парків\" TYPE_CODE_REF=\"2\" HIDE_NUM=\"0\">"
        "<TABLE AUTO_NUM=\"1\" ALLOW_ADD=\"1\" ALLOW_DEL=\"1\" ALLOW_EDIT=\"1\"><THEAD/><COLGROUP>"
        "<COL WIDTH=\"10%\" ALIGN=\"center\"><FIELD TYPE_CODE_REF=\"0\"/></COL>"
        "<COL WIDTH=\"50%\" ALIGN=\"left\">"
        "<FIELD TYPE_CODE_REF=\"2\" TEXT_EDIT=\"0\" MULTI_SELECT=\"1\" SRC_DIC=\"\" SRC_XSL=\"STATION_PARK\\PARK_LIST\"/>"
        "<FIELD TYPE_CODE_REF=\"2\" TEXT_EDIT=\"0\" MULTI_SELECT=\"1\" SRC_DIC=\"\" SRC_XSL=\"station_track/TRACK_BY_PARK\"/>"
        "</COL><COL WIDTH=\"40%\" ALIGN=\"left\">"
        "<FIELD TYPE_CODE_REF=\"2\" TEXT_EDIT=\"1\" MULTI_SELECT=\"0\" SRC_XSL=\"STATION_PARK/PARK_LIST\"/>"
        "<FIELD TYPE_CODE_REF=\"2\" TEXT_EDIT=\"0\" MULTI_SELECT=\"0\" SRC_DIC=\"PARK_TYPE\" SRC_XSL=\"STATION_PARK/PARK_TYPE\"/>"
        "<FIELD TYPE_CODE_REF=\"1\" SRC_XSL=\"STATION_PARK/PARK_LIST\"/>"
        "<FIELD TYPE_CODE_REF=\"3\" TEXT_EDIT=\"0\" MULTI_SELECT=\"0\" SRC_DIC=\"\" SRC_XSL=\"STATION_MGROUP/GROUP_ROWS\"/>"
        "</COL></COLGROUP></TABLE></ITEM></BODY></DOT>");
    install->WriteCp1251(
        "Dot/dot_DU41a_ukr.xml",
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOT><BODY>"
        "<ITEM CODE=\"030100\" NAME=\"Парки\" TYPE_CODE_REF=\"2\" HIDE_NUM=\"0\">"
        "<TABLE AUTO_NUM=\"0\" ALLOW_ADD=\"1\" ALLOW_DEL=\"1\" ALLOW_EDIT=\"1\"><THEAD/><COLGROUP>"
        "<COL WIDTH=\"100%\" ALIGN=\"left\">"
        "<FIELD TYPE_CODE_REF=\"2\" TEXT_EDIT=\"0\" MULTI_SELECT=\"1\" SRC_DIC=\"\" SRC_XSL=\"STATION_PARK/PARK_LIST\"/>"
        "</COL></COLGROUP></TABLE></ITEM></BODY></DOT>");
}

std::unique_ptr<yardbook::CYardbookDoc> YardbookFixture::Open(int code) {
    auto doc = std::make_unique<yardbook::CYardbookDoc>(*app, code);
    // On failure it lists every recorded message as number and text, to show why the opening
    // failed.
    EXPECT_TRUE(doc->OpenStation()) << [&] {
        std::string s = "shown:";
        for (const auto& m : recorder->messages) s += " " + std::to_string(m.number) + " [" + m.text + "]";
        return s;
    }();
    EXPECT_TRUE(doc->LockedByUs());
    Forget();
    return doc;
}

pub_LANG::Message FromInstalledLanguage(int n, const std::string& p1, const std::string& p2) {
    pub_LANG::Message m;
    m.number = n;
    const vandrel::XmlDoc lang = vandrel::ParseXmlFile(vtest::InstallationDir() + "/Lang/Yardbook.xml", {});
    // For n = 7 this selects MSG[@NUM='7'] of the frm_PARKS_TRACKS form, and it parses the file
    // again on every call.
    const std::string msg = "/BODY/FORM[@NAME='frm_PARKS_TRACKS']/MESSAGEs/MSG[@NUM='" + std::to_string(n) + "']";
    const xmlNodePtr text = vandrel::SelectFirst(lang.get(), msg + "/TEXT/UKR");
    // A missing or empty Ukrainian text leaves found false and every other field at its default.
    if (!text || vandrel::NodeText(text).empty()) return m;
    m.found = true;
    m.text = vandrel::NodeText(text);
    vandrel::ReplaceAll(m.text, "%1", p1);
    vandrel::ReplaceAll(m.text, "%2", p2);
    // Runs after the values are in, so a "||" inside p1 or p2 also becomes a line break.
    vandrel::ReplaceAll(m.text, "||", "\r\n");
    m.title = vandrel::NodeText(vandrel::SelectFirst(lang.get(), msg + "/TITLE/UKR"));
    // The style is the BTN attribute read as an integer, and std::stoi throws if it is not
    // numeric.
    m.style = std::stoi(vandrel::AttrOr(vandrel::SelectFirst(lang.get(), msg), "BTN"));
    return m;
}

void YardbookFixture::ExpectShown(const std::vector<Shown>& expected) {
    const auto& got = recorder->messages;
    // A count mismatch lists all the recorded messages and returns before Forget, so the record is
    // kept.
    ASSERT_EQ(got.size(), expected.size()) << [&] {
        std::string s = "shown:";
        for (const auto& m : got) s += " " + std::to_string(m.number) + " [" + m.text + "]";
        return s;
    }();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Shown& e = expected[i];
        SCOPED_TRACE("message " + std::to_string(e.number));
        EXPECT_EQ(got[i].number, e.number);
        const pub_LANG::Message fromFile = FromInstalledLanguage(e.number, e.p1, e.p2);
        // A test may have taken the language file away again.
        if (app->LangDocument()) {
            // The installed language file has a text for every message of the program.
            ASSERT_TRUE(fromFile.found);
            EXPECT_EQ(got[i].text, fromFile.text);
            EXPECT_EQ(got[i].title, fromFile.title);
            EXPECT_EQ(got[i].style, fromFile.style);
        } else {
            // The built-in texts mark line breaks with "||" just as the language file does.
            std::string text = e.builtIn;
            vandrel::ReplaceAll(text, "||", "\r\n");
            EXPECT_EQ(got[i].text, text);
            switch (e.kind) {
                case yardbook::BuiltIn::Error:
                    EXPECT_EQ(got[i].title, "Увага!!! Помилка!!!");
                    EXPECT_EQ(got[i].style, 16);
                    break;
                case yardbook::BuiltIn::Warning:
                    EXPECT_EQ(got[i].title, "Увага!!!");
                    EXPECT_EQ(got[i].style, 48);
                    break;
                case yardbook::BuiltIn::Confirmation:
                    EXPECT_EQ(got[i].title, "Увага!!! Видалення даних.");
                    EXPECT_EQ(got[i].style, 292);
                    break;
            }
        }
    }
    Forget();
}

std::string LangName(const ::testing::TestParamInfo<bool>& info) {
    // Names the two instances of each parameterised suite.
    return info.param ? "InstalledLanguage" : "BuiltInTexts";
}

std::string Track(int code, const std::string& num, const std::string& lit, const std::string& extra) {
    // The extra attributes get a leading space only when present, so Track(3, "5") gives <TRACK
    // CODE="3" NUM="5" LIT=""/>.
    return "<TRACK CODE=\"" + std::to_string(code) + "\" NUM=\"" + num + "\" LIT=\"" + lit + "\"" +
           (extra.empty() ? "" : " " + extra) + "/>";
}

}  // namespace ybtest
