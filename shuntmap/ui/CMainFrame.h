// The main window of the shunting-areas editor: the toolbar, the tree of the
// station's areas on the left, the tree of the groups of tracks of the
// selected area on the right, and the status bar with the document's path.
// The five commands act on the tree that has the focus; each change goes
// through the document, which saves it at once, and the trees are rebuilt.
#pragma once

#include "ActionSet.h"
#include "CShuntmapDoc.h"
#include "FormTexts.h"

#include <QMainWindow>
#include <QStyle>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace shuntmap {

class CDlgRegion;
class CDlgGroup;

enum class Command { Add = 139, Edit = 140, Delete = 141, Up = 142, Down = 143 };

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `doc` must be started and outlive the window; closing the window
    // releases its lock.
    CMainFrame(CShuntmapApp& app, CShuntmapDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Rebuilds the area tree and selects the area `code` (the root when none).
    void BuildAreas(int selectCode = -1);
    // Rebuilds the group tree of the area selected on the left.
    void BuildGroups(int selectCode = -1);

    // Runs the command on the given tree (the left one when null).
    void Run(Command command, QTreeWidget* tree = nullptr);
    // The context menu of a node as a right click opens it; owned by the caller.
    std::unique_ptr<QMenu> ContextMenu(QTreeWidget* tree, QTreeWidgetItem* item);

    // Tests answer the dialogs: they get the dialog before it is shown and
    // return its result instead of running it.
    std::function<int(CDlgRegion&)> runAreaDialog;
    std::function<int(CDlgGroup&)> runGroupDialog;

    QTreeWidget* AreaTree() const { return m_tvArea; }
    QTreeWidget* GroupTree() const { return m_tvGroup; }
    QToolBar* Toolbar() const { return m_tbr; }
    QAction* Action(Command command) const;
    vandrel::StatusBar* Status() const { return m_stb; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillTree(QTreeWidget* tree, const QString& rootText, int rootCode, QStyle::StandardPixmap rootIcon,
                  const std::vector<ListItem>& items, QStyle::StandardPixmap itemIcon, int selectCode);
    QTreeWidget* ActiveTree() const;
    void UpdateActions();
    // Which commands the node offers: the root only add; up and down only
    // where there is a neighbour.
    bool Offers(QTreeWidgetItem* item, Command command) const;
    void AddOrEdit(QTreeWidget* tree, bool add);
    void Delete(QTreeWidget* tree);
    void Move(QTreeWidget* tree, bool up);
    void ShowMenu(QTreeWidget* tree, const QPoint& pos);
    QString CommandText(Command command) const;

    CShuntmapApp& m_app;
    CShuntmapDoc& m_doc;
    QTreeWidget* m_tvArea;
    QTreeWidget* m_tvGroup;
    QTreeWidget* m_lastTree;
    QToolBar* m_tbr;
    vandrel::ActionSet<Command> m_actions;
    vandrel::StatusBar* m_stb;
    bool m_building = false;
};

}  // namespace shuntmap
