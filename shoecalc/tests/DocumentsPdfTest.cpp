// Every kind of document, for every calculated track of the sample
// stations, through LibreOffice to PDF in one batch, read back with poppler;
// and the norms tool writing documents. LibreOffice is slow to start, so
// these tests convert as few batches as they can.
#include "TestTrack.h"
#include "CalculationChoice.h"
#include "NormsTool.h"
#include "Number.h"
#include "ShoecalcDocuments.h"
#include "ShoecalcLists.h"
#include "ShoecalcSettings.h"
#include "TestSupport.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "WordPackage.h"
#include "WordTemplate.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_WORDVIEWER.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>

using shoecalc::cls_CALC;
using shoecalc::cls_MARKs;
using shoecalc::cls_NORM;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace fs = std::filesystem;

namespace {

using sctest::PdfText;

// Walks the marks by their 1-based index and returns the first whose Value equals `value` exactly,
// or nullopt when none does. The comparison is exact, so a value off by rounding finds no mark.
std::optional<int> MarkAt(const cls_MARKs& marks, float value) {
    for (int i = 1; i <= marks.Count(); ++i)
        if (marks.Item(i).Value == value) return i;
    return std::nullopt;
}

// One PDF expected from the batch conversion: its path, the track name every page set must show,
// and the further texts that must appear in it.
struct Written {
    std::string pdf;
    std::string trackName;
    std::vector<std::string> expected;  // texts the PDF must hold
};

// Rounds to the nearest whole number, with halves away from zero, before formatting it. For
// example, 26.6 gives "27". This is how a capacity is looked for in the PDF text.
std::string Whole(float v) { return vandrel::number::Integer(static_cast<long long>(std::lround(v))); }

// Whether `path` holds a WordprocessingML document (its root element, in
// the vocabulary's namespace).
bool IsWordDocument(const std::string& path) {
    // The document may fail to parse, in which case there is no root and the answer is false.
    const vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {});
    const xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // The root needs a namespace at all before its href is compared. A `wordDocument` root in no
    // namespace, or in another one, fails.
    return root && root->ns && xmlStrEqual(root->name, BAD_CAST "wordDocument") &&
           xmlStrEqual(root->ns->href, BAD_CAST vandrel::kWordNs);
}

}  // namespace

// For each station file in Data, every track with a stored calculation has its first calculation
// run again. Five kinds of document are written for it, then all of them are converted in one
// LibreOffice call, and each PDF is searched for its texts.
TEST(DocumentsPdf, EveryKindOfEveryCalculatedSampleTrackConvertsAndReadsBack) {
    vtest::ScratchInstall install("Shoecalc");
    // The same six installed parts are copied into a scratch installation in each test here.
    for (const char* part : {"Dic", "Xsl", "Dot", "Lang", "Data", "vandrel.ini"}) install.CopyInstalled(part);
    pub_LANG::LoadLanguageFrom(install.Path("Lang/Shoecalc.xml"), "UKR");
    const auto wagons = shoecalc::WagonList();
    const auto locos = shoecalc::LocomotiveList();
    const auto sides = shoecalc::SideList();
    const shoecalc::NormSettings settings = shoecalc::ReadNormSettings();
    const std::string out = install.Path("Tmp/pdf");
    fs::create_directories(out);

    std::vector<std::string> documents;
    std::vector<Written> written;
    int tracks = 0;
    for (const auto& entry : fs::directory_iterator(install.Path("Data"))) {
        // The station code is the first six characters of the file name, and cls_XML::Load takes
        // that code.
        const std::string code = entry.path().filename().string().substr(0, 6);
        cls_XML doc;
        ASSERT_TRUE(doc.Load(code)) << code;
        // The XPath keeps only tracks that hold at least one CALC under CALCs.
        for (xmlNodePtr x_TRACK : vandrel::Select(doc.Source(), "//TRACK[CALCs/CALC]")) {
            cls_TRACK track;
            ASSERT_TRUE(track.Load(doc, x_TRACK));
            ASSERT_TRUE(track.HaveCalcs());
            ++tracks;
            // Items are 1-based, so this is the first stored calculation. It is the only one
            // recalculated.
            const cls_CALC& stored = track.Calcs.Item(1);
            // The stored calculation keeps mark values, not indexes, so the indexes are found
            // again by value.
            const auto from = MarkAt(track.Marks, stored.MarkFromValue), to = MarkAt(track.Marks, stored.MarkToValue);
            ASSERT_TRUE(from && to) << track.NameFull();
            // Vagon counts from 1 into the wagon list, hence the -1, while Loco counts from 0.
            // `at` throws on an index out of range, and the optional length is dereferenced
            // unchecked.
            const float wagon = *shoecalc::LengthFromItemText(wagons.at(static_cast<std::size_t>(stored.Vagon - 1)).text);
            const float loco = *shoecalc::LengthFromItemText(locos.at(static_cast<std::size_t>(stored.Loco)).text);
            const int direction = shoecalc::DirectionOf(*from, *to);
            // Both parts are loaded from identical inputs. `fresh` never goes through a
            // calculation, while `calculated` is the one StartCalculation works on.
            cls_PART fresh, calculated;
            ASSERT_TRUE(fresh.Load(track.Marks, track.Areas, *from, *to, direction, wagon, loco));
            ASSERT_TRUE(calculated.Load(track.Marks, track.Areas, *from, *to, direction, wagon, loco));
            // The copy leaves `stored` and its norms untouched, so report 10 can still be checked
            // against the stored capacities.
            cls_CALC record = stored;
            record.StartCalculation(calculated, settings, "UKR");

            shoecalc::DocumentSource source;
            source.track = &track;
            source.record = &record;
            source.fromText = track.Marks.Item(*from).NameFull();
            source.toText = track.Marks.Item(*to).NameFull();
            // The direction counts from 1 into the side list.
            source.sideText = sides.at(static_cast<std::size_t>(direction - 1)).text;
            source.wagon = stored.Vagon;
            source.profile = stored.Profile;
            source.formula = stored.Formula;
            source.settings = settings;
            // The stored capacities come from every calculation of the track, and the recalculated
            // ones from the record alone.
            std::vector<std::string> storedCapacities, recordCapacities;
            for (const cls_CALC& c : track.Calcs.Items())
                for (const cls_NORM& n : c.Norms.Items()) storedCapacities.push_back(Whole(n.Capacity));
            for (const cls_NORM& n : record.Norms.Items()) recordCapacities.push_back(Whole(n.Capacity));

            // Reports 1 and 2 take the uncalculated part, the others the calculated one. Reports
            // 10 and 3 must show capacities, the rest a heading text.
            for (int report : {10, 1, 2, 3, 5}) {
                source.part = report <= 2 ? &fresh : &calculated;
                // The name is station code, track code and report number joined by dashes. For
                // example, station "322905", track 2 and report 3 give "322905-2-3".
                const std::string base = code + "-" + vandrel::number::Integer(track.Code) + "-" + vandrel::number::Integer(report);
                const std::string xml = out + "/" + base + ".xml";
                std::string error;
                // On failure the writer's error text is printed.
                ASSERT_EQ(shoecalc::WriteDocument(report, source, xml, &error), shoecalc::DocumentResult::Made) << error;
                documents.push_back(xml);
                // The PDF is looked for under the same base name in the output directory, which is
                // where the batch conversion is expected to put it.
                Written w{out + "/" + base + ".pdf", track.NameFull(), {}};
                // The numbers stand in narrow columns: a column LibreOffice
                // lost the width of would break them digit by digit.
                if (report == 10) w.expected = storedCapacities;
                if (report == 3) w.expected = recordCapacities;
                if (report == 2) w.expected = {"Вихідні дані"};
                if (report == 1) w.expected = {"Поздовжній профіль"};
                if (report == 5) w.expected = {"графічним методом"};
                written.push_back(w);
            }
        }
    }
    // This guards against a set of samples holding too few calculated tracks for the test to mean
    // much.
    ASSERT_GE(tracks, 15);

    std::string error;
    // All documents go in one batch, because each start of LibreOffice is slow.
    ASSERT_EQ(pub_WORDVIEWER::ConvertToPdf(documents, out, &error), pub_WORDVIEWER::PdfResult::Converted) << error;
    for (const Written& w : written) {
        const std::string text = PdfText(w.pdf);
        // On failure, the first 400 characters of the extracted text are shown.
        EXPECT_NE(text.find(w.trackName), std::string::npos) << w.pdf << ": " << text.substr(0, 400);
        for (const std::string& e : w.expected) EXPECT_NE(text.find(e), std::string::npos) << w.pdf << " lacks " << e;
    }
}

// The option cases are parsed and run in process. Then the built executable writes a raw report
// and a sample with its PDF.
TEST(DocumentsTool, NormsWritesReportsAndSamplesAndRefusesWhatDoesNotFit) {
    vtest::ScratchInstall install("Shoecalc");
    for (const char* part : {"Dic", "Xsl", "Dot", "Lang", "Data", "vandrel.ini"}) install.CopyInstalled(part);
    const QString dir = QString::fromStdString(install.Base());
    const QString norms = NORMS_EXE;
    const QStringList run = {"--install", dir, "--station", "322905", "--track", "2", "--from", "1", "--to", "6",
                             "--wagon", "1", "--loco", "0", "--profile", "2", "--formula", "1"};
    using shoecalc::NormsOutcome;
    // "norms" is put in front to stand where the program name goes. A parse that does not end in
    // Done gives its own outcome, and only a Done parse is run.
    const auto call = [](const QStringList& args) {
        const shoecalc::NormsParse parse = shoecalc::ParseNormsRequest(QStringList{"norms"} + args);
        return parse.outcome != NormsOutcome::Done ? parse.outcome : shoecalc::RunNorms(parse.request).outcome;
    };
    const struct {
        QStringList args;
        NormsOutcome outcome;
    } cases[] = {
        {run + QStringList{"--method", "classical", "--report", "classical"}, NormsOutcome::BadOptions},  // no --out
        {run + QStringList{"--method", "classical", "--report", "graphical", "--out", dir + "x"},
         NormsOutcome::BadOptions},  // not its method
        {run + QStringList{"--method", "classical", "--report", "chart", "--out", dir + "x"}, NormsOutcome::BadOptions},
        {run + QStringList{"--method", "classical", "--out", dir + "x"}, NormsOutcome::BadOptions},
        {{"--install", dir, "--station", "322905", "--sample", "--track", "1", "--out", dir + "x"},
         NormsOutcome::Refused},  // no calculations
        {{"--install", dir, "--station", "322905", "--sample", "--out", dir + "x"}, NormsOutcome::BadOptions},
    };
    // None of the refused or badly optioned requests may leave its output file behind.
    for (const auto& c : cases) EXPECT_EQ(call(c.args), c.outcome) << c.args.join(' ').toStdString();
    EXPECT_FALSE(fs::exists(install.Path("x")));

    // The executable, in a locale with the decimal comma.
    const auto raw = vtest::RunTool(norms, run + QStringList{"--method", "classical", "--report", "raw", "--out", dir + "raw.xml"},
                                    "uk_UA.UTF-8");
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    // The file is read as CP1251 and turned into UTF-8 before searching, so the Cyrillic texts can
    // match.
    const std::string xml = vtest::FromCp1251(vtest::ReadFile(install.Path("raw.xml")));
    EXPECT_EQ(xml.find("aml:annotation"), std::string::npos);
    EXPECT_NE(xml.find("Парк А - Колія №4"), std::string::npos);
    EXPECT_NE(xml.find(">1025<"), std::string::npos) << "the length of the stretch";
    EXPECT_NE(xml.find(">-1,0<"), std::string::npos) << "gradients with a decimal comma";

    // With --pdf the document stays what --out names and its PDF comes
    // beside it; a PDF left there by an earlier run is replaced.
    install.Write("sample.pdf", "an earlier run");
    const auto sample = vtest::RunTool(
        norms, {"--install", dir, "--station", "322905", "--sample", "--track", "2", "--out", dir + "sample.xml", "--pdf"}, {},
        vtest::kOfficeToolTimeoutMs);
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    // The --out file stays WordprocessingML; the PDF does not take its place.
    EXPECT_TRUE(IsWordDocument(install.Path("sample.xml")));
    const std::string text = PdfText(install.Path("sample.pdf"));
    EXPECT_NE(text.find("Зразок заповнення пункту 3.10"), std::string::npos) << text;
    EXPECT_NE(text.find("Колія №4"), std::string::npos) << text;
}

// A report written with --pdf: the WordprocessingML in FILE, the PDF beside
// it under the same name.
TEST(DocumentsTool, NormsKeepsTheReportAndWritesItsPdfBesideIt) {
    // Only this test and the last one skip when soffice is not on the PATH.
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "no LibreOffice";
    vtest::ScratchInstall install("Shoecalc");
    for (const char* part : {"Dic", "Xsl", "Dot", "Lang", "Data", "vandrel.ini"}) install.CopyInstalled(part);
    const QString dir = QString::fromStdString(install.Base());
    fs::create_directories(install.Path("out"));
    const auto report = vtest::RunTool(
        NORMS_EXE,
        {"--install", dir, "--station", "322905", "--track", "2", "--from", "1", "--to", "6", "--wagon", "1", "--loco",
         "0", "--profile", "2", "--formula", "1", "--method", "classical", "--report", "classical", "--out",
         dir + "out/report.xml", "--pdf"},
        {}, vtest::kOfficeToolTimeoutMs);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_TRUE(IsWordDocument(install.Path("out/report.xml")));
    // `rfind` at position 0 checks that the file begins with the PDF signature.
    EXPECT_EQ(vtest::ReadFile(install.Path("out/report.pdf")).rfind("%PDF-", 0), 0u);
    const std::string text = PdfText(install.Path("out/report.pdf"));
    EXPECT_NE(text.find("Колія №4"), std::string::npos) << text;
    std::vector<std::string> written;
    // The listing is sorted because directory order is unspecified. Any leftover file beside the
    // two makes the comparison fail.
    for (const auto& e : fs::directory_iterator(install.Path("out"))) written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"report.pdf", "report.xml"})) << "nothing else is left beside them";
}

// The sample of item 3.10 and the classical report as a plain office
// program shows them: the package the viewer shows, opened by LibreOffice
// with a fresh profile (nothing of ours), keeps the merged cells and the
// slope diagonals, and lays out the pages our PDF has.
TEST(DocumentsPdf, APlainOfficeProgramShowsMergesAndDiagonals) {
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "no LibreOffice";
    vtest::ScratchInstall install("Shoecalc");
    for (const char* part : {"Dic", "Xsl", "Dot", "Lang", "Data", "vandrel.ini"}) install.CopyInstalled(part);
    const QString dir = QString::fromStdString(install.Base());
    const QString norms = NORMS_EXE;
    const QStringList run = {"--install", dir, "--station", "322905", "--track", "2", "--from", "1", "--to", "6",
                             "--wagon", "1", "--loco", "0", "--profile", "2", "--formula", "1"};
    // The sample and the classical report are both written into Tmp by the executable.
    ASSERT_EQ(vtest::RunTool(norms, {"--install", dir, "--station", "322905", "--sample", "--track", "2", "--out",
                                     dir + "Tmp/sample.xml"}).exitCode, 0);
    ASSERT_EQ(vtest::RunTool(norms, run + QStringList{"--method", "classical", "--report", "classical", "--out",
                                                      dir + "Tmp/classical.xml"}).exitCode, 0);
    const std::vector<std::string> documents = {install.Path("Tmp/sample.xml"), install.Path("Tmp/classical.xml")};
    std::vector<std::string> packages;
    for (const std::string& d : documents) {
        std::string error;
        // The package path is derived from the document path and kept in the same order as the
        // documents, so view i matches document i.
        packages.push_back(vandrel::PackagePathFor(d));
        ASSERT_EQ(vandrel::ConvertToPackage(d, packages.back(), &error), vandrel::PackageResult::Packed) << error;
    }
    std::string error;
    // The same two documents are converted to PDF for the page counts compared below.
    ASSERT_EQ(pub_WORDVIEWER::ConvertToPdf(documents, install.Path("pdf"), &error), pub_WORDVIEWER::PdfResult::Converted)
        << error;
    // One view is expected per package, in package order.
    const std::vector<vtest::OfficeView> views = vtest::OpenInFreshOffice(packages, install.Path("odf"));
    ASSERT_EQ(views.size(), 2u);
    for (std::size_t i = 0; i < views.size(); ++i) {
        ASSERT_FALSE(views[i].file.empty()) << packages[i];
        // The page count LibreOffice lays out for the package must equal that of the PDF named
        // after the document's stem.
        EXPECT_EQ(views[i].pages, vtest::PdfPages(install.Path("pdf/") + fs::path(documents[i]).stem().string() + ".pdf"))
            << documents[i];
    }

    // Sample: the track's cell spans its stretches' rows; each stretch's
    // gradient spans its rows of norms (one per number of shoes).
    const vtest::OfficeView& sample = views[0];
    // This counts the texts that begin with `prefix`, since `rfind` at 0 matches only at the
    // start.
    const auto starts = [](const std::vector<std::string>& texts, const std::string& prefix) {
        return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    EXPECT_GE(sample.rowSpanned.size(), 3u);
    EXPECT_GE(starts(sample.rowSpanned, "4 від граничного стовпчика"), 1) << sample.file;
    // The text is found in exactly two cells of the sample.
    EXPECT_EQ(starts(sample.cells, "4 від граничного стовпчика"), 2) << "a merged text stands once per block";

    // Classical report: every element of the profile has its slope drawn in
    // the row "Напрямок ухилу".
    const vtest::OfficeView& classical = views[1];
    // Exactly five lines must lie in a row whose text holds "Напрямок ухилу".
    EXPECT_EQ(std::count_if(classical.lineRows.begin(), classical.lineRows.end(),
                            [](const std::string& row) { return row.find("Напрямок ухилу") != std::string::npos; }),
              5)
        << classical.file;
}
