// The drawing of a track's longitudinal profile, as an engineer checks it by
// eye: the line of heights laid from the gradients, every mark with its name,
// every area with its gradient and length in the band below, the station
// axis, and for a chosen calculation its stretch and its norms.
//
// DrawProfile paints onto any QPainter (a widget, an image, an SVG file);
// ProfileView is the widget of the profile window and saves what it shows.
#pragma once

#include "LabelLayout.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace shoecalc {

class cls_CALC;
class cls_TRACK;

// The words of the drawing, from the language file.
struct DrawingTexts {
    QString axis;      // the station axis
    QString gradient;  // heading of the gradient row of the band ("‰")
    QString length;    // heading of the length row ("м")
    QString norm;      // a norm: %1 shoes, %2 axles, %3 the gradient
};

// The names of the marks of a track as DrawProfile lays them out in `area`
// with `font`: per mark, in the order of the marks, its text and its box, or
// no box when no row over the plot had room for it. Empty when nothing is
// drawn.
struct MarkLabels {
    std::vector<QString> texts;
    std::vector<std::optional<shoecalc::LabelBox>> boxes;
};
MarkLabels MarkNamesAsDrawn(const QRectF& area, const cls_TRACK& track, const cls_CALC* calc,
                            const DrawingTexts& texts, const QFont& font);

// Paints the profile of `track` into `area`. `calc` is the chosen stored
// calculation, or null. Nothing is drawn but the background for a track
// without marks and areas.
void DrawProfile(QPainter& painter, const QRectF& area, const cls_TRACK& track, const cls_CALC* calc,
                 const DrawingTexts& texts);

class ProfileView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(QWidget* parent = nullptr);

    // The track must outlive the view; null clears it.
    void SetTrack(const cls_TRACK* track);
    // The position (from 1) of the calculation of the track to draw; 0 for none.
    void SetCalculation(int index);
    int Calculation() const { return m_calc; }
    void SetTexts(const DrawingTexts& texts);

    // Writes what the view shows at its present size (its preferred size
    // when it was never shown); the format follows the
    // file name's suffix, "svg" or "png". False when the file could not be
    // written.
    bool SaveTo(const QString& path) const;

    QSize sizeHint() const override { return {900, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const cls_CALC* ChosenCalc() const;

    const cls_TRACK* m_track = nullptr;
    int m_calc = 0;
    DrawingTexts m_texts;
};

}  // namespace shoecalc
