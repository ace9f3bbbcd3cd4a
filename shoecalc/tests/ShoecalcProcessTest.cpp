// Shoecalc as a process in a scratch installation: started as the
// parks-and-tracks editor starts it, it locks the station document, and when
// it is asked to end it unlocks the document and leaves it in its on-disk
// form; wrong command lines and refused documents open nothing.
#include "TestSupport.h"
#include "TestTrack.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>

namespace {

// The station code names the document file and is the first piece of every command line below.
const char* const kCode = "123456";

class ShoecalcProcess : public ::testing::Test {
protected:
    // Each test gets a fresh installation: the built binary, the language file, dictionaries and
    // transforms, an ini that only sets the language, and an unlocked document whose one track has
    // code 17.
    ShoecalcProcess() : install("Shoecalc") {
        std::filesystem::copy_file(SHOECALC_BINARY, install.Path("Shoecalc"));
        for (const char* what : {"Lang/Shoecalc.xml", "Dic", "Xsl"}) install.CopyInstalled(what);
        // Russian, and no settings of the calculator yet.
        install.WriteCp1251("vandrel.ini", "[Pub]\r\nLang=RUS\r\n");
        // The track's profile has marks at 0 and 300 with one 300 m area, so its length matches
        // the distance between the marks.
        document = vtest::StationXml(
            kCode, "pr_locked=\"0\"",
            "<PARKI>\r\n<PARK_SYSTEM CODE=\"1\">\r\n<PARK CODE=\"1\" NAME_FULL=\"Парк А\">\r\n<TRACK CODE=\"17\" "
            "NUM=\"5\">\r\n" +
                sctest::ProfileXml({{"стр. 1", 0}, {"стр. 2", 300}}, {{300, -1}}) +
                "\r\n<CALCs/>\r\n</TRACK>\r\n</PARK>\r\n</PARK_SYSTEM>\r\n</PARKI>");
        // The profile lists in the on-disk form too: a line break between tags.
        for (std::size_t at = document.find("><"); at != std::string::npos; at = document.find("><", at))
            document.insert(at + 1, "\r\n");
        install.WriteCp1251(File(), document);
        // These bytes, read back after the cp1251 write, are what every later check of an
        // untouched document compares against.
        original = vtest::ReadFile(install.Path(File()));
    }
    static std::string File() { return std::string("Data/") + kCode + "_TRA.xml"; }
    std::string Text() const { return vtest::FromCp1251(vtest::ReadFile(install.Path(File()))); }
    // The offscreen platform lets the windows open with no display. The message log variable makes
    // the program write its messages to messages.log, which Log reads. A failed ASSERT here
    // returns only from Start.
    void Start(QProcess& p, const QStringList& args) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VANDREL_MESSAGE_LOG", QString::fromStdString(install.Path("messages.log")));
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(install.Path("Shoecalc")), args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // With no log file this returns an empty text, which the tests treat as "no message shown".
    std::string Log() const {
        return std::filesystem::exists(install.Path("messages.log")) ? vtest::ReadFile(install.Path("messages.log")) : "";
    }

    vtest::ScratchInstall install;
    std::string document;
    std::string original;
};

}  // namespace

// The lock is written by the running process, so the file is polled up to 200 times at 50 ms,
// about ten seconds, before giving up.
TEST_F(ShoecalcProcess, LocksWhileOpenAndUnlocksOnClose) {
    QProcess p;
    Start(p, {kCode, "PARK", "17"});
    bool locked = false;
    for (int i = 0; i < 200 && !locked; ++i) {
        QThread::msleep(50);
        locked = Text().find("pr_locked=\"1\"") != std::string::npos;
    }
    ASSERT_TRUE(locked);
    EXPECT_EQ(p.state(), QProcess::Running);
    // The exit status and code checked below show that the program handles terminate as a request
    // to close and ends by itself with code 0.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // A byte comparison: the lock flag is back to 0 and the line breaks between tags are restored.
    EXPECT_EQ(vtest::ReadFile(install.Path(File())), original) << "unlocked, in its on-disk form, nothing else changed";
    EXPECT_EQ(Log(), "");
    // The start wrote the settings' defaults.
    const std::string ini = vtest::ReadFile(install.Path("vandrel.ini"));
    EXPECT_NE(ini.find("[Shoecalc]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("AxisRoundDownNum=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("BothSideBoot=0"), std::string::npos) << ini;
}

// Code 2 comes back for a malformed command line: a missing track, seven digits, a track outside
// the accepted range, or letters. Code 1 comes back for a line that is well formed but finds no
// track or no document. None of them writes a message.
TEST_F(ShoecalcProcess, RefusalsOpenNothingAndLeaveTheDocumentAsItWas) {
    const struct {
        QStringList args;
        int exitCode;
        const char* logStart;
    } cases[] = {
        {{kCode, "PARK"}, 2, ""},
        {{"1234567", "PARK", "17"}, 2, ""},
        {{kCode, "PARK", "99999"}, 2, ""},
        {{kCode, "PARK", "x"}, 2, ""},
        {{kCode, "PARK", "18"}, 1, ""},
        {{"654321", "PARK", "17"}, 1, ""},
    };
    for (const auto& c : cases) {
        QProcess p;
        Start(p, c.args);
        ASSERT_TRUE(p.waitForFinished(15000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(Log(), c.logStart);
        EXPECT_EQ(vtest::ReadFile(install.Path(File())), original) << c.args.join(' ').toStdString();
    }
    // Locked by another editor: public message 4, and the lock stays.
    std::string locked = document;
    // 13 is the length of pr_locked="0", so exactly the flag is swapped.
    locked.replace(locked.find("pr_locked=\"0\""), 13, "pr_locked=\"1\"");
    install.WriteCp1251(File(), locked);
    const std::string lockedBytes = vtest::ReadFile(install.Path(File()));
    QProcess p;
    Start(p, {kCode, "PARK", "17"});
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 1);
    // rfind from position 0 returns 0 only when the log begins with "4|", the number of the public
    // message.
    EXPECT_EQ(Log().rfind("4|", 0), 0u) << Log();
    EXPECT_NE(Log().find("заблокирован другим редактором"), std::string::npos) << Log();
    EXPECT_EQ(vtest::ReadFile(install.Path(File())), lockedBytes);
}
