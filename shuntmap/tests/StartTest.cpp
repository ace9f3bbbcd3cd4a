// Opening the station document: the three files, the lock, and the end. The
// document only reports; nothing is shown here (the window tests check what
// the user reads).
#include "ShuntmapFixture.h"

#include <QFile>

#include <filesystem>

using namespace shuntmap;
using namespace smtest;

namespace {

using Start = ShuntmapFixture;

}  // namespace

TEST_F(Start, LocksAndReleasesTheDocument) {
    WriteStation("123456", StationBody(""));
    doc = std::make_unique<CShuntmapDoc>(*app, "123456");
    ASSERT_EQ(doc->Start().result, StartResult::Ready);
    EXPECT_NE(FileText().find("pr_locked=\"1\""), std::string::npos);
    EXPECT_EQ(doc->StationTitle(), "Станція Вербівка");
    EXPECT_EQ(doc->Close(), CloseResult::Closed);
    EXPECT_NE(FileText().find("pr_locked=\"0\""), std::string::npos);
    // Nothing changed: the date stays.
    EXPECT_NE(FileText().find("01.02.2024 10:15"), std::string::npos);
    EXPECT_TRUE(recorder->messages.empty());
}

// Any number other than 0 is another editor's lock to this editor.
TEST_F(Start, ALockedDocumentIsLeftByteForByte) {
    for (const char* flag : {"1", "2", "-1", " 2"}) {
        SCOPED_TRACE(flag);
        WriteStation("123456", StationBody(""), flag);
        const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
        {
            CShuntmapDoc locked(*app, "123456");
            const StartOutcome outcome = locked.Start();
            EXPECT_EQ(outcome.result, StartResult::Locked);
            EXPECT_FALSE(locked.LockedByUs());
        }
        EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
    }
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(Start, AMissingFileEndsTheStartWithItsName) {
    WriteStation("123456", StationBody(""));
    const struct {
        const char* code;
        const char* remove;
        const char* named;
    } cases[] = {
        {"123456", "vandrel.ini", "vandrel.ini"},
        {"123456", "Lang/Shuntmap.xml", "Lang/Shuntmap.xml"},
        {"654321", nullptr, "Data/654321_TRA.xml"},
        // Anything but a station code is no code: it never reaches a path,
        // and the message names it as it was given.
        {"", nullptr, "Data/_TRA.xml"},
        {"../x", nullptr, "Data/../x_TRA.xml"},
        {"../Data/123456", nullptr, "Data/../Data/123456_TRA.xml"},
        {"1234567", nullptr, "Data/1234567_TRA.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.named);
        const auto rename = [&](const std::string& from, const std::string& to) {
            ASSERT_TRUE(QFile::rename(QString::fromStdString(Path(from)), QString::fromStdString(Path(to))));
        };
        if (c.remove) {
            rename(c.remove, c.remove + std::string(".off"));
        }
        StartOutcome outcome;
        {
            CShuntmapDoc missing(*app, c.code);
            outcome = missing.Start();
        }
        if (c.remove) {
            rename(c.remove + std::string(".off"), c.remove);
        }
        EXPECT_EQ(outcome.result, StartResult::MissingFile);
        EXPECT_EQ(outcome.missingFile, c.named);
    }
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_NE(FileText().find("pr_locked=\"0\""), std::string::npos);
}

// A document whose file has become a symbolic link is not written: the close
// and every save report it, with the reason, instead of passing for done.
TEST_F(Start, WritesTheFileRefusesAreReportedWithTheirReason) {
    namespace fs = std::filesystem;
    Open("");
    const fs::path file = Path("Data/123456_TRA.xml");
    fs::rename(file, Path("elsewhere.xml"));
    fs::create_symlink(Path("elsewhere.xml"), file);
    const std::string before = vtest::ReadFile(Path("elsewhere.xml"));

    int code = 0;
    EXPECT_EQ(doc->AddArea({"7", true}, code), Result::SaveFailed);
    EXPECT_FALSE(doc->LastError().Empty());
    EXPECT_EQ(doc->Save(), Result::SaveFailed);
    EXPECT_EQ(doc->Close(), CloseResult::NotWritten);
    EXPECT_FALSE(doc->LastError().Empty());
    EXPECT_EQ(vtest::ReadFile(Path("elsewhere.xml")), before);
    // The lock is given up all the same: a second close holds nothing.
    EXPECT_EQ(doc->Close(), CloseResult::Closed);
    EXPECT_TRUE(recorder->messages.empty());
}
