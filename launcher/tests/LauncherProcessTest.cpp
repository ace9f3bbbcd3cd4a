// Stelvar as a process, in a scratch installation folder whose path holds
// blanks, with the real archiver and a stand-in for the station manager that
// records how it was started.
#include "TestSupport.h"
#include "pub_INI.h"
#include "pub_SHELL.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(STELVAR_BINARY, install.Path("Stelvar"));
        fs::create_symlink("/usr/bin/7za", install.Path("7za"));
        install.Write("Stationdesk", "#!/bin/sh\necho \"$#|$VANDREL_WINDOW_STATE\" >> \"$(dirname \"$0\")/manager.log\"\n");
        fs::permissions(install.Path("Stationdesk"), fs::perms::owner_all);
        install.CopyInstalled("vandrel.ini");
    }

    // Runs Stelvar to its end and waits a moment for what it started.
    int Run() {
        QProcess p;
        p.setProgram(QString::fromStdString(install.Path("Stelvar")));
        p.setWorkingDirectory("/");
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    }

    std::string ManagerLog(bool expectStarted = true) {
        const QString log = QString::fromStdString(install.Path("manager.log"));
        for (int i = 0; expectStarted && i < 100 && !QFileInfo::exists(log); ++i) QThread::msleep(50);
        if (!expectStarted) QThread::msleep(300);
        return vtest::ReadFile(install.Path("manager.log"));
    }

    // An update archive in Tmp/ holding a new program file and a language file.
    std::string MakeUpdate() {
        install.Write("Tmp/pack/Lang/Stationdesk.xml", "<BODY/>");
        install.Write("Tmp/pack/Actwriter", "new program");
        const std::string archive = install.Path("Tmp/Update 2009-03-15 14'07'05.7z");
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(install.Path("Tmp/pack")));
        p.start("/usr/bin/7za", {"a", "-t7z", QString::fromStdString(archive), "Lang", "Actwriter"});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0);
        fs::remove_all(install.Path("Tmp/pack"));
        return archive;
    }

    vtest::ScratchInstall install{"Stelvar"};
};

}  // namespace

TEST_F(Launcher, WithoutUpdateCreatesTmpAndStartsTheManagerMaximized) {
    fs::remove_all(install.Path("Tmp"));
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(fs::is_directory(install.Path("Tmp")));
    EXPECT_EQ(ManagerLog(), "0|maximized\n");
}

TEST_F(Launcher, EmptiesTmpOfFilesLeftByEarlierRuns) {
    install.Write("Tmp/Export 2009-03-15 14'07'05.7z", "old");
    install.Write("Tmp/print.xml", "old");
    fs::create_directories(install.Path("Tmp/folder"));
    Run();
    EXPECT_FALSE(fs::exists(install.Path("Tmp/Export 2009-03-15 14'07'05.7z")));
    EXPECT_FALSE(fs::exists(install.Path("Tmp/print.xml")));
    EXPECT_TRUE(fs::is_directory(install.Path("Tmp/folder")));  // folders are passed over
}

TEST_F(Launcher, UnpacksAPendingUpdateOnceWithTheRealArchiver) {
    const std::string archive = MakeUpdate();
    install.Write("Actwriter", "old program");
    ASSERT_TRUE(pub_INI::SetIni("Stationdesk", "UpdateFile", archive));
    const std::string iniBefore = vtest::ReadFile(install.Path("vandrel.ini"));

    Run();
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "new program");
    EXPECT_EQ(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")), "<BODY/>");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_FALSE(fs::exists(archive));  // Tmp/ was emptied after the update
    EXPECT_EQ(ManagerLog(), "0|maximized\n");
    // Only the key changed in the settings file.
    std::string expected = iniBefore;
    const std::string line = "UpdateFile=" + archive;
    expected.replace(expected.find(line), line.size(), "UpdateFile=");
    EXPECT_EQ(vtest::ReadFile(install.Path("vandrel.ini")), expected);

    // A second start does not unpack again.
    install.Write("Actwriter", "kept");
    Run();
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "kept");
}

TEST_F(Launcher, ADamagedUpdateIsClearedAndTheManagerStillStarts) {
    install.Write("Tmp/Update.7z", "not an archive");
    pub_INI::SetIni("Stationdesk", "UpdateFile", install.Path("Tmp/Update.7z"));
    Run();
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_EQ(ManagerLog(), "0|maximized\n");
}

TEST_F(Launcher, ASecondLauncherWhileTheFirstRunsStartsNothing) {
    // This process holds the instance of this installation, as a running
    // Stelvar would.
    pub_SHELL::InstanceGuard running("Stelvar");
    ASSERT_TRUE(running.TryAcquire());
    install.Write("Tmp/left.txt", "x");
    const std::string archive = MakeUpdate();
    pub_INI::SetIni("Stationdesk", "UpdateFile", archive);

    Run();
    EXPECT_EQ(ManagerLog(false), "");
    EXPECT_TRUE(fs::exists(install.Path("Tmp/left.txt")));
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), archive);
    EXPECT_FALSE(fs::exists(install.Path("Actwriter")));
}

TEST_F(Launcher, AMissingManagerEndsWithoutASign) {
    fs::remove(install.Path("Stationdesk"));
    QProcess p;
    p.setProgram(QString::fromStdString(install.Path("Stelvar")));
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
}
