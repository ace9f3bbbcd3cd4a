// Stationdesk as a process in a scratch installation: the start releases the
// locks of every station document, and a second manager ends at once.
#include "TestSupport.h"
#include "pub_PUBLIC.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Reads one station document of the scratch Data/ folder by its code and converts it from CP1251,
// so the checks can search its attributes as plain text.
std::string Doc(const vtest::ScratchInstall& install, const char* code) {
    return vtest::FromCp1251(vtest::ReadFile(install.Path(std::string("Data/") + code + "_TRA.xml")));
}

// Runs the copied Stationdesk binary with no display (the offscreen platform) and logs its
// messages to messages.log of the installation, which the second-manager check reads. The test
// fails here if the process has not started within ten seconds.
void Start(QProcess& p, const vtest::ScratchInstall& install) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANDREL_MESSAGE_LOG", QString::fromStdString(install.Path("messages.log")));
    p.setProcessEnvironment(env);
    p.setProgram(QString::fromStdString(install.Path("Stationdesk")));
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000));
}

}  // namespace

TEST(ManagerProcess, StartReleasesStaleLocksAndASecondManagerEnds) {
    vtest::ScratchInstall install("Stationdesk");
    fs::copy_file(STATIONDESK_BINARY, install.Path("Stationdesk"));
    install.CopyInstalled("Lang/Stationdesk.xml");
    install.CopyInstalled("Dic");
    install.CopyInstalled("vandrel.ini");
    install.WriteCp1251("Data/000001_TRA.xml", vtest::StationXml("1"));
    // Only this document starts locked; the other two show that unlocked documents come out the
    // same way.
    install.WriteCp1251("Data/000002_TRA.xml", vtest::StationXml("2", "pr_locked=\"1\""));  // a crashed editor's
    install.WriteCp1251("Data/000003_TRA.xml", vtest::StationXml("3"));

    QProcess first;
    Start(first, install);
    bool released = false;
    // Polls for up to 200 × 50 ms = 10 s. Startup is over once all three documents carry the
    // current version string, since each document's version changes only when the manager has
    // rewritten it.
    for (int i = 0; i < 200 && !released; ++i) {
        QThread::msleep(50);
        released = true;
        for (const char* code : {"000001", "000002", "000003"})
            released = released && Doc(install, code).find("version=\"" + pub_PUBLIC::VersionString() + "\"") != std::string::npos;
    }
    ASSERT_TRUE(released);
    for (const char* code : {"000001", "000002", "000003"}) {
        const std::string doc = Doc(install, code);
        EXPECT_NE(doc.find("pr_locked=\"0\""), std::string::npos) << code;
        EXPECT_NE(doc.find("date_update=\"01.02.2024 10:15\""), std::string::npos) << code;
    }

    // Started while the first manager still runs, the second must end by itself with exit code 0
    // and first log public message 1, and the first must keep running.
    QProcess second;
    Start(second, install);
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(vtest::ReadFile(install.Path("messages.log")).rfind("1|", 0), 0u);  // public message 1
    EXPECT_EQ(first.state(), QProcess::Running);

    // Terminate asks the process to end; kill follows after five seconds, so no manager outlives
    // the test.
    first.terminate();
    if (!first.waitForFinished(5000)) first.kill();
}
