/*
 * Gives each UI test its own scratch Actwriter installation and the helpers it uses on it: station
 * documents written or copied into its Data folder, a Session that opens them, a shell-script
 * document viewer that records what it was given, and a hook that hands modal dialogs to a test
 * driver. SetUp copies the installed parts and loads the Ukrainian language from the copy before
 * the message recorder is made. TearDown releases things in the reverse of the order they depend
 * on each other.
 */
#include "UiFixture.h"

#include "pub_INI.h"
#include "pub_WORDVIEWER.h"

#include <QThread>

#include <filesystem>

#include "pub_LANG.h"

namespace awtest {

void UiTest::SetUp() {
    // A fresh installation per test, so a test that writes a station or changes the viewer setting
    // leaves the next test untouched.
    install = std::make_unique<vtest::ScratchInstall>("Actwriter");
    for (const char* part : {"vandrel.ini", "Lang/Actwriter.xml", "Dic", "Dot", "Xsl"}) install->CopyInstalled(part);
    // The language is read from the scratch copy, so it does not depend on the machine's own
    // installation.
    pub_LANG::LoadLanguageFrom(install->Path("Lang/Actwriter.xml"), "UKR");
    messages = std::make_unique<vtest::MessageRecorder>(pub_LANG::kYes);
}

void UiTest::TearDown() {
    // The modal runner is process-wide, so it is cleared first; otherwise a later test's dialogs
    // would go to this test's driver. The session is released before the installation whose files
    // it opened.
    actwriter::SetModalRunner({});
    session.reset();
    messages.reset();
    install.reset();
}

// The text is written in windows-1251 to match the encoding that StationWith declares in the XML
// header.
void UiTest::Station(const std::string& code, const std::string& xml) { install->WriteCp1251("Data/" + code + "_TRA.xml", xml); }

void UiTest::RecordingViewer() {
    // The script appends its first argument to "viewed" beside itself and ends at once, so it
    // never shows a window.
    install->Write("viewer", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/viewed\"\n");
    // Without execute permission the setting would name a file that cannot be started.
    std::filesystem::permissions(install->Path("viewer"), std::filesystem::perms::owner_all);
    pub_INI::SetIni("Pub", "Viewer", install->Path("viewer"));
}

void UiTest::ViewerSettled() {
    // Waits at most 1000 × 20 ms = 20 s for the viewer to end.
    for (int i = 0; i < 1000 && pub_WORDVIEWER::IsWordViewerOpen(); ++i) QThread::msleep(20);
    // A viewer without a window never holds a print back, so the recording
    // viewer may still be writing down what it was given.
    if (pub_INI::GetIni("Pub", "Viewer") != install->Path("viewer")) return;
    // Waits up to another 20 s for the record to appear. The last 100 ms lets the append finish
    // after the file has been created.
    for (int i = 0; i < 1000 && !std::filesystem::exists(install->Path("viewed")); ++i) QThread::msleep(20);
    QThread::msleep(100);
}

void UiTest::SampleStation(const std::string& code) { install->CopyInstalled("Data/" + code + "_TRA.xml"); }

actwriter::Session& UiTest::Open(const std::string& code) {
    session = std::make_unique<actwriter::Session>();
    // On any result but Opened the failure is recorded, and the session is still returned so the
    // test goes on.
    EXPECT_EQ(session->Open(code), actwriter::OpenResult::Opened);
    return *session;
}

std::string UiTest::File(const std::string& code) const {
    // Reads the station back and decodes it from windows-1251, for comparing with what Station
    // wrote.
    return vtest::FromCp1251(vtest::ReadFile(install->Path("Data/" + code + "_TRA.xml")));
}

void UiTest::OnModal(std::function<int(QDialog&)> driver) { actwriter::SetModalRunner(std::move(driver)); }

// Argument order differs from attribute order. Given StationWith("123456", 1, 2, 3, ""), the
// result has TYPE_CODE_REF="1", CLASS_CODE_REF="3" and CHAR_CODE_REF="2". ROAD_CODE_REF is always
// "32" and the header is unlocked.
std::string StationWith(const std::string& code, int type, int character, int stationClass, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOC>\r\n<HEAD pr_locked=\"0\" date_update=\"01.02.2024 "
           "10:15\" version=\"0.9.1\"/>\r\n<STATION CODE=\"" + code +
           "\" NAME_FULL_UKR=\"Вербівка\" NAME_FULL_RUS=\"Вербовка\" TYPE_CODE_REF=\"" + std::to_string(type) +
           "\" CLASS_CODE_REF=\"" + std::to_string(stationClass) + "\" CHAR_CODE_REF=\"" + std::to_string(character) +
           "\" ROAD_CODE_REF=\"32\">" + body + "</STATION>\r\n</DOC>";
}

}  // namespace awtest
