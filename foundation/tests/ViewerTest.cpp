/*
 * Tests how the viewer is found from the Pub/Viewer setting and started on a document.
 * ShowDocument makes the document's package (.docx) beside it and starts the viewer without
 * waiting for it to end. Shell scripts in the viewer's place leave a file behind: the path they
 * got, their arguments, or a mark that they started. The tests poll for that file. Where a
 * MessageRecorder is installed, the tests also check that the viewer code puts up no message of
 * its own.
 */
#include "TestSupport.h"
#include "pub_INI.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Language file of the tests: message 2 takes one %1 argument, and the reason viewer.no_display is
// given in UKR. PublicMessageOf of a NoDisplay outcome is expected to put that reason before the
// document's path.
const char* const kMessages =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs>"
    "<MSG NUM=\"2\" BTN=\"16\"><TITLE>T</TITLE><TEXT>Немає %1</TEXT></MSG>"
    "<MSG NUM=\"5\" BTN=\"48\"><TITLE>T</TITLE><TEXT>Відкрито</TEXT></MSG></MESSAGEs>"
    "<REASONs><REASON NAME=\"viewer.no_display\"><UKR>дисплея; документ:</UKR></REASON></REASONs>"
    "</PUBLIC></BODY>";

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // Records whether the variable was set and its old value before changing it; a null value
    // unsets it. m_name is only a pointer, so the name must outlive the object, as the string
    // literals passed here do.
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    // Puts back the old value, or unsets the variable when it had none, so one test's DISPLAY does
    // not carry into the next.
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
    using pub_WORDVIEWER::ViewerResult;
    vtest::ScratchInstall install;
    vtest::MessageRecorder recorder;  // the core tells nothing itself
    install.WriteCp1251("Lang/Stationdesk.xml", kMessages);
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    // A viewer that runs on for a while without a window, as a viewer
    // without a user interface does.
    install.Write("viewer", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/viewed\"\nsleep 3\n");
    // owner_all replaces the mode with read, write and execute for the owner alone, which is
    // enough for the script to be run.
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);

    // A path to no file: FindWordViewer reports NoViewer with that path as its detail, and the
    // viewer for the next document is not found either.
    pub_INI::SetIni("Pub", "Viewer", install.Path("missing viewer"));
    const pub_WORDVIEWER::ViewerOutcome missing = pub_WORDVIEWER::FindWordViewer();
    EXPECT_EQ(missing.result, ViewerResult::NoViewer);
    EXPECT_EQ(missing.detail, install.Path("missing viewer"));
    EXPECT_EQ(pub_WORDVIEWER::ViewerForNextDocument().result, ViewerResult::NoViewer);

    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));
    const pub_WORDVIEWER::ViewerOutcome found = pub_WORDVIEWER::FindWordViewer();
    ASSERT_EQ(found.result, ViewerResult::Found);
    const std::string& viewer = found.detail;
    ASSERT_EQ(viewer, install.Path("viewer"));
    // The viewer gets the package made from the document, beside it.
    install.CopyInstalled("Xsl/WML/wml_DOCX.xsl");
    const std::string document = install.Path("Tmp/ДУ-41 2009-03-15 14'07'05.xml");
    install.WriteCp1251("Tmp/ДУ-41 2009-03-15 14'07'05.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><w:wordDocument "
                        "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
                        "<w:t>Акт</w:t></w:r></w:p></w:body></w:wordDocument>");
    // The package path is the document's path with .xml replaced by .docx. With no document there
    // is no package, and that .docx path comes back as the detail.
    const pub_WORDVIEWER::ViewerOutcome unpacked = pub_WORDVIEWER::ShowDocument(viewer, install.Path("Tmp/missing.xml"));
    EXPECT_EQ(unpacked.result, ViewerResult::NoPackage);
    EXPECT_EQ(unpacked.detail, install.Path("Tmp/missing.docx"));
    // Shown comes back without waiting for the viewer, whose script sleeps 3 s, so the second call
    // may be made while the first still runs.
    ASSERT_EQ(pub_WORDVIEWER::ShowDocument(viewer, document).result, ViewerResult::Shown);
    // And again: nothing blocks it.
    ASSERT_EQ(pub_WORDVIEWER::ShowDocument(viewer, document).result, ViewerResult::Shown);
    // Waits up to 400 × 50 ms = 20 s for the script to write the path it was given.
    for (int i = 0; i < 400 && !fs::exists(install.Path("viewed")); ++i) QThread::msleep(50);
    // The script may still be sleeping here, yet a viewer with no window is not counted as open,
    // so the next document can use it.
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
    EXPECT_EQ(pub_WORDVIEWER::ViewerForNextDocument().result, ViewerResult::Found);
    EXPECT_TRUE(recorder.messages.empty());
    // echo ends the path it writes with a newline.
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
    // With neither an X nor a Wayland display set, ShowDocument is expected to start nothing.
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);

    const pub_WORDVIEWER::ViewerOutcome outcome = pub_WORDVIEWER::ShowDocument(install.Path("soffice"), document);
    EXPECT_EQ(outcome.result, pub_WORDVIEWER::ViewerResult::NoDisplay);
    // The detail is the .xml document itself, which stays on disk.
    EXPECT_EQ(outcome.detail, document);
    // Its message gives the reason in the program's language, then the
    // document.
    const pub_WORDVIEWER::ViewerMessage message = pub_WORDVIEWER::PublicMessageOf(outcome);
    EXPECT_EQ(message.number, 2);
    EXPECT_EQ(message.text, "дисплея; документ:\r\n" + document);
    EXPECT_TRUE(recorder.messages.empty());
    // Gives a script that was started anyway 200 ms to leave its mark before the check.
    QThread::msleep(200);
    EXPECT_FALSE(fs::exists(install.Path("started")));
    EXPECT_TRUE(fs::exists(document));
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
}

TEST(Viewer, LibreOfficeShowsTheDocumentReadOnlyWithoutRecoveringAnEarlierOne) {
    vtest::ScratchInstall install;
    // Stands for LibreOffice: writes down its arguments, one per line.
    install.Write("soffice", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/arguments\"\n");
    fs::permissions(install.Path("soffice"), fs::perms::owner_all);
    install.CopyInstalled("Xsl/WML/wml_DOCX.xsl");
    const std::string document = install.Path("Tmp/322905 040000 2009-03-15 14'07'05.xml");
    install.WriteCp1251("Tmp/322905 040000 2009-03-15 14'07'05.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                        "<w:body><w:p><w:r><w:t>Особливі умови</w:t></w:r></w:p></w:body></w:wordDocument>");
    // A display is set so that ShowDocument goes on and starts the script.
    ScopedEnv display("DISPLAY", ":0");

    ASSERT_EQ(pub_WORDVIEWER::ShowDocument(install.Path("soffice"), document).result,
              pub_WORDVIEWER::ViewerResult::Shown);
    // The shell's redirection creates the file before the loop writes to it, so the test waits 100
    // ms more after the file appears.
    for (int i = 0; i < 400 && !fs::exists(install.Path("arguments")); ++i) QThread::msleep(50);
    QThread::msleep(100);
    const std::string arguments = vtest::ReadFile(install.Path("arguments"));
    // Each option must have a newline before it, so it is not the first argument, and one after
    // it, so it is a whole argument.
    EXPECT_NE(arguments.find("\n--norestore\n"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("\n--view\n"), std::string::npos) << arguments;
    // The script gets the package, not the .xml: an argument ends in the .docx name.
    EXPECT_NE(arguments.find("040000 2009-03-15 14'07'05.docx\n"), std::string::npos) << arguments;
}
