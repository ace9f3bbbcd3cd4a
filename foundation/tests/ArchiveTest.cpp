// Unpacking archives from outside with the real archiver: only 7z is opened,
// and what an archive really unpacks to is bounded as it is written.
#include "Reasons.h"
#include "ReasonMessages.h"
#include "SafeArchive.h"
#include "TestSupport.h"
#include "pub_INI.h"
#include "pub_LANG.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
namespace reason = vandrel::reason;

namespace {

class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_symlink(VANDREL_ARCHIVER, install.Path("7za"));
        install.CopyInstalled("Lang/Stationdesk.xml");
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Stationdesk.xml"), "UKR");
    }
    // Packs the files below `folder` (of the installation) into `archive`.
    void Pack(const std::string& folder, const std::string& archive) {
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(install.Path(folder)));
        p.start(VANDREL_ARCHIVER, {"a", "-t7z", QString::fromStdString(archive), "."});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0);
    }

    vtest::ScratchInstall install{"Stationdesk"};
};

}  // namespace

TEST_F(Archive, WhatPassesIsUnpackedWithItsFoldersOrWithout) {
    install.Write("src/a.txt", "first");
    install.Write("src/sub/b.txt", "second, longer");
    install.Write("src/sub/empty.txt", "");
    fs::create_directories(install.Path("src/folder"));
    const std::string archive = install.Path("good.7z");
    Pack("src", archive);
    std::vector<vandrel::ArchiveEntry> entries;
    std::string error;
    ASSERT_TRUE(vandrel::UnpackPrivately(archive, install.Path("Tmp/x"), true, entries, error)) << error;
    EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/x/a.txt")), "first");
    EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/x/sub/b.txt")), "second, longer");
    EXPECT_TRUE(fs::is_regular_file(install.Path("Tmp/x/sub/empty.txt")));
    EXPECT_TRUE(fs::is_directory(install.Path("Tmp/x/folder")));
    ASSERT_TRUE(vandrel::UnpackPrivately(archive, install.Path("Tmp/e"), false, entries, error)) << error;
    EXPECT_EQ(vtest::ReadFile(install.Path("Tmp/e/b.txt")), "second, longer");
    EXPECT_FALSE(fs::exists(install.Path("Tmp/e/sub")));
}

// 2 GiB of zeros in a few hundred kilobytes of 7z, taken as a file that may
// unpack to 3 MB, and as an archive that may unpack to 2 MB: the archiver is
// stopped at the bound, which the folder never passes, and the refusal
// names it.
TEST_F(Archive, ABombIsStoppedAtTheBoundOfWhatItReallyWrites) {
    const vtest::ZeroBombs& bombs = vtest::Bombs();
    ASSERT_FALSE(bombs.sevenZip.empty());
    pub_INI::SetIni("Stationdesk", "MaxStationMB", "3");
    pub_INI::SetIni("Stationdesk", "MaxUnpackedMB", "2");
    const struct {
        const char* name;
        vandrel::SizeCap file, total;
        const char* tag;
        const char* told;
    } cases[] = {
        {"a file above its kind's bound", vandrel::StationFileCap(), {std::int64_t(1) << 40, reason::kArchiveTooLarge},
         reason::kArchiveStationTooLarge, "перевищує допустимі 3 МБ (MaxStationMB"},
        {"an archive above the whole bound", {std::int64_t(1) << 40, reason::kArchiveStationTooLarge},
         vandrel::UnpackedSizeCap(), reason::kArchiveTooLarge, "перевищує допустимі 2 МБ (MaxUnpackedMB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = install.Path("Tmp/unpacked");
        std::string error;
        vtest::FolderSampler sampler(install.Path("Tmp"));
        EXPECT_FALSE(vandrel::ExtractBounded(bombs.sevenZip, folder, {{"zeros", "zeros", c.file}}, c.total, error));
        const std::uint64_t most = sampler.Stop();
        EXPECT_GT(sampler.Samples(), 1);
        EXPECT_GT(most, 0u);  // it did unpack, up to the bound
        EXPECT_LE(most, static_cast<std::uint64_t>(std::min(c.file.bytes, c.total.bytes)));
        EXPECT_EQ(reason::Split(error).first, c.tag) << error;
        EXPECT_NE(pub_LANG::ReasonText(error).find(c.told), std::string::npos) << pub_LANG::ReasonText(error);
        EXPECT_FALSE(fs::exists(folder));
    }
    // On its listing the same archive is refused before the folder is made.
    std::vector<vandrel::ArchiveEntry> entries;
    std::string error;
    vandrel::UnpackOptions options;
    options.fileCap = [](const vandrel::ArchiveEntry&) { return vandrel::StationFileCap(); };
    EXPECT_FALSE(vandrel::UnpackPrivately(bombs.sevenZip, install.Path("Tmp/listed"), entries, error, options));
    EXPECT_EQ(reason::Split(error).first, reason::kArchiveStationTooLarge) << error;
    EXPECT_EQ(reason::Value(error), "3");
    EXPECT_FALSE(fs::exists(install.Path("Tmp/listed")));
}

// A gzip whose trailer claims 100 bytes while it inflates to 2 GiB, and any
// other file that is no 7z, is refused before the archiver opens it.
TEST_F(Archive, OnlyA7zArchiveIsOpened) {
    const vtest::ZeroBombs& bombs = vtest::Bombs();
    ASSERT_FALSE(bombs.gzip.empty());
    install.Write("text.7z", "7z, says the name, but not the bytes");
    for (const std::string& file : {bombs.gzip, install.Path("text.7z")}) {
        SCOPED_TRACE(file);
        std::vector<vandrel::ArchiveEntry> entries;
        std::string error;
        EXPECT_FALSE(vandrel::ListArchive(file, entries, error));
        EXPECT_EQ(reason::Split(error).first, reason::kArchiveWrongType) << error;
        EXPECT_FALSE(vandrel::UnpackPrivately(file, install.Path("Tmp/x"), true, entries, error));
        EXPECT_EQ(reason::Split(error).first, reason::kArchiveWrongType) << error;
        EXPECT_FALSE(vandrel::ExtractBounded(file, install.Path("Tmp/x"), {{"bomb", "bomb", vandrel::UnpackedSizeCap()}},
                                             vandrel::UnpackedSizeCap(), error));
        EXPECT_EQ(reason::Split(error).first, reason::kArchiveWrongType) << error;
        EXPECT_TRUE(fs::is_empty(install.Path("Tmp")));
        EXPECT_NE(pub_LANG::ReasonText(error).find("не є архівом 7z"), std::string::npos);
    }
}

// A stop asked from another thread while the archiver runs kills it; what
// it had written goes with the folder.
TEST_F(Archive, AStopFromAnotherThreadEndsTheUnpackingAndLeavesNothing) {
    const vtest::ZeroBombs& bombs = vtest::Bombs();
    ASSERT_FALSE(bombs.sevenZip.empty());
    const vandrel::SizeCap unbounded{std::int64_t(1) << 40, reason::kArchiveTooLarge};
    vandrel::UnpackWatch watch;
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        // Once the unpacking is under way.
        while (watch.written < 1024 * 1024 && !ended) std::this_thread::yield();
        watch.stop = true;
    });
    std::string error;
    const std::string folder = install.Path("Tmp/unpacked");
    EXPECT_FALSE(vandrel::ExtractBounded(bombs.sevenZip, folder, {{"zeros", "zeros", unbounded}}, unbounded, error, &watch));
    ended = true;
    stopper.join();
    EXPECT_EQ(reason::Split(error).first, reason::kArchiveCancelled) << error;
    EXPECT_LT(watch.written.load(), static_cast<std::int64_t>(vtest::kBombBytes));
    EXPECT_FALSE(fs::exists(folder));
}
