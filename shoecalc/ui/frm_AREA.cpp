/*
 * Adds or edits one area (gradient and length) of a track's profile. The constructor lays out a
 * hint, two number boxes and the save buttons, then fills the boxes from the area being edited.
 * Save checks the typed text and writes either into the existing area or into one added after a
 * chosen position. It then renumbers the areas and saves them to the track's document before
 * closing.
 */
#include "frm_AREA.h"

#include "DialogParts.h"
#include "ProfileInput.h"
#include "ShoeMath.h"
#include "cls_TRACK.h"
#include "pub_LANG.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shoecalc {

using vandrel::Q;
using vandrel::S;

frm_AREA::frm_AREA(cls_TRACK& track, int editing, std::optional<int> after, QWidget* parent)
    : QDialog(parent), m_track(track), m_editing(editing), m_after(after) {
    setObjectName(QStringLiteral("frm_AREA"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddHint(this, 3));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_gradient = AddNumberBox(form, this, "tbx_GRADIENT", "lbl_GRADIENT", 5, QStringLiteral("0,0"), this);
    m_length = AddNumberBox(form, this, "tbx_LENGTH", "lbl_LENGTH", 5, QStringLiteral("100"), this);
    auto* buttons = new QWidget(this);
    QPushButton* save = AddButtons(this, buttons);
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });

    vandrel::ApplyFormTexts(this, m_form.Name());
    setWindowTitle(TrackCaption(track.NameShort(), m_form.Name()));
    setMinimumWidth(420);
    vandrel::FitCaption(this);

    // A position of 0, or one out of range, leaves the boxes at 0,0 and 100; Save makes the same
    // range test, so it then adds a new area instead of editing one.
    if (editing >= 1 && editing <= track.NumAreas()) {
        const cls_AREA& a = track.Areas.Item(editing);
        m_gradient->setText(Q(shoecalc::FixedText(a.Gradient, 1)));
        m_length->setText(Q(shoecalc::FixedText(a.Length, 1)));
    }
}

// Every event goes to SelectAllOnFocus and is then handed on to the base class, so this filter
// never consumes an event itself.
bool frm_AREA::eventFilter(QObject* watched, QEvent* event) {
    SelectAllOnFocus(watched, event->type());
    return QDialog::eventFilter(watched, event);
}

bool frm_AREA::Save() {
    float length = 0.0f, gradient = 0.0f;
    const shoecalc::InputCheck check = shoecalc::CheckArea(S(m_length->text()), S(m_gradient->text()), &length, &gradient);
    if (!check.Passed()) {
        pub_LANG::ShowMessage(check.message, check.p1);
        (check.focus == shoecalc::InputCheck::Gradient ? m_gradient : m_length)->setFocus();
        return false;
    }
    cls_AREA* area = nullptr;
    if (m_editing >= 1 && m_editing <= m_track.NumAreas()) {
        area = &m_track.Areas.Item(m_editing);
    } else {
        // A new area goes after the selected row, or at the end.
        const bool any = m_track.NumAreas() > 0;
        // The position to insert after is passed only when the list already has areas and that
        // position is at least 1. With after = 3 and five areas, the new area follows the third;
        // with after = 0 or an empty list, nullopt is passed.
        area = m_track.Areas.AddNew(any && m_after && *m_after >= 1 ? m_after : std::nullopt);
    }
    if (!area) return false;  // the list is full: the window offers no add then
    area->Length = length;
    area->Gradient = gradient;
    // Renumbering comes before the index is read, so StoredIndex gives the area's position after
    // the insert. The profile window uses it to select the row.
    m_track.Areas.ReIndex();
    m_stored = area->Index;
    if (!m_track.SaveAreas()) return ReportSaveFailure(m_track.Document());
    accept();
    return true;
}

}  // namespace shoecalc
