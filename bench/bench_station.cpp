// Loading, locking, saving with a new date and converting a large station
// document, each against libxml2's own parse and save of the same file in the
// same run. The ratios are what to read; the absolute times depend on the
// machine.
#include "cls_XML.h"
#include "pub_PATH.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

std::string g_base;  // scratch installation holding a copy of the station
const char* kCode = "999001";

std::string StationPath() { return g_base + "Data/999001_TRA.xml"; }

// The same parser options as the programs use, so that the ratio shows the
// cost of our own work and not of different options.
constexpr int kParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET;

void Parse(benchmark::State& state) {
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(StationPath().c_str(), nullptr, kParseOptions);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

void Save(benchmark::State& state) {
    xmlDocPtr doc = xmlReadFile(StationPath().c_str(), nullptr, kParseOptions);
    const std::string out = g_base + "Tmp/baseline.xml";
    for (auto _ : state) benchmark::DoNotOptimize(xmlSaveFileEnc(out.c_str(), doc, "windows-1251"));
    xmlFreeDoc(doc);
}

void Load(benchmark::State& state) {
    cls_XML doc;
    for (auto _ : state) benchmark::DoNotOptimize(doc.Load(kCode));
}

void Lock(benchmark::State& state) {
    cls_XML doc;
    doc.Load(kCode);
    bool flag = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.SetLocked(flag));
        flag = !flag;
    }
    doc.SetLocked(false);
}

void SaveWithDate(benchmark::State& state) {
    cls_XML doc;
    doc.Load(kCode);
    for (auto _ : state) benchmark::DoNotOptimize(doc.Save(true));
}

void Convert(benchmark::State& state) {
    cls_XML doc;
    doc.Load(kCode);
    for (auto _ : state) benchmark::DoNotOptimize(doc.Convert());
}


}  // namespace

BENCHMARK(Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Lock)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWithDate)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_base = dir.path().toStdString() + "/";
    std::filesystem::create_directories(g_base + "Data");
    std::filesystem::create_directories(g_base + "Tmp");
    std::filesystem::copy_file(LARGE_STATION, StationPath());
    pub_PATH::SetBasePath(g_base);
    pub_PATH::SetExecutableBaseName("Actwriter");
    std::printf("station: %s, %ju bytes\n", LARGE_STATION, static_cast<std::uintmax_t>(std::filesystem::file_size(StationPath())));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& s = reporter.seconds;
    auto ratio = [&](const char* what, const char* name, double baseline) {
        if (s.count(name) && baseline > 0) std::printf("%-34s %6.2f  (goal: at most 1.5)\n", what, s[name] / baseline);
    };
    std::printf("\nratio to libxml2's own work on the same file:\n");
    ratio("load / parse", "Load", s["Parse"]);
    ratio("lock (save) / save", "Lock", s["Save"]);
    ratio("save with new date / save", "SaveWithDate", s["Save"]);
    ratio("convert / (parse + save)", "Convert", s["Parse"] + s["Save"]);
    return 0;
}
