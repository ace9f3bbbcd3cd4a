// Actwriter as a process in a scratch installation: started by the station
// manager's window for a station, ended as the system ends it; and its
// refusals of a document it cannot open.
#include "SingleInstance.h"
#include "TestSupport.h"
#include "cls_XML.h"
#include "frm_MAIN.h"  // the station manager's window

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTreeWidget>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ActwriterProcess : public ::testing::Test {
protected:
    void SetUp() override {
        install = std::make_unique<vtest::ScratchInstall>("Stationdesk");
        fs::copy_file(ACTWRITER_BINARY, install->Path("Actwriter"));
        for (const char* part : {"vandrel.ini", "Lang", "Dic", "Xsl", "Dot"}) install->CopyInstalled(part);
        install->CopyInstalled("Data/322905_TRA.xml");
        log = install->Path("messages.log");
        qputenv("VANDREL_MESSAGE_LOG", QByteArray::fromStdString(log));
    }
    void TearDown() override { qunsetenv("VANDREL_MESSAGE_LOG"); }
    std::string File() const { return vtest::FromCp1251(vtest::ReadFile(install->Path("Data/322905_TRA.xml"))); }
    std::string Log() const { return fs::exists(log) ? vtest::ReadFile(log) : ""; }
    // Runs Actwriter to its end with `arguments`; its exit code.
    int Run(const QStringList& arguments) {
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(install->Base()));
        p.start(QString::fromStdString(install->Path("Actwriter")), arguments);
        if (!p.waitForFinished(20000)) return -1;
        return p.exitCode();
    }
    // Keeps the events flowing until `done` or ten seconds have passed.
    template <class F>
    bool WaitFor(F done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        return done();
    }

    std::unique_ptr<vtest::ScratchInstall> install;
    std::string log;
};

// The process ids of the running programs named `name` of this installation.
std::vector<pid_t> Running(const std::string& path) {
    std::vector<pid_t> pids;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::error_code ec;
        const fs::path exe = fs::read_symlink(e.path() / "exe", ec);
        if (!ec && exe == fs::path(path)) pids.push_back(static_cast<pid_t>(std::stoi(e.path().filename().string())));
    }
    return pids;
}

}  // namespace

TEST_F(ActwriterProcess, AMissingOrLockedDocumentEndsTheProgramUntouched) {
    EXPECT_EQ(Run({"654321"}), 1);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Run({}), 2);

    std::string xml = File();
    xml.replace(xml.find("pr_locked=\"0\""), 13, "pr_locked=\"1\"");
    install->WriteCp1251("Data/322905_TRA.xml", xml);
    const std::string before = vtest::ReadFile(install->Path("Data/322905_TRA.xml"));
    EXPECT_EQ(Run({"322905"}), 1);
    EXPECT_EQ(Log().rfind("4|", 0), 0u) << Log();
    EXPECT_EQ(vtest::ReadFile(install->Path("Data/322905_TRA.xml")), before);
}

TEST_F(ActwriterProcess, TheManagerStartsItAndItsEndUnlocksAndBringsTheManagerForward) {
    pub_LANG::LoadLanguageFrom(install->Path("Lang/Stationdesk.xml"), "UKR");
    vandrel::SingleInstance instance("Stationdesk");
    ASSERT_TRUE(instance.Check());
    cls_XML xml;
    manager::frm_MAIN manager(xml);
    instance.SetWindow(&manager);
    manager.Start();
    manager.show();
    manager.StationTree()->setCurrentItem(manager.StationNode("S322905"));
    manager.EditorTree()->setCurrentItem(manager.EditorNode("E2"));
    manager.StartEditor();

    // Actwriter takes the lock; the user leaves the manager minimised.
    ASSERT_TRUE(WaitFor([&] { return File().find("pr_locked=\"1\"") != std::string::npos; })) << Log();
    manager.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(manager.isMinimized());
    const auto pids = Running(install->Path("Actwriter"));
    ASSERT_EQ(pids.size(), 1u);

    // Ended as the user's session ends it, the editor closes its window.
    ::kill(pids[0], SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return Running(install->Path("Actwriter")).empty(); }));
    EXPECT_NE(File().find("pr_locked=\"0\""), std::string::npos);
    EXPECT_EQ(File().rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u);
    EXPECT_TRUE(WaitFor([&] { return !manager.isMinimized(); }));
    EXPECT_EQ(Log(), "");
}
