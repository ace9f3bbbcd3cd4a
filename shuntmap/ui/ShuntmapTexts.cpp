/*
 * Looks up window texts in the language file with built-in fallbacks, builds the paths that select
 * a control's entry, and makes a dialog's OK and Cancel button box from them.
 */
#include "ShuntmapTexts.h"

#include "FormTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace shuntmap {

QString FormText(const CShuntmapApp& app, const std::string& form, const std::string& tail, const char* fallback) {
    const std::string text = app.FormText(form, tail);
    // An empty lookup counts as missing, so an entry left blank still shows the fallback.
    return vandrel::Q(text.empty() ? std::string(fallback) : text);
}

std::string ControlPath(const char* name, int type) {
    std::string path = "/CONTROLs/CONTROL[@NAME='" + std::string(name) + "']";
    // ControlPath("BTN", 1) gives /CONTROLs/CONTROL[@NAME='BTN'][@TYPE=1]; a type of zero or below
    // adds no type filter.
    if (type > 0) path += "[@TYPE=" + std::to_string(type) + "]";
    return path;
}

QDialogButtonBox* DialogButtons(QDialog* dialog, const CShuntmapApp& app, const std::string& form, QPushButton*& ok) {
    auto* buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton(FormText(app, form, ControlPath("BTN", 1), "OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("cmd_OK");
    QPushButton* cancel =
        buttons->addButton(FormText(app, form, ControlPath("BTN", 2), "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("cmd_CANCEL");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace shuntmap
