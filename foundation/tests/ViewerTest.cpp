#include "TestSupport.h"
#include "pub_INI.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

TEST(Viewer, FoundFromTheSettingsOrThePathAndNeverTwiceOpen) {
    vtest::ScratchInstall install;
    vtest::MessageRecorder recorder;
    install.WriteCp1251("Lang/Stationdesk.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs>"
                        "<MSG NUM=\"2\" BTN=\"16\"><TITLE>T</TITLE><TEXT>Немає %1</TEXT></MSG>"
                        "<MSG NUM=\"5\" BTN=\"48\"><TITLE>T</TITLE><TEXT>Відкрито</TEXT></MSG></MESSAGEs></PUBLIC></BODY>");
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    // A viewer that shows a document for a moment and records what it got.
    install.Write("viewer", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/viewed\"\nsleep 1\n");
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);

    pub_INI::SetIni("Pub", "Viewer", install.Path("missing viewer"));
    EXPECT_EQ(pub_WORDVIEWER::FindWordViewer(), "");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Немає " + install.Path("missing viewer"));

    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));
    const std::string viewer = pub_WORDVIEWER::FindWordViewer();
    ASSERT_EQ(viewer, install.Path("viewer"));
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
    // The viewer gets the package made from the document, beside it.
    install.CopyInstalled("Xsl/WML/wml_DOCX.xsl");
    install.WriteCp1251("Tmp/ДУ-41 2009-03-15 14'07'05.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><w:wordDocument "
                        "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
                        "<w:t>Акт</w:t></w:r></w:p></w:body></w:wordDocument>");
    EXPECT_FALSE(pub_WORDVIEWER::ShowDocument(viewer, install.Path("Tmp/missing.xml")));
    ASSERT_TRUE(pub_WORDVIEWER::ShowDocument(viewer, install.Path("Tmp/ДУ-41 2009-03-15 14'07'05.xml")));
    EXPECT_TRUE(pub_WORDVIEWER::IsWordViewerOpen());
    EXPECT_EQ(recorder.messages.back().number, 5);
    for (int i = 0; i < 100 && pub_WORDVIEWER::IsWordViewerOpen(); ++i) QThread::msleep(50);
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());  // closed again
    EXPECT_EQ(vtest::ReadFile(install.Path("viewed")), install.Path("Tmp/ДУ-41 2009-03-15 14'07'05.docx") + "\n");
}

#ifdef __linux__
#include <unistd.h>

TEST(Viewer, AnEndedViewerIsNotOpenWhateverProcessGetsItsId) {
    vtest::ScratchInstall install;
    vtest::MessageRecorder recorder;
    install.WriteCp1251("Lang/Stationdesk.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs>"
                        "<MSG NUM=\"5\" BTN=\"48\"><TITLE>T</TITLE><TEXT>Відкрито</TEXT></MSG></MESSAGEs></PUBLIC></BODY>");
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    // This test's own process stands for a process that got the id of a
    // viewer that has ended: same id, another start time.
    const std::string stat = vtest::ReadFile("/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field, started;
    for (int i = 3; i <= 22 && fields >> field; ++i) started = field;
    const std::string self = std::to_string(::getpid());

    const std::string shown = "\t" + install.Path("viewer") + "\t" + install.Path("Tmp/a b.xml") + "\n";
    install.Write("Tmp/viewer.pids", self + "\t1" + shown);
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
    install.Write("Tmp/viewer.pids", self + " " + started + "\n");  // a line of another form
    EXPECT_FALSE(pub_WORDVIEWER::IsWordViewerOpen());
    EXPECT_TRUE(recorder.messages.empty());
    install.Write("Tmp/viewer.pids", self + "\t" + started + shown);
    EXPECT_TRUE(pub_WORDVIEWER::IsWordViewerOpen());
    ASSERT_EQ(recorder.messages.size(), 1u);
}
#endif
