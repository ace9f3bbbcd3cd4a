// Pieces the act editor's windows share: keyed toolbar buttons, the OK and
// cancel buttons of a dialog, the captions of the item windows, the labels
// around a field's text, and the closing of an item window that may hold
// unsaved changes.
#pragma once

#include <QDialog>

#include <string>

class QBoxLayout;
class QLabel;
class QPushButton;
class QToolBar;

namespace actwriter {

class cls_ITEM;

// A toolbar button with the picture of `key` that carries the key (its
// texts come from the language file). With `item`, the menu item of the
// window it stands for, it takes the item's state and triggers it. Owned by
// the toolbar.
QAction* AddKeyedButton(QToolBar* toolbar, const char* key, QAction* item = nullptr);

// "cmd_OK" and "cmd_CANCEL" at the right of a new row of `layout`; cancel
// rejects the dialog. Owned by the dialog.
struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
DialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, bool okDefault);

// The act's full name, " - ", then the item's name when it hides its number,
// else the form's "ITEM_NUM" text and the number.
QString ItemCaption(const cls_ITEM& item, const std::string& formName);

// A field's text before or after its value, on one line; the label is hidden
// when that text is blank.
void SetDividerLabel(QLabel* label, std::string text);

// After an item's data were written into its data element: the item's and
// the act's DATE_UPDATE become now and the station document is saved with a
// new update date. False, after message 3 of the current window with the
// reason, when the file could not be written.
bool SaveItemDocument(cls_ITEM& item);

// An item window: closing it (the close button, Esc) asks ConfirmClose,
// which may keep it open.
class ItemDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // False keeps the window open; true when it may close (it has then
    // given up its item's data).
    virtual bool ConfirmClose() = 0;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

}  // namespace actwriter
