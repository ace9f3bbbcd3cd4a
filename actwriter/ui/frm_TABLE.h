// The table item window: the column headings of the item as a small page
// above a grid of its rows, the tab strip of the fields of the current cell,
// the row commands, and saving the rows into the station document.
//
// The window loads the item's rows when it opens and unloads them when it
// closes; the rows change only in memory until SAVE (or, when the user
// answers Yes on closing, until the next save of the document). Fields are
// edited in frm_INPUT and frm_SELECT, run through RunModal.
#pragma once

#include "ActionSet.h"
#include "FormTexts.h"
#include "WindowParts.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTabBar;
class QTableView;
class QTextBrowser;
class QToolBar;

namespace actwriter {

class cls_ITEM;
class cls_ROW;
class cls_UNIT;
class RowsModel;

class frm_TABLE : public actwriter::ItemDialog {
    Q_OBJECT
public:
    enum class Act { Add, Delete, DeleteAll, Up, Down, Norms, Save, Print };
    frm_TABLE(cls_ITEM& item, QWidget* parent = nullptr);
    ~frm_TABLE() override;

    QTableView* Grid() const { return m_grid; }
    actwriter::RowsModel* Rows() const { return m_model; }
    QTabBar* Tabs() const { return m_tabs; }
    QToolBar* Toolbar() const { return m_tbr; }
    QTextBrowser* Heading() const { return m_web; }
    QMenu* PopupMenu() const { return m_menu; }
    QAction* Action(Act id) const { return m_actions[id]; }
    bool Modified() const { return m_modified; }
    cls_ITEM& Item() const { return m_item; }
    // The current row (from 0; -1 in an empty table) and grid column.
    int CurrentRow() const { return m_row; }
    int CurrentColumn() const { return m_col; }
    void SetCurrent(int row, int column);
    // The picture of tab k (from 1): the field number, or 7 for a field that
    // cannot be edited.
    int TabPicture(int k) const;

    // The row commands, as the toolbar and the menu run them.
    void AddRow();
    void DeleteRow();
    void DeleteAllRows();
    void MoveRow(bool up);
    void ImportNorms();
    // Writes the rows, the dates and the file. False (message 3) when the
    // file could not be written; the window then stays modified.
    bool Save();
    // Field k (from 1) of the current cell, as a click on tab k (with the
    // Ctrl key held or not) opens it.
    void ChooseField(int k, bool ctrl);

    // The text the grid shows in row r, column c (c from 1: the cells; 0:
    // the row number).
    QString CellText(int r, int c) const;

protected:
    bool ConfirmClose() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeading();
    void SetupGrid();
    void LayoutGrid();
    void RefreshRow(int r);
    // The heights of the rows in and near the view measured again by the
    // view from their texts.
    void MeasureRows();
    void SetCurrentCell(int row, int column);
    void EnterCell();
    void SetCommands();
    void SetModified(bool modified);
    void AfterRowOperation();

    vandrel::FormScope m_form{"frm_TABLE"};
    vandrel::ActionSet<Act> m_actions;
    cls_ITEM& m_item;
    bool b_LOAD = false;
    bool m_modified = false;
    bool m_closed = false;
    bool m_laying = false;
    bool m_measuring = false;
    int m_row = -1;
    int m_col = 1;
    QToolBar* m_tbr = nullptr;
    QMenu* m_menu = nullptr;
    QTextBrowser* m_web = nullptr;
    QTableView* m_grid = nullptr;
    actwriter::RowsModel* m_model = nullptr;
    QTabBar* m_tabs = nullptr;
    QWidget* m_headingRow = nullptr;
    std::vector<int> m_tabPictures;
    // The column widths the rows' heights were last measured for.
    std::vector<int> m_widths;
};

}  // namespace actwriter
