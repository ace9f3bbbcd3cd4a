/*
 * Tests the shell layer. Archiver command lines quote every path and parse back into program and
 * arguments. Packing and extracting go through a real archiver linked into a scratch installation.
 * A started program is observed through a line it writes into a file. One-instance locks are
 * checked, including the folders their files may live in. The program-starting checks rest on the
 * working folder, argument count, first argument and window-state variable that the started script
 * recorded.
 */
#include "TestSupport.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Links the archiver named by the VANDREL_ARCHIVER macro in as 7za at the installation's root, the
// path ArchiverPath gives.
void LinkArchiver(const vtest::ScratchInstall& install) {
    std::filesystem::create_symlink(VANDREL_ARCHIVER, install.Path("7za"));
}

// Until the started program has written its whole line: the shell creates
// the file before it writes into it.
bool WaitForFile(const std::string& path) {
    // Complete means non-empty and ending in a newline, since a file that exists may still be half
    // written.
    const auto complete = [&] {
        const std::string text = vtest::ReadFile(path);
        return !text.empty() && text.back() == '\n';
    };
    // Polls up to 200 times at 50 ms, about ten seconds, then checks once more so the result
    // reflects the final state.
    for (int i = 0; i < 200 && !complete(); ++i) QThread::msleep(50);
    return complete();
}

}  // namespace

TEST(Shell, ArchiverCommandLinesQuoteEveryPath) {
    vtest::ScratchInstall install;
    const std::string b = install.Base();
    // The output folder goes into one quoted -o argument, its trailing slash dropped.
    EXPECT_EQ(pub_SHELL::ExtractCommand(b + "Tmp/Import 2009-03-15 14'07'05.7z", b + "Data/", "e").Text(),
              "\"" + b + "7za\" e -t7z \"" + b + "Tmp/Import 2009-03-15 14'07'05.7z\" -aoa \"-o" + b + "Data\"");
    EXPECT_EQ(pub_SHELL::PackCommand(b + "Data/123456_TRA.xml", b + "Tmp/Export 1.7z").Text(),
              "\"" + b + "7za\" u -t7z \"" + b + "Tmp/Export 1.7z\" \"" + b + "Data/123456_TRA.xml\"");
    // Parse splits on blanks outside quotes and removes the quotes, including those in the middle
    // of the -o argument.
    const auto parsed = pub_SHELL::CommandLine::Parse("\"C:/S/7za\" e \"a b.7z\" -aoa -o\"C:/S/Da ta\"");
    EXPECT_EQ(parsed.program, "C:/S/7za");
    EXPECT_EQ(parsed.arguments, (std::vector<std::string>{"e", "a b.7z", "-aoa", "-oC:/S/Da ta"}));
}

TEST(Shell, PackAndExtractWithTheRealArchiver) {
    vtest::ScratchInstall install;
    LinkArchiver(install);
    install.WriteCp1251("Data/123456_TRA.xml", vtest::StationXml("123456"));
    const std::string archive = install.Path("Tmp/Export " + std::string("2009-03-15 14'07'05") + ".7z");
    EXPECT_EQ(pub_SHELL::PackArchive(install.Path("Data/123456_TRA.xml"), archive), 0);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(archive)));

    // A stale file is already in the output folder, and the comparison below proves extraction
    // replaced it.
    install.Write("Tmp/out/123456_TRA.xml", "old");
    EXPECT_EQ(pub_SHELL::ExtractArchive(archive, install.Path("Tmp/out/"), "e"), 0);
    EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/out/123456_TRA.xml")), vtest::ReadFile(install.Path("Data/123456_TRA.xml")));

    // A damaged archive fails with the archiver's exit code and nothing else.
    install.Write("Tmp/broken.7z", "7z but not really");
    // Extraction of a non-archive returns the archiver's nonzero exit code.
    EXPECT_NE(pub_SHELL::ExtractArchive(install.Path("Tmp/broken.7z"), install.Path("Tmp/out2"), "x"), 0);
    // A program that cannot be started gives -1.
    EXPECT_EQ(pub_SHELL::RunAndWait("\"" + install.Path("no such program") + "\""), -1);
}

TEST(Shell, StartProgramRunsTheInstalledProgramOrReportsItMissing) {
    vtest::ScratchInstall install;
    // The script writes one line into Tmp/started: its working folder, argument count, first
    // argument and window-state variable.
    install.Write("Actwriter", "#!/bin/sh\necho \"$PWD|$#|$1|$VANDREL_WINDOW_STATE\" > \"$PWD/Tmp/started\"\n");
    // Owner-only permissions include execute, so the script can run.
    std::filesystem::permissions(install.Path("Actwriter"), std::filesystem::perms::owner_all);
    vtest::MessageRecorder recorder;
    install.WriteCp1251("Lang/Stationdesk.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY><PUBLIC><MESSAGEs><MSG NUM=\"2\" BTN=\"16\">"
                        "<TITLE>Stationdesk</TITLE><TEXT>Не знайдено %1</TEXT></MSG></MESSAGEs></PUBLIC></BODY>");
    // A language file is loaded so that a message for the missing program could be found. The
    // recorder staying empty shows StartProgram does not present one.
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");

    ASSERT_EQ(pub_SHELL::StartProgram("Actwriter", "123456"), pub_SHELL::StartResult::Started);
    ASSERT_TRUE(WaitForFile(install.Path("Tmp/started")));
    // The program runs in the base folder without its trailing slash, gets the code as its only
    // argument and sees normal as its window state.
    EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/started")),
              pub_PATH::StripTrailingSlash(install.Base()) + "|1|123456|normal\n");
    // Removed so that the next wait sees only the second start's line.
    std::filesystem::remove(install.Path("Tmp/started"));

    ASSERT_EQ(pub_SHELL::StartProgram("Actwriter", ""), pub_SHELL::StartResult::Started);  // nothing after the path
    ASSERT_TRUE(WaitForFile(install.Path("Tmp/started")));
    EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/started")), pub_PATH::StripTrailingSlash(install.Base()) + "|0||normal\n");

    // Reported, not shown: the window layer tells it.
    EXPECT_EQ(pub_SHELL::StartProgram("Shuntmap", "123456"), pub_SHELL::StartResult::Missing);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(pub_SHELL::InstalledProgramPath("Shuntmap"), install.Base() + "Shuntmap");
}

// Locks are per name: a second guard of the same name is refused while the first lives, and a
// guard of another name is not affected.
TEST(Shell, OneInstancePerInstallation) {
    vtest::ScratchInstall install;
    pub_SHELL::InstanceGuard first("Stelvar");
    ASSERT_TRUE(first.TryAcquire());
    pub_SHELL::InstanceGuard second("Stelvar");
    EXPECT_FALSE(second.TryAcquire());
    pub_SHELL::InstanceGuard other("Stationdesk");
    EXPECT_TRUE(other.TryAcquire());
}

// The session's runtime folder holds the locks only when it is the user's
// own, private and not a link; otherwise they go to a private folder of the
// user's cache folder, and a lock held there still keeps a second instance
// out.
TEST(Shell, LocksLiveOnlyInAFolderOfTheUsersOwn) {
    vtest::ScratchInstall install;
    const std::string cache = install.Path("cache");
    const std::string fallback = cache + "/vandrel-runtime/";
    // Both variables are saved so the end of the test can restore or unset them.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR"), cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
    const struct {
        const char* name;
        std::function<std::string()> make;  // the runtime folder
        bool used;
    } cases[] = {
        {"private", [&] {
             fs::create_directories(install.Path("own"));
             fs::permissions(install.Path("own"), fs::perms::owner_all);
             return install.Path("own");
         }, true},
        {"open to others", [&] {
             fs::create_directories(install.Path("open"));
             // Others get full access, so this folder is not private.
             fs::permissions(install.Path("open"), fs::perms::owner_all | fs::perms::others_all);
             return install.Path("open");
         }, false},
        {"a link to a private folder", [&] {
             // Links to the folder the first row makes, so the rows must run in order.
             fs::create_symlink(install.Path("own"), install.Path("link"));
             return install.Path("link");
         }, false},
        {"relative", [] { return std::string("own"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string runtime = c.make();
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        const std::string lock = pub_SHELL::InstanceGuard::LockFilePath("Stelvar");
        // The lock path must start with the runtime folder when that folder is used, and with the
        // fallback under the cache folder otherwise.
        EXPECT_EQ(lock.rfind((c.used ? runtime + "/" : fallback), 0), 0u) << lock;
        pub_SHELL::InstanceGuard first("Stelvar");
        // In every row the first guard acquires and a second of the same name is refused, so the
        // fallback still keeps one instance out.
        EXPECT_EQ(first.Acquire(), pub_SHELL::InstanceLock::Acquired);
        pub_SHELL::InstanceGuard second("Stelvar");
        EXPECT_EQ(second.Acquire(), pub_SHELL::InstanceLock::HeldByOther);
    }
    // The fallback folder is left with owner-only permissions.
    EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);

    // With no private folder to be had, there is no lock, and it says so.
    fs::permissions(fallback, fs::perms::owner_all | fs::perms::others_all);
    // The runtime value is still the relative one from the last row, so with the fallback opened
    // no folder qualifies.
    pub_SHELL::InstanceGuard none("Stelvar");
    EXPECT_EQ(none.Acquire(), pub_SHELL::InstanceLock::Unavailable);

    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    qputenv("XDG_CACHE_HOME", cacheBefore);
    // qputenv with an empty value leaves the variable set but empty, so a variable that was empty
    // before is unset again.
    if (runtimeBefore.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    if (cacheBefore.isEmpty()) qunsetenv("XDG_CACHE_HOME");
}
