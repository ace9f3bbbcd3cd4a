// Actwriter's main window: the station's acts on the left, the items of the
// selected act on the right, the act commands in the toolbar and in the
// pop-up menu of the act tree, and the status bar with the document's path
// and the act's last change.
//
// The window works on the session's act list; the current act and the
// current item live here for all of the program's windows. Act operations
// save the document at once (cls_TRAs); a save that fails is told with
// message 2 and the tree stays as the list is.
#pragma once

#include "ActionSet.h"
#include "FormTexts.h"

#include <QMainWindow>

#include <string>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace actwriter {

class cls_ITEM;
class cls_TRA;
class Session;

class frm_MAIN : public QMainWindow {
    Q_OBJECT
public:
    enum class Act { Add, Delete, Up, Down, Print, Test };
    explicit frm_MAIN(actwriter::Session& session, QWidget* parent = nullptr);
    ~frm_MAIN() override;

    // Fills the act tree and restores the last selection (settings TRA, Item).
    void Start();

    QTreeWidget* ActTree() const { return m_tvTRA; }
    QTreeWidget* ItemTree() const { return m_tvItem; }
    QToolBar* Toolbar() const { return m_tbr; }
    vandrel::StatusBar* Status() const { return m_stb; }
    QMenu* PopupMenu() const { return m_menu; }
    QAction* Action(Act id) const { return m_actions[id]; }
    QTreeWidgetItem* ActNode(const QString& key) const;
    QTreeWidgetItem* ItemNode(const QString& key) const;
    cls_TRA* CurrentAct() const { return m_act; }
    cls_ITEM* CurrentItem() const { return m_item; }

    // The commands, as the toolbar, the menu and the trees run them.
    void ActClick();
    void OpenItem(QTreeWidgetItem* node);
    void AddAct();
    void DeleteAct();
    void MoveAct(bool up);
    void Analyse();
    // The print dialog of the current act.
    void Print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCommands();
    void DisableCommands();
    void FillItemTree();
    void SetDatePanel();
    bool ActSelected() const;
    void SaveFailed();

    vandrel::FormScope m_form{"frm_MAIN"};
    vandrel::ActionSet<Act> m_actions;
    actwriter::Session& m_session;
    bool b_LOAD = false;
    cls_TRA* m_act = nullptr;
    cls_ITEM* m_item = nullptr;
    QToolBar* m_tbr = nullptr;
    QMenu* m_menu = nullptr;
    QTreeWidget* m_tvTRA = nullptr;
    QTreeWidget* m_tvItem = nullptr;
    vandrel::StatusBar* m_stb = nullptr;
};

}  // namespace actwriter
