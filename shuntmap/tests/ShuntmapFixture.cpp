/*
 * Builds the station file the document tests open and the fixture that runs them. SetUp makes a
 * scratch installation with vandrel.ini, Lang, Dic, Xsl and Dot copied in, makes it the current
 * directory, then creates the message recorder and the application object. TearDown undoes this in
 * reverse order. Open writes the station in windows-1251 and starts a document on it. FileText and
 * OnDisk parse the file again on every call, so tests see only what was saved, never the
 * document's memory.
 */
#include "ShuntmapFixture.h"

#include "Xml.h"

#include <QDir>

namespace smtest {

// manevry is placed after PARKI inside STATION, so an empty string leaves the station without
// MANEVRY, and extra markup such as act sections or notes also ends up inside STATION.
std::string StationBody(const std::string& manevry) {
    return "<PARKI comment=\"Системы парков, парки, станционные пути\">"
           "<PARK_SYSTEM CODE=\"0\" NAME_FULL=\"\" NAME_ROD=\"\">"
           "<PARK CODE=\"0\" NAME_FULL=\"(колії, які не об'єднані в парки)\" NAME_ROD=\"\" TYPE_CODE_REF=\"0\"/>"
           "</PARK_SYSTEM><PARK_SYSTEM CODE=\"1\" NAME_FULL=\"Парна система\" NAME_ROD=\"парної системи\">"
           "<PARK CODE=\"1\" NAME_FULL=\"Парк А\" NAME_ROD=\"парку А\" TYPE_CODE_REF=\"1\">"
           "<TRACK CODE=\"11\" NUM=\"1\" LIT=\"\"/><TRACK CODE=\"12\" NUM=\"3\" LIT=\"\"/>"
           "<TRACK CODE=\"13\" NUM=\"5\" LIT=\"\"/></PARK>"
           "<PARK CODE=\"2\" NAME_FULL=\"Сортувальний парк\" NAME_ROD=\"сортувального парку\" TYPE_CODE_REF=\"3\">"
           "<TRACK CODE=\"21\" NUM=\"20\" LIT=\"\"/></PARK></PARK_SYSTEM></PARKI>" +
           manevry;
}

void ShuntmapFixture::SetUp() {
    install = std::make_unique<vtest::ScratchInstall>("Shuntmap");
    for (const char* part : {"vandrel.ini", "Lang", "Dic", "Xsl", "Dot"}) install->CopyInstalled(part);
    previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(install->Base())));
    recorder = std::make_unique<vtest::MessageRecorder>(pub_LANG::kYes);
    app = std::make_unique<shuntmap::CShuntmapApp>();
}

void ShuntmapFixture::TearDown() {
    // doc goes first because it was constructed from *app.
    doc.reset();
    app.reset();
    recorder.reset();
    // previousFolder is empty only when SetUp stopped before recording it; the folder is restored
    // before the installation is removed.
    if (!previousFolder.isEmpty()) QDir::setCurrent(previousFolder);
    install.reset();
}

// lock is written verbatim into pr_locked, so tests can put any text there, including values with
// blanks.
void ShuntmapFixture::WriteStation(const std::string& code, const std::string& body, const std::string& lock) {
    install->WriteCp1251("Data/" + code + "_TRA.xml",
                         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOCUMENT>\r\n<HEAD pr_locked=\"" +
                             lock + "\" date_update=\"01.02.2024 10:15\" version=\"1.0.0\"/>\r\n<STATION CODE=\"" +
                             code + "\" NAME_FULL_UKR=\"Вербівка\" NAME_FULL_RUS=\"Вербовка\" TYPE_CODE_REF=\"1\">" +
                             body + "</STATION>\r\n</DOCUMENT>");
}

void ShuntmapFixture::Open(const std::string& manevry, const std::string& code) {
    WriteStation(code, StationBody(manevry));
    doc = std::make_unique<shuntmap::CShuntmapDoc>(*app, code);
    // A fatal assertion in a helper returns only from Open; the calling test carries on unless it
    // checks for the failure.
    ASSERT_EQ(doc->Start().result, shuntmap::StartResult::Ready);
    // Clearing here leaves only the messages caused by the test's own steps.
    recorder->messages.clear();
}

std::string ShuntmapFixture::FileText(const std::string& code) const {
    return vtest::FromCp1251(vtest::ReadFile(Path("Data/" + code + "_TRA.xml")));
}

// Each matching element becomes its attributes as NAME=value in file order, elements are joined by
// " | ", and no match gives "".
std::string ShuntmapFixture::OnDisk(const std::string& xpath, const std::string& code) const {
    const vandrel::XmlDoc disk = vandrel::ParseXmlFile(Path("Data/" + code + "_TRA.xml"), {});
    std::string out;
    for (xmlNodePtr e : vandrel::Select(disk.get(), xpath)) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (xmlAttrPtr a = e->properties; a; a = a->next) {
            if (!first) out += " ";
            first = false;
            out += reinterpret_cast<const char*>(a->name) + std::string("=") + vandrel::AttrOr(e, reinterpret_cast<const char*>(a->name));
        }
    }
    return out;
}

}  // namespace smtest
