// Printing the whole act of the sample district station 322905 (every page
// group filled, the groups that reserve pages counted by one LibreOffice
// batch and padded, all joined into one document and converted into the
// package the viewer shows) against one LibreOffice
// conversion of the finished document to PDF, in the same run. The ratio is
// what to read (goal: at most 2); the absolute times depend on the machine.
#include "ActPrint.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "Number.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "WordPackage.h"
#include "pub_WORDVIEWER.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using actwriter::cls_TRA;
using actwriter::cls_TRAs;

namespace {

struct Fixture {
    cls_XML doc;
    std::unique_ptr<cls_TRAs> acts;
    cls_TRA* act = nullptr;
    std::string out;
};

Fixture& F() {
    static Fixture f;
    return f;
}

void PrintWholeAct(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        if (actwriter::PrintActTo(*F().act, "all", F().out + "/act.xml", false, &error) !=
            actwriter::ToolPrintResult::Printed) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The package the viewer shows is part of every print.
        if (vandrel::ConvertToPackage(F().out + "/act.xml", F().out + "/act.docx", &error) !=
            vandrel::PackageResult::Packed) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

// The baseline: the finished document converted to PDF once.
void ConvertDocumentOnce(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        if (pub_WORDVIEWER::ConvertToPdf({F().out + "/act.xml"}, F().out, &error) !=
            pub_WORDVIEWER::PdfResult::Converted) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

}  // namespace

BENCHMARK(PrintWholeAct)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(ConvertDocumentOnce)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::filesystem::path base = dir.path().toStdString();
    for (const char* part : {"Dic", "Xsl", "Dot", "Lang", "Data"})
        std::filesystem::copy(std::filesystem::path(INSTALLATION_DIR) / part, base / part,
                              std::filesystem::copy_options::recursive);
    pub_PATH::SetBasePath(base.string());
    pub_PATH::SetExecutableBaseName("Actwriter");
    pub_LANG::SetCode("UKR");
    Fixture& f = F();
    f.out = (base / "Tmp").string();
    std::filesystem::create_directories(f.out);
    if (!f.doc.Load("322905")) {
        std::fprintf(stderr, "bench_act_print: the sample station does not load\n");
        return 1;
    }
    f.acts = std::make_unique<cls_TRAs>(f.doc);
    f.act = f.acts->Item("T322905");
    if (!f.act || !f.act->load_DOT()) {
        std::fprintf(stderr, "bench_act_print: the act 322905 does not load\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    if (s["ConvertDocumentOnce"] > 0)
        std::printf("\nratio of printing the whole act to one conversion of it to PDF: %s\n",
                    vandrel::number::Fixed(s["PrintWholeAct"] / s["ConvertDocumentOnce"], 2).c_str());
    return 0;
}
