// A program saving a large station document is killed at random moments;
// every time the document still loads and holds the old content or the new,
// and the clean-up of the next start leaves no temporary file behind.
//
// VANDREL_KILL_RUNS sets the number of kills (a few dozen by default; the
// long run in docs/fuzzing.md uses a few hundred).
#include "TestSupport.h"
#include "StationFile.h"
#include "Xml.h"
#include "cls_XML.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* kCode = "999001";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The document as text with its lock flag cleared (and its version, which
// the manager writes with the flag): the old content and the new differ in
// nothing else.
std::string Content() {
    cls_XML xml;
    if (!xml.Load(kCode)) return "does not load: " + xml.LastError().ToString();
    xmlNodePtr head = vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(xml.Source()), "HEAD");
    if (!head) return "no HEAD";
    pub_XML::SetAttribute(xml.Source(), head, "pr_locked", "0");
    pub_XML::SetAttribute(xml.Source(), head, "version", "");
    std::string bytes;
    vandrel::SerializeDoc(xml.Source(), "UTF-8", bytes);
    return bytes;
}

}  // namespace

TEST(CrashSafety, KillingASaveNeverLosesOrCorruptsTheDocument) {
    vtest::ScratchInstall install;
    const std::string document = pub_PATH::StationFilePath(kCode);
    fs::create_directories(install.Path("Data"));
    ASSERT_EQ(QProcess::execute(Q(std::string(VANDREL_BINARY_DIR) + "/bin/genstation"), {Q(document), "3000000", kCode}), 0);
    const std::string expected = Content();
    ASSERT_GT(expected.size(), 1000000u);

    int runs = 25;
    if (const char* wanted = std::getenv("VANDREL_KILL_RUNS")) runs = std::max(1, std::atoi(wanted));
    std::mt19937 random(std::random_device{}());
    const QString saver = Q(std::string(VANDREL_BINARY_DIR) + "/bin/station_saver");
    int killedWhileSaving = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run + 1));
        QProcess p;
        p.start(saver, {Q(install.Base()), kCode});
        ASSERT_TRUE(p.waitForReadyRead(30000)) << p.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 250)(random)));
        p.kill();
        p.waitForFinished(10000);
        killedWhileSaving += p.exitStatus() == QProcess::CrashExit;
        ASSERT_EQ(Content(), expected);
    }
    EXPECT_EQ(killedWhileSaving, runs) << "the saver ended by itself";

    // The next start: the clean-up the manager runs when it starts leaves the
    // folder with the document alone. A kill between the save's naming of
    // its temporary file and the rename leaves that file behind; the
    // clean-up is what takes it away.
    vandrel::RemoveStaleStationTemporaries(install.Path("Data"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(install.Path("Data")))
        if (e.path().filename() != std::string(kCode) + "_TRA.xml" &&
            e.path().string() != vandrel::StationLockFilePath(document))
            left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.size() << " files beside the document, the first " << left.front();
}

// A save stopped between writing its temporary file and the rename, while
// the manager's start clears leftovers: the save's file stays and the save
// completes; a leftover of a save that ended is still cleared, also one of
// the same document written before the running save took its lock.
TEST(CrashSafety, TheCleanUpLeavesARunningSaveAlone) {
    vtest::ScratchInstall install;
    install.WriteCp1251("Data/999001_TRA.xml", vtest::StationXml("999001"));
    install.WriteCp1251("Data/999002_TRA.xml", vtest::StationXml("999002"));
    const std::string before = vtest::ReadFile(install.Path("Data/999001_TRA.xml"));

    QProcess saver;
    saver.start(Q(std::string(VANDREL_BINARY_DIR) + "/bin/station_saver"), {Q(install.Base()), kCode, "--pause"});
    ASSERT_TRUE(saver.waitForReadyRead(30000)) << saver.readAllStandardError().toStdString();
    ASSERT_EQ(saver.readLine().trimmed().toStdString(), "written");
    // The save's temporary file has a name only where the file system gives
    // unnamed files no room; stand-ins of the same age show what the
    // clean-up makes of one either way.
    std::vector<std::string> running;
    for (const auto& e : fs::directory_iterator(install.Path("Data")))
        if (e.path().filename().string().rfind("999001_TRA.xml.", 0) == 0) running.push_back(e.path().string());
    install.Write("Data/999001_TRA.xml.Qq11Ww", "<D><HEAD");  // as the running save's own
    running.push_back(install.Path("Data/999001_TRA.xml.Qq11Ww"));
    install.Write("Data/999002_TRA.xml.Ab12Cd", "<D><HEAD");  // its save was killed
    install.Write("Data/999001_TRA.xml.Zz99Yy", "<D><HEAD");  // killed before the running save began
    fs::last_write_time(install.Path("Data/999001_TRA.xml.Zz99Yy"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(vandrel::RemoveStaleStationTemporaries(install.Path("Data")), 2);
    for (const std::string& file : running) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(install.Path("Data/999002_TRA.xml.Ab12Cd")));
    EXPECT_FALSE(fs::exists(install.Path("Data/999001_TRA.xml.Zz99Yy")));

    saver.write("\n");
    ASSERT_TRUE(saver.waitForFinished(30000));
    EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
    EXPECT_NE(vtest::ReadFile(install.Path("Data/999001_TRA.xml")), before);  // the new date is in
    cls_XML xml;
    EXPECT_TRUE(xml.Load(kCode));

    // Once the save has ended, what is left of it is a leftover.
    EXPECT_EQ(vandrel::RemoveStaleStationTemporaries(install.Path("Data")), 1);
}

// The programs themselves killed at random moments while they save a large
// station: the parks-and-tracks editor while it takes the station (a save of
// the whole document in its on-disk form), and the manager while its start
// releases the lock flag an editor left. Nothing is lost or corrupted.
TEST(CrashSafety, KillingTheEditorOrTheManagerWhileTheySaveLosesNothing) {
    vtest::ScratchInstall install;
    for (const char* what : {"Lang", "Dic", "Xsl", "vandrel.ini"}) install.CopyInstalled(what);
    const std::string document = pub_PATH::StationFilePath(kCode);
    fs::create_directories(install.Path("Data"));
    ASSERT_EQ(QProcess::execute(Q(std::string(VANDREL_BINARY_DIR) + "/bin/genstation"), {Q(document), "3000000", kCode}), 0);
    const std::string expected = Content();
    ASSERT_GT(expected.size(), 1000000u);
    for (const char* program : {YARDBOOK_BINARY, STATIONDESK_BINARY})
        fs::copy_file(program, install.Path(fs::path(program).filename().string()), fs::copy_options::overwrite_existing);

    int runs = 12;
    if (const char* wanted = std::getenv("VANDREL_KILL_RUNS")) runs = std::max(1, std::atoi(wanted) / 2);
    std::mt19937 random(std::random_device{}());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VANDREL_MESSAGE_LOG", Q(install.Path("messages.log")));
    int changed = 0;
    for (const char* program : {"Yardbook", "Stationdesk"}) {
        const bool editor = std::string(program) == "Yardbook";
        for (int run = 0; run < runs; ++run) {
            SCOPED_TRACE(std::string(program) + ", kill " + std::to_string(run + 1));
            // The editor finds the station free; the manager finds a flag to release.
            vandrel::XmlError error;
            ASSERT_TRUE(vandrel::SetHeadAttributes(document, {{"pr_locked", editor ? "0" : "1"}, {"version", "0"}}, &error))
                << error.ToString();
            const std::string before = vtest::ReadFile(document);
            QProcess p;
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(Q(install.Base()));
            p.start(Q(install.Path(program)), editor ? QStringList{kCode} : QStringList{});
            ASSERT_TRUE(p.waitForStarted(10000));
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
            p.kill();
            p.waitForFinished(10000);
            changed += vtest::ReadFile(document) != before;
            ASSERT_EQ(Content(), expected);
            vandrel::RemoveStaleStationTemporaries(install.Path("Data"));
        }
    }
    std::printf("%d of %d kills came after the program had written the document\n", changed, 2 * runs);
}

namespace {

// Runs the saver as the user `uid` of the group `gid` (no account needed),
// with a runtime folder of its own.
void StartAs(QProcess& p, int uid, int gid, const std::string& runtime, const QStringList& args) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", Q(runtime));
    p.setProcessEnvironment(env);
    p.start("setpriv", QStringList{"--reuid=" + QString::number(uid), "--regid=" + QString::number(gid),
                                   "--groups=" + QString::number(gid), "--",
                                   Q(std::string(VANDREL_BINARY_DIR) + "/bin/station_saver")} +
                           args);
}

}  // namespace

// Two engineers of the installation's group, each with a runtime folder of
// their own: one's save is stopped before its rename while the other's
// manager starts and clears leftovers; the save completes. While one has
// the station open, the other's start leaves its lock flag alone, and the
// other's editor is refused.
TEST(CrashSafety, TwoUsersSeeEachOthersLocks) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users needs root";
    if (QProcess::execute("setpriv", {"--version"}) != 0) GTEST_SKIP() << "no setpriv";
    constexpr int kGroup = 61000, kFirst = 61001, kSecond = 61002;
    vtest::ScratchInstall install;
    install.WriteCp1251("Data/999001_TRA.xml", vtest::StationXml("999001"));
    const std::string document = install.Path("Data/999001_TRA.xml");
    // The shared installation: traversable by all, its data folder the group's.
    for (fs::path p = fs::path(install.Base()).parent_path(); p != p.root_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    ASSERT_EQ(::chown(install.Path("Data").c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(install.Path("Data").c_str(), 02775), 0);
    ASSERT_EQ(::chown(document.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(document.c_str(), 0664), 0);
    const QTemporaryDir runtimes;
    const std::string first = runtimes.path().toStdString() + "/first", second = runtimes.path().toStdString() + "/second";
    for (const std::string& r : {first, second}) {
        fs::create_directories(r);
        fs::permissions(r, fs::perms::all);
    }
    for (fs::path p = runtimes.path().toStdString(); p != p.root_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
    const std::string before = vtest::ReadFile(document);

    QProcess saver;
    StartAs(saver, kFirst, kGroup, first, {Q(install.Base()), kCode, "--pause"});
    ASSERT_TRUE(saver.waitForReadyRead(30000)) << saver.readAllStandardError().toStdString();
    ASSERT_EQ(saver.readLine().trimmed().toStdString(), "written");
    // The save's temporary file may have no name yet; a stand-in of the same
    // age shows what the other's clean-up makes of it.
    install.Write("Data/999001_TRA.xml.Qq11Ww", "<D><HEAD");
    QProcess cleanUp;
    StartAs(cleanUp, kSecond, kGroup, second, {Q(install.Base()), kCode, "--clean-up"});
    ASSERT_TRUE(cleanUp.waitForFinished(30000));
    EXPECT_EQ(cleanUp.exitCode(), 0) << cleanUp.readAllStandardError().toStdString();
    EXPECT_EQ(cleanUp.readAllStandardOutput().trimmed().toStdString(), "0") << "the running save's file was taken";
    EXPECT_TRUE(fs::exists(install.Path("Data/999001_TRA.xml.Qq11Ww")));
    saver.write("\n");
    ASSERT_TRUE(saver.waitForFinished(30000));
    EXPECT_EQ(saver.exitCode(), 0) << saver.readAllStandardError().toStdString();
    EXPECT_NE(vtest::ReadFile(document), before) << "the save did not complete";
    {
        cls_XML xml;
        EXPECT_TRUE(xml.Load(kCode)) << xml.LastError().ToString();
    }

    // The first engineer opens the station for editing.
    ASSERT_EQ(::chmod(document.c_str(), 0664), 0);
    QProcess editor;
    StartAs(editor, kFirst, kGroup, first, {Q(install.Base()), kCode, "--hold"});
    ASSERT_TRUE(editor.waitForReadyRead(30000)) << editor.readAllStandardError().toStdString();
    ASSERT_EQ(editor.readLine().trimmed().toStdString(), "open");
    const std::string open = vtest::ReadFile(document);
    ASSERT_NE(open.find("pr_locked=\"1\""), std::string::npos);
    // The second's manager starts: the flag of a live editor stays.
    vandrel::XmlError error;
    EXPECT_TRUE(vandrel::SetHeadAttributes(document, {{"pr_locked", "0"}}, &error)) << error.ToString();
    EXPECT_EQ(vtest::ReadFile(document), open);
    // Even a flag cleared by hand does not let a second editor in.
    std::string cleared = open;
    cleared.replace(cleared.find("pr_locked=\"1\""), 13, "pr_locked=\"0\"");
    vtest::WriteFile(document, cleared);
    QProcess other;
    StartAs(other, kSecond, kGroup, second, {Q(install.Base()), kCode, "--hold"});
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitCode(), 3) << other.readAllStandardError().toStdString();
    vtest::WriteFile(document, open);
    editor.write("\n");
    ASSERT_TRUE(editor.waitForFinished(30000));
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    // Once it has closed, a flag left set is a leftover the manager clears.
    std::string stale = vtest::ReadFile(document);
    stale.replace(stale.find("pr_locked=\"0\""), 13, "pr_locked=\"1\"");
    vtest::WriteFile(document, stale);
    EXPECT_TRUE(vandrel::SetHeadAttributes(document, {{"pr_locked", "0"}}, &error)) << error.ToString();
    EXPECT_NE(vtest::ReadFile(document).find("pr_locked=\"0\""), std::string::npos);
}
