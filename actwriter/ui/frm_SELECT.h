// The choice window of a table field: the entries of the field's choice
// list (limited by the parent field's value when the field has a parent),
// one chosen or several ticked, stored as references or, for a field that
// takes text, as text that the input window then offers for editing.
#pragma once

#include "FormTexts.h"
#include "Xml.h"

#include <QDialog>

class QLabel;
class QToolBar;
class QTreeWidget;

namespace actwriter {

class cls_ROW;
class cls_UNIT;

class frm_SELECT : public QDialog {
    Q_OBJECT
public:
    frm_SELECT(cls_UNIT& unit, int row, int column, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_lst; }
    QToolBar* Toolbar() const { return m_tbr; }
    bool MultiSelect() const { return m_multi; }
    // OK: writes the choice into the unit and closes. For a field that takes
    // text, `EditAfterwards` then says that the input window is to follow.
    void Accept();
    bool EditAfterwards() const { return m_editAfter; }
    void TickAll(bool ticked);

private:
    vandrel::FormScope m_form{"frm_SELECT"};
    cls_UNIT& m_unit;
    vandrel::XmlDoc m_limited;
    bool m_multi = false;
    bool m_editAfter = false;
    QToolBar* m_tbr;
    QTreeWidget* m_lst;
};

}  // namespace actwriter
