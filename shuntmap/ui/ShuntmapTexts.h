// Texts of the shunting-areas editor's windows, from Lang/Shuntmap.xml.
#pragma once

#include "CShuntmapDoc.h"

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;

#include <string>

namespace shuntmap {

// The entry `tail` of the FORM named `form` in the editor's language, or
// `fallback` when the language file has none.
QString FormText(const CShuntmapApp& app, const std::string& form, const std::string& tail, const char* fallback);
// "/CONTROLs/CONTROL[@NAME='<name>'][@TYPE=<type>]" (without the type when 0).
std::string ControlPath(const char* name, int type = 0);

// The OK and Cancel buttons of a dialog, texts from its BTN entries of type 1
// and 2, wired to accept and reject; `ok` receives the OK button.
QDialogButtonBox* DialogButtons(QDialog* dialog, const CShuntmapApp& app, const std::string& form, QPushButton*& ok);

}  // namespace shuntmap
