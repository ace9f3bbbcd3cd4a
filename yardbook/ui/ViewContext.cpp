/*
 * Helpers shared by the editor's windows: OK/Cancel rows, tab chains, and the context menus and
 * keys that drive a CCommandView. Each text comes from the application's form language through
 * LangOr, with the built-in string as fallback. ExecCommandMenu and ViewKey both go through the
 * view's Handles, IsEnabled and Run, so the view decides which commands apply and what they do.
 * ContextItem supplies the item and screen position a context menu should use.
 */
#include "ViewContext.h"

#include "FormTexts.h"

#include <QContextMenuEvent>
#include <QLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace yardbook::ui {

QString LangOr(const CYardbookApp& app, const std::string& tail, const QString& builtIn) {
    // An empty language text counts as missing, so the built-in text is shown.
    const std::string text = app.FormLangText(tail);
    return text.empty() ? builtIn : vandrel::Q(text);
}

OkCancel AddOkCancel(QDialog& dialog, QBoxLayout& layout, const CYardbookApp& app, int gap) {
    auto* buttons = new QHBoxLayout;
    if (gap >= 0) {
        // The dialog's own right margin is subtracted so Cancel ends `gap` from the edge. For
        // example, gap 8 with an outer margin of 3 gives 5, and with an outer margin of 11 the
        // result clamps to 0, leaving Cancel 11 in.
        const QMargins outer = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        buttons->setContentsMargins(0, 0, std::max(0, gap - outer.right()), 0);
        buttons->setSpacing(gap);
    }
    buttons->addStretch();
    auto* ok = new QPushButton(LangOr(app, "//PUBLIC//CONTROL[@NAME='dlg_OK']", QStringLiteral("Зберегти")));
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(LangOr(app, "//PUBLIC//CONTROL[@NAME='dlg_CANCEL']", QStringLiteral("Скасувати")));
    cancel->setObjectName("IDCANCEL");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

void ChainTabOrder(const std::vector<QWidget*>& chain) {
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        // A null entry does not break the chain: the next control follows the last non-null one.
        if (!w) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void ExecCommandMenu(CCommandView& view, QWidget* parent, const CYardbookApp& app,
                     std::initializer_list<MenuEntry> entries, const QPoint& globalPos) {
    QMenu menu(parent);
    for (const MenuEntry& e : entries) {
        if (!e.command) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(
            LangOr(app, std::string("//CONTROL[@NAME='") + e.control + "']", QString::fromUtf8(e.builtIn)));
        action->setObjectName(e.control);
        action->setEnabled(view.IsEnabled(e.command));
        // The view is held by reference, and the menu, which owns the action, lives only until
        // exec below returns.
        QObject::connect(action, &QAction::triggered, parent, [&view, id = e.command] { view.Run(id); });
    }
    menu.exec(globalPos);
}

QTreeWidgetItem* ContextItem(QTreeWidget& view, const QContextMenuEvent& event, QPoint& globalPos) {
    if (event.reason() == QContextMenuEvent::Keyboard) {
        QTreeWidgetItem* item = view.currentItem();
        if (item) globalPos = view.viewport()->mapToGlobal(view.visualItemRect(item).bottomLeft());
        return item;
    }
    globalPos = event.globalPos();
    return view.itemAt(event.pos());
}

bool ViewKey(CCommandView& view, const QKeyEvent* event) {
    int command = 0;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: command = kEdit; break;
        case Qt::Key_Insert: command = kAdd; break;
        case Qt::Key_Delete: command = kDelete; break;
        // Up and Down are commands only with Ctrl, so plain arrows return false and the caller
        // keeps its usual handling.
        case Qt::Key_Up: command = ctrl ? kUp : 0; break;
        case Qt::Key_Down: command = ctrl ? kDown : 0; break;
    }
    // The command is run only when this view takes it, so other keys go on to the caller.
    if (!command || !view.Handles(command)) return false;
    view.Run(command);
    return true;
}

}  // namespace yardbook::ui
