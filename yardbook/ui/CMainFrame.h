// The main window of the parks-and-tracks editor: the park tree and the track
// list side by side, the toolbar whose commands go to the active one of the
// two, and the status bar. It also starts the securing-norms calculator for a
// track, giving the station document up while the calculator runs.
#pragma once

#include "ActionSet.h"

#include "CParkTreeView.h"
#include "CTrackListView.h"
#include "FormTexts.h"
#include "ViewContext.h"

#include <QMainWindow>

#include <map>

class QSplitter;
class QToolBar;
class QToolButton;

namespace yardbook::ui {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CYardbookApp& app, CYardbookDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // After the station was opened: caption, the views filled, the status bar.
    void Start();

    ViewContext& Context() { return m_context; }
    CParkTreeView* Tree() const { return m_tree; }
    CTrackListView* List() const { return m_list; }
    QSplitter* Splitter() const { return m_splitter; }
    QToolBar* Toolbar() const { return m_toolbar; }
    QToolButton* AddButton() const;
    vandrel::StatusBar* Status() const { return m_status; }
    QAction* Command(int id) const;
    CCommandView* ActiveView() const { return m_active; }
    // Makes the view the one that takes the commands.
    void Activate(CCommandView* view);
    void UpdateCommands();

    // The calculator beside this program; tests put a stand-in there.
    QString calculatorPath;
    // Starts the calculator for the track of `item` and waits for it. When the
    // station cannot be taken back afterwards (another program locked it
    // meanwhile), the messages have been shown and the window closes without
    // writing the document; `Abandoned` then tells so.
    void RunCalculator(QTreeWidgetItem* item);
    bool Abandoned() const { return m_abandoned; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SwitchPane(int step);

    ViewContext m_context;
    QSplitter* m_splitter = nullptr;
    CParkTreeView* m_tree = nullptr;
    CTrackListView* m_list = nullptr;
    QToolBar* m_toolbar = nullptr;
    vandrel::StatusBar* m_status = nullptr;
    QMenu* m_addMenu = nullptr;
    vandrel::ActionSet<ui::Command> m_commands;
    CCommandView* m_active = nullptr;
    bool m_abandoned = false;
};

}  // namespace yardbook::ui
