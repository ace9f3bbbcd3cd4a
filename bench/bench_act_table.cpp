// Opening the largest table item of the generated station's act (the
// securing norms of every track) in the table window until its grid is
// shown: columns and rows loaded, the heading page built, the rows in and
// near the view composed and measured by the grid's view. Measured against loading that item's rows with
// the act model in the same run; closing the window and unloading the rows
// are left out of both.
#include "GeneratedAct.h"
#include "RatioReporter.h"
#include "frm_TABLE.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>

using actwriter::cls_ITEM;
using actwriter::cls_TRAs;
using actwriter::frm_TABLE;

namespace {

struct OpenAct {
    cls_XML doc;
    std::unique_ptr<cls_TRAs> acts;
    cls_ITEM* item = nullptr;
    OpenAct() {
        doc.Load(benchact::kCode);
        acts = std::make_unique<cls_TRAs>(doc);
        acts->Item(1)->load_DOT();
        item = acts->Item(1)->ITEMs()->Item("T031000");
    }
};

void LoadItemRows(benchmark::State& state) {
    OpenAct open;
    int rows = 0;
    for (auto _ : state) {
        open.item->LoadTableData();
        benchmark::DoNotOptimize(rows = open.item->Rows()->Count());
        state.PauseTiming();
        open.item->UnloadTableData();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void OpenTableWindow(benchmark::State& state) {
    OpenAct open;
    int rows = 0;
    for (auto _ : state) {
        auto window = std::make_unique<frm_TABLE>(*open.item);
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(rows = window->Grid()->model()->rowCount());
        // Closing the window is not part of opening it.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

}  // namespace

BENCHMARK(LoadItemRows)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTableWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!benchact::Prepare(dir, INSTALLATION_DIR, LARGE_STATION)) {
        std::fprintf(stderr, "the act of the generated station could not be made\n");
        return 1;
    }
    pub_LANG::LoadLanguageFrom(dir.path().toStdString() + "/Lang/Actwriter.xml", "UKR");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    if (s["LoadItemRows"] > 0)
        std::printf("\nopening the norms table in its window / loading its rows: %6.2f  (goal: at most 2)\n",
                    s["OpenTableWindow"] / s["LoadItemRows"]);
    return 0;
}
