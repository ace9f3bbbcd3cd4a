// The dialog of additional parameters: the multiple that capacities are
// rounded down to, and the form of a norm with one shoe on each side. Saving
// writes both settings; stored norms stay as they are.
#pragma once

#include "FormTexts.h"

#include <QDialog>

class QRadioButton;

namespace shoecalc {

class frm_PARAM : public QDialog {
    Q_OBJECT
public:
    explicit frm_PARAM(QWidget* parent = nullptr);

    // Writes the settings chosen and closes; false, after public message 6,
    // when the settings file could not be written.
    bool Save();

    QRadioButton* Round2() const { return m_round2; }
    QRadioButton* Round4() const { return m_round4; }
    QRadioButton* BothOne() const { return m_both1; }
    QRadioButton* EachSide() const { return m_both0; }

private:
    vandrel::FormScope m_form{"frm_PARAM"};
    QRadioButton* m_round2 = nullptr;
    QRadioButton* m_round4 = nullptr;
    QRadioButton* m_both1 = nullptr;
    QRadioButton* m_both0 = nullptr;
};

}  // namespace shoecalc
