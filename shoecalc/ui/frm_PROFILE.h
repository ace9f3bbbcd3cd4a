// The profile window: the marks, areas and calculations of one track in
// three tabs, a drawing of the profile beside them, the operations on the
// current table in the menu, the toolbar and a pop-up menu, and the state of
// the profile in the status bar.
//
// Every change is saved to the station document at once. A change to the
// marks or areas of a track with stored calculations asks first and then
// removes every calculation, whether the dialog was saved or not.
#pragma once

#include "ActionSet.h"
#include "FormTexts.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace shoecalc {

class cls_TRACK;
class ProfileView;

class frm_PROFILE : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { Marks = 0, Areas = 1, Calcs = 2 };
    // The menu's commands, and the separators the tabs show or hide: two in
    // the data menu, their two counterparts in the toolbar.
    enum class Act { Add, Edit, Delete, Up, Down, Print, SaveDrawing, Parameters, About, Div1, Div2, BarDiv1, BarDiv2 };

    // The track must outlive the window.
    explicit frm_PROFILE(cls_TRACK& track, QWidget* parent = nullptr);
    ~frm_PROFILE() override;

    // Runs a modal dialog and returns its result; tests replace it to fill
    // the dialog and press its buttons.
    std::function<int(QDialog&)> runDialog;
    // Asks where to save the drawing; tests replace it.
    std::function<QString(QWidget*)> chooseDrawingFile;

    // The commands, as the menu, the toolbar and the tables run them.
    void Add();
    void Edit();
    void Delete();
    void MoveUp();
    void MoveDown();
    void MakeSample();
    void ShowParameters();
    void ShowAbout();
    void SaveDrawing();

    void ShowTab(Tab tab);
    Tab CurrentTab() const;
    // Selects a row (from 0) of a table as a click does; -1 clears it.
    void SelectRow(Tab tab, int row);
    int SelectedRow(Tab tab) const;  // from 0, -1 for none

    QTreeWidget* Table(Tab tab) const;
    QTabWidget* Tabs() const { return m_tabs; }
    QToolBar* Toolbar() const { return m_tbr; }
    vandrel::StatusBar* Status() const { return m_stb; }
    ProfileView* Drawing() const { return m_view; }
    QMenu* DataMenu() const { return m_data; }
    QAction* Action(Act id) const { return m_actions[id]; }

    // Refills the tables from the track.
    void FillMarks();
    void FillAreas();
    void FillCalcs();
    // After a change of tab, a click or an activation: the items shown on
    // the tab, their enabling, the status bar, the drawing.
    void RefreshWindow();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Moves the selected area or record one row up (-1) or down (+1).
    void Move(int step);
    bool GuardProfileChange();
    void AfterProfileChange();
    void EditMark(int position);  // 0 adds
    void EditArea(int position);
    void RefreshEnabling();
    void RefreshStatus();

    vandrel::FormScope m_form{"frm_PROFILE"};
    vandrel::ActionSet<Act> m_actions;
    cls_TRACK& m_track;
    QMenu* m_data = nullptr;
    QToolBar* m_tbr = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_lists[3] = {};
    ProfileView* m_view = nullptr;
    vandrel::StatusBar* m_stb = nullptr;
    QString m_caption;
};

}  // namespace shoecalc
