// The print dialog: the act's page groups with check boxes under the act's
// root node; "Старт" fills the ticked groups, pads them to their reserved
// pages, joins them into one document in Tmp/ and shows it in the viewer.
//
// The dialog works on the act given (its template loaded); it stays open
// after a print, with every node unticked again.
#pragma once

#include "FormTexts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace actwriter {

class cls_ITEM;
class cls_TRA;

class frm_PRINT : public QDialog {
    Q_OBJECT
public:
    explicit frm_PRINT(cls_TRA& act, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tv; }
    QTreeWidgetItem* Root() const { return m_root; }
    QPushButton* StartButton() const { return m_start; }

    // The print of the ticked groups; each refusal or failure has shown its
    // message. The document's path, or "" when none was made.
    std::string Start();

private:
    void NodeChanged(QTreeWidgetItem* node);
    void SetStart();

    vandrel::FormScope m_form{"frm_PRINT"};
    cls_TRA& m_act;
    QTreeWidget* m_tv;
    QTreeWidgetItem* m_root;
    QPushButton* m_start;
    QString m_caption;
    bool m_ticking = false;
};

// Prints the item's page group (or the addition alone) into Tmp/ as the
// act's TID, the item's code and a file stamp, and shows it in the viewer.
// Refusals and failures have shown their messages; "" then.
std::string PrintItem(cls_ITEM& item);

}  // namespace actwriter
