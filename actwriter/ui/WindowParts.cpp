/*
 * Helpers the item windows call while they build themselves, and the save step run after an item's
 * data change. ItemDialog routes both the close button and Esc through ConfirmClose.
 */
#include "WindowParts.h"

#include "Reasons.h"
#include "ReasonMessages.h"
#include "FormTexts.h"
#include "Images.h"
#include "Text.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_LANG.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace actwriter {

QAction* AddKeyedButton(QToolBar* toolbar, const char* key, QAction* item) {
    QAction* button = toolbar->addAction(vandrel::ImageIcon(QString::fromLatin1(key)), QString());
    // SetPaste in the input window finds its paste button again by this "key" property.
    button->setProperty("key", QString::fromLatin1(key));
    vandrel::MirrorMenuItem(button, item);
    return button;
}

DialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, bool okDefault) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Both buttons are children of the dialog. Only cancel is connected here; the caller connects
    // OK.
    DialogButtons buttons{new QPushButton(dialog), new QPushButton(dialog)};
    buttons.ok->setObjectName(QStringLiteral("cmd_OK"));
    buttons.ok->setDefault(okDefault);
    buttons.cancel->setObjectName(QStringLiteral("cmd_CANCEL"));
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addLayout(row);
    // For an ItemDialog this reaches the overridden reject, so cancel also asks ConfirmClose.
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QString ItemCaption(const cls_ITEM& item, const std::string& formName) {
    cls_TRA* act = item.ParentTRA();
    // The number is trimmed. A number " 3 " gives the act's full name, " - ", the ITEM_NUM text
    // and "3".
    const std::string num(vandrel::Trimmed(item.Num()));
    return vandrel::Q((act ? act->NameFull() : std::string()) + " - " +
                      (item.HideNum() ? item.Text() : pub_LANG::ControlText(formName, "ITEM_NUM") + num));
}

void SetDividerLabel(QLabel* label, std::string text) {
    // CR and LF are removed so the label keeps the text on one line.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    label->setText(vandrel::Q(text));
    // Text that is only blanks is still set, but the label is hidden.
    label->setVisible(!vandrel::Q(text).trimmed().isEmpty());
}

bool SaveItemDocument(cls_ITEM& item) {
    cls_TRA* act = item.ParentTRA();
    // An item without an act is not saved, and the result is false.
    if (!act) return false;
    // Both update dates are set before the save, so the written file holds them.
    item.SaveUpdateDate();
    act->SaveUpdateDate();
    cls_XML& xml = act->Parent()->Xml();
    if (xml.Save(true)) return true;
    pub_LANG::ShowReason(3, vandrel::reason::Tagged(xml.LastError()));
    return false;
}

void ItemDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open.
    if (ConfirmClose()) event->accept();
    else event->ignore();
}

void ItemDialog::reject() {
    // Without a true answer the dialog stays open; the default reject would close it without
    // asking.
    if (ConfirmClose()) QDialog::reject();
}

}  // namespace actwriter
