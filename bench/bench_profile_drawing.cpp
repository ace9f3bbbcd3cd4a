// Redrawing the profile of a track of 255 areas into an image, as the
// profile window does after every change, against drawing the same lines
// and labels with a bare QPainter in the same run. The ratio is what to read:
// the drawing's own work (laying out heights, bands and labels) over the
// painting it cannot avoid.
#include "ProfileDrawing.h"
#include "ShoeMath.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using shoecalc::cls_AREA;
using shoecalc::cls_MARK;
using shoecalc::cls_TRACK;

namespace {

constexpr int kAreas = 255;
const char* const kCode = "999003";
// Both benchmarks paint into an image of this size, and the y positions of the bare primitives (80
// to 400) fit its height of 420.
const QSize kSize(1600, 420);

// Builds a station with one track of 255 areas, a mark at every tenth boundary and a stop mark at
// the end.
std::string StationXml() {
    std::string marks, areas;
    float at = -3000.0f;
    for (int k = 0; k < kAreas; ++k) {
        if (k % 10 == 0)
            marks += "<MARK TYPE_NAME_FULL=\"граничного стовпчика\" TYPE_NAME_SHORT=\"г.с.\" NAME=\"" +
                     shoecalc::SingleText(static_cast<float>(k)) + "\" VALUE=\"" + shoecalc::SingleText(at) + "\"/>";
        // Lengths run from 20 to 42 m and gradients from -2.4 to +2.4; for k = 1, the length is 20
        // + 37 % 23 = 34 and the gradient is (7 - 24) / 10 = -1.7.
        const float length = static_cast<float>(20 + (k * 37) % 23);
        const float gradient = static_cast<float>((k * 7) % 49 - 24) / 10.0f;
        areas += "<AREA LENGTH=\"" + shoecalc::SingleText(length) + "\" GRADIENT=\"" + shoecalc::SingleText(gradient) + "\"/>";
        at += length;
    }
    marks += "<MARK TYPE_NAME_FULL=\"упору\" TYPE_NAME_SHORT=\"уп.\" NAME=\"\" VALUE=\"" + shoecalc::SingleText(at) + "\"/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DOC><HEAD pr_locked=\"0\" date_update=\"01.02.2024 10:15\" "
           "version=\"1.0.0\"/><STATION CODE=\"999003\" NAME_FULL_UKR=\"Лиманська\" TYPE_CODE_REF=\"1\"><PARKI>"
           "<PARK_SYSTEM CODE=\"1\"><PARK CODE=\"1\" NAME_FULL=\"Парк\"><TRACK CODE=\"1\" NUM=\"1\"><MARKs>" +
           marks + "</MARKs><AREAs>" + areas + "</AREAs><CALCs/></TRACK></PARK></PARK_SYSTEM></PARKI></STATION></DOC>";
}

// Loaded once in main; the track is read from it before any benchmark runs.
cls_XML& Document() {
    static cls_XML doc;
    return doc;
}

// Loaded once in main, so ProfileRedraw times only the drawing, never the reading of the track.
cls_TRACK& Track() {
    static cls_TRACK track;
    return track;
}

// Built once and passed unchanged to every redraw, so no iteration pays for building the texts.
const shoecalc::DrawingTexts kTexts{QStringLiteral("вісь"), QStringLiteral("‰"), QStringLiteral("м"),
                                       QStringLiteral("%1 башм., %2 ос., %3 ‰")};

// The baseline: the same lines and labels, at places worked out beforehand.
struct Primitives {
    std::vector<QLineF> lines;
    std::vector<std::pair<QPointF, QString>> labels;
};

// Filled in main before the benchmarks start, so BarePainter always sees the complete list.
Primitives& Bare() {
    static Primitives p;
    return p;
}

void BarePainter(benchmark::State& state) {
    QImage image(kSize, QImage::Format_RGB32);
    const Primitives& p = Bare();
    for (auto _ : state) {
        // A new painter in each iteration, as in ProfileRedraw, so both include the cost of
        // beginning and ending the painting.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), Qt::white);
        painter.drawLines(p.lines.data(), static_cast<int>(p.lines.size()));
        for (const auto& [at, text] : p.labels) painter.drawText(at, text);
    }
}

void ProfileRedraw(benchmark::State& state) {
    QImage image(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        shoecalc::DrawProfile(painter, QRectF(QPointF(0, 0), kSize), Track(), nullptr, kTexts);
    }
}

}  // namespace

BENCHMARK(BarePainter)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // A value already set in the environment is kept; the offscreen platform is used only when
    // none is given.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Painting text into a QImage needs a GUI application, not just a core one.
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    std::filesystem::create_directories(base + "Data");
    std::ofstream(base + "Data/" + kCode + "_TRA.xml") << StationXml();
    pub_PATH::SetBasePath(base);
    pub_PATH::SetExecutableBaseName("Shoecalc");
    pub_LANG::SetCode("UKR");
    xmlNodePtr x = nullptr;
    if (Document().Load(kCode)) x = vandrel::SelectFirst(Document().Source(), "//TRACK[@CODE=1]");
    // x stays null when the document does not load, and the area count is checked so that the
    // primitives below cover all 255 areas.
    if (!x || !Track().Load(Document(), x) || Track().NumAreas() != kAreas) {
        std::fprintf(stderr, "bench_profile_drawing: the generated station does not load\n");
        return 1;
    }

    // What the drawing paints: a line per mark, two per area (its boundary
    // in the band and its slanted stroke), a segment of the line of heights
    // per area, a label per mark and two per area.
    Primitives& p = Bare();
    const cls_TRACK& t = Track();
    // Pixels per metre across the whole image width, from the start of area 1 to the end of area
    // 255.
    const double sx = kSize.width() / static_cast<double>(t.Areas.Mark2(kAreas) - t.Areas.Mark1(1));
    auto X = [&](float v) { return (v - t.Areas.Mark1(1)) * sx; };
    // The line of heights starts at y = 200 px, and each area moves it by Gradient × Length / 100;
    // the area with -1.7 over 34 m raises it by 0.578 px.
    double h = 200;
    for (const cls_MARK& m : t.Marks.Items()) {
        p.lines.emplace_back(X(m.Value), 90, X(m.Value), 400);
        p.labels.emplace_back(QPointF(X(m.Value), 80), QString::fromStdString(m.NameShort() + " (" + shoecalc::FixedText(m.Value, 1) + ")"));
    }
    for (int i = 1; i <= kAreas; ++i) {
        const cls_AREA& a = t.Areas.Item(i);
        const double x1 = X(t.Areas.Mark1(i)), x2 = X(t.Areas.Mark2(i));
        p.lines.emplace_back(x2, 360, x2, 400);
        p.lines.emplace_back(x1, 370, x2, 370);
        p.lines.emplace_back(x1, h, x2, h - a.Gradient * a.Length / 100.0);
        h -= a.Gradient * a.Length / 100.0;
        p.labels.emplace_back(QPointF(x1, 368), QString::fromStdString(shoecalc::FixedText(a.Gradient, 1)));
        p.labels.emplace_back(QPointF(x1, 395), QString::fromStdString(shoecalc::FixedText(a.Length, 1)));
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    // A ProfileRedraw time missing from the results reads as 0 through operator[], so the printed
    // ratio is then 0.
    if (s.count("BarePainter") && s["BarePainter"] > 0)
        std::printf("\nratio of redrawing the profile of %d areas to the same lines and labels drawn bare: %.2f\n",
                    kAreas, s["ProfileRedraw"] / s["BarePainter"]);
    return 0;
}
