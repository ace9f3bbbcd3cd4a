/*
 * Lists the stations that the list file at listPath reports as not present, one checkable row each
 * with a running number, type, name and code. The import button is enabled only while at least one
 * row is ticked. On import, the ticked codes are first written back to the same list file through
 * SaveChoice and only then handed to the send callback. The dialog closes accepted only when send
 * reports success. An event filter on the dialog and on all its children makes the key A tick
 * every row.
 */
#include "frm_IMPORT.h"

#include "pub_LANG.h"

#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using vandrel::Q;
using vandrel::S;

namespace manager {

frm_IMPORT::frm_IMPORT(const std::string& listPath, Send send, QWidget* parent)
    : QDialog(parent), m_listPath(listPath), m_send(std::move(send)) {
    setObjectName(QStringLiteral("frm_IMPORT"));
    auto* grid = new QVBoxLayout(this);
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("lbl_IMPORT"));
    grid->addWidget(hint);
    m_lst = new QTreeWidget(this);
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->setColumnCount(4);
    m_lst->setRootIsDecorated(false);
    grid->addWidget(m_lst, 1);
    auto* cancelHint = new QLabel(this);
    cancelHint->setObjectName(QStringLiteral("lbl_CANCEL"));
    grid->addWidget(cancelHint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_import = new QPushButton(this);
    m_import->setObjectName(QStringLiteral("cmd_IMPORT"));
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cmd_CANCEL"));
    buttons->addWidget(m_import);
    buttons->addWidget(cancel);
    grid->addLayout(buttons);
    resize(720, 480);
    vandrel::ApplyFormTexts(this, m_form.Name());

    std::string error;
    // The error text is not read here; the rows come from whatever NotPresent returns after the
    // load.
    m_list.Load(listPath, error);
    for (const auto& s : m_list.NotPresent()) {
        auto* row = new QTreeWidgetItem(m_lst);
        // Column 0 holds the check box and, once filled, the running number, for example 1, 2, 3
        // for three rows.
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        row->setText(1, Q(s.typeName));
        row->setText(2, Q(s.name));
        // Column 3 holds the code that DoImport reads back when it collects the ticked rows.
        row->setText(3, Q(s.code));
    }
    // Running numbers, as the list shows them.
    for (int i = 0; i < m_lst->topLevelItemCount(); ++i) m_lst->topLevelItem(i)->setText(0, QString::number(i + 1));
    if (m_lst->topLevelItemCount() > 0) m_lst->setCurrentItem(m_lst->topLevelItem(0));

    // Rows start unticked, so the button waits for a tick: an empty choice
    // is never sent to the server.
    m_import->setEnabled(false);
    // Connected only after the rows and their numbers are set, since each setText emits
    // itemChanged.
    connect(m_lst, &QTreeWidget::itemChanged, this, &frm_IMPORT::UpdateImportButton);
    connect(m_import, &QPushButton::clicked, this, &frm_IMPORT::DoImport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The key A, with any modifier, ticks every row wherever the focus is.
    installEventFilter(this);
    // A key press goes to the focused child rather than the dialog, so every child that exists at
    // this point gets the filter as well.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool frm_IMPORT::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is taken too, so no shortcut bound to A can claim the key first. Only the
    // KeyPress itself ticks the rows, so one press ticks them once.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_A) {
        if (event->type() == QEvent::KeyPress) CheckAll();
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm_IMPORT::CheckAll() {
    // Each setCheckState emits itemChanged, which already updates the button. The final call also
    // covers an empty list, where no signal fires.
    for (int i = 0; i < m_lst->topLevelItemCount(); ++i) m_lst->topLevelItem(i)->setCheckState(0, Qt::Checked);
    UpdateImportButton();
}

void frm_IMPORT::UpdateImportButton() {
    bool any = false;
    // The loop stops at the first ticked row.
    for (int i = 0; i < m_lst->topLevelItemCount() && !any; ++i)
        any = m_lst->topLevelItem(i)->checkState(0) == Qt::Checked;
    m_import->setEnabled(any);
}

void frm_IMPORT::DoImport() {
    // Disabled before anything else, so a further click cannot start a second import while this
    // one runs.
    m_import->setEnabled(false);
    std::vector<std::string> codes;
    for (int i = 0; i < m_lst->topLevelItemCount(); ++i)
        if (m_lst->topLevelItem(i)->checkState(0) == Qt::Checked) codes.push_back(S(m_lst->topLevelItem(i)->text(3)));
    if (codes.empty()) return;
    std::string error;
    // If the choice cannot be written, the dialog closes rejected and nothing is sent.
    if (!m_list.SaveChoice(m_listPath, codes, error)) {
        reject();
        return;
    }
    // An empty send callback counts as a failed import.
    m_imported = m_send && m_send(codes);
    if (m_imported) pub_LANG::ShowMessage(1);
    // Imported() reports the same outcome to the caller after exec returns.
    done(m_imported ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace manager
