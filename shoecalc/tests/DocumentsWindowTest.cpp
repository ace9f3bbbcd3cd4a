// The documents as the calculator's windows make them: the sample from the
// profile window, the initial data and the method's reports from the new
// calculation dialog, each written into Tmp/ and handed to the viewer.
#include "ShoecalcDocuments.h"
#include "TestTrack.h"
#include "frm_CALC.h"
#include "frm_PROFILE.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <map>
#include <regex>

using shoecalc::cls_TRACK;
using shoecalc::frm_CALC;
using shoecalc::frm_PROFILE;

namespace fs = std::filesystem;

namespace {

// Documents of Tmp/ by their report code, read back from windows-1251.
std::map<int, std::string> DocumentsByCode(const std::string& folder) {
    std::map<int, std::string> found;
    const std::regex name(R"(.* \((\d+)\) .*\.xml)");
    for (const auto& e : fs::directory_iterator(folder)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name))
            found[std::stoi(m[1].str())] = vtest::FromCp1251(vtest::ReadFile(e.path().string()));
    }
    return found;
}

// Track 11 with a profile and one stored calculation of formula 2.
std::string TrackWithNorms() {
    return "<TRACK CODE=\"1\" NUM=\"11\">" +
           sctest::ProfileXml({{"стр. 1", 0}, {"стр. 2", 300}, {"стр. 3", 800}}, {{300, -1.5f}, {500, -2.0f}}) +
           "<CALCs><CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"0\" MARK_TO_VALUE=\"800\" VAGON_CODE_REF=\"1\" "
           "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"2\" SIDE_CODE_REF=\"1\" FORMULA=\"2\" WHO_SET=\"Складач поїздів\" "
           "WHO_REMOVE=\"Складач поїздів\"><NORM SIDE=\"1\" GRADIENT=\"1,9\" LENGTH=\"800\" CAPACITY=\"228\" BOOT=\"5\"/>"
           "</CALC></CALCs></TRACK>";
}

// The station of TrackWithNorms in an installation with the templates the
// documents are made from and the calculator's Ukrainian texts; every
// question is answered yes.
class DocumentsWindows : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* part : {"Dot", "Xsl/WML", "Lang/Shoecalc.xml"}) install.CopyInstalled(part);
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Shoecalc.xml"), "UKR");
    }

    sctest::StationInstall station{TrackWithNorms()};
    vtest::ScratchInstall& install = station.Install();
    vtest::MessageRecorder messages{pub_LANG::kYes};
};

}  // namespace

TEST_F(DocumentsWindows, TheSampleAndEveryReportAreWrittenAndShown) {
    // A viewer that records what it was given and ends at once, so that the
    // next document finds no viewer open.
    install.Write("viewer", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/viewed\"\n");
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);
    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));

    cls_XML doc;
    cls_TRACK t;
    ASSERT_TRUE(station.Open(doc, t));
    // Until the viewer of the last document has ended.
    const auto settle = [] {
        for (int i = 0; i < 1000 && pub_WORDVIEWER::IsWordViewerOpen(); ++i) QThread::msleep(20);
    };
    frm_PROFILE window(t);
    window.ShowTab(frm_PROFILE::Calcs);
    window.MakeSample();
    settle();
    {
        frm_CALC dialog(t);
        dialog.ShowInitialData(1);
        settle();
        dialog.ShowInitialData(2);
        settle();
        dialog.ChooseFormula(1);
        ASSERT_TRUE(dialog.Run(shoecalc::Method::Classical));
        settle();
        ASSERT_TRUE(dialog.Run(shoecalc::Method::Graphical));
        settle();
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
    const auto documents = DocumentsByCode(install.Path("Tmp"));
    std::vector<int> codes;
    for (const auto& [code, text] : documents) {
        codes.push_back(code);
        EXPECT_NE(text.find("Колія №11"), std::string::npos) << code;
        EXPECT_EQ(text.find("aml:annotation"), std::string::npos) << code;
    }
    // The sample, the profile drawing, the initial data, and the classical
    // and graphical reports of formula 2.
    ASSERT_EQ(codes, (std::vector<int>{1, 2, 4, 6, 10}));
    EXPECT_NE(documents.at(10).find("Скла"), std::string::npos);
    EXPECT_NE(documents.at(4).find("класичним методом"), std::string::npos);
    EXPECT_NE(documents.at(6).find("LINE_NORM"), std::string::npos);
    EXPECT_NE(documents.at(2).find("Вихідні дані"), std::string::npos);
    for (int i = 0; i < 1000 && vtest::ReadFile(install.Path("viewed")).empty(); ++i) QThread::msleep(20);
    EXPECT_NE(vtest::ReadFile(install.Path("viewed")).find("(10)"), std::string::npos);
}

TEST_F(DocumentsWindows, AMissingViewerOrTemplateIsTold) {
    cls_XML doc;
    cls_TRACK t;
    ASSERT_TRUE(station.Open(doc, t));
    frm_PROFILE window(t);
    window.ShowTab(frm_PROFILE::Calcs);

    pub_INI::SetIni("Pub", "Viewer", install.Path("no viewer"));
    window.MakeSample();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].number, 2);
    EXPECT_NE(messages.messages[0].text.find(install.Path("no viewer")), std::string::npos) << messages.messages[0].text;
    EXPECT_TRUE(DocumentsByCode(install.Path("Tmp")).empty());

    install.Write("viewer", "#!/bin/sh\n");
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);
    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));
    fs::remove(shoecalc::TemplatePath(10));
    window.MakeSample();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].number, 2);
    EXPECT_NE(messages.messages[1].text.find("dot_TRA_EXAMPLE.xml"), std::string::npos) << messages.messages[1].text;
    EXPECT_TRUE(DocumentsByCode(install.Path("Tmp")).empty());
}

// The viewer a person sees, on a display of the test's own: the sample made
// from the profile window opens a LibreOffice window; while it is open the
// next document is refused (public message 5), once it is closed the next
// one goes ahead.
TEST_F(DocumentsWindows, TheViewersWindowBlocksOnlyWhileItIsOpen) {
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) GTEST_SKIP() << "no LibreOffice";
    vtest::VirtualDisplay display;
    if (!display.Available()) GTEST_SKIP() << "no Xvfb";
    pub_INI::SetIni("Pub", "Viewer", office.toStdString());
    const auto refusals = [&] {
        int n = 0;
        for (const auto& m : messages.messages) n += m.number == 5;
        return n;
    };
    const auto samples = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(install.Path("Tmp")))
            n += e.path().extension() == ".xml";
        return n;
    };

    cls_XML doc;
    cls_TRACK t;
    ASSERT_TRUE(station.Open(doc, t));
    frm_PROFILE window(t);
    window.ShowTab(frm_PROFILE::Calcs);
    window.MakeSample();
    EXPECT_EQ(samples(), 1);
    // LibreOffice's first start in a new profile is slow on a busy machine.
    const std::vector<std::string> windows = display.WaitForWindows("libreoffice-writer", 600);
    ASSERT_FALSE(windows.empty()) << "the viewer showed no window";
    window.MakeSample();
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(samples(), 1);

    const std::string left = display.CloseWindows("libreoffice-writer", 60);
    ASSERT_TRUE(left.empty()) << "the viewer's windows did not close:\n" << left;
    window.MakeSample();
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(samples(), 2);
    vtest::EndViewers(install);
}
