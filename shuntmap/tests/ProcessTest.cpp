// Shuntmap as a process in a scratch installation, started from the
// installation folder as the manager starts it.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh scratch installation holding the built binary and the installed
// vandrel.ini, Lang, Dic, Xsl and Dot.
class ShuntmapProcess : public ::testing::Test {
protected:
    void SetUp() override {
        install = std::make_unique<vtest::ScratchInstall>("Shuntmap");
        fs::copy_file(SHUNTMAP_BINARY, install->Path("Shuntmap"));
        for (const char* part : {"vandrel.ini", "Lang", "Dic", "Xsl", "Dot"}) install->CopyInstalled(part);
    }
    // Runs offscreen with messages written to messages.log instead of being shown. The working
    // directory is the installation base, so the program's relative paths such as Data/ resolve
    // inside it.
    void Start(const QStringList& arguments) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VANDREL_MESSAGE_LOG", QString::fromStdString(install->Path("messages.log")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(install->Base()));
        process.setProgram(QString::fromStdString(install->Path("Shuntmap")));
        process.setArguments(arguments);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // A missing log reads as "", so a run that showed no message compares equal to an empty
    // string.
    std::string Log() const {
        return fs::exists(install->Path("messages.log")) ? vtest::ReadFile(install->Path("messages.log")) : "";
    }
    // Kills a process still running after a failed wait, so it cannot outlive the test and its
    // scratch folder.
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    std::unique_ptr<vtest::ScratchInstall> install;
    QProcess process;
};

}  // namespace

TEST_F(ShuntmapProcess, ALockedDocumentEndsTheProgramUntouched) {
    install->WriteCp1251("Data/123456_TRA.xml", vtest::StationXml("123456", "pr_locked=\"1\""));
    const std::string before = vtest::ReadFile(install->Path("Data/123456_TRA.xml"));
    Start({"123456"});
    ASSERT_TRUE(process.waitForFinished(15000));
    // Each log line reads as message number, title and text joined by "|".
    EXPECT_EQ(Log(), "21|Завершення роботи редактора маневрових районів...|Файл обраного роздільного пункту "
                     "<BR>в поточний момент заблокований іншим редактором.<BR>"
                     "Закрийте всі редактори Стелвар та повторіть спробу.\n");
    EXPECT_EQ(vtest::ReadFile(install->Path("Data/123456_TRA.xml")), before);
}

// Both a code with a path part and one with trailing letters must be rejected. The message names
// Data/<code>_TRA.xml as given, yet neither the file outside Data nor the real station file may
// change.
TEST_F(ShuntmapProcess, ACodeThatIsNoStationCodeIsNamedButNeverLeavesTheDataFolder) {
    // What "Data/../x_TRA.xml" would name, were the code put into the path.
    install->WriteCp1251("x_TRA.xml", vtest::StationXml("1"));
    install->WriteCp1251("Data/452108_TRA.xml", vtest::StationXml("452108"));
    const std::string outside = vtest::ReadFile(install->Path("x_TRA.xml"));
    const std::string station = vtest::ReadFile(install->Path("Data/452108_TRA.xml"));
    for (const char* code : {"../x", "452108abc"}) {
        SCOPED_TRACE(code);
        // The log is removed each round, so only this run's message is compared.
        fs::remove(install->Path("messages.log"));
        Start({code});
        ASSERT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(Log(), std::string("0|Завершення роботи редактора...|Редактор не може почати роботу.\n"
                                     "Не знайдено файла Data/") + code + "_TRA.xml.\n");
    }
    EXPECT_EQ(vtest::ReadFile(install->Path("x_TRA.xml")), outside);
    EXPECT_EQ(vtest::ReadFile(install->Path("Data/452108_TRA.xml")), station);
}

TEST_F(ShuntmapProcess, AfterANormalCloseTheDocumentIsUnlockedInItsClosedLayout) {
    install->WriteCp1251("Data/123456_TRA.xml", vtest::StationXml("123456"));
    Start({"123456"});
    const auto doc = [&] { return vtest::FromCp1251(vtest::ReadFile(install->Path("Data/123456_TRA.xml"))); };
    bool locked = false;
    // Polls up to 200 times at 50 ms, about ten seconds, until the lock appears on disk, which
    // shows the program has opened the document.
    for (int i = 0; i < 200 && !locked; ++i) {
        QThread::msleep(50);
        locked = doc().find("pr_locked=\"1\"") != std::string::npos;
    }
    ASSERT_TRUE(locked) << Log();
    // The system asks the program to end, as when the session closes; the
    // window closes as the user closes it.
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // After SIGTERM the program must exit normally and leave pr_locked at 0.
    EXPECT_NE(doc().find("pr_locked=\"0\""), std::string::npos);
    // A closed document has a line break between every two adjacent tags.
    EXPECT_EQ(doc().find("><"), std::string::npos) << doc();
    // The saved file must begin with the windows-1251 declaration followed by CRLF.
    EXPECT_EQ(doc().rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n", 0), 0u) << doc();
    EXPECT_EQ(Log(), "");
}
