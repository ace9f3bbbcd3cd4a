// Opening the largest act of the generated station: the act's template, every
// item with its columns, its stored rows (with the choice sources the rows
// need) and texts, against loading the station document itself in the same
// run. Reading the whole act out as `tra` shows it (every cell text, so every
// choice source) is measured beside it. The station gets a station act made
// by the creation transform, with the securing norms of its tracks imported,
// before the measurement.
#include "ActReport.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include "GeneratedAct.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <string>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::cls_TRAs;

namespace {

using benchact::kCode;

void LoadStation(benchmark::State& state) {
    cls_XML doc;
    for (auto _ : state) benchmark::DoNotOptimize(doc.Load(kCode));
}

// Everything the act editor and a print of the whole act load, on the open
// document.
int OpenAct(cls_TRA& act) {
    int rows = 0;
    act.load_DOT();
    for (int i = 1; i <= act.ITEMs()->Count(); ++i) {
        cls_ITEM* item = act.ITEMs()->Item(i);
        if (item->LoadTableData()) rows += item->Rows()->Count();
        item->LoadTextData();
    }
    act.close_DOT();
    return rows;
}

void LoadAct(benchmark::State& state) {
    cls_XML doc;
    doc.Load(kCode);
    cls_TRAs acts(doc);
    int rows = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rows = OpenAct(*acts.Item(1)));
    state.counters["rows"] = rows;
}

void ReadAct(benchmark::State& state) {
    cls_XML doc;
    doc.Load(kCode);
    cls_TRAs acts(doc);
    for (auto _ : state) benchmark::DoNotOptimize(actwriter::ReadAct(*acts.Item(1)));
}

}  // namespace

BENCHMARK(LoadStation)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAct)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAct)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    if (!benchact::Prepare(dir, INSTALLATION_DIR, LARGE_STATION)) {
        std::fprintf(stderr, "the act of the generated station could not be made\n");
        return 1;
    }
    std::printf("station: %s, %ju bytes with its act\n", LARGE_STATION,
                static_cast<std::uintmax_t>(std::filesystem::file_size(base + "Data/999001_TRA.xml")));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    if (s["LoadStation"] > 0) {
        std::printf("\nopening the act / loading the station document: %6.2f  (goal: at most 1.5)\n",
                    s["LoadAct"] / s["LoadStation"]);
        std::printf("reading every cell of the act / loading the station document: %6.2f\n",
                    s["ReadAct"] / s["LoadStation"]);
    }
    return 0;
}
