#include "ViewContext.h"

#include "FormTexts.h"

#include <QKeyEvent>

namespace yardbook::ui {

QString LangOr(const CYardbookApp& app, const std::string& tail, const QString& builtIn) {
    const std::string text = app.FormLangText(tail);
    return text.empty() ? builtIn : vandrel::Q(text);
}

bool ViewKey(CCommandView& view, const QKeyEvent* event) {
    int command = 0;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: command = kEdit; break;
        case Qt::Key_Insert: command = kAdd; break;
        case Qt::Key_Delete: command = kDelete; break;
        case Qt::Key_Up: command = ctrl ? kUp : 0; break;
        case Qt::Key_Down: command = ctrl ? kDown : 0; break;
    }
    if (!command || !view.Handles(command)) return false;
    view.Run(command);
    return true;
}

}  // namespace yardbook::ui
