/*
 * Tests the station document layer on files in a scratch installation's Data folder. It covers
 * loading and reading the header record, and the pr_locked flag with the editing session that sets
 * and clears it. It also covers saving and converting into the on-disk layout, refusing bad,
 * linked, read-only or headless files, and refusing to write over another program's save. Finally,
 * file summaries must agree with loading. Before each test the fixture copies in a dictionary and
 * a stylesheet and sets the language to UKR.
 */
#include "Reasons.h"
#include "TestSupport.h"
#include "EditingSession.h"
#include "StationCode.h"
#include "Text.h"
#include "StationFile.h"
#include "StationGuard.h"
#include "TextFile.h"
#include "cls_XML.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_PUBLIC.h"

#include <gtest/gtest.h>

#include <QLockFile>

#include <filesystem>
#include <optional>
#include <regex>

namespace {

class StationDocument : public ::testing::Test {
protected:
    void SetUp() override {
        install.CopyInstalled("Dic/dic_STATION_TYPE.xml");
        install.CopyInstalled("Xsl/STATION_ROAD_ROD.xsl");
        pub_LANG::SetCode("UKR");
    }
    // Returns the bytes as they landed on disk, not the text given, so later checks can prove a
    // file unchanged byte for byte.
    std::string Put(const std::string& code, const std::string& xml) {
        install.WriteCp1251("Data/" + code + "_TRA.xml", xml);
        return vtest::ReadFile(install.Path("Data/" + code + "_TRA.xml"));
    }
    std::string OnDisk(const std::string& code) { return vtest::ReadFile(install.Path("Data/" + code + "_TRA.xml")); }

    // A fresh installation per test, so the Data folder holds only what the test writes.
    vtest::ScratchInstall install{"Actwriter"};
};

}  // namespace

// Loading makes the document's station current, and CurrentStation returns that same record. Names
// are read in the language of each call, so switching to RUS changes Name and RoadName of the same
// object.
TEST_F(StationDocument, HeaderRecordOfTheLoadedStation) {
    Put("005432", vtest::StationXml("5432"));
    cls_XML doc;
    ASSERT_TRUE(doc.Load("005432"));
    auto stat = CurrentStation();
    ASSERT_EQ(stat, doc.Stat());
    // The file's code 5432 comes back padded to six digits, and ID puts S before it.
    EXPECT_EQ(stat->Code(), "005432");
    EXPECT_EQ(stat->ID(), "S005432");
    EXPECT_EQ(stat->Name(), "Вербівка");
    EXPECT_EQ(stat->TypeName(false), "Станція");
    EXPECT_EQ(stat->NameFull(), "Станція Вербівка");
    EXPECT_EQ(stat->RoadName(), "Південно-Західної залізниці");
    EXPECT_EQ(stat->CodeType(), 1);
    EXPECT_EQ(stat->CodeClass(), 3);
    EXPECT_EQ(stat->CodeChar(), 2);
    pub_LANG::SetCode("RUS");
    EXPECT_EQ(stat->Name(), "Вербовка");
    EXPECT_EQ(stat->RoadName(), "Юго-Западной железной дороги");
}

TEST_F(StationDocument, HeaderValuesThatAreMissingOrOutOfRange) {
    // TYPE_CODE_REF 200 names no dictionary item, and a class of 256 reads as none.
    Put("000077", "<D><HEAD/><STATION CODE=\"77\" TYPE_CODE_REF=\"200\" CLASS_CODE_REF=\"256\"/></D>");
    cls_XML doc;
    ASSERT_TRUE(doc.Load("000077"));
    auto stat = doc.Stat();
    EXPECT_EQ(stat->TypeName(true), "");  // no such item in the dictionary
    EXPECT_EQ(stat->NameFull(), " ");     // so the full name starts with a blank
    EXPECT_EQ(stat->CodeClass(), std::nullopt);
    EXPECT_EQ(stat->CodeChar(), std::nullopt);
    EXPECT_EQ(stat->RoadName(), "");
    // With an empty language code no language child matches, so even Name is empty.
    pub_LANG::SetCode("");
    EXPECT_EQ(stat->Name(), "");

    // A failed load keeps the previous record, which still reads.
    Put("000078", "<D><HEAD/><STATION CODE=");
    // After the failure Source is null, yet the record from the earlier load still answers.
    EXPECT_FALSE(doc.Load("000078"));
    EXPECT_EQ(doc.Source(), nullptr);
    EXPECT_EQ(CurrentStation()->Code(), "000077");
}

TEST_F(StationDocument, LockProtocolOfAnEditor) {
    Put("012345", vtest::StationXml("12345"));
    vandrel::EditingSession session;
    ASSERT_EQ(session.Open("012345"), vandrel::SessionResult::Opened);
    cls_XML& doc = session.Document();
    // FromCp1251 turns the bytes into text so the searches can use UTF-8 literals.
    std::string disk = vtest::FromCp1251(OnDisk("012345"));
    EXPECT_NE(disk.find("pr_locked=\"1\""), std::string::npos);
    EXPECT_NE(disk.find("date_update=\"01.02.2024 10:15\""), std::string::npos);  // locking is no change

    // A second editor is refused and leaves the file byte for byte.
    const std::string lockedBytes = OnDisk("012345");
    vandrel::EditingSession second;
    // Refused because the flag already reads 1 on disk.
    EXPECT_EQ(second.Open("012345"), vandrel::SessionResult::LockedByOther);
    EXPECT_EQ(OnDisk("012345"), lockedBytes);

    // A committed change is saved with a new date.
    xmlNodePtr station = doc.Stat()->Source();
    doc.SetAttr(doc.NewChild(station, "PARKI"), "NOTE", "нове");
    // Save(true) stamps a new date_update; the regex checks its form, since the time itself is not
    // known.
    ASSERT_TRUE(doc.Save(true));
    disk = vtest::FromCp1251(OnDisk("012345"));
    EXPECT_EQ(disk.find("01.02.2024 10:15"), std::string::npos);
    EXPECT_TRUE(std::regex_search(disk, std::regex(R"(date_update="\d\d\.\d\d\.\d{4} \d\d:\d\d")")));
    EXPECT_NE(disk.find("NOTE=\"нове\""), std::string::npos);

    // Reading the flag loads afresh: what was not saved is gone.
    doc.NewChild(doc.Stat()->Source(), "UNSAVED");
    // An edit not yet saved is lost once Locked is called, as the missing UNSAVED node shows.
    EXPECT_EQ(doc.Locked(), true);
    EXPECT_EQ(vandrel::SelectFirst(doc.Source(), "//UNSAVED"), nullptr);

    // Closing: unlock, then the on-disk form.
    ASSERT_TRUE(session.Close());
    EXPECT_FALSE(session.IsOpen());
    const std::string closed = OnDisk("012345");
    // The closed layout starts with the windows-1251 declaration and puts each element on its own
    // CRLF line, so no '><' remains. The flag is written as 0.
    EXPECT_EQ(closed.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOC>\r\n<HEAD ", 0), 0u) << closed;
    EXPECT_EQ(closed.find("><"), std::string::npos);
    EXPECT_NE(vtest::FromCp1251(closed).find("pr_locked=\"0\""), std::string::npos);
    EXPECT_NE(closed.find("NOTE=\"\xED\xEE\xE2\xE5\""), std::string::npos);  // "нове" in windows-1251
    // The session is already closed; Unload only drops the document from memory.
    doc.Unload();
}

TEST_F(StationDocument, LockFlagValues) {
    const struct {
        const char* attrs;
        bool locked;
    } cases[] = {{"pr_locked=\"1\"", true}, {"pr_locked=\" 1 \"", true}, {"pr_locked=\"0\"", false},
                 {"pr_locked=\" 0 \"", false}, {"pr_locked=\"\"", false}, {"", false}};
    for (const auto& c : cases) {
        Put("000001", vtest::StationXml("1", c.attrs));
        cls_XML doc;
        ASSERT_TRUE(doc.Load("000001"));
        EXPECT_EQ(doc.Locked(), c.locked) << c.attrs;
    }
}

// An editor's session on one station, as each program opens it.
TEST_F(StationDocument, AnEditingSessionOpensOnlyAStationItCanHoldAndClosesItInTheClosedLayout) {
    using vandrel::LockFlagRule;
    using vandrel::SessionResult;
    // Each row gives HEAD's extra attributes (no file when absent), the rule the session reads the
    // flag by, and what Open must return. ExactlyOne locks only on 1, AboveZero on any positive
    // number, and NonZero on any number but 0. Text that is no number counts as free.
    const struct {
        const char* name;
        std::optional<std::string> head;  // HEAD's extra attributes; no file when absent
        LockFlagRule rule;
        SessionResult result;
    } cases[] = {
        {"free", "pr_locked=\"0\"", LockFlagRule::ExactlyOne, SessionResult::Opened},
        {"flag absent", "", LockFlagRule::ExactlyOne, SessionResult::Opened},
        {"locked", "pr_locked=\"1\"", LockFlagRule::ExactlyOne, SessionResult::LockedByOther},
        {"no file", std::nullopt, LockFlagRule::ExactlyOne, SessionResult::NotLoaded},
        {"2 is no lock to the foundation", "pr_locked=\" 2\"", LockFlagRule::ExactlyOne, SessionResult::Opened},
        {"2 is a lock above zero", "pr_locked=\" 2\"", LockFlagRule::AboveZero, SessionResult::LockedByOther},
        {"0 is free above zero", "pr_locked=\" 0 \"", LockFlagRule::AboveZero, SessionResult::Opened},
        {"1 is a lock above zero", "pr_locked=\"1\"", LockFlagRule::AboveZero, SessionResult::LockedByOther},
        {"2 is a lock other than zero", "pr_locked=\"2\"", LockFlagRule::NonZero, SessionResult::LockedByOther},
        {"-1 is a lock other than zero", "pr_locked=\"-1\"", LockFlagRule::NonZero, SessionResult::LockedByOther},
        {"blanks around 2 still lock", "pr_locked=\" 2\"", LockFlagRule::NonZero, SessionResult::LockedByOther},
        {"0 is free other than zero", "pr_locked=\"0\"", LockFlagRule::NonZero, SessionResult::Opened},
        {"empty is free other than zero", "pr_locked=\"\"", LockFlagRule::NonZero, SessionResult::Opened},
        {"absent is free other than zero", "", LockFlagRule::NonZero, SessionResult::Opened},
        {"a word is free other than zero", "pr_locked=\"так\"", LockFlagRule::NonZero, SessionResult::Opened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so that the no-file row finds nothing left by an earlier row.
        std::filesystem::remove(install.Path("Data/000031_TRA.xml"));
        // Written without line breaks, so that the closed layout shows.
        std::string xml = vtest::StationXml("31", c.head.value_or(""));
        // Every CRLF is stripped, so the layout checks can only pass if Close rewrote the file.
        vandrel::ReplaceAll(xml, "\r\n", "");
        // before stays empty when no file is written, and is then never compared.
        const std::string before = c.head ? Put("000031", xml) : std::string();
        vandrel::EditingSession session(c.rule);
        ASSERT_EQ(session.Open("000031"), c.result) << session.LastError().ToString();
        EXPECT_EQ(session.IsOpen(), c.result == SessionResult::Opened);
        if (c.result != SessionResult::Opened) {
            // A refused open holds nothing, so Close succeeds and the file, or its absence, is as
            // before.
            EXPECT_TRUE(session.Close());  // holds nothing, writes nothing
            if (c.head) EXPECT_EQ(OnDisk("000031"), before);
            else EXPECT_FALSE(std::filesystem::exists(install.Path("Data/000031_TRA.xml")));
            continue;
        }
        std::string held = vtest::FromCp1251(OnDisk("000031"));
        EXPECT_NE(held.find("pr_locked=\"1\""), std::string::npos);
        // Opening sets the flag to 1 but keeps date_update.
        EXPECT_NE(held.find("date_update=\"01.02.2024 10:15\""), std::string::npos);
        // Something a window left in the document goes out with the close.
        session.Document().SetAttr(session.Document().Stat()->Source(), "NOTE", "x");
        ASSERT_TRUE(session.Close()) << session.LastError().ToString();
        const std::string closed = vtest::FromCp1251(OnDisk("000031"));
        EXPECT_EQ(closed.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOC>\r\n<HEAD ", 0), 0u) << closed;
        EXPECT_EQ(closed.find("><"), std::string::npos) << closed;
        EXPECT_NE(closed.find("pr_locked=\"0\""), std::string::npos);
        // Close writes the window's NOTE and flag 0 yet keeps the old date_update, so a close with
        // a change stamps no new date.
        EXPECT_NE(closed.find("date_update=\"01.02.2024 10:15\""), std::string::npos);
        EXPECT_NE(closed.find("NOTE=\"x\""), std::string::npos);
    }
    // PublicMessageOf gives 4 for a lock held by another and 0 for a file that did not load.
    EXPECT_EQ(vandrel::PublicMessageOf(SessionResult::LockedByOther), 4);
    EXPECT_EQ(vandrel::PublicMessageOf(SessionResult::NotLoaded), 0);
    vandrel::EditingSession notACode;
    // A code with a path in it gives NotLoaded, the same as a missing file.
    EXPECT_EQ(notACode.Open("../000031"), SessionResult::NotLoaded);
}

// The lock is taken on the file as it is on disk, not as it was loaded; and a
// close that drops what was changed in memory only.
TEST_F(StationDocument, AnEditingSessionRespectsAFlagSetSinceItsLoadAndCanDropUnsavedChanges) {
    // late loads while the flag is 0, before first opens the station.
    Put("000032", vtest::StationXml("32", "pr_locked=\"0\""));
    vandrel::EditingSession late;
    ASSERT_TRUE(late.Document().Load("000032"));
    vandrel::EditingSession first;
    ASSERT_EQ(first.Open("000032"), vandrel::SessionResult::Opened);
    const std::string heldByFirst = OnDisk("000032");
    // Lock reads the flag from disk, not from late's copy, and refuses without writing.
    EXPECT_EQ(late.Lock(), vandrel::SessionResult::LockedByOther);
    EXPECT_EQ(OnDisk("000032"), heldByFirst);

    first.Document().NewChild(first.Document().Stat()->Source(), "UNSAVED");
    // Drop discards what was changed in memory; the file only gets its flag cleared.
    ASSERT_TRUE(first.Close(vandrel::EditingSession::Unsaved::Drop));
    const std::string closed = vtest::FromCp1251(OnDisk("000032"));
    EXPECT_EQ(closed.find("UNSAVED"), std::string::npos);
    EXPECT_NE(closed.find("pr_locked=\"0\""), std::string::npos);
    // Once the file is free again, late can lock it even though its copy was loaded before first's
    // session.
    EXPECT_EQ(late.Lock(), vandrel::SessionResult::Opened);
}

TEST(StationCode, SixDigitsWithLeadingZeros) {
    // Codes are padded with zeros to six digits. Longer codes stay as they are, a negative code
    // gives empty, and text codes pad the same way.
    EXPECT_EQ(vandrel::StationCodeText(12345), "012345");
    EXPECT_EQ(vandrel::StationCodeText(0), "000000");
    EXPECT_EQ(vandrel::StationCodeText(1234567), "1234567");
    EXPECT_EQ(vandrel::StationCodeText(-1), "");
    EXPECT_EQ(vandrel::StationCodeText(std::string_view("5432")), "005432");
    EXPECT_EQ(vandrel::StationCodeText(std::string_view("322905")), "322905");
}

TEST_F(StationDocument, ConvertBreaksTheTextWhereverTagsMeet) {
    // Written raw as UTF-8 with comments and CDATA, so that the conversion has something to
    // change.
    install.Write("Data/000002_TRA.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n<DOC><HEAD pr_locked=\"0\"/>"
                  "<!--a><b--><STATION CODE=\"2\"><![CDATA[x><y]]><T>текст</T></STATION></DOC>");
    cls_XML doc;
    ASSERT_TRUE(doc.Load("000002"));
    // Convert rewrites the file in windows-1251 with a CRLF wherever a '>' meets a '<', even
    // inside a comment or CDATA. Text inside T stays on its line.
    ASSERT_TRUE(doc.Convert());
    EXPECT_EQ(vtest::FromCp1251(OnDisk("000002")),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!-- before -->\r\n<DOC>\r\n"
              "<HEAD pr_locked=\"0\"/>\r\n<!--a>\r\n<b-->\r\n"
              "<STATION CODE=\"2\">\r\n<![CDATA[x>\r\n<y]]>\r\n<T>текст</T>\r\n</STATION>\r\n</DOC>");
    // The document in memory is the one on disk, and a repeated save is stable.
    ASSERT_TRUE(doc.Convert());
    const std::string once = OnDisk("000002");
    // A file already in this layout gains no further breaks, so the bytes stay the same.
    ASSERT_TRUE(doc.Convert());
    EXPECT_EQ(OnDisk("000002"), once);
}

// Each bad file fails to load with a non-empty error, and a session reads it as NotLoaded. Save
// then fails, while Convert succeeds because nothing is loaded. The bytes stay as Put wrote them.
TEST_F(StationDocument, BadFilesFailClearlyAndStayAsTheyWere) {
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"not XML", "Це не XML, а звичайний текст"},
        {"cut in half", vtest::StationXml("3").substr(0, 120)},
        {"empty", ""},
        {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE DOC [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                            "<DOC><HEAD pr_locked=\"0\"/><STATION CODE=\"3\">&x;</STATION></DOC>"},
    };
    for (const auto& c : cases) {
        const std::string bytes = Put("000003", c.xml);
        cls_XML doc;
        EXPECT_FALSE(doc.Load("000003")) << c.name;
        EXPECT_FALSE(doc.LastError().Empty()) << c.name;
        EXPECT_FALSE(doc.LastError().ToString().empty());
        vandrel::EditingSession session;
        EXPECT_EQ(session.Open("000003"), vandrel::SessionResult::NotLoaded) << c.name;
        EXPECT_FALSE(doc.Save(true)) << c.name;
        EXPECT_TRUE(doc.Convert()) << c.name;  // nothing loaded: nothing to do
        EXPECT_EQ(OnDisk("000003"), bytes) << c.name;
    }
    cls_XML doc;
    // A code that is a path, or has seven digits, does not load.
    EXPECT_FALSE(doc.Load("../../etc/passwd"));
    EXPECT_FALSE(doc.Load("1234567"));
}

TEST_F(StationDocument, NoHeadAndReadOnlyFilesAreNotChanged) {
    const std::string noHead = Put("000004", "<DOC><STATION CODE=\"4\"/></DOC>");
    cls_XML doc;
    ASSERT_TRUE(doc.Load("000004"));
    // Without HEAD there is no flag. SetLocked fails naming HEAD, Locked gives nullopt, and a
    // session reports LockFailed with the NoHead error.
    EXPECT_FALSE(doc.SetLocked(true));
    EXPECT_NE(doc.LastError().text.find("HEAD"), std::string::npos);
    EXPECT_EQ(doc.Locked(), std::nullopt);
    vandrel::EditingSession session;
    EXPECT_EQ(session.Open("000004"), vandrel::SessionResult::LockFailed);
    EXPECT_TRUE(session.LastError().Is(vandrel::CoreError::NoHead)) << session.LastError().ToString();
    EXPECT_FALSE(doc.Save(true));
    EXPECT_EQ(OnDisk("000004"), noHead);

    const std::string readOnly = Put("000005", vtest::StationXml("5"));
    // A read-only file still loads, but a session's lock fails naming read-only and Convert fails,
    // leaving it unchanged.
    vtest::MakeReadOnly(install.Path("Data/000005_TRA.xml"));
    EXPECT_EQ(session.Open("000005"), vandrel::SessionResult::LockFailed);
    EXPECT_NE(session.LastError().text.find("read-only"), std::string::npos);
    ASSERT_TRUE(doc.Load("000005"));
    EXPECT_FALSE(doc.Convert());
    EXPECT_EQ(OnDisk("000005"), readOnly);
}

TEST_F(StationDocument, CheckVersionWritesTheWorkstationsVersion) {
    Put("000006", vtest::StationXml("6"));
    cls_XML doc;
    ASSERT_TRUE(doc.Load("000006"));
    ASSERT_TRUE(doc.CheckVersion());
    // CheckVersion writes the workstation's version string into HEAD's version attribute.
    EXPECT_EQ(vandrel::Attr(vandrel::SelectFirst(doc.Source(), "//HEAD"), "version"), pub_PUBLIC::VersionString());
}

// What must never happen to a document: written in bytes nothing reads again,
// written through a link to somewhere else, or left half-renamed.
TEST_F(StationDocument, ADocumentIsNeverWrittenWhereItCouldBeLost) {
    // Declared in UTF-7: refused on load, the file untouched.
    const std::string utf7 = "<?xml version=\"1.0\" encoding=\"UTF-7\"?><D><HEAD/><STATION/></D>";
    // Written raw, not through WriteCp1251, so the declared encoding is what the bytes claim.
    install.Write("Data/000021_TRA.xml", utf7);
    cls_XML doc;
    EXPECT_FALSE(doc.Load("000021"));
    EXPECT_TRUE(doc.LastError().Is(vandrel::CoreError::Encoding)) << doc.LastError().ToString();
    std::string why;
    // IsStationDocument refuses the same file.
    EXPECT_FALSE(cls_XML::IsStationDocument(install.Path("Data/000021_TRA.xml"), why));
    EXPECT_EQ(OnDisk("000021"), utf7);

    // A link as the station document: refused, the file it points to unchanged.
    const std::string outside = install.Path("elsewhere.xml");
    vtest::WriteCp1251(outside, vtest::StationXml("22"));
    const std::string before = vtest::ReadFile(outside);
    std::filesystem::create_symlink(outside, install.Path("Data/000022_TRA.xml"));
    // Loading through the link works, but every write is refused: Save with the Link error, the
    // session's lock, and Convert.
    ASSERT_TRUE(doc.Load("000022"));
    EXPECT_FALSE(doc.Save(true));
    EXPECT_TRUE(doc.LastError().Is(vandrel::CoreError::Link));
    vandrel::EditingSession session;
    EXPECT_EQ(session.Open("000022"), vandrel::SessionResult::LockFailed);
    EXPECT_FALSE(doc.Convert());
    EXPECT_EQ(vtest::ReadFile(outside), before);
    // The link itself stays in place.
    EXPECT_TRUE(std::filesystem::is_symlink(install.Path("Data/000022_TRA.xml")));

    // A temporary file left by a save that was killed before its rename goes;
    // documents and other files stay.
    install.Write("Data/000023_TRA.xml.Ab12Cd", "<D><HEAD");
    install.Write("Data/notes.xml.Ab12Cd", "x");
    // Only the leftover named after a station document plus a suffix is removed. Other files with
    // such a suffix, and the documents themselves, stay.
    EXPECT_EQ(vandrel::RemoveStaleStationTemporaries(install.Path("Data")), 1);
    EXPECT_FALSE(std::filesystem::exists(install.Path("Data/000023_TRA.xml.Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(install.Path("Data/notes.xml.Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(install.Path("Data/000021_TRA.xml")));
}

// A program never writes over a save it has not seen: a document read before
// another program's save refuses to save until it is read again; an editor's
// session refuses too, and its close leaves the other program's file alone.
// The locks live beside the document, not in anyone's runtime folder.
TEST_F(StationDocument, ASaveNeverWritesOverAnotherProgramsSave) {
    // early and other read the same file; other saves first, so early's copy no longer matches the
    // disk.
    Put("000041", vtest::StationXml("41", "pr_locked=\"0\""));
    cls_XML early, other;
    ASSERT_TRUE(early.Load("000041"));
    ASSERT_TRUE(other.Load("000041"));
    other.SetAttr(other.Stat()->Source(), "NOTE", "other");
    ASSERT_TRUE(other.Save(true));
    const std::string others = OnDisk("000041");
    early.SetAttr(early.Stat()->Source(), "NOTE", "early");
    EXPECT_FALSE(early.Save(true));
    EXPECT_TRUE(early.LastError().Is(vandrel::CoreError::ChangedOnDisk)) << early.LastError().ToString();
    // The error carries the kXmlChanged reason tag, which the language layer can translate.
    EXPECT_STREQ(vandrel::reason::TagOf(early.LastError()), vandrel::reason::kXmlChanged);
    EXPECT_FALSE(early.Convert());
    EXPECT_EQ(OnDisk("000041"), others);
    // Read again, it saves; and its own saves follow one another.
    ASSERT_TRUE(early.Load("000041"));
    early.SetAttr(early.Stat()->Source(), "NOTE", "early");
    ASSERT_TRUE(early.Save(true));
    ASSERT_TRUE(early.Convert());
    // Save(false) straight after Convert shows that one document's successive writes need no
    // reload between them.
    ASSERT_TRUE(early.Save(false));

    vandrel::EditingSession session;
    ASSERT_EQ(session.Open("000041"), vandrel::SessionResult::Opened);
    // The lock file sits beside the document as a dot file named after it.
    EXPECT_TRUE(std::filesystem::exists(install.Path("Data/.000041_TRA.xml.lock")));
    // Another writer changes the file while the session holds it. The session's save and its close
    // are both refused, and that writer's bytes remain.
    const std::string written = Put("000041", vtest::StationXml("41", "pr_locked=\"1\" NOTE2=\"x\""));
    EXPECT_FALSE(session.Document().Save(true));
    EXPECT_TRUE(session.Document().LastError().Is(vandrel::CoreError::ChangedOnDisk));
    EXPECT_FALSE(session.Close());
    EXPECT_EQ(OnDisk("000041"), written);
}

TEST_F(StationDocument, EverySpellingOfAPathTakesTheSameGuard) {
    Put("000007", vtest::StationXml("7"));
    // Data/../Data/ and Data/ reach the same file and so the same guard, while another station's
    // guard stays free.
    const auto held = vandrel::GuardStationFile(install.Path("Data/../Data/000007_TRA.xml"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(vandrel::GuardStationFile(install.Path("Data/000007_TRA.xml"), 0, false), nullptr);
    EXPECT_NE(vandrel::GuardStationFile(install.Path("Data/000008_TRA.xml"), 0, false), nullptr);
    // The holder itself may take it again, as an editor saves while it holds
    // the lock to set the flag; the lock stays until the last hold goes.
    {
        // The holder's own call without the third argument succeeds while the guard is held.
        const auto again = vandrel::GuardStationFile(install.Path("Data/000007_TRA.xml"), 0);
        EXPECT_NE(again, nullptr);
    }
    // The inner hold has gone out of scope, yet held still keeps the guard.
    EXPECT_EQ(vandrel::GuardStationFile(install.Path("Data/000007_TRA.xml"), 0, false), nullptr);
}

// A save whose rename fails says why, rather than an empty reason.
TEST_F(StationDocument, AFailedRenameSaysWhy) {
    // The flag reads 1 so that SetLocked(false) has something to write.
    Put("000031", vtest::StationXml("31", "pr_locked=\"1\""));
    cls_XML doc;
    ASSERT_TRUE(doc.Load("000031"));
    const std::string path = install.Path("Data/000031_TRA.xml");
    // Between the write and the rename, a folder takes the document's place.
    vandrel::SetBeforeReplaceHook([&](const std::string&) {
        // A folder in the document's place makes the replace fail.
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/in-the-way");
    });
    EXPECT_FALSE(doc.SetLocked(false));
    // Cleared at once so that later saves run without the hook.
    vandrel::SetBeforeReplaceHook(nullptr);
    const std::string why = doc.LastError().ToString();
    EXPECT_TRUE(doc.LastError().Is(vandrel::CoreError::WriteFailed)) << why;
    // '000031_TRA.xml: ' is 16 characters long, so position reason + 16 is where the explanation
    // starts; it must not be '(' there.
    const auto reason = why.find("000031_TRA.xml: ");
    ASSERT_NE(reason, std::string::npos) << why;
    ASSERT_GT(why.size(), reason + 16);
    EXPECT_NE(why[reason + 16], '(') << why;  // a reason follows, not at once the file's name
    EXPECT_TRUE(std::filesystem::is_directory(path + "/in-the-way"));

    // With the document back as it was read, the same save goes through.
    std::filesystem::remove_all(path);
    Put("000031", vtest::StationXml("31", "pr_locked=\"1\""));
    EXPECT_TRUE(doc.SetLocked(false)) << doc.LastError().ToString();
    // IsLockedOnDisk reads the flag from the file, false after the save.
    EXPECT_EQ(vandrel::IsLockedOnDisk(path), std::optional<bool>(false));
}

// SummariseStationFile must succeed exactly when Load does. For HEAD and STATION it must give the
// same attributes with the same values, no more and no fewer.
TEST_F(StationDocument, ASummaryAgreesWithLoadingAndRefusesWhatLoadingRefuses) {
    const std::string good = vtest::StationXml("3");
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"a station", good},
        {"entities and quotes in the names",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOCUMENT>\r\n<HEAD pr_locked=\"1\" version=\"0.9\"/>\r\n"
         "<STATION CODE=\"3\" NAME_FULL_UKR=\"Лиман &amp; &quot;Сортувальна&quot; &#1028;\" TYPE_CODE_REF=\"1\"><PARKI/></STATION>\r\n"
         "</DOCUMENT>"},
        {"HEAD after STATION", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DOCUMENT><STATION CODE=\"3\"/><HEAD pr_locked=\"0\"/></DOCUMENT>"},
        {"no HEAD", "<?xml version=\"1.0\"?><DOCUMENT><STATION CODE=\"3\"/></DOCUMENT>"},
        {"broken at the end", good.substr(0, good.size() - 4)},
        {"not XML", "Це не XML"},
        {"empty", ""},
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE DOCUMENT [<!ENTITY x \"y\">]>\n"
                            "<DOCUMENT><HEAD pr_locked=\"0\"/><STATION CODE=\"3\"/></DOCUMENT>"},
        {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><DOCUMENT><HEAD pr_locked=\"0\"/><STATION CODE=\"3\"/></DOCUMENT>"},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        Put("000003", c.xml);
        cls_XML doc;
        const bool loads = doc.Load("000003");
        const vandrel::StationSummary summary = vandrel::SummariseStationFile(install.Path("Data/000003_TRA.xml"));
        // summary.doc is empty when the summary refused the file.
        ASSERT_EQ(static_cast<bool>(summary.doc), loads) << c.name;
        if (!loads) {
            EXPECT_FALSE(summary.error.Empty()) << c.name;
            continue;
        }
        for (const char* element : {"HEAD", "STATION"}) {
            const xmlNodePtr loaded = vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(doc.Source()), element);
            const xmlNodePtr summed = vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(summary.doc.get()), element);
            ASSERT_EQ(loaded == nullptr, summed == nullptr) << c.name << " " << element;
            if (!loaded) continue;
            // count rises for each summarised attribute and falls for each loaded one, so zero
            // means equal counts. Together with the per-name comparison, this makes the attribute
            // sets equal.
            int count = 0;
            for (xmlAttrPtr a = summed->properties; a; a = a->next) ++count;
            for (xmlAttrPtr a = loaded->properties; a; a = a->next, --count)
                EXPECT_EQ(vandrel::Attr(summed, reinterpret_cast<const char*>(a->name)),
                          vandrel::Attr(loaded, reinterpret_cast<const char*>(a->name)))
                    << c.name << " " << element << "/@" << a->name;
            EXPECT_EQ(count, 0) << c.name << " " << element;
        }
    }
    // Many files at once come back in the order asked.
    const std::vector<std::string> codes = {"000001", "missing", "000002", "000004"};
    for (const std::string& code : codes) {
        if (code != "missing") Put(code, vtest::StationXml(code));
        paths.push_back(install.Path("Data/" + code + "_TRA.xml"));
    }
    // One summary per path comes back, in the order given, with an empty doc where the file is
    // absent.
    const auto all = vandrel::SummariseStationFiles(paths);
    ASSERT_EQ(all.size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        ASSERT_EQ(static_cast<bool>(all[i].doc), codes[i] != "missing") << codes[i];
        if (all[i].doc) {
            // Each STATION CODE matches its own code, so the results are not reordered.
            EXPECT_EQ(vandrel::Attr(vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(all[i].doc.get()), "STATION"), "CODE"),
                      codes[i]);
        }
    }
}
