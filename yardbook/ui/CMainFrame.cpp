/*
 * Builds the editor's main window: a splitter holding the park tree and the track list, a toolbar,
 * and a two-panel status bar. Each toolbar action is passed to whichever view is active at the
 * moment. A view becomes active when it gets focus or a mouse press, which the event filter
 * notices, or through F6 and Shift+F6. Activate also moves the add button's drop-down menu to the
 * tree. RunCalculator hands the station document to an external program and waits for it to
 * finish. It then takes the document back, or abandons the window when the document cannot be
 * reopened.
 */
#include "CMainFrame.h"

#include "Number.h"
#include "StationCode.h"
#include "YardbookImages.h"
#include "pub_SHELL.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>

namespace yardbook::ui {
namespace {

// The calculator's file name, with the .exe extension only on Windows.
QString CalculatorFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("Shoecalc.exe");
#else
    return QStringLiteral("Shoecalc");
#endif
}

}  // namespace

CMainFrame::CMainFrame(CYardbookApp& app, CYardbookDoc& doc, QWidget* parent)
    : QMainWindow(parent), m_context(app, doc) {
    setObjectName("frm_PARKS_TRACKS");
    // The calculator is expected in the same directory as this program's executable.
    calculatorPath = QCoreApplication::applicationDirPath() + "/" + CalculatorFileName();
    // Long operations of the document (a deletion's clean-up, a long track
    // list) show the wait cursor.
    app.SetBusyIndicator([](bool busy) {
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    });
    setWindowIcon(TreeImage(0));

    m_splitter = new QSplitter(Qt::Horizontal);
    m_tree = new CParkTreeView(m_context);
    m_list = new CTrackListView(m_context);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_list);
    // When the window is resized, the extra width goes to the track list.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({250, 750});
    setCentralWidget(m_splitter);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("tbr");
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(true);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // An empty entry is a separator.
    const struct {
        ui::Command id;
        const char* control;
    } buttons[] = {{kAdd, "mn_ADD"}, {kEdit, "mn_EDIT"}, {kDelete, "mn_DEL"}, {},
                   {kUp, "mn_UP"},   {kDown, "mn_DOWN"}, {},                  {kCalculate, "mn_RUN_NZ"}};
    for (const auto& b : buttons) {
        if (!b.control) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction* action = m_toolbar->addAction(CommandImage(b.id), QString());
        action->setObjectName(b.control);
        action->setToolTip(
            vandrel::Q(app.FormLangText(std::string("//CONTROL[@NAME='") + b.control + "']")).left(79));
        connect(action, &QAction::triggered, this, [this, id = b.id] {
            // The action does nothing unless the active view handles this command.
            if (m_active && m_active->Handles(id)) m_active->Run(id);
        });
        m_commands.Add(b.id, action);
    }
    // The tree's add menu is attached to the add button only while the tree is the active view.
    m_addMenu = m_tree->AddMenu(this);

    m_status = new vandrel::StatusBar(2, this);
    m_status->Panel(1)->setMinimumWidth(70);
    // Panel 1 holds a label and panel 2 the file path; Start replaces both texts.
    m_status->StretchPanel(2);
    m_status->SetPanelText(1, QStringLiteral("Файл: "));
    setStatusBar(m_status);

    for (QWidget* view : {static_cast<QWidget*>(m_tree), static_cast<QWidget*>(m_list)}) {
        view->installEventFilter(this);
        // Mouse presses arrive at a view's viewport, not at the view itself, so both need the
        // filter.
        static_cast<QAbstractScrollArea*>(view)->viewport()->installEventFilter(this);
    }
    // A new selection or a change in the tree rebuilds the track list.
    connect(m_tree, &CParkTreeView::documentChanged, m_list, &CTrackListView::Rebuild);
    connect(m_tree, &CParkTreeView::commandsChanged, this, &CMainFrame::UpdateCommands);
    connect(m_list, &CTrackListView::commandsChanged, this, &CMainFrame::UpdateCommands);
    m_list->calculate = [this](QTreeWidgetItem* item) { RunCalculator(item); };
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(next, &QShortcut::activated, this, [this] { SwitchPane(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, this, [this] { SwitchPane(-1); });
    // Sets the tree as the active view and puts the toolbar into a matching initial state.
    Activate(m_tree);
}

CMainFrame::~CMainFrame() {
    m_context.app.SetBusyIndicator(nullptr);
    for (QWidget* view : {static_cast<QWidget*>(m_tree), static_cast<QWidget*>(m_list)}) {
        view->removeEventFilter(this);
        static_cast<QAbstractScrollArea*>(view)->viewport()->removeEventFilter(this);
    }
}

void CMainFrame::Start() {
    const std::string caption = m_context.app.FormLangText("//CAPTION");
    setWindowTitle(caption.empty() ? QStringLiteral("Стелвар: Редактор відомості парків та колій")
                                   : vandrel::Q(caption));
    // Building the tree also restores the remembered selection, and that fills the track list
    // through documentChanged.
    m_tree->Build();
    m_status->SetPanelText(1, vandrel::Q(m_context.app.FormLangText("//CONTROL[@NAME=\"STATUS\"]")));
    m_status->SetPanelText(2, QDir::toNativeSeparators(vandrel::Q(m_context.doc.FilePath())));
    m_tree->setFocus();
    Activate(m_tree);
}

QToolButton* CMainFrame::AddButton() const {
    // The result is null when the add action's widget is not a tool button.
    return qobject_cast<QToolButton*>(m_toolbar->widgetForAction(m_commands[kAdd]));
}

QAction* CMainFrame::Command(int id) const {
    return m_commands[static_cast<ui::Command>(id)];
}

void CMainFrame::Activate(CCommandView* view) {
    m_active = view;
    // The arrow of the add button belongs to the tree.
    if (QToolButton* add = AddButton()) {
        const bool tree = view == m_tree;
        add->setMenu(tree ? m_addMenu : nullptr);
        // With no menu, DelayedPopup leaves a plain button; MenuButtonPopup shows the separate
        // arrow for the tree's menu.
        add->setPopupMode(tree ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
    UpdateCommands();
}

void CMainFrame::UpdateCommands() {
    m_commands.ForEach([this](ui::Command id, QAction* action) {
        // An action is enabled only when there is an active view that both handles the command and
        // reports it as enabled.
        action->setEnabled(m_active && m_active->Handles(id) && m_active->IsEnabled(id));
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // F6 reaches the panes also when the window is not the active one of the
    // desktop and its shortcuts stay silent.
    if (event->type() == QEvent::KeyPress && (watched == m_tree || watched == m_list)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F6) {
            SwitchPane(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
            // The key is consumed here, so the view never receives F6.
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        const bool inTree = watched == m_tree || watched == m_tree->viewport();
        const bool inList = watched == m_list || watched == m_list->viewport();
        if (inTree && m_active != m_tree) Activate(m_tree);
        if (inList && m_active != m_list) Activate(m_list);
    }
    // Events are never swallowed here, so focus and mouse events still reach the views.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::SwitchPane(int step) {
    const int count = m_splitter->count();
    int at = 0;
    // When neither pane has focus, the switch counts from pane 0.
    for (int i = 0; i < count; ++i)
        if (m_splitter->widget(i)->hasFocus()) at = i;
    // This keeps the index non-negative. With 2 panes, at 0 and step -1: (-1 % 2 + 2) % 2 = 1,
    // which selects the list.
    QWidget* next = m_splitter->widget(((at + step) % count + count) % count);
    next->setFocus(Qt::ShortcutFocusReason);
    Activate(next == m_tree ? static_cast<CCommandView*>(m_tree) : m_list);
}

void CMainFrame::RunCalculator(QTreeWidgetItem* item) {
    if (!item) return;
    // The track's code is read from the item's data through the tree's accessor.
    const int track = CParkTreeView::InfoOf(item).code;
    const QString name = CalculatorFileName();
    // When the file is missing, the user is notified and the method returns before the document is
    // saved or closed.
    if (!QFileInfo(calculatorPath).isFile()) {
        m_context.app.Notify(50, BuiltIn::Error,
                             "Помилка запускання програми розрахунку норм закріплення.|| Не знайдено файл програми " +
                                 vandrel::S(name) + ".",
                             vandrel::S(name));
        return;
    }
    CYardbookDoc& doc = m_context.doc;
    doc.SaveStation(true);
    // The station is saved and closed so that the calculator can open it while this program waits.
    doc.CloseStation();
    hide();
    // Waited for without a time limit while the window is hidden.
    const pub_SHELL::CommandLine command{vandrel::S(calculatorPath),
                                         {vandrel::StationCodeText(doc.StationCode()), "PARK", vandrel::number::Integer(track)},
                                         vandrel::S(QDir::currentPath())};
    int error = 0;
    // Blocks until the calculator exits. The calculator receives the station code, PARK and the
    // track code, and runs in the current directory.
    const bool started = pub_SHELL::RunToEnd(command, &error) == pub_SHELL::StartResult::Started;
    if (!started) std::printf("CreateProcess failed (%d).\n", error);
    show();
    // The document is reopened whether or not the calculator started.
    if (!doc.OpenStation()) {
        // Someone else holds the document now: this program must not write it.
        m_abandoned = true;
        close();
        return;
    }
    // The track's row is reloaded only when the calculator actually ran, because only then could
    // its values have changed.
    if (started) m_list->RefreshItem(item);
    UpdateCommands();
}

}  // namespace yardbook::ui
