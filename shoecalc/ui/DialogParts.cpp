/*
 * Builds the widgets the dialogs share and turns failed saves or documents into messages for the
 * user. The builders create children owned by the given parent and return the one the caller still
 * has to wire up. Labels and buttons get object names but no text here. SelectAllOnFocus is meant
 * to be called from the event filter handed to AddNumberBox. The two reporting functions turn a
 * cls_XML error or a DocumentOutcome into the matching message.
 */
#include "DialogParts.h"

#include "Reasons.h"
#include "ReasonMessages.h"
#include "FormTexts.h"
#include "ResultMessages.h"
#include "cls_XML.h"
#include "pub_LANG.h"

#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace shoecalc {

QPlainTextEdit* AddHint(QWidget* parent, int lines) {
    auto* hint = new QPlainTextEdit(parent);
    hint->setObjectName(QStringLiteral("tbx"));
    hint->setReadOnly(true);
    hint->setFocusPolicy(Qt::NoFocus);
    // The height is fixed from the font: line spacing times the line count plus 12; with 15-pixel
    // lines and 3 lines the hint is 57 pixels high.
    hint->setFixedHeight(hint->fontMetrics().lineSpacing() * lines + 12);
    return hint;
}

QLineEdit* AddNumberBox(QFormLayout* form, QWidget* parent, const char* name, const char* label, int maxLength,
                        const QString& text, QObject* filter) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(label));
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setText(text);
    // The filter has to pass focus events on to SelectAllOnFocus, or the box keeps Qt's usual
    // focus behaviour.
    box->installEventFilter(filter);
    // The buddy lets the label's shortcut move the focus to the box.
    l->setBuddy(box);
    form->addRow(l, box);
    return box;
}

QPushButton* AddButtons(QDialog* dialog, QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* save = new QPushButton(row);
    save->setObjectName(QStringLiteral("cmd_SAVE"));
    // Being the default button, Save is pressed by Enter anywhere in the dialog.
    save->setDefault(true);
    auto* cancel = new QPushButton(row);
    cancel->setObjectName(QStringLiteral("cmd_CANCEL"));
    layout->addWidget(save);
    layout->addWidget(cancel);
    // Only Cancel is connected here; the caller connects the returned Save button to its own
    // checks and accept.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return save;
}

void SelectAllOnFocus(QObject* watched, int eventType) {
    if (eventType != QEvent::FocusIn) return;
    // Other watched objects are ignored, because qobject_cast gives null for anything but a line
    // edit.
    if (auto* box = qobject_cast<QLineEdit*>(watched))
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

bool ReportSaveFailure(const cls_XML* doc) {
    // The reason in the user's language; the file and the technical text go
    // to the details.
    pub_LANG::ShowReason(6, doc ? vandrel::reason::Tagged(doc->LastError()) : std::string(), std::nullopt, true);
    return false;
}

void TellDocumentOutcome(const shoecalc::DocumentOutcome& outcome) {
    // There is no default branch, so a new DocumentResult value gets a compiler warning instead of
    // being silently ignored.
    switch (outcome.result) {
        case shoecalc::DocumentResult::NoViewer:
        case shoecalc::DocumentResult::ViewerOpen:
        case shoecalc::DocumentResult::ViewerFailed: vandrel::TellViewerOutcome(outcome.viewer); return;
        case shoecalc::DocumentResult::NoTemplate:
            // With no template path, nothing is shown.
            if (!outcome.path.empty()) vandrel::TellDotLoad(vandrel::DotLoad::Missing, outcome.path);
            return;
        case shoecalc::DocumentResult::WriteFailed: pub_LANG::ShowMessage(6, outcome.path, {}, true); return;
        case shoecalc::DocumentResult::Made:
        case shoecalc::DocumentResult::NoData: return;
    }
}

QString TrackCaption(const std::string& trackShortName, const std::string& formName) {
    // A form without a CAPTION element still yields the short name followed by " - ".
    return vandrel::Q(trackShortName + " - " +
                      pub_LANG::LangText(vandrel::FirstChildElement(pub_LANG::FormNode(formName), "CAPTION")));
}

}  // namespace shoecalc
