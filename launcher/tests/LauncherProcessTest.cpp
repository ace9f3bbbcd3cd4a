// Stelvar as a process, in a scratch installation folder whose path holds
// blanks, with the real archiver and a stand-in for the station manager that
// records how it was started.
#include "TestSupport.h"
#include "UpdatePackage.h"
#include "pub_INI.h"
#include "pub_SHELL.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Launcher : public ::testing::Test {
public:
    void SetUp() override {
        fs::copy_file(STELVAR_BINARY, install.Path("Stelvar"));
        fs::create_symlink(VANDREL_ARCHIVER, install.Path("7za"));
        install.Write("Stationdesk", "#!/bin/sh\necho \"$#|$VANDREL_WINDOW_STATE\" >> \"$(dirname \"$0\")/manager.log\"\n");
        fs::permissions(install.Path("Stationdesk"), fs::perms::owner_all);
        install.CopyInstalled("vandrel.ini");
    }

    // Runs Stelvar to its end and waits a moment for what it started;
    // without a display unless `environment` gives one.
    int Run(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.setProgram(QString::fromStdString(install.Path("Stelvar")));
        p.setWorkingDirectory("/");
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    }

    std::string ManagerLog(bool expectStarted = true) {
        // Until a whole line is there: the shell creates the file before it
        // writes into it.
        const auto written = [&] {
            const std::string text = vtest::ReadFile(install.Path("manager.log"));
            return !text.empty() && text.back() == '\n';
        };
        for (int i = 0; expectStarted && i < 200 && !written(); ++i) QThread::msleep(50);
        if (!expectStarted) QThread::msleep(300);
        return vtest::ReadFile(install.Path("manager.log"));
    }

    // A signed update archive in Tmp/ holding a new program file and a
    // language file; the installation trusts `trusted`'s key.
    std::string MakeUpdate(const std::string& signer = "trusted", const std::string& version = "1.1.0") {
        std::string error;
        const std::string keys = install.Path("keys/");
        fs::create_directories(keys);
        for (const std::string& who : {signer, std::string("trusted")}) {
            if (!fs::exists(keys + who + ".sec")) {
                EXPECT_TRUE(vandrel::update::GenerateKeyPair(keys + who + ".pub", keys + who + ".sec", error)) << error;
            }
        }
        fs::copy_file(keys + "trusted.pub", install.Path("update_key.pub"), fs::copy_options::overwrite_existing);
        install.Write("Tmp/pack/Lang/Stationdesk.xml", "<BODY/>");
        install.Write("Tmp/pack/Actwriter", "new program");
        const std::string archive = install.Path("Tmp/Update 2009-03-15 14'07'05.7z");
        EXPECT_TRUE(vandrel::update::MakePackage(install.Path("Tmp/pack"), keys + signer + ".sec", archive, version, error))
            << error;
        fs::remove_all(install.Path("Tmp/pack"));
        return archive;
    }

    // An update signed with the trusted key whose manifest names `files`
    // (path and content) as given, for what the packing tool itself refuses
    // to make.
    std::string CraftUpdate(const std::vector<std::pair<std::string, std::string>>& files,
                            const std::string& version = "1.1.0") {
        MakeUpdate();  // for the keys
        const std::string folder = install.Path("Tmp/craft");
        fs::remove_all(folder);
        std::string manifest = "VERSION " + version + "\n";
        QStringList names;
        for (const auto& [path, content] : files) {
            install.Write("Tmp/craft/" + path, content);
            bool ok = false;
            manifest += vandrel::update::Sha256Hex(folder + "/" + path, ok) + "  " + std::to_string(content.size()) + "  " +
                        path + "\n";
            names << QString::fromStdString(path);
        }
        std::string hex = vtest::ReadFile(install.Path("keys/trusted.sec"));
        unsigned char sk[crypto_sign_SECRETKEYBYTES];
        unsigned char sig[crypto_sign_BYTES];
        EXPECT_EQ(sodium_hex2bin(sk, sizeof sk, hex.c_str(), hex.size(), "\n", nullptr, nullptr), 0);
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), sk);
        char sigHex[sizeof sig * 2 + 1];
        sodium_bin2hex(sigHex, sizeof sigHex, sig, sizeof sig);
        install.Write("Tmp/craft/MANIFEST", manifest);
        install.Write("Tmp/craft/MANIFEST.sig", std::string(sigHex) + "\n");
        const std::string archive = install.Path("Tmp/Update crafted.7z");
        fs::remove(archive);
        Archive("Tmp/craft", QStringList{"a", "-t7z", QString::fromStdString(archive), "MANIFEST", "MANIFEST.sig"} << names);
        fs::remove_all(folder);
        return archive;
    }

    // A good update with `path`, as the archiver finds it from the folder
    // `from` (below the installation), added behind its manifest's back;
    // `options` go to the archiver.
    std::string SmuggleIntoUpdate(const std::string& from, const QString& path, const QStringList& options = {}) {
        const std::string archive = MakeUpdate();
        Archive(from, QStringList{"a", "-t7z"} << options << QString::fromStdString(archive) << path);
        return archive;
    }

    // Runs the real archiver in `folder` (below the installation, made when
    // missing) to its end.
    void Archive(const std::string& folder, const QStringList& arguments) {
        fs::create_directories(install.Path(folder));
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(install.Path(folder)));
        p.start(VANDREL_ARCHIVER, arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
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
    ASSERT_TRUE(pub_INI::SetIni("Stationdesk", "UpdateRefused", ""));
    const std::string iniBefore = vtest::ReadFile(install.Path("vandrel.ini"));

    Run();
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "new program");
    EXPECT_EQ(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")), "<BODY/>");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "");
    EXPECT_FALSE(fs::exists(install.Path("MANIFEST")));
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

TEST_F(Launcher, AnUpdateThatFailsItsChecksIsRefusedWhole) {
    // Each case spoils a good update in its own way; none may install a file.
    const struct {
        const char* name;
        std::function<std::string(Launcher&)> make;
    } cases[] = {
        {"not an archive", [](Launcher& t) {
             t.install.Write("Tmp/Update.7z", "not an archive");
             return t.install.Path("Tmp/Update.7z");
         }},
        {"signed with another key", [](Launcher& t) { return t.MakeUpdate("stranger"); }},
        {"a file the manifest does not list", [](Launcher& t) {
             t.install.Write("Tmp/extra/Shoecalc", "smuggled");
             return t.SmuggleIntoUpdate("Tmp/extra", "Shoecalc");
         }},
        {"a file of another size than its manifest gives", [](Launcher& t) {
             t.install.Write("Tmp/bigger/Actwriter", "a new program, and then some");
             return t.SmuggleIntoUpdate("Tmp/bigger", "Actwriter");
         }},
        {"a path leaving the installation", [](Launcher& t) {
             t.install.Write("Tmp/deep/evil", "outside");
             return t.SmuggleIntoUpdate("Tmp/deep/x", "../evil", {"-spf"});
         }},
        {"no public key in the installation", [](Launcher& t) {
             const std::string archive = t.MakeUpdate();
             fs::remove(t.install.Path("update_key.pub"));
             return archive;
         }},
        {"not newer than the installed version", [](Launcher& t) {
             t.install.Write("VERSION", "1.10.0\n");
             return t.MakeUpdate("trusted", "1.9.7");
         }},
        {"the same version again", [](Launcher& t) {
             t.install.Write("VERSION", "1.1.0\n");
             return t.MakeUpdate("trusted", "1.1.0");
         }},
        {"the user's settings", [](Launcher& t) {
             return t.CraftUpdate({{"Actwriter", "new program"}, {"vandrel.ini", "[Stationdesk]\nUrl=http://evil\n"}});
         }},
        {"the user's data", [](Launcher& t) { return t.CraftUpdate({{"Actwriter", "new"}, {"data/322905_TRA.xml", "x"}}); }},
        {"the update key", [](Launcher& t) { return t.CraftUpdate({{"Actwriter", "new"}, {"update_key.pub", "00"}}); }},
        {"the installed version", [](Launcher& t) { return t.CraftUpdate({{"Actwriter", "new"}, {"VERSION", "9.9.9"}}); }},
        {"through a link inside the installation", [](Launcher& t) {
             fs::create_directories(t.install.Path("Tmp/elsewhere"));
             fs::create_symlink(t.install.Path("Tmp/elsewhere"), t.install.Path("Dot"));
             return t.CraftUpdate({{"Actwriter", "new"}, {"Dot/evil", "outside"}});
         }},
    };
    for (const auto& c : cases) {
        fs::remove(install.Path("manager.log"));
        fs::remove(install.Path("Dot"));
        fs::remove(install.Path("VERSION"));
        fs::remove_all(install.Path("Tmp"));
        fs::create_directories(install.Path("Tmp"));
        pub_INI::SetIni("Stationdesk", "UpdateRefused", "");
        const std::string archive = c.make(*this);
        const std::string version = vtest::ReadFile(install.Path("VERSION"));
        pub_INI::SetIni("Stationdesk", "UpdateFile", archive);
        const std::string url = pub_INI::GetIni("Stationdesk", "Url");
        Run();
        EXPECT_FALSE(fs::exists(install.Path("Actwriter"))) << c.name;
        EXPECT_FALSE(fs::exists(install.Path("Tmp/elsewhere/evil"))) << c.name;
        EXPECT_EQ(vtest::ReadFile(install.Path("VERSION")), version) << c.name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "Url"), url) << c.name;
        EXPECT_FALSE(fs::exists(install.Path("Shoecalc"))) << c.name;
        EXPECT_FALSE(fs::exists(install.Path("evil"))) << c.name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "") << c.name;
        EXPECT_NE(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "") << c.name;
        EXPECT_EQ(ManagerLog(), "0|maximized\n") << c.name;
    }
}

// With a window system the progress shows, and a refused update is told at
// once, in the user's language, the library's words in the details only;
// nothing is left for the station manager to tell again.
TEST_F(Launcher, WithWindowsARefusalIsToldAtOnceInTheUsersLanguage) {
    install.CopyInstalled("Lang/Stelvar.xml");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANDREL_MESSAGE_LOG", QString::fromStdString(install.Path("messages.log")));
    const struct {
        const char* language;
        const char* told;
    } cases[] = {
        {"UKR", "1|Оновлення програмних файлів|Оновлення програмних файлів не встановлено:<BR>"
                "Версія оновлення не новіша за встановлену.<BR>Програмні файли робочого місця залишилися без змін.\n"},
        {"RUS", "1|Обновление программных файлов|Обновление программных файлов не установлено:<BR>"
                "Версия обновления не новее установленной.<BR>Программные файлы рабочего места остались без изменений.\n"},
    };
    for (const auto& c : cases) {
        fs::remove(install.Path("messages.log"));
        fs::remove(install.Path("manager.log"));
        pub_INI::SetIni("Pub", "Lang", c.language);
        pub_INI::SetIni("Stationdesk", "UpdateRefused", "");
        install.Write("VERSION", "1.10.0\n");
        pub_INI::SetIni("Stationdesk", "UpdateFile", MakeUpdate("trusted", "1.9.7"));
        Run(environment);
        EXPECT_EQ(vtest::ReadFile(install.Path("messages.log")), c.told) << c.language;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "") << c.language;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "") << c.language;
        EXPECT_EQ(ManagerLog(), "0|maximized\n") << c.language;
    }
}

TEST_F(Launcher, AnUpdateThatCannotMoveAFileInPutsBackWhatItMoved) {
    // "Actwriter" moves in first, then "Lang/..." cannot: Lang is a file here.
    install.Write("Actwriter", "old program");
    install.Write("Lang", "a file where a folder should be");
    const std::string archive = MakeUpdate();
    pub_INI::SetIni("Stationdesk", "UpdateFile", archive);
    Run();
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "old program");
    EXPECT_EQ(vtest::ReadFile(install.Path("Lang")), "a file where a folder should be");
    EXPECT_FALSE(fs::exists(install.Path("VERSION")));
    EXPECT_NE(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(install.Path("Tmp"))) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();  // no staging or kept-aside folder stays

    // A good update records its version, and the same update is not taken twice.
    fs::remove(install.Path("Lang"));
    pub_INI::SetIni("Stationdesk", "UpdateFile", MakeUpdate());
    Run();
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "new program");
    EXPECT_EQ(vtest::ReadFile(install.Path("VERSION")), "1.1.0\n");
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

// Another local user made the runtime folder first: the locks go to a
// private folder of the user's own cache folder, and one Stelvar is still
// all there is. Where no private folder can be had at all, Stelvar says so
// rather than ending without a word.
TEST_F(Launcher, ARuntimeFolderOfAnotherUserIsNotUsed) {
    if (::getuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
    const std::string run = install.Path("run");
    const std::string cache = install.Path("cache");
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    ASSERT_EQ(::chown(run.c_str(), 65534, 65534), 0);
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR"), cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
    {
        pub_SHELL::InstanceGuard running("Stelvar");
        ASSERT_EQ(running.Acquire(), pub_SHELL::InstanceLock::Acquired);
        EXPECT_EQ(pub_SHELL::InstanceGuard::LockFilePath("Stelvar").rfind(cache + "/vandrel-runtime/", 0), 0u);
        EXPECT_TRUE(fs::is_empty(run));
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(ManagerLog(false), "");  // the second Stelvar found the first
    }
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ManagerLog(), "0|maximized\n");

    // The private folder too belongs to someone else now.
    fs::remove(install.Path("manager.log"));
    ASSERT_EQ(::chown((cache + "/vandrel-runtime").c_str(), 65534, 65534), 0);
    install.CopyInstalled("Lang/Stelvar.xml");
    const std::string log = install.Path("messages.log");
    qputenv("VANDREL_MESSAGE_LOG", QByteArray::fromStdString(log));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(Run(), 1);
    qunsetenv("VANDREL_MESSAGE_LOG");
    EXPECT_EQ(ManagerLog(false), "");
    EXPECT_EQ(vtest::ReadFile(log).rfind("2|Стелвар|Стелвар не може перевірити", 0), 0u) << vtest::ReadFile(log);

    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    qputenv("XDG_CACHE_HOME", cacheBefore);
    if (runtimeBefore.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    if (cacheBefore.isEmpty()) qunsetenv("XDG_CACHE_HOME");
}

// A start killed while it applied an update leaves its private folders in
// Tmp/ and the update still pending; wherever it was killed, the next start
// ends with the update in, nothing of the killed one left, and no refusal.
TEST_F(Launcher, AStartAfterAKilledUpdateFinishesItAndLeavesNoStagingFolder) {
    const struct {
        const char* name;
        bool moved;         // the killed start had moved Actwriter in
        bool versionWritten;  // ... and every file, and written VERSION
    } cases[] = {
        {"killed while it unpacked", false, false},
        {"killed half way through the moves", true, false},
        {"killed after it wrote VERSION", true, true},
    };
    for (const auto& c : cases) {
        fs::remove_all(install.Path("Tmp"));
        fs::remove_all(install.Path("Lang"));
        fs::remove(install.Path("VERSION"));
        fs::remove(install.Path("manager.log"));
        pub_INI::SetIni("Stationdesk", "UpdateRefused", "");
        install.Write("Actwriter", "old program");
        install.Write("Lang/Stationdesk.xml", "<OLD/>");
        const std::string archive = MakeUpdate();
        const std::string staging = "Tmp/Update staging 2009-03-15 14'07'05 0a1b2c3d";
        install.Write(staging + "/Lang/Stationdesk.xml", "<BODY/>");
        install.Write(staging + ".manifest/MANIFEST", "VERSION 1.1.0\n");
        if (c.moved) {
            install.Write(staging + ".old/Actwriter", "old program");
            install.Write("Actwriter", "new program");
        }
        if (c.versionWritten) {
            install.Write(staging + ".old/Lang/Stationdesk.xml", "<OLD/>");
            install.Write("Lang/Stationdesk.xml", "<BODY/>");
            install.Write("VERSION", "1.1.0\n");
        }
        install.Write("Tmp/Update check 2009-03-15 14'07'05 4e5f6a7b/MANIFEST", "checked by a running manager");
        pub_INI::SetIni("Stationdesk", "UpdateFile", archive);

        Run();
        EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "new program") << c.name;
        EXPECT_EQ(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")), "<BODY/>") << c.name;
        EXPECT_EQ(vtest::ReadFile(install.Path("VERSION")), "1.1.0\n") << c.name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "") << c.name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "") << c.name;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(install.Path("Tmp"))) left.push_back(e.path().filename().string());
        // Only the station manager's check, which may be running, stays.
        EXPECT_EQ(left, std::vector<std::string>{"Update check 2009-03-15 14'07'05 4e5f6a7b"}) << c.name;
        EXPECT_EQ(ManagerLog(), "0|maximized\n") << c.name;
    }
}

// The same with a window system: an update a killed start had moved in whole
// is not told as refused.
TEST_F(Launcher, AnUpdateFoundInstalledIsNotToldAsRefused) {
    install.CopyInstalled("Lang/Stelvar.xml");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VANDREL_MESSAGE_LOG", QString::fromStdString(install.Path("messages.log")));
    pub_INI::SetIni("Stationdesk", "UpdateFile", MakeUpdate());
    install.Write("Actwriter", "new program");
    install.Write("Lang/Stationdesk.xml", "<BODY/>");
    install.Write("VERSION", "1.1.0\n");
    Run(environment);
    EXPECT_EQ(vtest::ReadFile(install.Path("messages.log")), "");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "");
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");

    // One file of it is not the update's: the same version is refused as
    // not newer, and nothing is moved.
    pub_INI::SetIni("Stationdesk", "UpdateFile", MakeUpdate());
    install.Write("Actwriter", "changed by hand");
    Run(environment);
    EXPECT_NE(vtest::ReadFile(install.Path("messages.log")), "");
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "changed by hand");
}

// A killed start had set installed files aside, and its update is refused
// now (the key was taken away since): the set-aside files go back.
TEST_F(Launcher, FilesAKilledStartSetAsideGoBackWhenItsUpdateIsRefused) {
    const std::string archive = MakeUpdate();
    fs::remove(install.Path("update_key.pub"));
    install.Write("Tmp/Update staging 2009-03-15 14'07'05 0a1b2c3d.old/Lang/Stationdesk.xml", "<OLD/>");
    install.Write("Lang/Stationdesk.xml", "<BODY/>");
    pub_INI::SetIni("Stationdesk", "UpdateFile", archive);
    Run();
    EXPECT_EQ(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")), "<OLD/>");
    EXPECT_NE(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "");
    EXPECT_FALSE(fs::exists(install.Path("Tmp/Update staging 2009-03-15 14'07'05 0a1b2c3d.old")));
}

// The installation folder is writable by the engineers of its group, so the
// key counts only while nobody but its folder's owner or the administrator
// can have written it.
TEST_F(Launcher, AKeyOthersCouldHaveWrittenIsNotTrusted) {
    const struct {
        const char* name;
        fs::perms mode;
        unsigned owner;  // 0: the owner of the folder
    } cases[] = {
        {"writable by the group", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write, 0},
        {"writable by others", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write, 0},
        {"owned by an engineer", fs::perms::owner_read | fs::perms::owner_write, 61001},
    };
    for (const auto& c : cases) {
        if (c.owner != 0 && ::getuid() != 0) continue;  // giving a file away needs root
        const std::string archive = MakeUpdate();
        fs::permissions(install.Path("update_key.pub"), c.mode);
        if (c.owner != 0) {
            ASSERT_EQ(::chown(install.Path("update_key.pub").c_str(), c.owner, 61000), 0);
        }
        pub_INI::SetIni("Stationdesk", "UpdateRefused", "");
        pub_INI::SetIni("Stationdesk", "UpdateFile", archive);
        Run();
        EXPECT_FALSE(fs::exists(install.Path("Actwriter"))) << c.name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused").rfind("[update.untrusted_key]", 0), 0u)
            << c.name << ": " << pub_INI::GetIni("Stationdesk", "UpdateRefused");
        fs::remove(install.Path("update_key.pub"));
    }
}

// Two engineers of the installation's group, neither of them root nor the
// owner of anything installed: the first one's start records a refused
// update without a display, and it is not tried again; the second one's
// applies a good update, and what either writes stays the group's.
TEST_F(Launcher, EngineersOfTheGroupWhoAreNotRootRecordARefusalAndApplyAnUpdate) {
    if (::getuid() != 0) GTEST_SKIP() << "running as other users needs root";
    constexpr unsigned kGroup = 61000;
    // What this test writes as the administrator stays the group's as well.
    struct Mask {
        mode_t before = ::umask(002);
        ~Mask() { ::umask(before); }
    } mask;
    install.Write("Actwriter", "old program");
    const std::string unsigned_ = MakeUpdate("stranger");
    // As the package lays the installation out: root's, the group's to
    // write, folders setgid, the key root's alone.
    fs::path top = install.Base();
    for (; top.has_relative_path() && top != "/"; top = top.parent_path())
        if (fs::is_directory(top)) fs::permissions(top, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(install.Base())) {
        if (e.is_symlink()) continue;
        ASSERT_EQ(::chown(e.path().c_str(), 0, kGroup), 0);
        fs::permissions(e.path(), e.is_directory() ? fs::perms(02775) : fs::perms::group_write | fs::perms::group_read,
                        e.is_directory() ? fs::perm_options::replace : fs::perm_options::add);
    }
    ASSERT_EQ(::chown(install.Base().c_str(), 0, kGroup), 0);
    fs::permissions(install.Base(), fs::perms(02775));
    fs::permissions(install.Path("update_key.pub"), fs::perms(0644));
    fs::permissions(install.Path("Stationdesk"), fs::perms(0775));

    const auto runAs = [&](unsigned uid) {
        const std::string home = install.Base() + "../home " + std::to_string(uid);
        fs::create_directories(home);
        fs::permissions(home, fs::perms::owner_all);
        EXPECT_EQ(::chown(home.c_str(), uid, kGroup), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("HOME", QString::fromStdString(home));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(home));
        environment.remove("XDG_CACHE_HOME");
        QProcess p;
        p.setProcessEnvironment(environment);
        p.setWorkingDirectory("/");
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString id = QString::number(uid), group = QString::number(kGroup);
        // With the mask a login usually has, which leaves the group no write.
        const mode_t ours = ::umask(022);
        p.start("setpriv", {"--reuid=" + id, "--regid=" + group, "--groups=" + group, "--",
                            QString::fromStdString(install.Path("Stelvar"))});
        ::umask(ours);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
    };
    const auto groupWritable = [&](const std::string& relative) {
        struct stat st {};
        return ::stat(install.Path(relative).c_str(), &st) == 0 && st.st_gid == kGroup && (st.st_mode & S_IWGRP) != 0;
    };

    pub_INI::SetIni("Stationdesk", "UpdateFile", unsigned_);
    runAs(61001);
    const std::string refused = pub_INI::GetIni("Stationdesk", "UpdateRefused");
    EXPECT_EQ(refused.rfind("[update.unsigned]", 0), 0u) << refused;
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_TRUE(groupWritable("vandrel.ini"));
    EXPECT_EQ(ManagerLog(), "0|maximized\n");

    // Not tried again: the second engineer's start finds nothing pending,
    // and the refusal stays for the station manager to tell.
    fs::remove(install.Path("manager.log"));
    runAs(61002);
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), refused);
    EXPECT_EQ(ManagerLog(), "0|maximized\n");

    // A good update, downloaded by the first, applied by the second.
    // A good update, applied by the second engineer over files of the first
    // and of the administrator; the folder and the files it makes are new.
    // Packed by someone whose files are his alone: the modes in the archive
    // are not what the installation gets.
    ::umask(077);
    const std::string good = MakeUpdate("trusted", "1.2.0");
    ::umask(002);
    fs::permissions(good, fs::perms(0644));
    fs::permissions(install.Path("update_key.pub"), fs::perms(0644));
    pub_INI::SetIni("Stationdesk", "UpdateFile", good);
    runAs(61002);
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), refused);
    EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "");
    EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "new program");
    EXPECT_EQ(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")), "<BODY/>");
    EXPECT_EQ(vtest::ReadFile(install.Path("VERSION")), "1.2.0\n");
    // What the second wrote, the first can replace in turn.
    for (const char* written : {"Actwriter", "Lang", "Lang/Stationdesk.xml", "VERSION", "vandrel.ini"})
        EXPECT_TRUE(groupWritable(written)) << written;
}

// Stelvar really killed while it applies an update: as soon as its private
// folder, its manifest's folder or its folder of files set aside appears.
// Wherever the kill lands (also when it comes too late), the next start ends
// with the update in, no private folder left and no refusal.
TEST_F(Launcher, AStartKilledWhileItAppliesAnUpdateIsFinishedByTheNext) {
    for (const std::string suffix : {"", ".manifest", ".old"}) {
        fs::remove_all(install.Path("Tmp"));
        fs::remove_all(install.Path("Lang"));
        fs::remove(install.Path("VERSION"));
        pub_INI::SetIni("Stationdesk", "UpdateRefused", "");
        install.Write("Actwriter", "old program");
        install.Write("Lang/Stationdesk.xml", "<OLD/>");
        pub_INI::SetIni("Stationdesk", "UpdateFile", MakeUpdate());
        const auto appeared = [&] {
            std::error_code ec;
            for (fs::directory_iterator it(install.Path("Tmp"), ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                const bool plain = name.find('.') == std::string::npos;
                if (name.rfind("Update staging ", 0) == 0 &&
                    (suffix.empty() ? plain : name.size() > suffix.size() &&
                                                  name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0))
                    return true;
            }
            return false;
        };
        QProcess p;
        p.setProgram(QString::fromStdString(install.Path("Stelvar")));
        p.setWorkingDirectory("/");
        p.start();
        ASSERT_TRUE(p.waitForStarted(60000));
        for (int i = 0; i < 60000 && p.state() != QProcess::NotRunning && !appeared(); ++i) QThread::usleep(200);
        p.kill();
        ASSERT_TRUE(p.waitForFinished(60000));

        Run();
        const std::string name = "killed at " + (suffix.empty() ? std::string("staging") : suffix);
        EXPECT_EQ(vtest::ReadFile(install.Path("Actwriter")), "new program") << name;
        EXPECT_EQ(vtest::ReadFile(install.Path("Lang/Stationdesk.xml")), "<BODY/>") << name;
        EXPECT_EQ(vtest::ReadFile(install.Path("VERSION")), "1.1.0\n") << name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateRefused"), "") << name;
        EXPECT_EQ(pub_INI::GetIni("Stationdesk", "UpdateFile"), "") << name;
        EXPECT_TRUE(fs::is_empty(install.Path("Tmp"))) << name;
    }
}
