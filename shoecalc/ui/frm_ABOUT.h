// The About box of the calculator: caption, description and version from the
// language file; a click anywhere closes it.
#pragma once

#include "FormTexts.h"

#include <QDialog>

namespace shoecalc {

class frm_ABOUT : public QDialog {
    Q_OBJECT
public:
    explicit frm_ABOUT(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    vandrel::FormScope m_form{"frm_ABOUT"};
};

}  // namespace shoecalc
