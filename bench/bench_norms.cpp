// A securing-norms calculation on a profile of 255 areas, the most a track
// holds, against reading that profile from its TRACK element in the same
// run. The ratios are what to read; the absolute times depend on the machine.
//
// Three calculations: the classical method on a broken profile (many turns
// and whole forces), the crest procedure, and the method from the element
// with the maximum gradient on a steep one-sided profile. Each builds its
// part anew, as the new calculation dialog does before every run.
#include "cls_CALC.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using shoecalc::cls_CALC;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace {

constexpr int kAreas = 255;
const char* const kCode = "999002";

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    std::string s = buffer;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// A track of 255 areas of 40 to 136 m whose gradient follows `gradient(k)`,
// with a mark at every tenth boundary.
template <typename Gradient>
std::string TrackXml(int code, Gradient gradient) {
    std::string marks, areas;
    double at = 1000;
    for (int k = 0; k < kAreas; ++k) {
        if (k % 10 == 0)
            marks += "<MARK TYPE_NAME_FULL=\"граничного стовпчика\" TYPE_NAME_SHORT=\"г.с.\" NAME=\"" + std::to_string(k) +
                     "\" VALUE=\"" + Number(at) + "\"/>";
        const double length = 40 + (k * 37) % 97;
        areas += "<AREA LENGTH=\"" + Number(length) + "\" GRADIENT=\"" + Number(gradient(k)) + "\"/>";
        at += length;
    }
    marks += "<MARK TYPE_NAME_FULL=\"упору\" TYPE_NAME_SHORT=\"уп.\" NAME=\"\" VALUE=\"" + Number(at) + "\"/>";
    return "<TRACK CODE=\"" + std::to_string(code) + "\" NUM=\"" + std::to_string(code) + "\"><MARKs>" + marks +
           "</MARKs><AREAs>" + areas + "</AREAs><CALCs/></TRACK>";
}

std::string StationXml() {
    // 1: broken, gradients from -2.4 to +2.4 in a long wave with short ripples;
    // 2: a crest, rising to the middle and falling after it;
    // 3: steep and one-sided, -1.5 to -9.4.
    const std::string tracks =
        TrackXml(1, [](int k) { return ((k * 7) % 49 - 24) / 10.0; }) +
        TrackXml(2, [](int k) { return k < 128 ? 0.5 + (k % 5) * 0.3 : -0.5 - (k % 4) * 0.4; }) +
        TrackXml(3, [](int k) { return -1.5 - ((k * 13) % 80) / 10.0; });
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DOC><HEAD pr_locked=\"0\" date_update=\"01.02.2024 10:15\" "
           "version=\"1.0.0\"/><STATION CODE=\"999002\" NAME_FULL_UKR=\"Лиманська\" NAME_FULL_RUS=\"Лиманская\" "
           "TYPE_CODE_REF=\"1\" CLASS_CODE_REF=\"1\" CHAR_CODE_REF=\"1\" ROAD_CODE_REF=\"40\"><PARKI><PARK_SYSTEM "
           "CODE=\"1\"><PARK CODE=\"1\" NAME_FULL=\"Сортувальний парк\">" +
           tracks + "</PARK></PARK_SYSTEM></PARKI></STATION></DOC>";
}

cls_XML& Document() {
    static cls_XML doc;
    return doc;
}

xmlNodePtr TrackElement(int code) {
    return vandrel::SelectFirst(Document().Source(), "//PARK/TRACK[@CODE=" + std::to_string(code) + "]");
}

// The baseline: the profile read from its element.
void ReadProfile(benchmark::State& state) {
    xmlNodePtr x = TrackElement(1);
    for (auto _ : state) {
        cls_TRACK track;
        benchmark::DoNotOptimize(track.Load(Document(), x));
    }
}

void Calculate(benchmark::State& state, int code, int profile, int formula, shoecalc::Method method) {
    cls_TRACK track;
    track.Load(Document(), TrackElement(code));
    if (track.ProfileReadyState() != 4 || track.NumAreas() != kAreas) {
        state.SkipWithError("the generated profile is not ready");
        return;
    }
    cls_CALC calc;
    calc.CodeType = shoecalc::CalcTypeOf(method);
    calc.Profile = profile;
    calc.Formula = formula;
    int norms = 0;
    for (auto _ : state) {
        cls_PART part;
        part.Load(track.Marks, track.Areas, 1, track.NumMarks(), 1, 14.0f, 0.0f);
        calc.StartCalculation(part, {}, "UKR");
        norms = calc.Norms.Count();
        benchmark::DoNotOptimize(norms);
    }
    state.counters["norms"] = norms;
}

void ClassicalBroken(benchmark::State& state) { Calculate(state, 1, 3, 1, shoecalc::Method::Classical); }
void Crest(benchmark::State& state) { Calculate(state, 2, 4, 1, shoecalc::Method::Classical); }
void FromMaxGradient(benchmark::State& state) { Calculate(state, 3, 2, 2, shoecalc::Method::MaxGradient); }

}  // namespace

BENCHMARK(ReadProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClassicalBroken)->Unit(benchmark::kMicrosecond);
BENCHMARK(Crest)->Unit(benchmark::kMicrosecond);
BENCHMARK(FromMaxGradient)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    std::filesystem::create_directories(base + "Data");
    std::filesystem::create_directories(base + "Dic");
    std::filesystem::copy_file(std::string(INSTALLATION_DIR) + "/Dic/dic_STATION_TYPE.xml", base + "Dic/dic_STATION_TYPE.xml");
    std::ofstream(base + "Data/" + kCode + "_TRA.xml") << StationXml();
    pub_PATH::SetBasePath(base);
    pub_PATH::SetExecutableBaseName("Shoecalc");
    pub_LANG::SetCode("UKR");
    if (!Document().Load(kCode)) {
        std::fprintf(stderr, "bench_norms: the generated station does not load\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& s = reporter.seconds;
    const double baseline = s["ReadProfile"];
    std::printf("\nratio of a calculation on %d areas to reading that profile from its TRACK element:\n", kAreas);
    for (const char* name : {"ClassicalBroken", "Crest", "FromMaxGradient"})
        if (s.count(name) && baseline > 0) std::printf("%-18s %8.2f\n", name, s[name] / baseline);
    return 0;
}
