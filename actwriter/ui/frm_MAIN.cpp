/*
 * The main window: the acts on the left, the items of the selected act on the right, and the act
 * commands in a popup menu whose actions the toolbar mirrors. Selecting an act runs ActClick.
 * ActClick closes the previous act's template with close_DOT, loads the new one with load_DOT and
 * refills the item tree. b_LOAD, set through scoped rollbacks, keeps ActClick from running while
 * code changes the act tree, so each change is handled once afterwards. Node keys hold act and
 * item IDs, and a note's key is "N" plus its table's code. The keys of the selected act and item
 * go to the own ini file, and Start restores them. Act commands go through the session's act list
 * and change the tree only when they succeed.
 */
#include "frm_MAIN.h"

#include "frm_PRINT.h"

#include "ActwriterSession.h"
#include "Images.h"
#include "ItemWindows.h"
#include "ModalRun.h"
#include "WaitCursor.h"
#include "WindowParts.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "frm_TEST.h"
#include "frm_TRA_NEW.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>

#include <optional>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

namespace {

constexpr int kKeyRole = Qt::UserRole;
// headingImage reads this role to tell which nodes may switch between the open and closed
// pictures.
constexpr int kImageRole = Qt::UserRole + 1;  // the node's picture key

QTreeWidgetItem* FindKey(QTreeWidget* tree, const QString& key) {
    // A depth-first walk over every node that returns the first node with the key, or null when
    // there is none.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) return *it;
    return nullptr;
}

QTreeWidgetItem* NewNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image) {
    // A null parent makes a loose node, which the caller adds as a top-level item.
    auto* node = new QTreeWidgetItem(parent);
    node->setData(0, kKeyRole, key);
    node->setText(0, text);
    node->setIcon(0, vandrel::ImageIcon(image));
    node->setData(0, kImageRole, image);
    return node;
}

void SetActImage(QTreeWidgetItem* node, bool selected) {
    // Only act nodes change picture; the root, which has no parent, keeps its own.
    if (node && node->parent()) node->setIcon(0, vandrel::ImageIcon(selected ? QStringLiteral("OPEN") : QStringLiteral("CLOSE")));
}

}  // namespace

frm_MAIN::frm_MAIN(actwriter::Session& session, QWidget* parent) : QMainWindow(parent), m_session(session) {
    setObjectName(QStringLiteral("frm_MAIN"));

    // The menu is not in a menu bar: it pops up over the act tree.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mn_TRA"));
    // The menu actions are the commands; the toolbar buttons below mirror them.
    m_actions.Add(Act::Add, m_menu, "mn_ADD");
    m_actions.Add(Act::Delete, m_menu, "mn_DEL");
    m_menu->addSeparator();
    m_actions.Add(Act::Up, m_menu, "mn_UP");
    m_actions.Add(Act::Down, m_menu, "mn_DOWN");
    m_menu->addSeparator();
    m_actions.Add(Act::Print, m_menu, "mn_PRINT");
    m_actions.Add(Act::Test, m_menu, "mn_TEST");

    m_tbr = addToolBar(QString());
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setMovable(false);
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // An entry without an id adds a toolbar separator.
    const std::pair<const char*, std::optional<Act>> buttons[] = {
        {"ADD", Act::Add}, {"DEL", Act::Delete},   {"|", {}},           {"UP", Act::Up},
        {"DOWN", Act::Down}, {"|", {}},            {"PRINT", Act::Print}, {"TEST", Act::Test}};
    for (const auto& [key, id] : buttons) {
        if (!id) m_tbr->addSeparator();
        else actwriter::AddKeyedButton(m_tbr, key, Action(*id));
    }

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    m_tvTRA = new QTreeWidget(split);
    m_tvTRA->setObjectName(QStringLiteral("tv_TRA"));
    m_tvItem = new QTreeWidget(split);
    m_tvItem->setObjectName(QStringLiteral("tv_ITEM"));
    for (QTreeWidget* tree : {m_tvTRA, m_tvItem}) {
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
    }
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({1000, 2000});
    setCentralWidget(split);
    // The filter sees focus entering and Enter pressed in the item tree.
    m_tvItem->installEventFilter(this);
    m_tvTRA->setContextMenuPolicy(Qt::CustomContextMenu);

    m_stb = new vandrel::StatusBar(4, this);
    m_stb->setObjectName(QStringLiteral("stb"));
    setStatusBar(m_stb);

    vandrel::ApplyFormTexts(this, m_form.Name());

    connect(Action(Act::Add), &QAction::triggered, this, &frm_MAIN::AddAct);
    connect(Action(Act::Delete), &QAction::triggered, this, &frm_MAIN::DeleteAct);
    connect(Action(Act::Up), &QAction::triggered, this, [this] { MoveAct(true); });
    connect(Action(Act::Down), &QAction::triggered, this, [this] { MoveAct(false); });
    connect(Action(Act::Test), &QAction::triggered, this, &frm_MAIN::Analyse);
    connect(Action(Act::Print), &QAction::triggered, this, &frm_MAIN::Print);
    connect(m_tvTRA, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        SetActImage(before, false);
        SetActImage(now, true);
        // The pictures change on every selection, but ActClick is skipped while b_LOAD is set.
        if (!b_LOAD) ActClick();
    });
    // A click on the node already selected gives the commands back after
    // the item tree took them away.
    connect(m_tvTRA, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (!b_LOAD && node == m_tvTRA->currentItem()) SetCommands();
    });
    connect(m_tvTRA, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The commands are recomputed before the popup, since focus in the item tree may have
        // disabled them.
        SetCommands();
        m_menu->popup(m_tvTRA->viewport()->mapToGlobal(at));
    });
    connect(m_tvItem, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { OpenItem(node); });
    // A section heading shows an open folder while it is expanded.
    const auto headingImage = [](QTreeWidgetItem* node, bool open) {
        // Only nodes whose stored picture key is CLOSE switch; tables, texts and notes keep their
        // pictures.
        if (node->data(0, kImageRole).toString() == QLatin1String("CLOSE"))
            node->setIcon(0, vandrel::ImageIcon(open ? QStringLiteral("OPEN") : QStringLiteral("CLOSE")));
    };
    connect(m_tvItem, &QTreeWidget::itemExpanded, this, [headingImage](QTreeWidgetItem* node) { headingImage(node, true); });
    connect(m_tvItem, &QTreeWidget::itemCollapsed, this, [headingImage](QTreeWidgetItem* node) { headingImage(node, false); });
    resize(1024, 700);
}

frm_MAIN::~frm_MAIN() {
    // The current item and act go before the list that owns them.
    m_item = nullptr;
    // close_DOT runs before the pointer is dropped, so the act's template is closed on exit.
    if (m_act) m_act->close_DOT();
    m_act = nullptr;
}

QTreeWidgetItem* frm_MAIN::ActNode(const QString& key) const { return FindKey(m_tvTRA, key); }
QTreeWidgetItem* frm_MAIN::ItemNode(const QString& key) const { return FindKey(m_tvItem, key); }

bool frm_MAIN::ActSelected() const {
    QTreeWidgetItem* node = m_tvTRA->currentItem();
    // The root has no parent, so a selected root means no act is selected.
    return node && node->parent();
}

void frm_MAIN::Start() {
    // With no station record the root gets an empty name.
    auto stat = m_session.Document().Stat();
    m_stb->SetPanelText(2, Q(m_session.Document().FilePath() + " "));
    {
        // While the tree is rebuilt and the root selected, ActClick stays off; b_LOAD returns to
        // its old value at the end of the block.
        const QScopedValueRollback<bool> loading(b_LOAD, true);
        m_tvTRA->clear();
        QTreeWidgetItem* root = NewNode(nullptr, QStringLiteral("R"), Q(stat ? stat->NameFull() : std::string()), QStringLiteral("ROOT"));
        m_tvTRA->addTopLevelItem(root);
        QFont bold = root->font(0);
        bold.setBold(true);
        root->setFont(0, bold);
        cls_TRAs& acts = m_session.Acts();
        for (int i = 1; i <= acts.Count(); ++i)
            NewNode(root, Q(acts.Item(i)->ID()), Q(acts.Item(i)->NameFull()), QStringLiteral("CLOSE"));
        m_tvTRA->setCurrentItem(root);
        root->setExpanded(true);
    }
    const QString savedAct = Q(pub_INI::GetOwnIni("TRA"));
    const QString savedItem = Q(pub_INI::GetOwnIni("Item"));
    // The saved act is selected quietly, and ActClick below then runs exactly once, whether or not
    // the saved act was found.
    if (QTreeWidgetItem* node = ActNode(savedAct)) {
        const QScopedValueRollback<bool> selecting(b_LOAD, true);
        m_tvTRA->setCurrentItem(node);
    }
    ActClick();
    // The saved item can only be selected after ActClick has filled the item tree.
    if (QTreeWidgetItem* item = ItemNode(savedItem)) m_tvItem->setCurrentItem(item);
    SetDatePanel();
}

void frm_MAIN::SetCommands() {
    const bool selected = ActSelected();
    QTreeWidgetItem* node = m_tvTRA->currentItem();
    // The act's place among its siblings; with no act selected, -1 and a count of 0.
    const int index = selected ? node->parent()->indexOfChild(node) : -1;
    const int count = selected ? node->parent()->childCount() : 0;
    // Adding depends only on the limit on the number of acts, not on the selection.
    Action(Act::Add)->setEnabled(m_session.Acts().Count() < m_session.Acts().CountLimit());
    Action(Act::Delete)->setEnabled(selected);
    Action(Act::Up)->setEnabled(selected && index > 0);
    Action(Act::Down)->setEnabled(selected && index < count - 1);
    Action(Act::Print)->setEnabled(selected);
    Action(Act::Test)->setEnabled(selected);
    vandrel::SyncToolbar(m_tbr);
}

void frm_MAIN::DisableCommands() {
    // Separators are skipped; every command is disabled.
    for (QAction* a : m_menu->actions())
        if (!a->isSeparator()) a->setEnabled(false);
    vandrel::SyncToolbar(m_tbr);
}

void frm_MAIN::ActClick() {
    SetCommands();
    QTreeWidgetItem* node = m_tvTRA->currentItem();
    // The current node's key is saved: "R" for the root, empty when nothing is selected.
    pub_INI::SetOwnIni("TRA", node ? S(node->data(0, kKeyRole).toString()) : std::string());
    // The item pointer is dropped before the act that holds it is closed.
    m_item = nullptr;
    if (!ActSelected()) {
        if (m_act) m_act->close_DOT();
        m_act = nullptr;
        m_tvItem->clear();
        SetDatePanel();
        return;
    }
    // The previous act is closed before the next one is looked up; a failed lookup leaves m_act
    // null and the item tree empty.
    if (m_act) m_act->close_DOT();
    m_act = m_session.Acts().Item(S(node->data(0, kKeyRole).toString()));
    if (m_act) m_act->load_DOT();
    FillItemTree();
    SetDatePanel();
}

void frm_MAIN::FillItemTree() {
    m_tvItem->clear();
    if (!m_act) return;
    QTreeWidgetItem* root = NewNode(nullptr, QStringLiteral("R"), Q(m_act->NameFull()), QStringLiteral("ROOT"));
    m_tvItem->addTopLevelItem(root);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    if (cls_ITEMs* items = m_act->ITEMs()) {
        const QString note = Q(pub_LANG::ControlText(m_form.Name(), "NOTE"));
        for (int i = 1; i <= items->Count(); ++i) {
            cls_ITEM* item = items->Item(i);
            // A parent is found among the nodes already made, so it must come before its children
            // in the list; otherwise the item goes under the root.
            QTreeWidgetItem* parent = ItemNode(Q(item->Parent()));
            if (!parent) parent = root;
            QTreeWidgetItem* node = NewNode(parent, Q(item->ID()), Q(item->Num() + item->Text()), Q(item->Image()));
            // Only a table that can have a note gets a note child, keyed "N" plus the table's
            // code.
            if (item->ItemType() == cls_ITEM::Type::Table && item->CanHaveNote())
                NewNode(node, Q("N" + item->Code()), note, QStringLiteral("NOTE"));
        }
    }
    m_tvItem->setCurrentItem(root);
    root->setExpanded(true);
}

void frm_MAIN::SetDatePanel() { m_stb->SetPanelText(4, m_act && ActSelected() ? Q(m_act->DateUpdate()) : QString()); }

bool frm_MAIN::eventFilter(QObject* watched, QEvent* event) {
    // Focus in the item tree disables the act commands; a click on the selected act or the context
    // menu enables them again.
    if (watched == m_tvItem && event->type() == QEvent::FocusIn) DisableCommands();
    // Enter opens the item as a double click does.
    if (watched == m_tvItem && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenItem(m_tvItem->currentItem());
            // Returning true consumes Enter, so the tree does not handle it as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frm_MAIN::OpenItem(QTreeWidgetItem* node) {
    // The root, a missing act or an act without items opens nothing.
    if (!node || !node->parent() || !m_act || !m_act->ITEMs()) return;
    const QString key = node->data(0, kKeyRole).toString();
    // The key is saved before the lookup, including a note's key, so Start can select the same
    // node again.
    pub_INI::SetOwnIni("Item", S(key));
    const bool note = key.startsWith('N');
    // A note's item is the table of its parent node.
    m_item = m_act->ITEMs()->Item(S(note ? node->parent()->data(0, kKeyRole).toString() : key));
    if (!m_item) return;
    switch (m_item->ItemType()) {
        case cls_ITEM::Type::Text: actwriter::OpenTextItem(this, *m_item); break;
        case cls_ITEM::Type::Table:
            if (note) actwriter::OpenTextItem(this, *m_item);
            else actwriter::OpenTableItem(this, *m_item);
            break;
        // A title page has nothing to edit: it is printed.
        case cls_ITEM::Type::Title: actwriter::PrintItem(*m_item); break;
        case cls_ITEM::Type::Heading: break;
    }
    // The date panel is read again because saving an item changes the act's update date.
    SetDatePanel();
}

void frm_MAIN::Print() {
    if (!m_act || !m_act->ITEMs()) return;
    // The print dialog covers the whole act.
    frm_PRINT dialog(*m_act, this);
    actwriter::RunModal(dialog);
}

// Message 2 shows the document's last error.
void frm_MAIN::SaveFailed() { pub_LANG::ShowMessage(2, m_session.Document().LastError().ToString()); }

void frm_MAIN::AddAct() {
    if (m_session.Acts().Count() >= m_session.Acts().CountLimit()) return;
    frm_TRA_NEW dialog(m_session, this);
    // A rejected dialog, or one that created no act, leaves the tree as it is.
    if (actwriter::RunModal(dialog) != QDialog::Accepted || !dialog.Created()) return;
    cls_TRA* act = dialog.Created();
    QTreeWidgetItem* root = m_tvTRA->topLevelItem(0);
    QTreeWidgetItem* node = NewNode(root, Q(act->ID()), Q(act->NameFull()), QStringLiteral("CLOSE"));
    m_tvTRA->setCurrentItem(node);  // handled as a click
}

void frm_MAIN::DeleteAct() {
    if (!ActSelected()) return;
    QTreeWidgetItem* node = m_tvTRA->currentItem();
    // Only a clear yes deletes.
    if (pub_LANG::ShowMessage(1, S(node->text(0))) != pub_LANG::kYes) return;
    const std::string id = S(node->data(0, kKeyRole).toString());
    // The act's template and items go before the act itself.
    m_item = nullptr;
    if (m_act) m_act->close_DOT();
    m_act = nullptr;
    // When the deletion fails, the message is shown and ActClick loads the still-selected act
    // again.
    if (!m_session.Acts().Delete(id)) {
        SaveFailed();
        ActClick();
        return;
    }
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    // The selection moves to the previous act, or to the root when the first act was deleted.
    QTreeWidgetItem* next = index > 0 ? parent->child(index - 1) : parent;
    {
        // Deleting the node and selecting the next one happen with ActClick off; it then runs
        // once, for the new selection.
        const QScopedValueRollback<bool> removing(b_LOAD, true);
        delete node;
        m_tvTRA->setCurrentItem(next);
    }
    ActClick();
}

void frm_MAIN::MoveAct(bool up) {
    if (!ActSelected()) return;
    QTreeWidgetItem* node = m_tvTRA->currentItem();
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    // Nothing moves past either end of the list.
    if (up ? index == 0 : index == parent->childCount() - 1) return;
    if (!m_session.Acts().Move(S(node->data(0, kKeyRole).toString()), up)) {
        SaveFailed();
        return;
    }
    {
        const QScopedValueRollback<bool> moving(b_LOAD, true);
        // Taking the node out may change the current item, so the node is selected again with
        // ActClick off.
        parent->takeChild(index);
        parent->insertChild(up ? index - 1 : index + 1, node);
        m_tvTRA->setCurrentItem(node);
    }
    // The open picture is set again in case taking the node out closed it.
    SetActImage(node, true);
    ActClick();
}

void frm_MAIN::Analyse() {
    if (!ActSelected() || !m_act) return;
    // The act's code reaches the transform as a string literal: only digits
    // may go there.
    const std::string tid = m_act->TID();
    if (tid.empty() || tid.find_first_not_of("0123456789") != std::string::npos) return;
    // Acts with DU41A use the transform whose name ends in "A".
    const std::string name = std::string("TEST_DU41") + (m_act->DU41A() ? "A" : "");
    vandrel::frm_TEST window(m_act->NameFull(), this);
    {
        // The wait cursor covers only the transform and ends before the result window runs
        // modally.
        vandrel::WaitCursor wait;
        const auto result = pub_XML::Transform("", "TEST/" + name, "v_TRA_CODE", "'" + tid + "'",
                                               m_session.Document().Source());
        window.show_RESULTs(name, result.doc);
    }
    actwriter::RunModal(window);
}

}  // namespace actwriter
