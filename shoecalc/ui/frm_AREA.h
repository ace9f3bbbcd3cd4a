// The area dialog: adds an area to the track (after the selected row) or
// edits one, checks what was typed and stores the areas at once.
#pragma once

#include "FormTexts.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace shoecalc {

class cls_TRACK;

class frm_AREA : public QDialog {
    Q_OBJECT
public:
    // `editing` is the position (from 1) of the area to edit, 0 to add one;
    // a new area goes right after position `after` (at the end without).
    frm_AREA(cls_TRACK& track, int editing, std::optional<int> after, QWidget* parent = nullptr);

    // Checks the fields (a numbered message and the focus back to the field
    // when they do not pass), stores the area, saves the areas and closes
    // the dialog. False when the check or the save failed.
    bool Save();
    // The position of the area stored last.
    int StoredIndex() const { return m_stored; }

    QLineEdit* Gradient() const { return m_gradient; }
    QLineEdit* Length() const { return m_length; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vandrel::FormScope m_form{"frm_AREA"};
    cls_TRACK& m_track;
    int m_editing;
    std::optional<int> m_after;
    int m_stored = 0;
    QLineEdit* m_gradient = nullptr;
    QLineEdit* m_length = nullptr;
};

}  // namespace shoecalc
