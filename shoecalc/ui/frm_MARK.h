// The mark dialog: adds a mark to the track or edits one, checks what was
// typed and stores the marks at once.
#pragma once

#include "FormTexts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace shoecalc {

class cls_TRACK;

class frm_MARK : public QDialog {
    Q_OBJECT
public:
    // `editing` is the position (from 1) of the mark to edit, 0 to add one.
    // The track must outlive the dialog.
    frm_MARK(cls_TRACK& track, int editing, QWidget* parent = nullptr);

    // Checks the fields (a numbered message and the focus back to the field
    // when they do not pass), stores the mark, sorts and saves the marks and
    // closes the dialog. False when the check or the save failed; the dialog
    // then stays open.
    bool Save();
    // The ordinate of the mark stored last.
    float StoredValue() const { return m_stored; }

    QComboBox* TypeList() const { return m_type; }
    QLineEdit* ShortName() const { return m_short; }
    QLineEdit* Number() const { return m_name; }
    QLineEdit* Ordinate() const { return m_value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vandrel::FormScope m_form{"frm_MARK"};
    cls_TRACK& m_track;
    int m_editing;
    float m_stored = 0.0f;
    QComboBox* m_type = nullptr;
    QLineEdit* m_short = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_value = nullptr;
};

}  // namespace shoecalc
