/*
 * Adds or edits one mark of a track: a device kind chosen from a list or typed in, its short name,
 * its number and its ordinate. The constructor lays out the fields and fills them from the mark
 * being edited, and choosing a kind from the list fills in its short name. Save cuts the kind to
 * 50 characters and checks all fields against the track's marks. It then writes into an existing
 * or newly added mark, sorts the marks and saves them to the track's document.
 */
#include "frm_MARK.h"

#include "DialogParts.h"
#include "ProfileInput.h"
#include "ShoeMath.h"
#include "ShoecalcLists.h"
#include "cls_TRACK.h"
#include "pub_LANG.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shoecalc {

using vandrel::Q;
using vandrel::S;

namespace {
// The longest kind name kept: longer text is cut when the list loses focus, and again when the
// mark is saved.
constexpr int kTypeNameLength = 50;
}

frm_MARK::frm_MARK(cls_TRACK& track, int editing, QWidget* parent)
    : QDialog(parent), m_track(track), m_editing(editing) {
    setObjectName(QStringLiteral("frm_MARK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddHint(this, 3));
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* typeLabel = new QLabel(this);
    typeLabel->setObjectName(QStringLiteral("lbl_TYPE"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cbx_TYPE"));
    m_type->setEditable(true);
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_type->setMinimumWidth(360);
    for (const auto& item : shoecalc::MarkTypeList()) m_type->addItem(Q(item.text));
    // No item is chosen at first, so a new mark starts with an empty kind until one is picked or
    // typed.
    m_type->setCurrentIndex(-1);
    // The dialog filters the type list's events, so eventFilter can select its text on focus and
    // cut a long kind when focus leaves it.
    m_type->installEventFilter(this);
    typeLabel->setBuddy(m_type);
    form->addRow(typeLabel, m_type);
    m_short = AddNumberBox(form, this, "tbx_SHORT", "lbl_SHORT", 5, QString(), this);
    m_name = AddNumberBox(form, this, "tbx_NAME", "lbl_NAME", 6, QString(), this);
    m_value = AddNumberBox(form, this, "tbx_VALUE", "lbl_VALUE", 12, QStringLiteral("0,0"), this);

    auto* buttons = new QWidget(this);
    QPushButton* save = AddButtons(this, buttons);
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    // Choosing a kind of device fills in its short name.
    connect(m_type, qOverload<int>(&QComboBox::activated), this,
            [this](int n) { m_short->setText(Q(shoecalc::MarkTypeShort(n))); });

    vandrel::ApplyFormTexts(this, m_form.Name());
    setWindowTitle(TrackCaption(track.NameShort(), m_form.Name()));
    vandrel::FitCaption(this);

    // A position of 0, or one out of range, leaves the name boxes empty and the ordinate at 0,0,
    // and Save then adds a new mark instead of editing one.
    if (editing >= 1 && editing <= track.NumMarks()) {
        const cls_MARK& m = track.Marks.Item(editing);
        m_type->setEditText(Q(m.TypeNameFull));
        m_short->setText(Q(m.TypeNameShort));
        m_name->setText(Q(m.Name));
        m_value->setText(Q(shoecalc::FixedText(m.Value, 1)));
    }
}

bool frm_MARK::eventFilter(QObject* watched, QEvent* event) {
    SelectAllOnFocus(watched, event->type());
    // A kind typed in is cut to what the document holds when the list is left.
    if (watched == m_type && event->type() == QEvent::FocusOut && m_type->currentText().size() > kTypeNameLength)
        m_type->setEditText(m_type->currentText().left(kTypeNameLength));
    return QDialog::eventFilter(watched, event);
}

bool frm_MARK::Save() {
    // The kind is cut before the check, so both the check and the stored mark see at most 50
    // characters of it.
    const QString typeName = m_type->currentText().left(kTypeNameLength);
    float value = 0.0f;
    const shoecalc::InputCheck check = shoecalc::CheckMark(S(typeName), S(m_short->text()), S(m_name->text()),
                                                           S(m_value->text()), m_track.Marks, m_editing, &value);
    if (!check.Passed()) {
        pub_LANG::ShowMessage(check.message, check.p1);
        switch (check.focus) {
            case shoecalc::InputCheck::TypeName: m_type->setFocus(); break;
            case shoecalc::InputCheck::ShortTypeName: m_short->setFocus(); break;
            default: m_value->setFocus(); break;
        }
        return false;
    }
    // This is the same range test as in the constructor, so the mark shown for editing is the one
    // overwritten.
    cls_MARK* mark = m_editing >= 1 && m_editing <= m_track.NumMarks() ? &m_track.Marks.Item(m_editing) : m_track.Marks.Add();
    if (!mark) return false;  // the list is full: the window offers no add then
    mark->TypeNameFull = S(typeName);
    mark->TypeNameShort = S(m_short->text());
    mark->Name = S(m_name->text());
    mark->Value = value;
    // Sorting can move the edited or added mark to another position, so its ordinate is what is
    // kept for the profile window to find the row again.
    m_track.Marks.Sort();
    m_stored = value;
    if (!m_track.SaveMarks()) return ReportSaveFailure(m_track.Document());
    accept();
    return true;
}

}  // namespace shoecalc
