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

#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* kCode = "999001";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The document as text with its lock flag cleared: the old content and the
// new differ in nothing else.
std::string Content() {
    cls_XML xml;
    if (!xml.Load(kCode)) return "does not load: " + xml.LastError().ToString();
    xmlNodePtr head = vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(xml.Source()), "HEAD");
    if (!head) return "no HEAD";
    pub_XML::SetAttribute(xml.Source(), head, "pr_locked", "0");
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
        if (e.path().filename() != std::string(kCode) + "_TRA.xml") left.push_back(e.path().filename().string());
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
