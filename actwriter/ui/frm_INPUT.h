// The input window of a table field: a typed value, checked as a number or
// a date when the field says so, formatted and tidied before it is stored
// as the unit's text.
#pragma once

#include "FormTexts.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QToolBar;

namespace actwriter {

class cls_FIELD;
class cls_UNIT;

enum class InputCheck { Accepted, NotNumber, NotDate };
struct InputResult {
    InputCheck check = InputCheck::Accepted;
    std::string text;  // what is stored when accepted
};
// The rules of "Принять" for `field`: an empty text is accepted as it is;
// NUMERIC takes ".", "б", "ю" and "/" as the decimal comma and must then be
// a number; DATE must be a date (day, month, year with ".", "/" or "-"
// between them); a FORMAT of a date is applied; the spacing is tidied.
InputResult CheckInput(const cls_FIELD& field, const std::string& typed);

class frm_INPUT : public QDialog {
    Q_OBJECT
public:
    // `row` and `column` (from 1) are shown in the status bar.
    frm_INPUT(cls_UNIT& unit, int row, int column, QWidget* parent = nullptr);

    QPlainTextEdit* TextBox() const { return m_tbx; }
    QToolBar* Toolbar() const { return m_tbr; }
    QLabel* LabelBefore() const { return m_before; }
    QLabel* LabelAfter() const { return m_after; }
    // "Принять": stores the text and closes, or shows message 1 or 2 and
    // stays open with the text as typed.
    void Accept();

private:
    void SetPaste();

    vandrel::FormScope m_form{"frm_INPUT"};
    cls_UNIT& m_unit;
    QToolBar* m_tbr;
    QLabel* m_before;
    QLabel* m_after;
    QPlainTextEdit* m_tbx;
};

}  // namespace actwriter
