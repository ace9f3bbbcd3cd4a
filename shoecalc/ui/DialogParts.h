// Pieces the Shoecalc dialogs share: the read-only hint, a labelled row, the
// two buttons, a text box that selects its text when it gets the focus, and
// the message shown when a change could not be written.
#pragma once

#include <QString>

class QDialog;
class QFormLayout;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class cls_XML;

namespace shoecalc_ui {

// A read-only hint named "tbx", filled from the language file.
QPlainTextEdit* AddHint(QWidget* parent, int lines);
// A text box named `name` with its label `label` in `form`; its text is all
// selected whenever it gets the focus (through `filter`).
QLineEdit* AddNumberBox(QFormLayout* form, QWidget* parent, const char* name, const char* label, int maxLength,
                        const QString& text, QObject* filter);
// "cmd_SAVE" (default) and "cmd_CANCEL" at the bottom right.
QPushButton* AddButtons(QDialog* dialog, QWidget* row);
// When `event` gives `watched` (a line edit) the focus, selects its text.
void SelectAllOnFocus(QObject* watched, int eventType);

// The document could not be written: message 6 of the common section with
// the reason. Returns false, so that callers can return it.
bool ReportSaveFailure(const cls_XML* doc);

// The caption of a dialog: the track's short name, " - " and the dialog's
// caption of the language file.
QString TrackCaption(const std::string& trackShortName, const std::string& formName);

}  // namespace shoecalc_ui
