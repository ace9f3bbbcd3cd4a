// Yardbook as a process in a scratch installation: what it does with its
// command line and with a station another editor holds.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>

namespace {

// exitCode stays -1 when the run did not end in time; messages holds the text of the message log.
struct Outcome {
    int exitCode = -1;
    std::string messages;
};

// Starts the editor copied into the installation, as the manager does.
void Start(QProcess& p, const vtest::ScratchInstall& install, const QStringList& arguments) {
    // Copied with overwrite on every start, so repeated runs in one installation use the current
    // binary.
    std::filesystem::copy_file(YARDBOOK_BINARY, install.Path("Yardbook"),
                               std::filesystem::copy_options::overwrite_existing);
    auto env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI start without a display; the log variable points
    // messages at a file the tests read.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANDREL_MESSAGE_LOG", QString::fromStdString(install.Path("messages.log")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(install.Base()));
    p.start(QString::fromStdString(install.Path("Yardbook")), arguments);
}

// Runs the editor to its end and collects its exit code and messages. After 30 seconds it kills
// the process and returns a default Outcome with exit code -1. The log is removed after reading so
// that the next run in the same installation starts without one, since callers check that the log
// begins with a message number.
Outcome Yardbook(const vtest::ScratchInstall& install, const QStringList& arguments) {
    QProcess p;
    Start(p, install, arguments);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    Outcome run;
    run.exitCode = p.exitCode();
    QFile log(QString::fromStdString(install.Path("messages.log")));
    // With no log file the messages stay empty.
    if (log.open(QIODevice::ReadOnly)) run.messages = log.readAll().toStdString();
    QFile::remove(log.fileName());
    return run;
}

}  // namespace

TEST(YardbookProcess, TheStationIsLockedWhileTheEditorRunsAndReleasedAtItsEnd) {
    vtest::ScratchInstall install("Yardbook");
    install.CopyInstalled("Lang/Yardbook.xml");
    install.CopyInstalled("Dic");
    install.CopyInstalled("Xsl");
    install.CopyInstalled("Data/322905_TRA.xml");
    install.WriteCp1251("vandrel.ini",
                        "[Pub]\r\nLang=UKR\r\n[Yardbook_Editor]\r\nStation=322905\r\nParkSystem=1\r\nPark=1\r\n"
                        "Track=2\r\n");
    // Started without waiting, since the lock can only be seen while the editor runs.
    QProcess p;
    Start(p, install, {"322905"});
    const auto doc = [&] { return vtest::FromCp1251(vtest::ReadFile(install.Path("Data/322905_TRA.xml"))); };
    bool locked = false;
    // Polls up to 300 times at 50 ms intervals, about 15 seconds, re-reading the file each time.
    for (int i = 0; i < 300 && !locked; ++i) {
        QThread::msleep(50);
        locked = doc().find("pr_locked=\"1\"") != std::string::npos;
    }
    ASSERT_TRUE(locked);
    p.terminate();  // the system's request to end: closed as the user would
    ASSERT_TRUE(p.waitForFinished(30000));
    // Exit code 0 with pr_locked back at "0" shows that the end request went through the normal
    // close, which releases the lock and writes the selection.
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_NE(doc().find("pr_locked=\"0\""), std::string::npos);
    const std::string ini = vtest::FromCp1251(vtest::ReadFile(install.Path("vandrel.ini")));
    for (const char* line : {"Station=322905", "ParkSystem=1", "Park=1", "Track=2"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
    // A run without messages leaves no message log behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(install.Path("messages.log"))));
}

TEST(YardbookProcess, ALockedStationIsRefusedAndLeftByteForByte) {
    vtest::ScratchInstall install("Yardbook");
    install.CopyInstalled("Lang/Yardbook.xml");
    install.CopyInstalled("Dic");
    install.CopyInstalled("Xsl");
    // The ini holds another station's selection, Station=1 and Park=3, to show that it gets
    // overwritten.
    install.WriteCp1251("vandrel.ini", "[Pub]\r\nLang=UKR\r\n[Yardbook_Editor]\r\nStation=1\r\nPark=3\r\n");
    install.WriteCp1251("Data/012345_TRA.xml", vtest::StationXml("012345", "pr_locked=\"1\""));
    const std::string before = vtest::ReadFile(install.Path("Data/012345_TRA.xml"));
    const Outcome run = Yardbook(install, {"012345"});
    EXPECT_EQ(run.exitCode, 1);
    // rfind with start 0 checks that the log begins with message 46.
    EXPECT_EQ(run.messages.rfind("46|", 0), 0u) << run.messages;
    EXPECT_EQ(vtest::ReadFile(install.Path("Data/012345_TRA.xml")), before);
    // The settings are written even so: this station, nothing selected.
    const std::string ini = vtest::FromCp1251(vtest::ReadFile(install.Path("vandrel.ini")));
    // "012345" is saved as the number 12345, and Park=0 replaces the old 3.
    EXPECT_NE(ini.find("Station=12345"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Park=0"), std::string::npos) << ini;
}

TEST(YardbookProcess, AnythingButAStationCodeOpensNothing) {
    vtest::ScratchInstall install("Yardbook");
    install.CopyInstalled("Dic");
    // A document outside Data/ that a path in the argument could reach.
    install.WriteCp1251("x_TRA.xml", vtest::StationXml("000000"));
    install.WriteCp1251("Data/000000_TRA.xml", vtest::StationXml("000000"));
    const std::string outside = vtest::ReadFile(install.Path("x_TRA.xml"));
    const std::string zero = vtest::ReadFile(install.Path("Data/000000_TRA.xml"));
    // Each list is refused with exit code 1 and message 37. The lists cover no argument, paths, 0,
    // seven digits, a negative code read as an option, and a first non-option argument that is not
    // a number.
    const QStringList cases[] = {{}, {"../x"}, {"../Data/000000"}, {"0"}, {"1234567"}, {"-12345"}, {"abc", "12345"}};
    for (const QStringList& arguments : cases) {
        const Outcome run = Yardbook(install, arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.messages.rfind("37|", 0), 0u) << arguments.join(' ').toStdString() << ": " << run.messages;
    }
    // Neither document that a path could reach has changed.
    EXPECT_EQ(vtest::ReadFile(install.Path("x_TRA.xml")), outside);
    EXPECT_EQ(vtest::ReadFile(install.Path("Data/000000_TRA.xml")), zero);
}
