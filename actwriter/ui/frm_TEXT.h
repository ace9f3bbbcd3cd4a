// The text item window: the text fields (paragraphs) of a text item, or of
// the note under a table item, one per grid row under a title row; each is
// edited in frm_TEXT_INPUT and the whole is saved into the station
// document. The text fields are loaded when the window opens and unloaded
// when it closes.
#pragma once

#include "ActionSet.h"
#include "FormTexts.h"
#include "WindowParts.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;

namespace actwriter {

class cls_ITEM;
class cls_TEXT;
class TextLines;

class frm_TEXT : public actwriter::ItemDialog {
    Q_OBJECT
public:
    enum class Act { Save, Print };

    // `note`: the text fields of the note under a table item.
    frm_TEXT(cls_ITEM& item, bool note, QWidget* parent = nullptr);
    ~frm_TEXT() override;

    QTableWidget* Grid() const { return m_grid; }
    QToolBar* Toolbar() const { return m_tbr; }
    vandrel::StatusBar* Status() const { return m_stb; }
    QAction* Action(Act id) const { return m_actions[id]; }
    bool Modified() const { return m_modified; }

    // Opens the input window for row r (from 1).
    void EditRow(int r);
    // Writes the texts, the dates and the file; false (message 3) when the
    // file could not be written.
    bool Save();

protected:
    bool ConfirmClose() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void Layout();
    void RowHeight(int r);
    void SetModified(bool modified);
    void RowEntered(int r);

    vandrel::FormScope m_form{"frm_TEXT"};
    vandrel::ActionSet<Act> m_actions;
    cls_ITEM& m_item;
    bool m_note;
    bool m_modified = false;
    bool m_closed = false;
    bool m_laying = false;
    QToolBar* m_tbr;
    QTableWidget* m_grid;
    vandrel::StatusBar* m_stb;
    std::unique_ptr<actwriter::TextLines> m_lines;
};

class frm_TEXT_INPUT : public QDialog {
    Q_OBJECT
public:
    frm_TEXT_INPUT(cls_TEXT& field, int row, QWidget* parent = nullptr);

    QPlainTextEdit* TextBox() const { return m_tbx; }
    QLabel* Proposed() const { return m_lbl; }
    QToolBar* Toolbar() const { return m_tbr; }
    QAction* Button(const char* key) const;
    // "Принять": the tidied text becomes the field's text.
    void Accept();

private:
    vandrel::FormScope m_form{"frm_TEXT_INPUT"};
    cls_TEXT& m_field;
    QToolBar* m_tbr;
    QLabel* m_lbl;
    QPlainTextEdit* m_tbx;
};

}  // namespace actwriter
