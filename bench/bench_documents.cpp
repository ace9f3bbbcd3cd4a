// Writing all five printable documents of one track (the sample of item
// 3.10, the profile drawing, the initial data, the classical and the
// graphical report, without the viewer) against loading their five
// templates and saving them unchanged, in the same run; and the same with
// the package the viewer shows made of each (against the templates packed
// as they are). The ratios are what to read (goal: at most 2); the absolute
// times depend on the machine.
//
// The documents are nearly four times the size of their templates, so the
// conversion of the written documents is also set against a baseline of
// their own size: loading and saving the same five written files. That
// ratio says what the conversion costs per byte; the template baselines say
// what a print costs against the smallest work of its kind.
//
// The track is track 2 of the sample station 322905: five areas over about
// a kilometre, two stored calculations.
#include "CalculationChoice.h"
#include "ShoecalcDocuments.h"
#include "ShoecalcLists.h"
#include "WordPackage.h"
#include "WordTemplate.h"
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
#include <memory>
#include <string>

using shoecalc::cls_CALC;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace {

const int kCodes[] = {10, 1, 2, 3, 5};

struct Fixture {
    cls_XML doc;
    cls_TRACK track;
    cls_PART fresh, calculated;
    cls_CALC record;
    shoecalc::DocumentSource source;
    std::string out;
};

Fixture& F() {
    static Fixture f;
    return f;
}

// The baseline: each template loaded and saved as it is.
void LoadAndSaveTemplates(benchmark::State& state) {
    for (auto _ : state) {
        for (int code : kCodes) {
            vandrel::WordTemplate t;
            t.Load(shoecalc::TemplatePath(code));
            t.OutFilePath = F().out + "/template.xml";
            benchmark::DoNotOptimize(t.Save());
        }
    }
}

void WriteFiveDocuments(benchmark::State& state) {
    for (auto _ : state) {
        for (int code : kCodes) {
            F().source.part = code <= 2 ? &F().fresh : &F().calculated;
            if (shoecalc::WriteDocument(code, F().source, F().out + "/document.xml") != shoecalc::DocumentResult::Made) {
                state.SkipWithError("a document was not written");
                return;
            }
        }
    }
}

// The same two with the package the viewer shows made of each file: the
// templates as they are, the documents as written.
void PackTemplates(benchmark::State& state) {
    for (auto _ : state) {
        for (int code : kCodes) {
            if (vandrel::ConvertToPackage(shoecalc::TemplatePath(code), F().out + "/template.docx") !=
                vandrel::PackageResult::Packed) {
                state.SkipWithError("a template was not packed");
                return;
            }
        }
    }
}

void WriteAndPackFiveDocuments(benchmark::State& state) {
    for (auto _ : state) {
        for (int code : kCodes) {
            F().source.part = code <= 2 ? &F().fresh : &F().calculated;
            if (shoecalc::WriteDocument(code, F().source, F().out + "/document.xml") != shoecalc::DocumentResult::Made ||
                vandrel::ConvertToPackage(F().out + "/document.xml", F().out + "/document.docx") !=
                    vandrel::PackageResult::Packed) {
                state.SkipWithError("a document was not written or packed");
                return;
            }
        }
    }
}

// The written documents, each in a file of its own, loaded and saved as
// they are; and the same converted into the package the viewer shows.
std::string WrittenDocument(int code) { return F().out + "/written_" + std::to_string(code) + ".xml"; }

void LoadAndSaveDocuments(benchmark::State& state) {
    for (auto _ : state) {
        for (int code : kCodes) {
            vandrel::WordTemplate t;
            t.Load(WrittenDocument(code));
            t.OutFilePath = F().out + "/resaved.xml";
            benchmark::DoNotOptimize(t.Save());
        }
    }
}

void PackDocuments(benchmark::State& state) {
    for (auto _ : state) {
        for (int code : kCodes) {
            if (vandrel::ConvertToPackage(WrittenDocument(code), F().out + "/written.docx") !=
                vandrel::PackageResult::Packed) {
                state.SkipWithError("a written document was not packed");
                return;
            }
        }
    }
}

}  // namespace

BENCHMARK(LoadAndSaveTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFiveDocuments)->Unit(benchmark::kMillisecond);
BENCHMARK(PackTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAndPackFiveDocuments)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSaveDocuments)->Unit(benchmark::kMillisecond);
BENCHMARK(PackDocuments)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    for (const char* part : {"Dic", "Xsl", "Dot", "Lang", "Data"})
        std::filesystem::copy(std::filesystem::path(INSTALLATION_DIR) / part, base / part,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(INSTALLATION_DIR) / "vandrel.ini", base / "vandrel.ini");
    pub_PATH::SetBasePath(base.string());
    pub_PATH::SetExecutableBaseName("Shoecalc");
    pub_LANG::LoadLanguageFrom((base / "Lang/Shoecalc.xml").string(), "UKR");
    Fixture& f = F();
    f.out = (base / "Tmp").string();
    std::filesystem::create_directories(f.out);
    xmlNodePtr x = f.doc.Load("322905") ? vandrel::SelectFirst(f.doc.Source(), "//PARK/TRACK[@CODE=2]") : nullptr;
    if (!x || !f.track.Load(f.doc, x) || !f.track.HaveCalcs()) {
        std::fprintf(stderr, "bench_documents: the sample station's track 2 does not load\n");
        return 1;
    }
    f.record = f.track.Calcs.Item(1);
    const float wagon = shoecalc::LengthFromItemText(shoecalc::WagonList().at(0).text).value_or(14.0f);
    const int last = f.track.NumMarks();
    f.fresh.Load(f.track.Marks, f.track.Areas, 1, last, 1, wagon, 0.0f);
    f.calculated.Load(f.track.Marks, f.track.Areas, 1, last, 1, wagon, 0.0f);
    f.record.StartCalculation(f.calculated, {}, "UKR");
    f.source.track = &f.track;
    f.source.record = &f.record;
    f.source.fromText = f.track.Marks.Item(1).NameFull();
    f.source.toText = f.track.Marks.Item(last).NameFull();
    f.source.sideText = "Зліва направо";
    f.source.profile = f.record.Profile;
    f.source.formula = f.record.Formula;

    for (int code : kCodes) {
        f.source.part = code <= 2 ? &f.fresh : &f.calculated;
        if (shoecalc::WriteDocument(code, f.source, WrittenDocument(code)) != shoecalc::DocumentResult::Made) {
            std::fprintf(stderr, "bench_documents: document %d is not written\n", code);
            return 1;
        }
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    if (s["LoadAndSaveTemplates"] > 0)
        std::printf("\nratio of writing the five documents of a track to loading and saving their templates: %.2f\n",
                    s["WriteFiveDocuments"] / s["LoadAndSaveTemplates"]);
    if (s["PackTemplates"] > 0)
        std::printf("ratio of writing and packing the five documents to packing their templates: %.2f\n"
                    "ratio of writing and packing the five documents to loading and saving their templates: %.2f\n",
                    s["WriteAndPackFiveDocuments"] / s["PackTemplates"],
                    s["WriteAndPackFiveDocuments"] / s["LoadAndSaveTemplates"]);
    if (s["LoadAndSaveDocuments"] > 0)
        std::printf("ratio of packing the five written documents to loading and saving the same documents: %.2f\n",
                    s["PackDocuments"] / s["LoadAndSaveDocuments"]);
    return 0;
}
