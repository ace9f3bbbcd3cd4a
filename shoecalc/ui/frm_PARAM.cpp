/*
 * Edits two norm settings with two pairs of radio buttons: the multiple capacities are rounded
 * down to (2 or 4), and the form of a norm with one shoe on each side. The constructor checks the
 * buttons from the settings read at that moment. Save writes both settings and closes, or shows
 * message 6 with the settings path and leaves the dialog open.
 */
#include "frm_PARAM.h"

#include "DialogParts.h"
#include "ShoecalcSettings.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace shoecalc {

frm_PARAM::frm_PARAM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_PARAM"));
    auto* layout = new QVBoxLayout(this);
    auto frame = [&](const char* name, const char* a, const char* b, QRadioButton*& first, QRadioButton*& second) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(name));
        auto* inner = new QVBoxLayout(box);
        first = new QRadioButton(box);
        first->setObjectName(QString::fromLatin1(a));
        second = new QRadioButton(box);
        second->setObjectName(QString::fromLatin1(b));
        inner->addWidget(first);
        inner->addWidget(second);
        layout->addWidget(box);
    };
    frame("fra_ROUND", "opt_ROUND2", "opt_ROUND4", m_round2, m_round4);
    frame("fra_BOTH", "opt_BOTH1", "opt_BOTH0", m_both1, m_both0);
    auto* buttons = new QWidget(this);
    QPushButton* save = AddButtons(this, buttons);
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    vandrel::ApplyFormTexts(this, m_form.Name());

    // Any rounding other than 2 checks the 4 button, so each pair always starts with one button
    // checked.
    const shoecalc::NormSettings s = shoecalc::ReadNormSettings();
    (s.AxisRoundDownNum == 2 ? m_round2 : m_round4)->setChecked(true);
    (s.BothSideBoot ? m_both1 : m_both0)->setChecked(true);
}

bool frm_PARAM::Save() {
    shoecalc::NormSettings s;
    // One button of each pair is always checked, so an unchecked 2 button means rounding to 4.
    s.AxisRoundDownNum = m_round2->isChecked() ? 2 : 4;
    s.BothSideBoot = m_both1->isChecked();
    if (!shoecalc::WriteNormSettings(s)) {
        pub_LANG::ShowMessage(6, pub_PATH::SettingsPath(), {}, true);
        return false;
    }
    accept();
    return true;
}

}  // namespace shoecalc
