// Opening the large generated station in the parks-and-tracks editor until
// the park tree and the track list of its largest park are shown: the
// document loaded and locked (which writes it once), the tree built, the
// remembered park restored and its tracks listed. Measured against loading
// the same document with the foundation's cls_XML in the same run, and, to
// tell the editor's own cost from the lock's, against loading and locking it.
#include "CMainFrame.h"
#include "EditingSession.h"
#include "cls_XML.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

constexpr int kCode = 999001;
std::string g_base;
yardbook::RememberedSelection g_largest;
int g_tracks = 0;

void FoundationLoad(benchmark::State& state) {
    for (auto _ : state) {
        cls_XML xml;
        benchmark::DoNotOptimize(xml.Load(std::to_string(kCode)));
    }
}

void EditorOpen(benchmark::State& state) {
    yardbook::CYardbookApp app;
    app.LoadLanguage();
    for (auto _ : state) {
        auto doc = std::make_unique<yardbook::CYardbookDoc>(app, kCode);
        app.Remembered() = g_largest;
        auto window = std::make_unique<yardbook::ui::CMainFrame>(app, *doc);
        if (!doc->OpenStation()) {
            state.SkipWithError("the station did not open");
            break;
        }
        window->Start();
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->List()->Root()->childCount());
        state.PauseTiming();
        if (window->List()->Root()->childCount() != g_tracks) state.SkipWithError("the largest park is not listed");
        window.reset();
        doc.reset();  // clears the lock for the next round
        state.ResumeTiming();
    }
}

// What any editor of the foundation does to open a station: load and lock.
void FoundationLoadAndLock(benchmark::State& state) {
    for (auto _ : state) {
        vandrel::EditingSession session;
        benchmark::DoNotOptimize(session.Open(std::to_string(kCode)) == vandrel::SessionResult::Opened);
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
}

// The part of the opening that is the document's: load, lock and its save.
void EditorOpenDocument(benchmark::State& state) {
    yardbook::CYardbookApp app;
    for (auto _ : state) {
        auto doc = std::make_unique<yardbook::CYardbookDoc>(app, kCode);
        benchmark::DoNotOptimize(doc->OpenStation());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(FoundationLoadAndLock)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EditorOpenDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FoundationLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EditorOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    g_base = dir.path().toStdString() + "/";
    namespace fs = std::filesystem;
    fs::create_directories(g_base + "Data");
    for (const char* sub : {"Lang", "Dic", "Xsl"})
        fs::copy(std::string(INSTALLATION_DIR) + "/" + sub, g_base + sub, fs::copy_options::recursive);
    fs::copy(LARGE_STATION, g_base + "Data/" + std::to_string(kCode) + "_TRA.xml");
    pub_PATH::SetBasePath(g_base);
    QDir::setCurrent(dir.path());
    pub_LANG::SetPresenter([](const pub_LANG::Message&) { return 1; });

    // The park with the most tracks, and the park system it is shown under.
    {
        cls_XML xml;
        if (!xml.Load(std::to_string(kCode))) return 1;
        for (xmlNodePtr park : vandrel::Select(xml.Source(), "//PARK_SYSTEM/PARK[number(@CODE) > 0]")) {
            const int tracks = static_cast<int>(vandrel::Select(park, "TRACK").size());
            if (tracks <= g_tracks || vandrel::AttrOr(park, "NAME_FULL").empty()) continue;
            g_tracks = tracks;
            g_largest.park = std::stoi(vandrel::AttrOr(park, "CODE"));
            g_largest.parkSystem = std::max(0, std::stoi(vandrel::AttrOr(park->parent, "CODE", "0")));
        }
    }
    std::printf("station %d of %ju bytes; largest park %d (park system %d) with %d tracks\n", kCode,
                static_cast<std::uintmax_t>(fs::file_size(LARGE_STATION)), g_largest.park, g_largest.parkSystem,
                g_tracks);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    if (s["FoundationLoad"] > 0)
        std::printf("\neditor opening / foundation load: %.2f  (goal: at most 1.5)\n"
                    "editor opening / foundation load and lock: %.2f\n",
                    s["EditorOpen"] / s["FoundationLoad"], s["EditorOpen"] / s["FoundationLoadAndLock"]);
    return 0;
}
