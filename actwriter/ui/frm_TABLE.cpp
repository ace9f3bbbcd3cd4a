/*
 * Builds the table window of one item: a toolbar and a row menu, an HTML heading above a grid of
 * rows, and a tab bar with one tab per field of the current cell. Opening loads the item's table
 * data and wraps its rows in a RowsModel. Closing, through ConfirmClose or the destructor,
 * detaches the model and unloads the data once. Row commands change the model; AfterRowOperation
 * then lays out the grid again, measures the rows near the view and refreshes the tabs and command
 * states. ChooseField opens the input or choice window for a field and refreshes its row. b_LOAD
 * is set while the window moves the current cell itself, so the grid's current-change handler does
 * not run halfway through an operation.
 */
#include "frm_TABLE.h"

#include "frm_PRINT.h"

#include "Cp1251.h"
#include "Images.h"
#include "ModalRun.h"
#include "Number.h"
#include "Text.h"
#include "TextFile.h"
#include "NormsImport.h"
#include "RowsModel.h"
#include "WaitCursor.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "frm_INPUT.h"
#include "frm_NORM.h"
#include "frm_SELECT.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

namespace {

// Sizes of the original layout, in twips, as pixels (15 twips to a pixel).
constexpr int kRightGap = 250 / 15;
// The padding applies to each side of the number column.
constexpr int kCellPadding = 90 / 15;
constexpr int kLockedPicture = 7;
// Rows measured above and below those in view, so that a short scroll shows
// rows already measured.
constexpr int kMeasureMargin = 50;

// Serializes the node as UTF-8 XML; a null node gives "".
std::string NodeXml(xmlNodePtr node) {
    std::string out;
    if (node) vandrel::SerializeNode(node, "UTF-8", out);
    return out;
}

}  // namespace

frm_TABLE::frm_TABLE(cls_ITEM& item, QWidget* parent) : ItemDialog(parent), m_item(item) {
    setObjectName(QStringLiteral("frm_TABLE"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mn_ROW"));
    const auto divider = [this] { m_menu->addSeparator()->setObjectName(QStringLiteral("mn_DIV")); };
    // The order matters: Norms comes last with a separator before it, and the constructor hides
    // both by position.
    m_actions.Add(Act::Add, m_menu, "mn_ADD");
    m_actions.Add(Act::Delete, m_menu, "mn_DEL");
    m_actions.Add(Act::DeleteAll, m_menu, "mn_DEL_all");
    divider();
    m_actions.Add(Act::Up, m_menu, "mn_UP");
    m_actions.Add(Act::Down, m_menu, "mn_DOWN");
    divider();
    m_actions.Add(Act::Norms, m_menu, "mn_NORM");
    // Saving and printing are toolbar commands only.
    m_actions.Add(Act::Save, this, "mn_SAVE");
    m_actions.Add(Act::Print, this, "mn_PRINT");

    m_tbr = new QToolBar(this);
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // "|" with no action marks a separator. The list ends with NORM, so its separator is the
    // second-last toolbar action, which is hidden together with it.
    const std::pair<const char*, std::optional<Act>> keyed[] = {
        {"SAVE", Act::Save}, {"PRINT", Act::Print}, {"|", {}},         {"ADD", Act::Add},   {"DEL", Act::Delete},
        {"DEL_all", Act::DeleteAll}, {"|", {}},     {"UP", Act::Up},   {"DOWN", Act::Down}, {"|", {}},
        {"NORM", Act::Norms}};
    for (const auto& [key, id] : keyed) {
        if (!id) m_tbr->addSeparator();
        else actwriter::AddKeyedButton(m_tbr, key, Action(*id));
    }
    layout->addWidget(m_tbr);

    m_headingRow = new QWidget(this);
    auto* headingLayout = new QHBoxLayout(m_headingRow);
    headingLayout->setContentsMargins(0, 0, kRightGap, 0);
    headingLayout->setSpacing(0);
    m_web = new QTextBrowser(m_headingRow);
    m_web->setObjectName(QStringLiteral("web_THEAD"));
    m_web->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_web->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_web->setFrameShape(QFrame::NoFrame);
    headingLayout->addWidget(m_web);
    layout->addWidget(m_headingRow);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("flex"));
    // Rows are measured by the view, each cell by its wrapped lines.
    m_grid->setItemDelegate(new actwriter::RowDelegate(m_grid->font(), m_grid));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(m_grid, 1);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tbs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    layout->addWidget(m_tabs);

    vandrel::ApplyFormTexts(this, m_form.Name());
    setWindowTitle(actwriter::ItemCaption(item, m_form.Name()));

    connect(Action(Act::Add), &QAction::triggered, this, &frm_TABLE::AddRow);
    connect(Action(Act::Delete), &QAction::triggered, this, &frm_TABLE::DeleteRow);
    connect(Action(Act::DeleteAll), &QAction::triggered, this, &frm_TABLE::DeleteAllRows);
    connect(Action(Act::Up), &QAction::triggered, this, [this] { MoveRow(true); });
    connect(Action(Act::Down), &QAction::triggered, this, [this] { MoveRow(false); });
    connect(Action(Act::Norms), &QAction::triggered, this, &frm_TABLE::ImportNorms);
    connect(Action(Act::Save), &QAction::triggered, this, [this] { Save(); });
    connect(Action(Act::Print), &QAction::triggered, this, [this] { actwriter::PrintItem(m_item); });
    // A double-click opens the first field of the current cell. With Ctrl held, a text-taking
    // field opens as text input.
    connect(m_grid, &QTableView::doubleClicked, this, [this] { ChooseField(1, QApplication::keyboardModifiers() & Qt::ControlModifier); });
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        m_menu->popup(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicking tab i opens field i+1; F1 to F6 do the same in eventFilter.
        if (index >= 0) ChooseField(index + 1, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    // Filters on both the window and the grid catch F1 to F6 wherever the focus is.
    installEventFilter(this);
    m_grid->installEventFilter(this);
    // The columns follow the grid's width whenever it changes.
    m_grid->viewport()->installEventFilter(this);
    // Rows coming into view are measured.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MeasureRows(); });

    // Opening: columns and rows, the heading page, the grid.
    m_item.LoadTableData();
    m_model = new actwriter::RowsModel(m_item, this);
    m_grid->setModel(m_model);
    // A current cell in column 0 (the row number) counts as column 1.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (b_LOAD || !current.isValid()) return;
        m_row = current.row();
        m_col = std::max(1, current.column());
        EnterCell();
        SetCommands();
    });
    {
        // Set while the heading and grid are built, so selection signals do not call EnterCell or
        // SetCommands early.
        b_LOAD = true;
        BuildHeading();
        SetupGrid();
        b_LOAD = false;
    }
    cls_ROWs* rows = m_item.Rows();
    m_col = 1;
    // m_row is 0-based for the grid and -1 when there is no row. cls_ROWs is indexed from 1, as
    // m_row + 1.
    m_row = rows && rows->Count() > 0 ? 0 : -1;
    if (m_row >= 0) SetCurrentCell(0, 1);
    const bool norms = actwriter::TakesNorms(m_item);
    // The Norms command, its menu separator and its toolbar separator are shown only when the item
    // takes norms.
    Action(Act::Norms)->setVisible(norms);
    const auto menuActions = m_menu->actions();
    menuActions[menuActions.size() - 2]->setVisible(norms);  // the separator before it
    const auto buttons = m_tbr->actions();
    buttons[buttons.size() - 2]->setVisible(norms);
    m_tabs->setEnabled(m_row >= 0);
    EnterCell();
    SetCommands();
    // The window opens unmodified, so Save is off and Print is on.
    SetModified(false);
    resize(1200, 800);
    vandrel::Maximize(this);
    m_grid->setFocus();

    int sum = 0;
    if (cls_COLUMNs* columns = m_item.Columns())
        for (int k = 1; k <= columns->Count(); ++k) sum += columns->Item(k)->Width();
    // Column widths are percentages. A sum other than 100 (say 95) is reported with message 4, and
    // the window still opens.
    if (sum != 100) pub_LANG::ShowMessage(4, vandrel::number::Integer(sum));
}

frm_TABLE::~frm_TABLE() {
    // If ConfirmClose has already unloaded, there is nothing left to do. Otherwise the model is
    // detached before the data is unloaded.
    if (m_closed) return;
    m_grid->setModel(nullptr);
    m_item.UnloadTableData();
}


int frm_TABLE::TabPicture(int k) const {
    // k is 1-based. Gives the tab's picture (the field's number, or kLockedPicture for a fixed or
    // locked unit), or 0 when k is out of range.
    return k >= 1 && k <= static_cast<int>(m_tabPictures.size()) ? m_tabPictures[static_cast<std::size_t>(k - 1)] : 0;
}

void frm_TABLE::BuildHeading() {
    std::string page;
    // Reads the installed heading template tra_THEAD.htm.
    vandrel::ReadWholeFile(pub_PATH::ResolveInstalled(pub_PATH::DotPath(), "tra_THEAD.htm"), page);
    // The page is written as the installed file is: in windows-1251, lines
    // joined with line breaks.
    std::string html;
    const std::string text = vandrel::Cp1251ToUtf8(page);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // The CR is stripped first, so lines ending in LF and in CRLF each end with exactly one
        // CRLF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        html += line + "\r\n";
        at = end + 1;
    }
    xmlNodePtr table = m_item.Table();
    // The item's COLGROUP and THEAD are serialized, and escaped BR tags become real line breaks.
    std::string thead = NodeXml(vandrel::FirstChildElement(table, "COLGROUP")) + NodeXml(vandrel::FirstChildElement(table, "THEAD"));
    vandrel::ReplaceAll(thead, "&lt;BR&gt;", "<br>");
    std::string num = "<tr>";
    const int count = m_item.Columns() ? m_item.Columns()->Count() : 0;
    // The numbering row has one header cell per column; 3 columns give 1, 2, 3.
    for (int k = 1; k <= count; ++k) num += "<th><b>" + vandrel::number::Integer(k) + "</b></th>";
    num += "</tr>";
    vandrel::ReplaceAll(html, "$THEAD$", thead);
    vandrel::ReplaceAll(html, "$NUM$", num);
    // A copy goes to Tmp/out.htm in windows-1251, and the view gets the UTF-8 text.
    vandrel::WriteFileAtomic(pub_PATH::TmpPath() + "out.htm", vandrel::Utf8ToCp1251(html));
    m_web->setHtml(Q(html));
}

void frm_TABLE::SetupGrid() { LayoutGrid(); }

void frm_TABLE::LayoutGrid() {
    const QFontMetrics fm(m_grid->font());
    const int rowsCount = m_model->rowCount();
    // The number column fits the row count plus "X" and padding on both sides. With 120 rows it
    // measures "120X", and it widens when the count gains a digit.
    const int col0 = fm.horizontalAdvance(QString::number(rowsCount) + "X") + 2 * kCellPadding;
    m_grid->setColumnWidth(0, col0);
    // The heading is shifted by the number column and the grid's frame, so its columns line up
    // over the grid's columns.
    m_headingRow->layout()->setContentsMargins(col0 + m_grid->frameWidth(), 0, kRightGap, 0);
    const int available = m_grid->viewport()->width() - col0 - kRightGap;
    cls_COLUMNs* columns = m_item.Columns();
    for (int k = 1; columns && k <= columns->Count(); ++k)
        m_grid->setColumnWidth(k, std::max(10, available * columns->Item(k)->Width() / 100));
    // The heading's columns follow the grid's, and the view is as high as
    // its table.
    const int headingWidth = std::max(50, m_grid->viewport()->width() - col0 - kRightGap);
    QTextDocument* doc = m_web->document();
    doc->setTextWidth(headingWidth);
    // Only the first text table in the heading gets the constraints, and only for as many columns
    // as both the item and the table have.
    for (QTextFrame::iterator it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table || !columns) continue;
        QTextTableFormat format = table->format();
        QList<QTextLength> widths;
        for (int k = 1; k <= columns->Count() && k <= table->columns(); ++k)
            widths << QTextLength(QTextLength::PercentageLength, columns->Item(k)->Width());
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        break;
    }
    // The height is fixed to the heading document's height plus 4, so it needs no scroll bar.
    m_web->setFixedHeight(static_cast<int>(doc->size().height()) + 4);
    // Rows are measured again only when a column's width changed.
    std::vector<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c) widths.push_back(m_grid->columnWidth(c));
    if (widths == m_widths) return;
    m_widths = widths;
    MeasureRows();
}

void frm_TABLE::MeasureRows() {
    // Only the rows the user can see, and a margin of rows either side, are
    // measured: a table of thousands of rows opens without composing them
    // all. A row further away keeps its last height until it comes near the
    // view, when it is measured again (the scroll bar calls here).
    if (m_measuring || !m_model) return;
    // m_measuring stops re-entry, because resizing rows moves the scroll bar, which calls here
    // again.
    const int n = m_model->rowCount();
    if (n == 0) return;
    m_measuring = true;
    // Measuring changes heights, which may bring other rows into the view:
    // measure until the rows in view stay the same.
    int measuredFirst = -1;
    int measuredLast = -1;
    // At most four passes. Each pass covers the rows from kMeasureMargin above the top visible row
    // to kMeasureMargin below the bottom one.
    for (int pass = 0; pass < 4; ++pass) {
        const int height = m_grid->viewport()->height();
        int top = m_grid->rowAt(0);
        int bottom = m_grid->rowAt(std::max(0, height - 1));
        if (top < 0) top = 0;
        // rowAt gives -1 below the last row, so a view not filled by rows reaches to the last row.
        if (bottom < 0) bottom = n - 1;
        const int first = std::max(0, top - kMeasureMargin);
        const int last = std::min(n - 1, bottom + kMeasureMargin);
        // Stops once the wanted range lies inside what is already measured. For example, pass 1
        // measures 0..80 and pass 2 wants 0..75, so it stops.
        if (pass > 0 && first >= measuredFirst && last <= measuredLast) break;
        for (int r = first; r <= last; ++r)
            if (r < measuredFirst || r > measuredLast) m_grid->resizeRowToContents(r);
        measuredFirst = measuredFirst < 0 ? first : std::min(first, measuredFirst);
        measuredLast = std::max(last, measuredLast);
    }
    m_measuring = false;
}

QString frm_TABLE::CellText(int r, int c) const { return m_model->index(r, c).data().toString(); }

void frm_TABLE::RefreshRow(int r) {
    m_model->RowChanged(r);
    // Only the changed row is measured again.
    if (r >= 0 && r < m_model->rowCount()) m_grid->resizeRowToContents(r);
}

void frm_TABLE::SetCurrent(int row, int column) { SetCurrentCell(row, column); }

void frm_TABLE::SetCurrentCell(int row, int column) {
    // Moving the current index emits currentChanged, which runs EnterCell and SetCommands unless
    // b_LOAD is set.
    m_grid->selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
}

void frm_TABLE::EnterCell() {
    while (m_tabs->count() > 0) m_tabs->removeTab(0);
    // The tabs and their pictures are rebuilt together and cleared even on the early returns, so
    // with no row there are no tabs.
    m_tabPictures.clear();
    cls_ROWs* rows = m_item.Rows();
    if (b_LOAD || !rows || rows->Count() == 0 || m_row < 0) return;
    cls_ROW* row = rows->Item(m_row + 1);
    cls_CELL* cell = row ? row->Cell(m_col) : nullptr;
    if (!cell) return;
    for (int f = 1; f <= cell->Count(); ++f) {
        cls_UNIT* unit = cell->Unit(f);
        // A fixed-type or locked unit gets the locked icon and kLockedPicture; the others are
        // numbered by field.
        const bool fixed = unit->Field()->FieldType() == cls_FIELD::Type::Fixed || unit->Locked();
        const int picture = fixed ? kLockedPicture : f;
        const int index = m_tabs->addTab(vandrel::ImageIcon(fixed ? QStringLiteral("FIELD_LOCKED") : QStringLiteral("FIELD")),
                                         Q(std::string(vandrel::Trimmed(unit->Field()->Help()))));
        // The tab's data is "F" and the field number, for example "F2".
        m_tabs->setTabData(index, QStringLiteral("F%1").arg(f));
        m_tabPictures.push_back(picture);
    }
}

void frm_TABLE::SetCommands() {
    if (b_LOAD) return;
    cls_ROWs* rows = m_item.Rows();
    const int n = rows ? rows->Count() : 0;
    const int r = m_row;
    const int max = m_item.MaxRowNum();
    // A max of 0 means no limit. With a max of 10 and 10 rows, Add is off.
    Action(Act::Add)->setEnabled(m_item.AllowAdd() && !(max != 0 && n >= max));
    Action(Act::Delete)->setEnabled(n > 0 && m_item.AllowDel());
    Action(Act::DeleteAll)->setEnabled(n >= 2 && m_item.AllowDel());
    // Moving also needs AllowAdd. Up is off on the first row and Down on the last.
    Action(Act::Up)->setEnabled(r > 0 && n >= 2 && m_item.AllowAdd());
    Action(Act::Down)->setEnabled(r >= 0 && r < n - 1 && n >= 2 && m_item.AllowAdd());
    vandrel::SyncToolbar(m_tbr);
}

void frm_TABLE::SetModified(bool modified) {
    m_modified = modified;
    Action(Act::Save)->setEnabled(modified);
    // The print shows what is saved.
    Action(Act::Print)->setEnabled(!modified);
    vandrel::SyncToolbar(m_tbr);
}

void frm_TABLE::AfterRowOperation() {
    // A row's number may now take another width, and every row below a
    // change moved: the rows around the view are measured again.
    if (m_grid->columnWidth(0) > 0) LayoutGrid();
    MeasureRows();
    m_tabs->setEnabled(m_model->rowCount() > 0);
    SetModified(true);
    EnterCell();
    SetCommands();
    // Focus moves to the grid only when this window is active.
    if (isActiveWindow()) m_grid->setFocus();
}

void frm_TABLE::AddRow() {
    if (!Action(Act::Add)->isEnabled()) return;
    const int n = m_model->rowCount();
    // With 5 rows and the current row 2, the new row goes at 3. With the current row 4 (the last),
    // or no current row, it goes at 5, the end.
    const int at = (n == 0 || m_row < 0 || m_row >= n - 1) ? n : m_row + 1;  // the new row's place, from 0
    m_model->InsertRow(at);
    // b_LOAD keeps the handler from running EnterCell and SetCommands before AfterRowOperation
    // does.
    b_LOAD = true;
    m_row = at;
    SetCurrentCell(at, std::max(1, m_col));
    b_LOAD = false;
    AfterRowOperation();
    // The new row is scrolled to the top of the view.
    m_grid->scrollTo(m_model->index(at, 0), QAbstractItemView::PositionAtTop);
}

void frm_TABLE::DeleteRow() {
    if (!Action(Act::Delete)->isEnabled() || m_row < 0) return;
    const int r = m_row;
    b_LOAD = true;
    m_model->RemoveRow(r);
    const int n = m_model->rowCount();
    // The next row takes the deleted one's place, or the new last row. Deleting row 4 of 5 leaves
    // 4 rows, and the current row becomes 3.
    m_row = n == 0 ? -1 : std::min(r, n - 1);
    if (m_row >= 0) SetCurrentCell(m_row, std::max(1, m_col));
    b_LOAD = false;
    AfterRowOperation();
}

void frm_TABLE::DeleteAllRows() {
    if (!Action(Act::DeleteAll)->isEnabled()) return;
    // Message 1 asks first; any answer other than Yes keeps the rows.
    if (pub_LANG::ShowMessage(1) != pub_LANG::kYes) return;
    b_LOAD = true;
    m_model->RemoveAll();
    m_row = -1;
    b_LOAD = false;
    AfterRowOperation();
}

void frm_TABLE::MoveRow(bool up) {
    if (!Action(up ? Act::Up : Act::Down)->isEnabled()) return;
    const int r = m_row;
    b_LOAD = true;
    // The model may refuse the move. The current row then stays, and the table is not marked
    // modified.
    const bool moved = m_model->MoveRow(r, up);
    if (moved) {
        m_row = up ? r - 1 : r + 1;
        SetCurrentCell(m_row, std::max(1, m_col));
    }
    b_LOAD = false;
    if (moved) AfterRowOperation();
}

void frm_TABLE::ImportNorms() {
    // Norms is hidden when the item takes no norms.
    if (!Action(Act::Norms)->isVisible()) return;
    // Each ticked track's rows go after the row imported last, starting
    // after the current row.
    frm_NORM dialog(m_item, [this](const std::string& trackCode) {
        // Each track goes after m_row, and m_row then moves to its last imported row. From row 4,
        // a first track of 3 rows leaves m_row at 7, and the next track goes after 7.
        const int added = m_model->ImportNorms(m_row, trackCode);
        m_row += added;
        return added;
    }, this);
    actwriter::RunModal(dialog);
    // When nothing was imported, every callback added 0 and m_row is unchanged.
    if (dialog.Imported() == 0) return;
    b_LOAD = true;
    SetCurrentCell(m_row, std::max(1, m_col));
    b_LOAD = false;
    AfterRowOperation();
    // The last imported row is scrolled into view.
    m_grid->scrollTo(m_model->index(m_row, 0));
}

bool frm_TABLE::Save() {
    cls_ROWs* rows = m_item.Rows();
    cls_TRA* act = m_item.ParentTRA();
    if (!rows || !act) return false;
    vandrel::WaitCursor wait;
    // The rows are written into the document in memory, then the document is saved. A failed save
    // returns false and leaves the table modified.
    rows->SaveData();
    if (!actwriter::SaveItemDocument(m_item)) return false;
    SetModified(false);
    return true;
}

void frm_TABLE::ChooseField(int k, bool ctrl) {
    cls_ROWs* rows = m_item.Rows();
    // k is the 1-based field (tab) number. Nothing opens without a current row, while the tabs are
    // disabled, or when k is out of range.
    if (!rows || m_row < 0 || !m_tabs->isEnabled() || k < 1 || k > m_tabs->count()) return;
    cls_ROW* row = rows->Item(m_row + 1);
    cls_CELL* cell = row ? row->Cell(m_col) : nullptr;
    cls_UNIT* unit = cell ? cell->Unit(k) : nullptr;
    // Locked units, fixed fields and items that may not be edited never open a window.
    if (!unit || !m_item.AllowEdit() || unit->Locked()) return;
    const cls_FIELD& field = *unit->Field();
    if (field.FieldType() == cls_FIELD::Type::Fixed) return;
    // The tabs stay disabled while a window is open, so tab clicks and F-keys do nothing
    // meanwhile.
    m_tabs->setEnabled(false);
    bool changed = false;
    const auto input = [&] {
        frm_INPUT window(*unit, m_row + 1, m_col, this);
        return actwriter::RunModal(window) == QDialog::Accepted;
    };
    // Input fields always open the input window. Ctrl on a text-taking field skips the choice
    // list.
    if (field.FieldType() == cls_FIELD::Type::Input || (ctrl && field.TextEdit())) {
        changed = input();
    } else {
        frm_SELECT window(*unit, m_row + 1, m_col, this);
        if (actwriter::RunModal(window) == QDialog::Accepted) {
            // An accepted choice counts as a change even if the input window that follows is
            // cancelled.
            changed = true;
            // The composed text is offered for editing at once.
            if (window.EditAfterwards()) input();
        }
    }
    if (changed) {
        RefreshRow(m_row);
        SetModified(true);
        EnterCell();
    }
    m_tabs->setEnabled(true);
    m_grid->setFocus();
}

bool frm_TABLE::ConfirmClose() {
    if (m_closed) return true;
    if (m_modified) {
        // Cancel keeps the window open. Yes keeps the rows in memory, and any other answer closes
        // without saving them.
        const int answer = pub_LANG::ShowMessage(2);
        if (answer == pub_LANG::kCancel) return false;
        // Yes keeps the rows in the document in memory, for the next save of
        // the file or the end of the program; no date changes.
        if (answer == pub_LANG::kYes && m_item.Rows()) m_item.Rows()->SaveData();
    }
    m_grid->setModel(nullptr);
    m_item.UnloadTableData();
    // m_closed makes the destructor and any later ConfirmClose skip the unloading.
    m_closed = true;
    m_web->clear();
    return true;
}

void frm_TABLE::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Very small heights are skipped.
    if (height() >= 4) LayoutGrid();
}

bool frm_TABLE::eventFilter(QObject* watched, QEvent* event) {
    // m_laying keeps the column changes made by LayoutGrid from starting another layout through
    // the viewport's resize.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize && !m_laying) {
        m_laying = true;
        LayoutGrid();
        m_laying = false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F1 gives 1 up to F6, which gives 6. Other keys fall outside the range and pass through;
        // a handled key is consumed.
        const int k = key->key() - Qt::Key_F1 + 1;
        if (k >= 1 && k <= 6 && k <= m_tabs->count() && m_tabs->isEnabled()) {
            ChooseField(k, key->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace actwriter
