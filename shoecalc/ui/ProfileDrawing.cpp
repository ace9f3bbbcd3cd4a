#include "ProfileDrawing.h"

#include "LabelLayout.h"
#include "ShoeMath.h"
#include "cls_CALC.h"
#include "cls_TRACK.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace shoecalc {
namespace {

QString Fixed1(float v) { return QString::fromStdString(shoecalc::FixedText(v, 1)); }

// Room for the names of the marks above the line, and the rows of the band.
constexpr double kNamesHeight = 96.0;
constexpr double kBandRow = 20.0;
constexpr double kRightMargin = 16.0;

// Where everything of the drawing goes in `area`, for the small font the
// drawing writes in.
struct Frame {
    bool drawable = false;
    float lo = 0.0f, hi = 0.0f;  // the ordinates shown
    double hmin = 0.0, hmax = 0.0;
    std::vector<QPointF> heights;  // along the areas, from 0 at the start of the first one
    double leftMargin = 0.0, bandHeight = 0.0;
    QRectF plot;
    double X(double v) const { return plot.left() + (v - lo) * plot.width() / (hi - lo); }
    double Y(double height) const { return plot.bottom() - (height - hmin) * plot.height() / (hmax - hmin); }
};

QFont SmallFont(const QFont& base) {
    QFont small = base;
    small.setPointSizeF(std::max(6.0, base.pointSizeF() * 0.85));
    return small;
}

Frame FrameOf(const QRectF& area, const cls_TRACK& track, const cls_CALC* calc, const DrawingTexts& texts,
              const QFontMetricsF& fm) {
    Frame f;
    const cls_MARKs& marks = track.Marks;
    const cls_AREAs& areas = track.Areas;
    if (marks.Count() == 0 && areas.Count() == 0) return f;

    // The ordinates shown: every mark and the ends of every area.
    f.lo = marks.Count() ? marks.MinMark() : 0.0f;
    f.hi = marks.Count() ? marks.MaxMark() : 0.0f;
    if (areas.Count()) {
        f.lo = std::min(f.lo, areas.Mark1(1));
        f.hi = std::max(f.hi, areas.Mark2(areas.Count()));
    }
    if (f.hi - f.lo < 1.0f) f.hi = f.lo + 1.0f;

    f.heights.reserve(static_cast<std::size_t>(areas.Count()) + 1);
    double h = 0.0;
    if (areas.Count()) f.heights.emplace_back(areas.Mark1(1), 0.0);
    for (int i = 1; i <= areas.Count(); ++i) {
        const cls_AREA& a = areas.Item(i);
        h += static_cast<double>(a.Gradient) * a.Length / 1000.0;
        f.heights.emplace_back(areas.Mark2(i), h);
        f.hmin = std::min(f.hmin, h);
        f.hmax = std::max(f.hmax, h);
    }
    if (f.hmax - f.hmin < 0.05) {
        f.hmax += 0.05;
        f.hmin -= 0.05;
    }

    // Room on the left for the headings of the band and the heights.
    f.leftMargin = std::max({48.0, fm.horizontalAdvance(texts.gradient), fm.horizontalAdvance(texts.length)}) + 10.0;
    const int norms = calc ? calc->Norms.Count() : 0;
    const double normsHeight = norms ? std::min(norms, 12) * 14.0 + 8.0 : 0.0;
    f.bandHeight = 2 * kBandRow;
    f.plot = QRectF(area.left() + f.leftMargin, area.top() + kNamesHeight, area.width() - f.leftMargin - kRightMargin,
                    area.height() - kNamesHeight - f.bandHeight - normsHeight - 12.0);
    f.drawable = f.plot.width() >= 10 && f.plot.height() >= 10;
    return f;
}

// The name of the station axis, where the axis is shown.
std::optional<shoecalc::LabelBox> AxisLabel(const QRectF& area, const Frame& f, const DrawingTexts& texts,
                                            const QFontMetricsF& fm) {
    if (!(f.lo <= 0.0f && f.hi >= 0.0f)) return std::nullopt;
    return shoecalc::LabelBox{f.X(0.0) + 3, area.top() + 2, fm.horizontalAdvance(texts.axis), fm.height()};
}

// The names of the marks in rows over the plot, each at its mark on the
// first row where it covers no other name nor another mark's line, the
// mark's line hung from it.
MarkLabels LayOutMarkNames(const QRectF& area, const Frame& f, const cls_TRACK& track, const QFontMetricsF& fm,
                           std::vector<shoecalc::LabelBox>& taken) {
    MarkLabels out;
    std::vector<shoecalc::LabelRequest> requests;
    for (const cls_MARK& m : track.Marks.Items()) {
        out.texts.push_back(QString::fromStdString(m.NameShort()) + " (" + Fixed1(m.Value) + ")");
        shoecalc::LabelRequest r;
        r.x = f.X(m.Value);
        r.width = fm.horizontalAdvance(out.texts.back()) + 2.0;
        r.height = fm.height();
        // On the right half of the drawing a name ends at its mark, so that
        // names crowd outwards from the middle as they do towards the ends.
        if (r.x > f.plot.center().x() || r.x + r.width > area.right() - 2) r.anchor = shoecalc::LabelAnchor::End;
        requests.push_back(r);
    }
    shoecalc::LabelStrip strip;
    strip.firstTop = area.top() + 2;
    strip.step = fm.height() + 1;
    strip.rows = std::max(1, static_cast<int>((f.plot.top() - 6 - strip.firstTop) / strip.step));
    strip.left = area.left() + 2;
    strip.right = area.right() - 2;
    strip.clearance = 1.0;
    strip.leaderTo = f.plot.top();
    out.boxes = shoecalc::PlaceLabels(requests, strip, taken);
    return out;
}

}  // namespace

MarkLabels MarkNamesAsDrawn(const QRectF& area, const cls_TRACK& track, const cls_CALC* calc,
                            const DrawingTexts& texts, const QFont& font) {
    const QFont small = SmallFont(font);
    const QFontMetricsF fm(small);
    const Frame f = FrameOf(area, track, calc, texts, fm);
    if (!f.drawable) return {};
    std::vector<shoecalc::LabelBox> taken;
    if (const auto axis = AxisLabel(area, f, texts, fm)) taken.push_back(*axis);
    return LayOutMarkNames(area, f, track, fm, taken);
}

void DrawProfile(QPainter& p, const QRectF& area, const cls_TRACK& track, const cls_CALC* calc,
                 const DrawingTexts& texts) {
    p.save();
    p.fillRect(area, Qt::white);
    const cls_MARKs& marks = track.Marks;
    const cls_AREAs& areas = track.Areas;
    const QFont base = p.font();
    const QFont small = SmallFont(base);
    const QFontMetricsF fm(small);
    const Frame frame = FrameOf(area, track, calc, texts, fm);
    if (!frame.drawable) {
        p.restore();
        return;
    }
    p.setFont(small);
    const QRectF plot = frame.plot;
    const double hmin = frame.hmin, hmax = frame.hmax;
    const std::vector<QPointF>& heights = frame.heights;
    const double leftMargin = frame.leftMargin, bandHeight = frame.bandHeight;
    const int norms = calc ? calc->Norms.Count() : 0;
    auto X = [&](double v) { return frame.X(v); };
    auto Y = [&](double height) { return frame.Y(height); };

    // The chosen calculation's stretch, shaded under the line.
    if (calc) {
        const double a = X(std::min(calc->MarkFromValue, calc->MarkToValue));
        const double b = X(std::max(calc->MarkFromValue, calc->MarkToValue));
        p.fillRect(QRectF(a, plot.top(), b - a, plot.height()), QColor(255, 236, 200));
    }

    // The station axis.
    std::vector<shoecalc::LabelBox> taken;
    if (const auto axis = AxisLabel(area, frame, texts, fm)) {
        p.setPen(QPen(QColor(200, 0, 0), 1.2, Qt::DashDotLine));
        const double x0 = X(0.0);
        p.drawLine(QPointF(x0, area.top() + 4), QPointF(x0, plot.bottom() + bandHeight));
        p.drawText(QPointF(axis->left, area.top() + fm.ascent() + 2), texts.axis);
        taken.push_back(*axis);
    }

    // Marks: the names in rows over the drawing, the lines hung from them
    // down to the band.
    const MarkLabels names = LayOutMarkNames(area, frame, track, fm, taken);
    p.setPen(QPen(QColor(90, 90, 90), 0.8, Qt::DotLine));
    for (int i = 1; i <= marks.Count(); ++i) {
        const double x = X(marks.Item(i).Value);
        const auto& box = names.boxes[static_cast<std::size_t>(i - 1)];
        p.drawLine(QPointF(x, box ? box->bottom() : plot.top() - 4), QPointF(x, plot.bottom() + bandHeight));
    }
    p.setPen(Qt::black);
    for (int i = 1; i <= marks.Count(); ++i)
        if (const auto& box = names.boxes[static_cast<std::size_t>(i - 1)])
            p.drawText(QPointF(box->left + 2, box->top + fm.ascent()), names.texts[static_cast<std::size_t>(i - 1)]);

    // The line of heights.
    if (!heights.empty()) {
        p.setPen(QPen(QColor(0, 70, 160), 2.0));
        QPainterPath path(QPointF(X(heights.front().x()), Y(heights.front().y())));
        for (std::size_t i = 1; i < heights.size(); ++i) path.lineTo(X(heights[i].x()), Y(heights[i].y()));
        p.drawPath(path);
    }

    // The band: per area a slanted stroke, the gradient above it and the
    // length below.
    const QRectF band(plot.left(), plot.bottom() + 4, plot.width(), bandHeight);
    p.setPen(QPen(Qt::black, 1.0));
    p.drawRect(band);
    p.drawLine(QPointF(band.left(), band.top() + kBandRow), QPointF(band.right(), band.top() + kBandRow));
    p.drawText(QRectF(area.left() + 2, band.top(), leftMargin - 6, kBandRow), Qt::AlignRight | Qt::AlignVCenter,
               texts.gradient);
    p.drawText(QRectF(area.left() + 2, band.top() + kBandRow, leftMargin - 6, kBandRow),
               Qt::AlignRight | Qt::AlignVCenter, texts.length);
    for (int i = 1; i <= areas.Count(); ++i) {
        const cls_AREA& a = areas.Item(i);
        const double x1 = X(areas.Mark1(i));
        const double x2 = X(areas.Mark2(i));
        p.drawLine(QPointF(x2, band.top()), QPointF(x2, band.bottom()));
        // The stroke below the gradient's figure, rising or falling with it.
        const double mid = band.top() + kBandRow * 0.75;
        const double rise = a.Gradient > 0 ? -3 : a.Gradient < 0 ? 3 : 0;
        p.drawLine(QPointF(x1 + 2, mid - rise), QPointF(x2 - 2, mid + rise));
        const QString g = Fixed1(a.Gradient);
        const QString l = Fixed1(a.Length);
        // A label goes only where it fits.
        if (fm.horizontalAdvance(g) < x2 - x1 - 2)
            p.drawText(QRectF(x1, band.top(), x2 - x1, kBandRow * 0.55), Qt::AlignCenter, g);
        if (fm.horizontalAdvance(l) < x2 - x1 - 2)
            p.drawText(QRectF(x1, band.top() + kBandRow, x2 - x1, kBandRow), Qt::AlignCenter, l);
    }

    // The norms of the chosen calculation: each zone from the start of the
    // stretch, with its count of shoes.
    if (calc && norms) {
        const double start = calc->MarkFromValue;
        const double sign = calc->MarkToValue >= calc->MarkFromValue ? 1.0 : -1.0;
        double y = band.bottom() + 14;
        p.setPen(QPen(QColor(0, 120, 0), 1.5));
        for (int i = 1; i <= std::min(norms, 12); ++i, y += 14) {
            const cls_NORM& n = calc->Norms.Item(i);
            const double a = X(start);
            const double b = X(start + sign * n.Length);
            p.drawLine(QPointF(a, y), QPointF(b, y));
            p.drawLine(QPointF(b, y - 4), QPointF(b, y + 4));
            QString label = texts.norm;
            label.replace(QLatin1String("%1"), QString::fromStdString(shoecalc::SingleText(n.BootNum)))
                .replace(QLatin1String("%2"), QString::fromStdString(shoecalc::SingleText(n.Capacity)))
                .replace(QLatin1String("%3"), Fixed1(n.Gradient));
            p.drawText(QPointF(std::min(a, b) + 4, y - 2), label);
        }
    }

    // Heights scale on the left.
    p.setPen(Qt::black);
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    p.drawText(QRectF(area.left(), Y(hmax) - 8, leftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(shoecalc::FixedText(static_cast<float>(hmax), 2)));
    p.drawText(QRectF(area.left(), Y(hmin) - 8, leftMargin - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(shoecalc::FixedText(static_cast<float>(hmin), 2)));
    p.setFont(base);
    p.restore();
}

ProfileView::ProfileView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pic_PROFILE"));
    setMinimumHeight(200);
    setAutoFillBackground(false);
}

void ProfileView::SetTrack(const cls_TRACK* track) {
    m_track = track;
    m_calc = 0;
    update();
}

void ProfileView::SetCalculation(int index) {
    m_calc = index;
    update();
}

void ProfileView::SetTexts(const DrawingTexts& texts) {
    m_texts = texts;
    update();
}

const cls_CALC* ProfileView::ChosenCalc() const {
    if (!m_track || m_calc < 1 || m_calc > m_track->NumCalcs()) return nullptr;
    return &m_track->Calcs.Item(m_calc);
}

void ProfileView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_track) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    DrawProfile(p, QRectF(rect()), *m_track, ChosenCalc(), m_texts);
}

bool ProfileView::SaveTo(const QString& path) const {
    if (!m_track) return false;
    // A view that was never shown has no size of its own yet.
    const QSize size = isVisible() ? this->size() : sizeHint();
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter p;
        if (!p.begin(&svg)) return false;
        DrawProfile(p, QRectF(QPointF(0, 0), size), *m_track, ChosenCalc(), m_texts);
        p.end();
        return QFileInfo(path).size() > 0;
    }
    QImage image(size * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawProfile(p, QRectF(QPointF(0, 0), size), *m_track, ChosenCalc(), m_texts);
    p.end();
    return image.save(path, "PNG");
}

}  // namespace shoecalc
