// Pieces the Shoecalc dialogs share: the read-only hint, a labelled row, the
// two buttons, a text box that selects its text when it gets the focus, the
// message shown when a change could not be written and those of a document
// that could not be made or shown.
#pragma once

#include "ShoecalcDocuments.h"

#include <QString>

class QDialog;
class QFormLayout;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class cls_XML;

namespace shoecalc {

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

// Tells what kept a document of MakeDocument from the viewer: the viewer's
// message (public 2 or 5), public message 2 with a missing template's path,
// public message 6 with the path of a document not written. Nothing for a
// document made and shown, or for a source without what the report needs.
void TellDocumentOutcome(const shoecalc::DocumentOutcome& outcome);

// The caption of a dialog: the track's short name, " - " and the dialog's
// caption of the language file.
QString TrackCaption(const std::string& trackShortName, const std::string& formName);

}  // namespace shoecalc
