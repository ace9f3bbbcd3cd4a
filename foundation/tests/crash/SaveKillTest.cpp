// A program saving a large station document is killed at random moments;
// every time the document still loads and holds the old content or the new,
// and the program's next start leaves no temporary file behind.
//
// VANDREL_KILL_RUNS sets the number of kills (a few dozen by default; the
// long run in the README uses a few hundred).
#include "TestSupport.h"
#include "Xml.h"
#include "cls_XML.h"
#include "pub_PATH.h"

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
    xmlSetProp(head, BAD_CAST "pr_locked", BAD_CAST "0");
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

    // The next start: loading and saving once more leaves the folder with the
    // document alone.
    QProcess p;
    p.start(saver, {Q(install.Base()), kCode});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    p.kill();
    p.waitForFinished(10000);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(install.Path("Data")))
        if (e.path().filename() != std::string(kCode) + "_TRA.xml") left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.size() << " files beside the document, the first " << left.front();
}
