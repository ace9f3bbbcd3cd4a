// Start-up of the station manager over 250 station documents of about 1 MB:
// the station list built, every lock released, the window shown. Measured
// against libxml2's own parse and save of the same files in the same run,
// twice: with every document current and unlocked (the usual start, which
// writes nothing), and with every document locked (each one is written).
#include "cls_XML.h"
#include "frm_MAIN.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Station codes 900001 to 900250 come from this count, both when main generates the files and when
// StationFiles names them.
constexpr int kStations = 250;
std::string g_base;

// g_base must already be set by main. The paths come in the same order as the generated codes.
std::vector<std::string> StationFiles() {
    std::vector<std::string> files;
    for (int i = 0; i < kStations; ++i) files.push_back(g_base + "Data/" + std::to_string(900001 + i) + "_TRA.xml");
    return files;
}

// The baseline parses each file with blank nodes dropped and network access off, then saves it
// over itself in windows-1251. Every iteration rewrites all 250 files.
void ParseAndSave(benchmark::State& state) {
    const auto files = StationFiles();
    for (auto _ : state) {
        for (const auto& f : files) {
            xmlDocPtr doc = xmlReadFile(f.c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
            xmlSaveFileEnc(f.c_str(), doc, "windows-1251");
            xmlFreeDoc(doc);
        }
    }
}

// The manager is started once without being shown, and its window and document are destroyed on
// return.
void StartOnce() {
    cls_XML xml;
    manager::frm_MAIN window(xml);
    window.Start();
}

// Sets every document's lock flag on disk, as editors killed at work leave them.
void LockAll() {
    for (const auto& f : StationFiles()) {
        std::string text;
        {
            std::ifstream in(f, std::ios::binary);
            // The whole file is read as raw bytes, so the text written back differs only in the
            // flag.
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const auto at = text.find("pr_locked=\"0\"");
        // The text pr_locked=" is 11 characters long, so index at + 11 is the '0', which becomes
        // '1'. Only the first occurrence changes; a file without it is written back unchanged.
        if (at != std::string::npos) text[at + 11] = '1';
        // The temporary stream truncates the file and rewrites it, closing at the end of the
        // statement.
        std::ofstream(f, std::ios::binary) << text;
    }
}

void ManagerStartAllLocked(benchmark::State& state) {
    for (auto _ : state) {
        // Locking runs with the timer paused, so only the manager's start-up is measured.
        state.PauseTiming();
        LockAll();
        state.ResumeTiming();
        cls_XML xml;
        manager::frm_MAIN window(xml);
        window.Start();
        window.show();
        QApplication::processEvents();
        // The count of top-level station items is read so the built list counts as used.
        benchmark::DoNotOptimize(window.StationTree()->topLevelItemCount());
    }
}

void ManagerStart(benchmark::State& state) {
    StartOnce();  // every document current and unlocked from here on
    for (auto _ : state) {
        cls_XML xml;
        manager::frm_MAIN window(xml);
        window.Start();
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.StationTree()->topLevelItemCount());
    }
}


}  // namespace

BENCHMARK(ParseAndSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ManagerStart)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ManagerStartAllLocked)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // The offscreen platform is used unless one is already set, so the windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_base = dir.path().toStdString() + "/";
    std::filesystem::create_directories(g_base + "Data");
    for (const char* sub : {"Lang", "Dic", "Xsl"})
        std::filesystem::copy(std::string(INSTALLATION_DIR) + "/" + sub, g_base + sub, std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::string(INSTALLATION_DIR) + "/vandrel.ini", g_base + "vandrel.ini");
    for (int i = 0; i < kStations; ++i) {
        const std::string code = std::to_string(900001 + i);
        // The generator is given the output file, a size of 1000000 bytes and the station code.
        QProcess::execute(GENSTATION, {QString::fromStdString(g_base + "Data/" + code + "_TRA.xml"), "1000000",
                                       QString::fromStdString(code)});
    }
    pub_PATH::SetBasePath(g_base);
    pub_PATH::SetExecutableBaseName("Stationdesk");
    pub_LANG::LoadLanguage();
    // Every message the manager would show is answered with 1 at once, so no dialog blocks a run.
    pub_LANG::SetPresenter([](const pub_LANG::Message&) { return 1; });
    std::printf("%d generated stations of about 1 MB in %s\n", kStations, g_base.c_str());

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    // Ratios are printed only when the baseline has a positive time, which avoids dividing by
    // zero. A value of 0.20 means start-up took a fifth of the time of parsing and saving every
    // station.
    if (s["ParseAndSave"] > 0) {
        std::printf("\nmanager start-up, all current / (parse + save of every station): %.2f  (goal: at most 0.25)\n",
                    s["ManagerStart"] / s["ParseAndSave"]);
        std::printf("manager start-up, all locked / (parse + save of every station): %.2f  (goal: at most 1.1)\n",
                    s["ManagerStartAllLocked"] / s["ParseAndSave"]);
    }
    return 0;
}
