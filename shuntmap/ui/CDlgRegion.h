// The dialog of one shunting area: its number and whether the number is shown
// in the act's items. OK is enabled only while a number is entered; a number
// that another area has keeps the dialog open with its message.
#pragma once

#include "CShuntmapDoc.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace shuntmap {

class CDlgRegion : public QDialog {
    Q_OBJECT
public:
    // `values`: the area's (an empty number for a new area). `doc` answers
    // whether a number is taken and must outlive the dialog.
    CDlgRegion(CShuntmapApp& app, const CShuntmapDoc& doc, const AreaValues& values, QWidget* parent = nullptr);

    // What the user chose; valid after the dialog was accepted.
    AreaValues Values() const;

    QLineEdit* NumberField() const { return m_tbxNum; }
    QCheckBox* HideNumberBox() const { return m_chkHide; }
    QPushButton* OkButton() const { return m_cmdOk; }

    void accept() override;

private:
    CShuntmapApp& m_app;
    const CShuntmapDoc& m_doc;
    std::string m_openedNum;
    QLineEdit* m_tbxNum;
    QCheckBox* m_chkHide;
    QPushButton* m_cmdOk;
};

}  // namespace shuntmap
