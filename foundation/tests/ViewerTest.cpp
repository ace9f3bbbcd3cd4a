#include "TestSupport.h"
#include "pub_INI.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kMessages =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs>"
    "<MSG NUM=\"2\" BTN=\"16\"><TITLE>T</TITLE><TEXT>Немає %1</TEXT></MSG>"
    "<MSG NUM=\"5\" BTN=\"48\"><TITLE>T</TITLE><TEXT>Відкрито</TEXT></MSG></MESSAGEs>"
    "<REASONs><REASON NAME=\"viewer.no_display\"><UKR>дисплея; документ:</UKR></REASON></REASONs>"
    "</PUBLIC></BODY>";

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST(Viewer, FoundFromTheSettingsAndAWindowlessViewerNeverBlocks) {
    vtest::ScratchInstall install;
    vtest::MessageRecorder recorder;
    install.WriteCp1251("Lang/Stationdesk.xml", kMessages);
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    // A viewer that runs on for a while without a window, as a viewer
    // without a user interface does.
    install.Write("viewer", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/viewed\"\nsleep 3\n");
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);

    pub_INI::SetIni("Pub", "Viewer", install.Path("missing viewer"));
    EXPECT_EQ(pub_WORDVIEWER::FindWordViewer(), "");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Немає " + install.Path("missing viewer"));

    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));
    const std::string viewer = pub_WORDVIEWER::FindWordViewer();
    ASSERT_EQ(viewer, install.Path("viewer"));
    // The viewer gets the package made from the document, beside it.
    install.CopyInstalled("Xsl/WML/wml_DOCX.xsl");
    const std::string document = install.Path("Tmp/ДУ-41 2009-03-15 14'07'05.xml");
    install.WriteCp1251("Tmp/ДУ-41 2009-03-15 14'07'05.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><w:wordDocument "
                        "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
                        "<w:t>Акт</w:t></w:r></w:p></w:body></w:wordDocument>");
    EXPECT_FALSE(pub_WORDVIEWER::ShowDocument(viewer, install.Path("Tmp/missing.xml")));
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].number, 2);
    ASSERT_TRUE(pub_WORDVIEWER::ShowDocument(viewer, document));
    ASSERT_TRUE(pub_WORDVIEWER::ShowDocument(viewer, document));  // and again: nothing blocks it
    for (int i = 0; i < 100 && !fs::exists(install.Path("viewed")); ++i) QThread::msleep(50);
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
    EXPECT_EQ(recorder.messages.size(), 2u);  // no message 5
    EXPECT_EQ(vtest::ReadFile(install.Path("viewed")), install.Path("Tmp/ДУ-41 2009-03-15 14'07'05.docx") + "\n");
}

TEST(Viewer, LibreOfficeWithoutADisplaySaysWhyAndLeavesTheDocument) {
    vtest::ScratchInstall install;
    vtest::MessageRecorder recorder;
    install.WriteCp1251("Lang/Stationdesk.xml", kMessages);
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    // Stands for LibreOffice; it must not be started at all.
    install.Write("soffice", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    fs::permissions(install.Path("soffice"), fs::perms::owner_all);
    const std::string document = install.Path("Tmp/322905 031000 2009-03-15 14'07'05.xml");
    install.Write("Tmp/322905 031000 2009-03-15 14'07'05.xml", "<w:wordDocument/>");
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);

    EXPECT_FALSE(pub_WORDVIEWER::ShowDocument(install.Path("soffice"), document));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, 2);
    EXPECT_EQ(recorder.messages[0].text, "Немає дисплея; документ:\r\n" + document);
    QThread::msleep(200);
    EXPECT_FALSE(fs::exists(install.Path("started")));
    EXPECT_TRUE(fs::exists(document));
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
}
