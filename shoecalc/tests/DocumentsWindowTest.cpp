// The documents as the calculator's windows make them: the sample from the
// profile window, the initial data and the method's reports from the new
// calculation dialog, each written into Tmp/ and handed to the viewer.
#include "TestTrack.h"
#include "frm_CALC.h"
#include "frm_PROFILE.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>
#include <map>
#include <regex>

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

}  // namespace

TEST(DocumentsWindows, TheSampleAndEveryReportAreWrittenAndShown) {
    const std::string track =
        "<TRACK CODE=\"1\" NUM=\"11\">" +
        sctest::ProfileXml({{"стр. 1", 0}, {"стр. 2", 300}, {"стр. 3", 800}}, {{300, -1.5f}, {500, -2.0f}}) +
        "<CALCs><CALC TYPE_CODE_REF=\"1\" MARK_FROM_VALUE=\"0\" MARK_TO_VALUE=\"800\" VAGON_CODE_REF=\"1\" "
        "LOCOMOTIVE_CODE_REF=\"0\" PROFILE_CODE_REF=\"2\" SIDE_CODE_REF=\"1\" FORMULA=\"2\" WHO_SET=\"Складач поїздів\" "
        "WHO_REMOVE=\"Складач поїздів\"><NORM SIDE=\"1\" GRADIENT=\"1,9\" LENGTH=\"800\" CAPACITY=\"228\" BOOT=\"5\"/>"
        "</CALC></CALCs></TRACK>";
    sctest::StationInstall station(track);
    vtest::ScratchInstall& install = station.Install();
    install.CopyInstalled("Dot");
    install.CopyInstalled("Xsl/WML");
    install.CopyInstalled("Lang/Shoecalc.xml");
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Shoecalc.xml"), "UKR");
    vtest::MessageRecorder messages(pub_LANG::kYes);
    // A viewer that records what it was given and ends at once, so that the
    // next document finds no viewer open.
    install.Write("viewer", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/viewed\"\n");
    fs::permissions(install.Path("viewer"), fs::perms::owner_all);
    pub_INI::SetIni("Pub", "Viewer", install.Path("viewer"));

    cls_XML doc;
    cls_TRACK t;
    ASSERT_TRUE(station.Open(doc, t));
    // Until the viewer of the last document has ended (asking shows public
    // message 5 while it runs, to a recorder of its own).
    const auto settle = [] {
        vtest::MessageRecorder waiting;
        for (int i = 0; i < 200 && pub_WORDVIEWER::IsWordViewerOpen(); ++i) QThread::msleep(20);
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
    for (int i = 0; i < 100 && vtest::ReadFile(install.Path("viewed")).empty(); ++i) QThread::msleep(20);
    EXPECT_NE(vtest::ReadFile(install.Path("viewed")).find("(10)"), std::string::npos);
}
