/*
 * Builds and drives the main window: an area tree, a tree of the current area's groups, a toolbar,
 * and a status bar showing the document's path. The five commands come from one table that fixes
 * their order and control names for both the toolbar and the context menus. The toolbar and the
 * context menus reach them through Run, which checks Offers for the tree's current item before
 * dispatching. m_lastTree records which tree the toolbar acts on, and m_building keeps the
 * currentItemChanged handler quiet while BuildAreas or BuildGroups refill a tree. Each change goes
 * to the document, its outcome is passed through TellResult, and the affected tree is then rebuilt
 * with the right node current.
 */
#include "CMainFrame.h"

#include "CDlgGroup.h"
#include "CDlgRegion.h"
#include "ShuntmapMessages.h"
#include "ShuntmapTexts.h"
#include "pub_LANG.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace shuntmap {
namespace {

constexpr int kCodeRole = Qt::UserRole;
// The code stored on root nodes and returned for a null item; an add also starts from it.
constexpr int kRootCode = -1;

// The table's order is both the toolbar's order and the context menu's order. Its control names
// become the actions' object names and the keys for their form texts.
const struct {
    Command command;
    const char* control;
    QStyle::StandardPixmap icon;
} kCommands[] = {
    {Command::Add, "mn_ADD", QStyle::SP_FileDialogNewFolder},
    {Command::Edit, "mn_EDIT", QStyle::SP_FileDialogDetailedView},
    {Command::Delete, "mn_DEL", QStyle::SP_TrashIcon},
    {Command::Up, "mn_UP", QStyle::SP_ArrowUp},
    {Command::Down, "mn_DOWN", QStyle::SP_ArrowDown},
};

int CodeOf(const QTreeWidgetItem* item) { return item ? item->data(0, kCodeRole).toInt() : kRootCode; }
// Only top-level items are roots; a null item is not a root.
bool IsRoot(const QTreeWidgetItem* item) { return item && !item->parent(); }

QTreeWidget* NewTree(QWidget* parent, const char* name) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    // The custom policy makes the tree emit customContextMenuRequested, which is handled by
    // ShowMenu.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

// Window updates are held back and the wait cursor shows while a tree is rebuilt.
class Rebuilding {
public:
    // Qt keeps override cursors on a stack, so the nested scopes in BuildGroups each restore one
    // cursor.
    explicit Rebuilding(QWidget* window) : m_window(window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window->setUpdatesEnabled(false);
    }
    ~Rebuilding() {
        m_window->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    Rebuilding(const Rebuilding&) = delete;
    Rebuilding& operator=(const Rebuilding&) = delete;

private:
    QWidget* m_window;
};

}  // namespace

CMainFrame::CMainFrame(CShuntmapApp& app, CShuntmapDoc& doc, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_doc(doc) {
    setObjectName(kMainForm);
    setWindowTitle(FormText(app, kMainForm, "/CAPTION", ""));
    resize(1000, 700);

    m_tbr = addToolBar(QString());
    m_tbr->setObjectName("CMainBar");
    m_tbr->setMovable(false);
    bool tooltipsRead = true;
    for (const auto& c : kCommands) {
        QAction* action = m_tbr->addAction(style()->standardIcon(c.icon), QString());
        action->setObjectName(c.control);
        const std::string tip = app.FormText(kMainForm, ControlPath(c.control));
        // An empty text marks a tooltip as unread. One warning is shown after the loop, however
        // many are missing.
        if (tip.empty()) tooltipsRead = false;
        action->setToolTip(vandrel::Q(tip));
        action->setText(vandrel::Q(tip));
        // The toolbar has no tree of its own; it acts on whatever m_lastTree is when clicked.
        connect(action, &QAction::triggered, this, [this, command = c.command] { Run(command, m_lastTree); });
        m_actions.Add(c.command, action);
    }
    if (!tooltipsRead)
        app.ShowBuiltInText({"Увага!!!", "Не можу вибрати підказки\nдля панелі інструментів", 48});

    auto* split = new QSplitter(Qt::Horizontal, this);
    m_tvArea = NewTree(split, "CShuntmapView");
    m_tvGroup = NewTree(split, "CShuntmapSubView");
    split->addWidget(m_tvArea);
    split->addWidget(m_tvGroup);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 750});
    setCentralWidget(split);
    m_lastTree = m_tvArea;

    m_stb = new vandrel::StatusBar(2, this);
    // Panel 1 keeps a fixed width of 80 pixels while panel 2 takes the rest, so the path reaches
    // the bar's right end.
    m_stb->Panel(1)->setFixedWidth(80);
    m_stb->StretchPanel(2);
    m_stb->SetPanelText(1, FormText(app, kMainForm, ControlPath("STATUS"), ""));
    m_stb->SetPanelText(2, vandrel::Q(doc.FilePath()));
    setStatusBar(m_stb);

    for (QTreeWidget* tree : {m_tvArea, m_tvGroup}) {
        connect(tree, &QTreeWidget::customContextMenuRequested, this,
                [this, tree](const QPoint& pos) { ShowMenu(tree, pos); });
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree](QTreeWidgetItem* item) {
            // The root has nothing to edit, so double-clicking it is ignored.
            if (!IsRoot(item)) Run(Command::Edit, tree);
        });
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, tree] {
            // Rebuilds set current items themselves. Without this return, each one would rebuild
            // the group tree again in the middle of a fill.
            if (m_building) return;
            m_lastTree = tree;
            if (tree == m_tvArea) BuildGroups();
            UpdateActions();
        });
    }
    // The commands of the toolbar act on the tree that had the focus last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_tvArea || now == m_tvGroup) {
            // Focus on either tree makes it the toolbar's target and refreshes which commands are
            // enabled.
            m_lastTree = static_cast<QTreeWidget*>(now);
            UpdateActions();
        }
    });
    // The first area opens with its groups shown.
    const std::vector<ListItem> areas = m_doc.Areas();
    // With no areas, the root is made current and the group tree stays empty.
    BuildAreas(areas.empty() ? kRootCode : areas.front().code);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(Command command) const { return m_actions[command]; }

// The root and one node per listed item, the node of `selectCode` (or the
// root) made current.
void CMainFrame::FillTree(QTreeWidget* tree, const QString& rootText, int rootCode, QStyle::StandardPixmap rootIcon,
                          const std::vector<ListItem>& items, QStyle::StandardPixmap itemIcon, int selectCode) {
    // The root carries rootCode. When no item has selectCode, the root stays current.
    auto* root = new QTreeWidgetItem(tree, {rootText});
    root->setData(0, kCodeRole, rootCode);
    root->setIcon(0, style()->standardIcon(rootIcon));
    QTreeWidgetItem* selected = root;
    for (const ListItem& item : items) {
        auto* node = new QTreeWidgetItem(root, {vandrel::Q(item.text)});
        node->setData(0, kCodeRole, item.code);
        node->setIcon(0, style()->standardIcon(itemIcon));
        if (item.code == selectCode) selected = node;
    }
    root->setExpanded(true);
    tree->setCurrentItem(selected);
}

void CMainFrame::BuildAreas(int selectCode) {
    {
        // This scope ends before BuildGroups, which sets up its own Rebuilding. m_building is
        // cleared first, so the group rebuild reads the new current area.
        Rebuilding rebuilding(this);
        m_building = true;
        m_tvArea->clear();
        FillTree(m_tvArea, vandrel::Q(m_doc.StationTitle()), kRootCode, QStyle::SP_ComputerIcon, m_doc.Areas(),
                 QStyle::SP_DirIcon, selectCode);
        m_building = false;
    }
    BuildGroups();
}

void CMainFrame::BuildGroups(int selectCode) {
    Rebuilding rebuilding(this);
    // The flag is restored to what it was rather than cleared, so a caller that already holds it
    // keeps it.
    const bool outer = m_building;
    m_building = true;
    m_tvGroup->clear();
    QTreeWidgetItem* area = m_tvArea->currentItem();
    // With the station root or nothing current, the group tree is left empty.
    if (area && !IsRoot(area))
        FillTree(m_tvGroup, area->text(0), CodeOf(area), QStyle::SP_DirIcon, m_doc.GroupsOf(CodeOf(area)),
                 QStyle::SP_FileIcon, selectCode);
    m_building = outer;
    UpdateActions();
}

// Falls back to the area tree when no tree has been recorded.
QTreeWidget* CMainFrame::ActiveTree() const { return m_lastTree ? m_lastTree : m_tvArea; }

// The root offers only Add. Any other node offers Add, Edit and Delete, plus Up unless it is first
// and Down unless it is last. For example, with three areas, index 0 lacks Up and index 2 lacks
// Down.
bool CMainFrame::Offers(QTreeWidgetItem* item, Command command) const {
    if (!item) return false;
    if (IsRoot(item)) return command == Command::Add;
    const QTreeWidgetItem* parent = item->parent();
    const int index = parent->indexOfChild(item);
    if (command == Command::Up) return index > 0;
    if (command == Command::Down) return index + 1 < parent->childCount();
    return true;
}

void CMainFrame::UpdateActions() {
    QTreeWidgetItem* item = ActiveTree()->currentItem();
    for (const auto& c : kCommands)
        if (QAction* action = Action(c.command)) action->setEnabled(Offers(item, c.command));
}

QString CMainFrame::CommandText(Command command) const {
    for (const auto& c : kCommands)
        if (c.command == command) return vandrel::Q(m_app.FormText(kMainForm, ControlPath(c.control)));
    // A command not in the table has no text.
    return {};
}

// The menu has no parent, so it lives as long as the returned pointer. Its actions run commands on
// `tree`, not on m_lastTree.
std::unique_ptr<QMenu> CMainFrame::ContextMenu(QTreeWidget* tree, QTreeWidgetItem* item) {
    auto menu = std::make_unique<QMenu>();
    const QString word = FormText(m_app, kMainForm, ControlPath(tree == m_tvArea ? "dod_REGION" : "dod_GROUP"), "");
    for (const auto& c : kCommands) {
        // A separator splits adding, editing and deleting from the moves.
        if (c.command == Command::Up) menu->addSeparator();
        QAction* action = menu->addAction(CommandText(c.command) + " " + word);
        action->setObjectName(c.control);
        action->setEnabled(Offers(item, c.command));
        connect(action, &QAction::triggered, this, [this, tree, command = c.command] { Run(command, tree); });
    }
    return menu;
}

void CMainFrame::ShowMenu(QTreeWidget* tree, const QPoint& pos) {
    QTreeWidgetItem* item = tree->itemAt(pos);
    // A click on empty space shows no menu. Otherwise the clicked node is made current, so the
    // chosen command acts on it.
    if (!item) return;
    tree->setCurrentItem(item);
    m_lastTree = tree;
    const auto menu = ContextMenu(tree, item);
    // exec blocks until the menu closes, and the menu is freed on return.
    menu->exec(tree->viewport()->mapToGlobal(pos));
}

void CMainFrame::Run(Command command, QTreeWidget* tree) {
    if (!tree) tree = m_tvArea;
    m_lastTree = tree;
    // Run is also called directly, not only from enabled actions, so the current item is checked
    // again here. A command that is not offered does nothing.
    if (!Offers(tree->currentItem(), command)) return;
    switch (command) {
        case Command::Add: AddOrEdit(tree, true); break;
        case Command::Edit: AddOrEdit(tree, false); break;
        case Command::Delete: Delete(tree); break;
        case Command::Up: Move(tree, true); break;
        case Command::Down: Move(tree, false); break;
    }
}

void CMainFrame::AddOrEdit(QTreeWidget* tree, bool add) {
    QTreeWidgetItem* item = tree->currentItem();
    if (tree == m_tvArea) {
        // Adding starts from the root code and blank values with the number shown. Editing reads
        // the area first, and an area the document cannot read opens no dialog.
        const int code = add ? kRootCode : CodeOf(item);
        const std::optional<AreaValues> values = add ? AreaValues{"", true} : m_doc.ReadArea(code);
        if (!values) return;
        CDlgRegion dialog(m_app, m_doc, *values, this);
        // A set hook replaces exec, and its return value stands for the dialog's result.
        if ((runAreaDialog ? runAreaDialog(dialog) : dialog.exec()) != QDialog::Accepted) return;
        // For an add, AddArea may write the new area's code into `stored`. For an edit, it stays
        // the edited code, so the rebuilt tree selects that node.
        int stored = code;
        const Result result = TellResult(
            m_app, m_doc, add ? m_doc.AddArea(dialog.Values(), stored) : m_doc.EditArea(code, dialog.Values()));
        // Both Done and SaveFailed rebuild the tree; any other result leaves it as it is.
        if (result == Result::Done || result == Result::SaveFailed) BuildAreas(stored);
        return;
    }
    // The group tree: its root is the area shown there.
    QTreeWidgetItem* root = m_tvGroup->topLevelItem(0);
    if (!root) return;
    // The new group goes into the area whose groups are shown, read from the group tree's root.
    const int areaCode = CodeOf(root);
    const int code = add ? kRootCode : CodeOf(item);
    const std::optional<GroupValues> values = add ? GroupValues{} : m_doc.ReadGroup(code);
    if (!values) return;
    CDlgGroup dialog(m_app, m_doc, *values, this);
    if ((runGroupDialog ? runGroupDialog(dialog) : dialog.exec()) != QDialog::Accepted) return;
    int stored = code;
    const Result result = TellResult(
        m_app, m_doc, add ? m_doc.AddGroup(areaCode, dialog.Values(), stored) : m_doc.EditGroup(code, dialog.Values()));
    if (result == Result::Done || result == Result::SaveFailed) BuildGroups(stored);
}

void CMainFrame::Delete(QTreeWidget* tree) {
    const bool area = tree == m_tvArea;
    const int code = CodeOf(tree->currentItem());
    // Nothing is deleted unless the confirmation returns kYes.
    if (m_app.ShowFormMessage(kMainForm, 1, area ? kDeleteAreaMessage : kDeleteGroupMessage) != pub_LANG::kYes)
        return;
    const Result result = TellResult(m_app, m_doc, area ? m_doc.DeleteArea(code) : m_doc.DeleteGroup(code));
    // NotFound leaves the trees as they are; any other result rebuilds the affected tree.
    if (result == Result::NotFound) return;
    if (area) BuildAreas();
    else BuildGroups();
}

void CMainFrame::Move(QTreeWidget* tree, bool up) {
    const bool area = tree == m_tvArea;
    const int code = CodeOf(tree->currentItem());
    const Result result = TellResult(m_app, m_doc, area ? m_doc.MoveArea(code, up) : m_doc.MoveGroup(code, up));
    if (result == Result::NotFound) return;
    // The moved node's code is passed as the one to select, so it stays current at its new place.
    if (area) BuildAreas(code);
    else BuildGroups(code);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The lock is given up even when the close could not write the file; the
    // user has been told.
    TellResult(m_app, m_doc, m_doc.Close());
    // The window closes whatever Close returned.
    event->accept();
}

}  // namespace shuntmap
