// What the windows of the editor share: the application, the open station,
// the object selected in the park tree, and how a modal dialog is run.
#pragma once

#include "CYardbookApp.h"
#include "CYardbookDoc.h"
#include "TreeObjInfo.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>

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

// The keys of the commands in a view; true when the key ran one.
bool ViewKey(CCommandView& view, const class QKeyEvent* event);

}  // namespace yardbook::ui
