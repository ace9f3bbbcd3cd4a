// Opening the station document: the three files, the lock, and the end.
#include "ShuntmapFixture.h"

#include <QFile>

using namespace shuntmap;
using namespace smtest;

namespace {

using Start = ShuntmapFixture;

const std::string kUkrLocked =
    "Файл обраного роздільного пункту \r\nв поточний момент заблокований іншим редактором.\r\n"
    "Закрийте всі редактори Стелвар та повторіть спробу.";

}  // namespace

TEST_F(Start, LocksAndReleasesTheDocument) {
    WriteStation("123456", StationBody(""));
    doc = std::make_unique<CShuntmapDoc>(*app, "123456");
    ASSERT_EQ(doc->Start(), StartResult::Ready);
    EXPECT_NE(FileText().find("pr_locked=\"1\""), std::string::npos);
    EXPECT_EQ(doc->StationTitle(), "Станція Вербівка");
    EXPECT_TRUE(doc->Close());
    EXPECT_NE(FileText().find("pr_locked=\"0\""), std::string::npos);
    // Nothing changed: the date stays.
    EXPECT_NE(FileText().find("01.02.2024 10:15"), std::string::npos);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(Start, ALockedDocumentIsLeftByteForByte) {
    const struct {
        bool withLanguage;
        std::string title;
        std::string text;
    } cases[] = {
        {true, "Завершення роботи редактора маневрових районів...", kUkrLocked},
        // A language file without the message: the built-in wording.
        {false, "Завершення роботи редактора маневрових районів...",
         "Файл обраного роздільного пункту \r\nв поточний момент заблокований іншим редактором.\r\n"
         "Закройте всі редактори Стелвар та повторіть спробу."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withLanguage);
        if (!c.withLanguage)
            install->WriteCp1251("Lang/Shuntmap.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><BODY/>");
        WriteStation("123456", StationBody(""), "1");
        const std::string before = vtest::ReadFile(Path("Data/123456_TRA.xml"));
        recorder->messages.clear();
        {
            CShuntmapDoc locked(*app, "123456");
            EXPECT_EQ(locked.Start(), StartResult::Locked);
        }
        EXPECT_EQ(vtest::ReadFile(Path("Data/123456_TRA.xml")), before);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, c.title);
        EXPECT_EQ(recorder->messages[0].text, c.text);
        EXPECT_EQ(recorder->messages[0].style, 16);
    }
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
        recorder->messages.clear();
        {
            CShuntmapDoc missing(*app, c.code);
            EXPECT_EQ(missing.Start(), StartResult::MissingFile);
        }
        if (c.remove) {
            rename(c.remove + std::string(".off"), c.remove);
        }
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, "Завершення роботи редактора...");
        EXPECT_EQ(recorder->messages[0].text,
                  std::string("Редактор не може почати роботу.\nНе знайдено файла ") + c.named + ".");
        EXPECT_EQ(recorder->messages[0].style, 16);
    }
    EXPECT_NE(FileText().find("pr_locked=\"0\""), std::string::npos);
}
