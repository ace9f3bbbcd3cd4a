// What the windows of the editor share: the application, the open station,
// the object selected in the park tree, and how a modal dialog is run.
#pragma once

#include "CYardbookApp.h"
#include "CYardbookDoc.h"
#include "TreeObjInfo.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QContextMenuEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QKeyEvent;
class QPushButton;

namespace yardbook::ui {

// The program's commands, as the toolbar and the context menus send them.
enum Command {
    kAdd = 129,
    kEdit = 130,
    kDelete = 131,
    kUp = 132,
    kDown = 133,
    kAddParkSystem = 136,
    kAddPark = 137,
    kCalculate = 138,
};

struct ViewContext {
    ViewContext(CYardbookApp& a, CYardbookDoc& d) : app(a), doc(d) {}
    CYardbookApp& app;
    CYardbookDoc& doc;
    // The item selected in the park tree; none before the first selection.
    std::optional<TreeObjInfo> currentObject;
    // Set when the tree restores the remembered selection; the track list
    // then restores the remembered track once.
    bool restoreTrackPending = false;
    // Runs a modal dialog and returns its result; tests answer dialogs here.
    std::function<int(QDialog&)> exec = [](QDialog& dialog) { return dialog.exec(); };
};

// The language text of the main form's `tail`, else the built-in text.
QString LangOr(const CYardbookApp& app, const std::string& tail, const QString& builtIn);

// A view that takes the program's commands while it is the active pane.
class CCommandView {
public:
    virtual ~CCommandView() = default;
    virtual bool Handles(int command) const = 0;
    virtual bool IsEnabled(int command) const = 0;
    virtual void Run(int command) = 0;
};

// The "Зберегти" and "Скасувати" buttons of a dialog (language texts of
// PUBLIC), right-aligned in a row added to `layout`; OK accepts the dialog,
// Cancel rejects it. Both are owned by the dialog. With `gap`, Cancel stands
// that far inside the dialog's right edge and OK that far left of Cancel.
struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancel AddOkCancel(QDialog& dialog, QBoxLayout& layout, const CYardbookApp& app, int gap = -1);

// Tab and Shift+Tab go through `chain` in this order (holding every control
// of a window, from its last back to its first); hidden and disabled
// controls are passed over as ever, null entries left out.
void ChainTabOrder(const std::vector<QWidget*>& chain);

// One entry of a view's context menu: the command, its language control and
// built-in text; a command of 0 is a separator.
struct MenuEntry {
    int command;
    const char* control;
    const char* builtIn;
};
// Opens the context menu of `view` at `globalPos`, entries enabled by the
// view's rules, their commands sent to the view.
void ExecCommandMenu(CCommandView& view, QWidget* parent, const CYardbookApp& app,
                     std::initializer_list<MenuEntry> entries, const QPoint& globalPos);

// The item a context menu is for, and where the menu opens: under the
// current item when the keyboard asked, at the cursor's item otherwise.
QTreeWidgetItem* ContextItem(QTreeWidget& view, const QContextMenuEvent& event, QPoint& globalPos);

// The keys of the commands in a view; true when the key ran one.
bool ViewKey(CCommandView& view, const QKeyEvent* event);

}  // namespace yardbook::ui
