// Numbered messages shown as message boxes. The style number of the language
// file (buttons + icon + default button, as on the original platform) maps to
// a QMessageBox, and the answer keeps the codes 1 to 7.
#pragma once

#include "pub_LANG.h"

#include <QMessageBox>

#include <vector>

class QWidget;

namespace vandrel {

struct MessageBoxLayout {
    std::vector<int> answers;  // the buttons, in order, as answer codes
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int defaultAnswer = pub_LANG::kOk;
};

MessageBoxLayout LayoutForStyle(int style);

// Shows the box modally over `parent` (the active window when null) and
// returns the answer code; closing it counts as Cancel where there is one.
int ShowMessageBox(const pub_LANG::Message& message, QWidget* parent = nullptr);

// Makes message boxes the presenter of pub_LANG for this program.
void InstallMessageBoxPresenter();

// Qt's own texts (the buttons of message boxes, the file dialog) in the
// program's language: "UKR" or "RUS" from the settings. False when Qt's
// translation for it is not installed; the texts then stay Qt's defaults.
// Texts that Qt's translation lacks (the file dialog's "Folder" and file
// types) come from the QT_TEXT entries of the PUBLIC section of the loaded
// language file, by CONTEXT and SOURCE, when it has them.
bool InstallQtTranslation(const std::string& languageCode);

}  // namespace vandrel
