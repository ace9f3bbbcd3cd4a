// The new act dialog: the objects of the station that have no act yet, the
// form the act is made on, and the creation of the act by the installed
// transform of that form.
#pragma once

#include "ActwriterSession.h"
#include "FormTexts.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace actwriter {

class frm_TRA_NEW : public QDialog {
    Q_OBJECT
public:
    frm_TRA_NEW(actwriter::Session& session, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tv; }
    QRadioButton* OptionDU41() const { return m_opt41; }
    QRadioButton* OptionDU41A() const { return m_opt41a; }
    QPushButton* OkButton() const { return m_ok; }

    // Asks (message 1), creates the act of the selected object and closes
    // the dialog; stays open when the answer is No or the act could not be
    // made (message 2) or saved (message 3).
    void Accept();
    // The act made, owned by the session's act list; null until then.
    cls_TRA* Created() const { return m_created; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetOk();

    vandrel::FormScope m_form{"frm_TRA_NEW"};
    actwriter::Session& m_session;
    QTreeWidget* m_tv;
    QRadioButton* m_opt41;
    QRadioButton* m_opt41a;
    QPushButton* m_ok;
    cls_TRA* m_created = nullptr;
};

}  // namespace actwriter
