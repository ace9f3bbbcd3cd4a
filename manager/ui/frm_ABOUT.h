// The About box: the program's picture, a description of the workstation,
// its version and the developer line with the current year.
#pragma once

#include "FormTexts.h"

#include <QDialog>

namespace manager {

class frm_ABOUT : public QDialog {
    Q_OBJECT
public:
    explicit frm_ABOUT(QWidget* parent = nullptr);

private:
    vandrel::FormScope m_form{"frm_ABOUT"};
};

}  // namespace manager
