/*
 * Shows and edits a track in its main window: three tabbed tables of marks, areas and calculations
 * above a drawing of the profile, with menus, a toolbar and a status bar. Each command reads the
 * current tab and selected row, changes the track's list, saves that list to the document and
 * refills the tables. RefreshWindow then decides which items are shown and enabled and what the
 * drawing shows. A change of marks or areas asks first when calculations exist, and afterwards
 * clears all of them. runDialog and chooseDrawingFile are public hooks for running dialogs and
 * picking a drawing file.
 */
#include "frm_PROFILE.h"

#include "DialogParts.h"
#include "Images.h"
#include "ProfileDrawing.h"
#include "ShoeMath.h"
#include "ShoecalcDocuments.h"
#include "WaitCursor.h"
#include "cls_TRACK.h"
#include "frm_ABOUT.h"
#include "frm_AREA.h"
#include "frm_CALC.h"
#include "frm_MARK.h"
#include "frm_PARAM.h"
#include "Number.h"
#include "pub_LANG.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace shoecalc {

using vandrel::Q;
using vandrel::S;

namespace {

QString Fixed1(float v) { return Q(shoecalc::FixedText(v, 1)); }

QTreeWidgetItem* Row(QTreeWidget* list, const QStringList& cells) {
    auto* item = new QTreeWidgetItem(list, cells);
    return item;
}

// `title`: the caption of the save command.
QString DefaultChooseDrawingFile(QWidget* owner, const QString& title) {
    // SVG is offered as the first filter; SaveDrawing adds .svg to a name typed without a suffix.
    return QFileDialog::getSaveFileName(owner, title, QString(), QStringLiteral("SVG (*.svg);;PNG (*.png)"));
}

}  // namespace

frm_PROFILE::frm_PROFILE(cls_TRACK& track, QWidget* parent) : QMainWindow(parent), m_track(track) {
    setObjectName(QStringLiteral("frm_PROFILE"));
    // By default dialogs run modally, and the drawing file is asked for with a save dialog
    // captioned with the SaveDrawing action's text.
    runDialog = [](QDialog& d) { return d.exec(); };
    chooseDrawingFile = [this](QWidget* owner) {
        return DefaultChooseDrawingFile(owner, Action(Act::SaveDrawing)->text());
    };

    m_data = menuBar()->addMenu(QString());
    m_data->setObjectName(QStringLiteral("mn_DATA"));
    m_actions.Add(Act::Add, m_data, "mn_ADD");
    m_actions.Add(Act::Edit, m_data, "mn_EDIT");
    m_actions.Add(Act::Delete, m_data, "mn_DEL");
    // Separators are registered in m_actions too, so RefreshWindow can hide them together with the
    // items they divide.
    m_actions.Add(Act::Div1, m_data->addSeparator())->setObjectName(QStringLiteral("mn_DIV1"));
    m_actions.Add(Act::Up, m_data, "mn_UP");
    m_actions.Add(Act::Down, m_data, "mn_DOWN");
    m_actions.Add(Act::Div2, m_data->addSeparator())->setObjectName(QStringLiteral("mn_DIV2"));
    m_actions.Add(Act::Print, m_data, "mn_PRINT");
    QMenu* view = menuBar()->addMenu(QString());
    view->setObjectName(QStringLiteral("mn_VIEW"));
    m_actions.Add(Act::SaveDrawing, view, "mn_SAVE_DRAWING");
    QMenu* info = menuBar()->addMenu(QString());
    info->setObjectName(QStringLiteral("mn_INFO"));
    m_actions.Add(Act::Parameters, info, "mn_PARAM");
    info->addSeparator()->setObjectName(QStringLiteral("mn_DIV3"));
    m_actions.Add(Act::About, info, "mn_ABOUT");

    m_tbr = addToolBar(QString());
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setMovable(false);
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const std::pair<const char*, Act> buttons[] = {
        {"ADD", Act::Add}, {"EDIT", Act::Edit}, {"DEL", Act::Delete}, {"|1", Act::BarDiv1},
        {"UP", Act::Up},   {"DOWN", Act::Down}, {"|2", Act::BarDiv2}, {"PRINT", Act::Print}};
    for (const auto& [key, id] : buttons) {
        // Keys starting with | stand for separators, and the digit after the bar names them
        // tbr_DIV1 or tbr_DIV2.
        if (key[0] == '|') {
            // Separators follow the menu's: shown on the tabs that show it.
            QAction* s = m_actions.Add(id, m_tbr->addSeparator());
            s->setObjectName(QStringLiteral("tbr_DIV%1").arg(QLatin1Char(key[1])));
            continue;
        }
        // Each button's icon is found by its key; MirrorMenuItem ties the button to the menu
        // action of the same id, and RefreshEnabling calls SyncToolbar after changing the actions.
        QAction* button = m_tbr->addAction(vandrel::ImageIcon(key), QString());
        button->setProperty("key", QString::fromLatin1(key));
        vandrel::MirrorMenuItem(button, Action(id));
    }

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("spl"));
    m_tabs = new QTabWidget(splitter);
    m_tabs->setObjectName(QStringLiteral("tab"));
    const char* names[] = {"lst_MARK", "lst_AREA", "lst_CALC"};
    // The tables are created in tab order, so the same index picks a table from m_lists and from
    // m_tabs, as Table and CurrentTab rely on.
    for (int i = 0; i < 3; ++i) {
        auto* list = new QTreeWidget(m_tabs);
        list->setObjectName(QString::fromLatin1(names[i]));
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAllColumnsShowFocus(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right click on any table opens the data menu at the cursor.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { m_data->popup(list->viewport()->mapToGlobal(at)); });
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshWindow(); });
        // A double click edits only marks and areas, and only while Edit is enabled.
        if (i != Calcs)
            connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
                if (Action(Act::Edit)->isEnabled()) Edit();
            });
        m_lists[i] = list;
        m_tabs->addTab(list, QString());
    }
    m_view = new ProfileView(splitter);
    m_view->SetTrack(&m_track);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    m_stb = new vandrel::StatusBar(3, this);
    m_stb->setObjectName(QStringLiteral("stb"));
    setStatusBar(m_stb);

    vandrel::ApplyFormTexts(this, m_form.Name());
    // The caption from the language entries is kept so that the track's full name can be appended
    // to it.
    m_caption = windowTitle();
    setWindowTitle(m_caption + Q(m_track.NameFull()));
    m_view->SetTexts({Q(pub_LANG::ControlText(m_form.Name(), "pic_PROFILE(AXIS)")),
                      Q(pub_LANG::ControlText(m_form.Name(), "pic_PROFILE(GRADIENT)")),
                      Q(pub_LANG::ControlText(m_form.Name(), "pic_PROFILE(LENGTH)")),
                      Q(pub_LANG::ControlText(m_form.Name(), "pic_PROFILE(NORM)"))});

    connect(Action(Act::Add), &QAction::triggered, this, &frm_PROFILE::Add);
    connect(Action(Act::Edit), &QAction::triggered, this, &frm_PROFILE::Edit);
    connect(Action(Act::Delete), &QAction::triggered, this, &frm_PROFILE::Delete);
    connect(Action(Act::Up), &QAction::triggered, this, &frm_PROFILE::MoveUp);
    connect(Action(Act::Down), &QAction::triggered, this, &frm_PROFILE::MoveDown);
    connect(Action(Act::Print), &QAction::triggered, this, &frm_PROFILE::MakeSample);
    connect(Action(Act::Parameters), &QAction::triggered, this, &frm_PROFILE::ShowParameters);
    connect(Action(Act::About), &QAction::triggered, this, &frm_PROFILE::ShowAbout);
    connect(Action(Act::SaveDrawing), &QAction::triggered, this, &frm_PROFILE::SaveDrawing);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        RefreshWindow();
        Table(CurrentTab())->setFocus();
    });

    // The tables are filled before RefreshWindow, which reads their row counts and selection.
    FillMarks();
    FillAreas();
    FillCalcs();
    RefreshWindow();
    resize(1200, 800);
}

frm_PROFILE::~frm_PROFILE() = default;

QTreeWidget* frm_PROFILE::Table(Tab tab) const { return m_lists[tab]; }
frm_PROFILE::Tab frm_PROFILE::CurrentTab() const { return static_cast<Tab>(m_tabs->currentIndex()); }
void frm_PROFILE::ShowTab(Tab tab) { m_tabs->setCurrentIndex(tab); }

// Gives the 0-based row of the first selected item, or -1 when nothing is selected.
int frm_PROFILE::SelectedRow(Tab tab) const {
    const auto selected = m_lists[tab]->selectedItems();
    return selected.isEmpty() ? -1 : m_lists[tab]->indexOfTopLevelItem(selected.first());
}

// A negative or out-of-range row just clears the selection; RefreshWindow runs in both cases.
void frm_PROFILE::SelectRow(Tab tab, int row) {
    QTreeWidget* list = m_lists[tab];
    list->clearSelection();
    if (QTreeWidgetItem* item = row >= 0 ? list->topLevelItem(row) : nullptr) {
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
    }
    RefreshWindow();
}

// --- tables ---------------------------------------------------------------------------

void frm_PROFILE::FillMarks() {
    // The signal blocker stops clear and the refill from firing itemSelectionChanged and with it
    // RefreshWindow; callers refresh afterwards.
    QTreeWidget* list = m_lists[Marks];
    const QSignalBlocker block(list);
    list->clear();
    int n = 0;
    for (const cls_MARK& m : m_track.Marks.Items())
        Row(list, {QString::number(++n), Q(m.TypeNameFull), Q(m.TypeNameShort), Q(m.Name), Fixed1(m.Value)});
}

void frm_PROFILE::FillAreas() {
    QTreeWidget* list = m_lists[Areas];
    const QSignalBlocker block(list);
    list->clear();
    const cls_AREAs& areas = m_track.Areas;
    // For each area, the marks whose ordinates lie from Mark1 to Mark2, both ends included, are
    // listed in the last column. An area from 100.0 to 200.0 lists marks at 100.0 and 150.0 but
    // not one at 200.5.
    for (int i = 1; i <= areas.Count(); ++i) {
        const float a = areas.Mark1(i), b = areas.Mark2(i);
        QStringList on;
        for (const cls_MARK& m : m_track.Marks.Items())
            if (a <= m.Value && m.Value <= b) on << Q(m.NameShort()) + " (" + Fixed1(m.Value) + " м)";
        Row(list, {QString::number(i), Fixed1(areas.Item(i).Gradient), Fixed1(areas.Item(i).Length), Fixed1(a),
                   Fixed1(b), on.join(QStringLiteral("; "))});
    }
}

void frm_PROFILE::FillCalcs() {
    QTreeWidget* list = m_lists[Calcs];
    const QSignalBlocker block(list);
    list->clear();
    int n = 0;
    for (const cls_CALC& c : m_track.Calcs.Items())
        Row(list, {QString::number(++n), Q(c.TypeText()), Q(c.SideText()), Q(c.MarkFromShort(m_track.Marks)),
                   Q(c.MarkToShort(m_track.Marks)), QString::number(c.Formula), Q(c.ProfileText()), Q(c.VagonWidth()),
                   Q(c.LocoWidth())});
}

// --- the state of the window ------------------------------------------------------------

void frm_PROFILE::RefreshWindow() {
    // Only the current tab's table is visible. Edit is hidden on calculations, Up and Down on
    // marks, and Print with its separators is shown only on calculations.
    const Tab tab = CurrentTab();
    for (int i = 0; i < 3; ++i) m_lists[i]->setVisible(i == tab);
    Action(Act::Edit)->setVisible(tab != Calcs);
    for (Act id : {Act::Div1, Act::Up, Act::Down, Act::BarDiv1}) Action(id)->setVisible(tab != Marks);
    for (Act id : {Act::Div2, Act::Print, Act::BarDiv2}) Action(id)->setVisible(tab == Calcs);
    RefreshStatus();
    RefreshEnabling();
    // The drawing gets the selected calculation by its position from 1, or 0 off the calculations
    // tab or with no row selected.
    m_view->SetCalculation(tab == Calcs ? SelectedRow(Calcs) + 1 : 0);
    m_view->update();
}

void frm_PROFILE::RefreshEnabling() {
    const Tab tab = CurrentTab();
    const int count = m_lists[tab]->topLevelItemCount();
    const int row = SelectedRow(tab);
    // Add is disabled once a table holds 255 rows, and on the calculations tab also until the
    // profile is ready.
    bool canAdd = count < 255;
    if (tab == Calcs) canAdd = canAdd && m_track.ProfileReady();
    Action(Act::Add)->setEnabled(canAdd);
    // These need only a non-empty table, not a selection; Edit and Delete themselves return when
    // no row is selected.
    for (Act id : {Act::Edit, Act::Delete, Act::Print}) Action(id)->setEnabled(count > 0);
    // Up needs a selected row below the first and Down one above the last. With 3 rows and the
    // middle one (row 1) selected, both are enabled; with row 2 selected, only Up is.
    Action(Act::Up)->setEnabled(count > 0 && row > 0);
    Action(Act::Down)->setEnabled(count > 0 && row >= 0 && row < count - 1);
    vandrel::SyncToolbar(m_tbr);
}

void frm_PROFILE::RefreshStatus() {
    const int state = m_track.ProfileReadyState();
    // Panel 2 is hidden while the ready state is 4, and panel 3 shows the text of the stb_READY
    // entry for that state.
    m_stb->Panel(2)->setVisible(state != 4);
    m_stb->SetPanelText(3, Q(pub_LANG::ControlText(m_form.Name(), "stb_READY(" + vandrel::number::Integer(state) + ")")));
}

void frm_PROFILE::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Each time the window becomes active again, for example after a dialog closes, it is
    // refreshed and the current table takes focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        RefreshWindow();
        Table(CurrentTab())->setFocus();
    }
}

// --- changes of the profile ---------------------------------------------------------------

bool frm_PROFILE::GuardProfileChange() {
    // Without stored calculations no question is asked; otherwise message 1 must be answered yes.
    if (!m_track.HaveCalcs()) return true;
    return pub_LANG::ShowMessage(1) == pub_LANG::kYes;
}

void frm_PROFILE::AfterProfileChange() {
    // Every stored calculation is dropped after a change of marks or areas, and the emptied list
    // is saved.
    if (m_track.HaveCalcs()) {
        m_track.Calcs.Clear();
        if (!m_track.SaveCalcs()) ReportSaveFailure(m_track.Document());
    }
    FillCalcs();
    RefreshWindow();
}

void frm_PROFILE::EditMark(int position) {
    frm_MARK dialog(m_track, position, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        FillMarks();
        FillAreas();
        // The marks are sorted on save, so the stored mark is found again by its ordinate, and the
        // first mark with that ordinate is selected.
        for (int i = 1; i <= m_track.NumMarks(); ++i)
            if (m_track.Marks.Item(i).Value == dialog.StoredValue()) {
                SelectRow(Marks, i - 1);
                break;
            }
    }
}

void frm_PROFILE::EditArea(int position) {
    const int row = SelectedRow(Areas);
    // The selected row, counted from 1, is passed as the position after which a new area goes;
    // without a selection it goes at the end.
    frm_AREA dialog(m_track, position, row >= 0 ? std::optional<int>(row + 1) : std::nullopt, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        FillAreas();
        // StoredIndex counts from 1 and SelectRow from 0.
        SelectRow(Areas, dialog.StoredIndex() - 1);
    }
}

void frm_PROFILE::Add() {
    const Tab tab = CurrentTab();
    if (tab == Calcs) {
        if (!m_track.ProfileReady()) return;
        frm_CALC dialog(m_track, this);
        // Each stored run refills the calculations table and selects its last row while the dialog
        // stays open for the next run.
        dialog.onStored = [this] {
            FillCalcs();
            SelectRow(Calcs, m_track.NumCalcs() - 1);
        };
        runDialog(dialog);
        // The window is refreshed after the dialog closes, whether or not anything was stored.
        RefreshWindow();
        return;
    }
    // The question comes before the dialog opens, and the calculations are cleared only after it
    // closes.
    if (!GuardProfileChange()) return;
    if (tab == Marks) EditMark(0);
    else EditArea(0);
    AfterProfileChange();
}

void frm_PROFILE::Edit() {
    const Tab tab = CurrentTab();
    if (tab == Calcs) return;
    const int row = SelectedRow(tab);
    if (row < 0) return;
    if (!GuardProfileChange()) return;
    if (tab == Marks) EditMark(row + 1);
    else EditArea(row + 1);
    AfterProfileChange();
}

void frm_PROFILE::Delete() {
    const Tab tab = CurrentTab();
    const int row = SelectedRow(tab);
    if (row < 0) return;
    if (tab == Calcs) {
        // Removing a calculation asks nothing and leaves the profile and the other calculations as
        // they are.
        m_track.Calcs.Remove(row + 1);
        if (!m_track.SaveCalcs()) ReportSaveFailure(m_track.Document());
        FillCalcs();
        RefreshWindow();
        return;
    }
    if (!GuardProfileChange()) return;
    if (tab == Marks) {
        m_track.Marks.Remove(row + 1);
        if (!m_track.SaveMarks()) ReportSaveFailure(m_track.Document());
        FillMarks();
        FillAreas();
    } else {
        m_track.Areas.Remove(row + 1);
        // The areas are renumbered after a removal, as they are after a save in the area dialog.
        m_track.Areas.ReIndex();
        if (!m_track.SaveAreas()) ReportSaveFailure(m_track.Document());
        FillAreas();
    }
    AfterProfileChange();
}

void frm_PROFILE::MoveUp() { Move(-1); }
void frm_PROFILE::MoveDown() { Move(+1); }

void frm_PROFILE::Move(int step) {
    const Tab tab = CurrentTab();
    const int row = SelectedRow(tab);
    const int to = row + step;
    // Marks are never moved here, because their order comes from sorting on save, and a move past
    // either end of a table does nothing.
    if (tab == Marks || row < 0 || to < 0 || to >= m_lists[tab]->topLevelItemCount()) return;
    const bool profile = tab == Areas;
    if (profile && !GuardProfileChange()) return;
    bool saved = false;
    if (profile) {
        step < 0 ? m_track.Areas.MoveUp(row + 1) : m_track.Areas.MoveDown(row + 1);
        saved = m_track.SaveAreas();
        FillAreas();
    } else {
        step < 0 ? m_track.Calcs.MoveUp(row + 1) : m_track.Calcs.MoveDown(row + 1);
        saved = m_track.SaveCalcs();
        FillCalcs();
    }
    if (!saved) ReportSaveFailure(m_track.Document());
    // The selection follows the moved row: moving row 2 down selects row 3.
    SelectRow(tab, to);
    // Only a move of areas counts as a change of the profile and clears the calculations.
    if (profile) AfterProfileChange();
}

void frm_PROFILE::MakeSample() {
    if (CurrentTab() != Calcs || !m_track.HaveCalcs()) return;
    // Report 10 is given only the track; every other field of the source keeps its default.
    shoecalc::DocumentSource source;
    source.track = &m_track;
    vandrel::WaitCursor wait;
    TellDocumentOutcome(shoecalc::MakeDocument(10, source));
}

void frm_PROFILE::ShowParameters() {
    frm_PARAM dialog(this);
    runDialog(dialog);
}

void frm_PROFILE::ShowAbout() {
    frm_ABOUT dialog(this);
    runDialog(dialog);
}

void frm_PROFILE::SaveDrawing() {
    QString path = chooseDrawingFile ? chooseDrawingFile(this) : QString();
    if (path.isEmpty()) return;
    // A name without a suffix is saved as SVG, so plan becomes plan.svg.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".svg");
    // A drawing that could not be written shows message 6 with the path.
    if (!m_view->SaveTo(path)) pub_LANG::ShowMessage(6, S(path), {}, true);
}

}  // namespace shoecalc
