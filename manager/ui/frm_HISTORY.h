// The history of the workstation's versions, from Dic/dic_HISTORY.xml: one
// node per version, under it the changes it brought with the editor each
// concerns.
#pragma once

#include "FormTexts.h"

#include <QDialog>

class QTreeWidget;

namespace manager {

class frm_HISTORY : public QDialog {
    Q_OBJECT
public:
    explicit frm_HISTORY(QWidget* parent = nullptr);
    QTreeWidget* Tree() const { return m_tv; }

private:
    vandrel::FormScope m_form{"frm_HISTORY"};
    QTreeWidget* m_tv;
};

}  // namespace manager
