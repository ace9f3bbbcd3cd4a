/*
 * Shows an item's text fields as a two-column grid, with row numbers beside the texts and a title
 * in row 0, and saves them back into the item's document. The constructor loads the item's text
 * data before Fill reads it. ConfirmClose or the destructor unloads it, and m_closed makes sure
 * this happens once. Double-click, F1 or Enter opens frm_TEXT_INPUT on a paragraph; the dialog
 * writes the field itself, and the grid then shows the new text and marks the window modified.
 * Save copies editable grid texts into the fields, saves them, then saves the document.
 */
#include "frm_TEXT.h"

#include "frm_PRINT.h"

#include "Images.h"
#include "ModalRun.h"
#include "Text.h"
#include "TextRows.h"
#include "WaitCursor.h"
#include "WindowParts.h"
#include "cls_ITEM.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_LANG.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

namespace {

// Column 0 keeps this fixed width, and Fill and Layout give column 1 the viewport width minus this
// and kRightGap, but never less than 50: a viewport 800 wide gives 800 - 26 - 16 = 758, since
// integer division makes 400/15 = 26 and 250/15 = 16.
constexpr int kNumberWidth = 400 / 15;
constexpr int kRightGap = 250 / 15;
// RowHeight sets a row's height to lines * LineHeight + kLinePadding (4), but no less than
// kMinRowHeight (40), after taking kCellPadding (6) off the column width before counting lines;
// with a line height of 15, three lines give 49 and one line gives 40.
constexpr int kMinRowHeight = 600 / 15;
constexpr int kCellPadding = 90 / 15;
constexpr int kLinePadding = 60 / 15;

// The display form of a stored text, used alike for grid cells, the proposed text and the input
// box; Save and Accept convert back with S, ToStore and WithLineBreaks.
QString Shown(const std::string& text) { return vandrel::StoredText(actwriter::ToStore(text)); }

}  // namespace

frm_TEXT::frm_TEXT(cls_ITEM& item, bool note, QWidget* parent) : ItemDialog(parent), m_item(item), m_note(note) {
    setObjectName(QStringLiteral("frm_TEXT"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_actions.Add(Act::Save, this, "mn_SAVE");
    m_actions.Add(Act::Print, this, "mn_PRINT");
    m_tbr = new QToolBar(this);
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actwriter::AddKeyedButton(m_tbr, "SAVE", Action(Act::Save));
    actwriter::AddKeyedButton(m_tbr, "PRINT", Action(Act::Print));
    layout->addWidget(m_tbr);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("flex"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    m_grid->setColumnCount(2);
    m_lines = std::make_unique<actwriter::TextLines>(m_grid->font());
    layout->addWidget(m_grid, 1);
    m_stb = new vandrel::StatusBar(3, this);
    m_stb->setObjectName(QStringLiteral("stb"));
    layout->addWidget(m_stb);
    vandrel::ApplyFormTexts(this, m_form.Name());
    // The note of a table prints with the table.
    Action(Act::Print)->setVisible(!note);
    setWindowTitle(actwriter::ItemCaption(item, m_form.Name()));

    connect(Action(Act::Save), &QAction::triggered, this, [this] { Save(); });
    connect(Action(Act::Print), &QAction::triggered, this, [this] { actwriter::PrintItem(m_item); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { EditRow(row); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { RowEntered(row); });
    m_grid->installEventFilter(this);
    // The text column follows the grid's width whenever it changes.
    m_grid->viewport()->installEventFilter(this);

    // Loading must come before Fill, which reads TextFields; SetModified(false) afterwards starts
    // with Save disabled and Print enabled.
    m_item.LoadTextData();
    Fill();
    SetModified(false);
    resize(1100, 760);
    vandrel::Maximize(this);
}

frm_TEXT::~frm_TEXT() {
    // ConfirmClose sets m_closed after it unloads, so the data is unloaded here only when the
    // window is destroyed without a successful ConfirmClose.
    if (!m_closed) m_item.UnloadTextData();
}

// Row 0 takes its title from the language text keyed by item type (type 2 reads "flex_TITLE(2)"),
// and rows 1 to n take field r; with no fields only the title row exists and it becomes current.
void frm_TEXT::Fill() {
    cls_TEXTs* texts = m_item.TextFields();
    const int n = texts ? texts->Count() : 0;
    m_grid->setRowCount(n + 1);
    auto* title = new QTableWidgetItem(Q(pub_LANG::ControlText(
        m_form.Name(), "flex_TITLE(" + std::to_string(static_cast<int>(m_item.ItemType())) + ")")));
    title->setTextAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(10);
    title->setFont(font);
    title->setFlags(Qt::ItemIsEnabled);
    m_grid->setItem(0, 1, title);
    m_grid->setItem(0, 0, new QTableWidgetItem);
    for (int r = 1; r <= n; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r));
        number->setTextAlignment(Qt::AlignTop | Qt::AlignHCenter);
        m_grid->setItem(r, 0, number);
        auto* text = new QTableWidgetItem(Shown(texts->Item(r)->Text()));
        text->setTextAlignment(Qt::AlignTop | Qt::AlignLeft);
        m_grid->setItem(r, 1, text);
    }
    m_grid->setColumnWidth(0, kNumberWidth);
    m_grid->setColumnWidth(1, std::max(50, m_grid->viewport()->width() - kNumberWidth - kRightGap));
    // Heights are measured only after the widths are set, because RowHeight counts lines against
    // column 1's width.
    for (int r = 0; r <= n; ++r) RowHeight(r);
    // Setting the current cell emits currentCellChanged, so RowEntered fills the status bar from
    // the start.
    m_grid->setCurrentCell(n > 0 ? 1 : 0, 1);
}

void frm_TEXT::RowHeight(int r) {
    const QString text = m_grid->item(r, 1) ? m_grid->item(r, 1)->text() : QString();
    const int lines = m_lines->Lines(text, m_grid->columnWidth(1) - kCellPadding);
    m_grid->setRowHeight(r, std::max(kMinRowHeight, lines * m_lines->LineHeight() + kLinePadding));
}

// Jumping from row 0 to row 1 emits currentCellChanged again, so the status bar is filled on that
// second call with r = 1; panel 2 shows the paragraph number and panel 3 the field's help.
void frm_TEXT::RowEntered(int r) {
    cls_TEXTs* texts = m_item.TextFields();
    // The title row is not a paragraph: the next row is.
    if (r == 0 && texts && texts->Count() > 0) {
        m_grid->setCurrentCell(1, 1);
        return;
    }
    cls_TEXT* field = texts ? texts->Item(r) : nullptr;
    m_stb->SetPanelText(2, r > 0 ? QString::number(r) : QString());
    m_stb->SetPanelText(3, field ? Q(field->Help()) : QString());
}

void frm_TEXT::SetModified(bool modified) {
    m_modified = modified;
    Action(Act::Save)->setEnabled(modified);
    // The print shows what is saved.
    Action(Act::Print)->setEnabled(!modified);
    vandrel::SyncToolbar(m_tbr);
}

// A row below 1 (the title row, or -1 from currentRow with no current cell) opens nothing; if the
// dialog is cancelled, the grid and the modified flag stay unchanged.
void frm_TEXT::EditRow(int r) {
    cls_TEXTs* texts = m_item.TextFields();
    cls_TEXT* field = texts && r >= 1 ? texts->Item(r) : nullptr;
    if (!field) return;
    frm_TEXT_INPUT window(*field, r, this);
    if (actwriter::RunModal(window) != QDialog::Accepted) return;
    m_grid->item(r, 1)->setText(Shown(field->Text()));
    SetModified(true);
    RowHeight(r);
}

// Needs both the text fields and a parent act; only fields that take typing are copied back from
// the grid before SaveData and the document save. Any failure returns false before
// SetModified(false), so the window stays modified.
bool frm_TEXT::Save() {
    cls_TEXTs* texts = m_item.TextFields();
    cls_TRA* act = m_item.ParentTRA();
    if (!texts || !act) return false;
    vandrel::WaitCursor wait;
    for (int r = 1; r <= texts->Count(); ++r) {
        cls_TEXT* field = texts->Item(r);
        if (field->TextEdit() && m_grid->item(r, 1))
            field->SetText(actwriter::WithLineBreaks(actwriter::ToStore(S(m_grid->item(r, 1)->text()))));
    }
    texts->SaveData();
    if (!actwriter::SaveItemDocument(m_item)) return false;
    SetModified(false);
    return true;
}

bool frm_TEXT::ConfirmClose() {
    if (m_closed) return true;
    if (m_modified) {
        // Message 2 is asked for item type 2 and message 1 otherwise. Cancel keeps the window
        // open, Yes keeps it open if Save fails, and any other answer unloads without saving.
        const int answer = pub_LANG::ShowMessage(static_cast<int>(m_item.ItemType()) == 2 ? 2 : 1);
        if (answer == pub_LANG::kCancel) return false;
        if (answer == pub_LANG::kYes && !Save()) return false;
    }
    m_item.UnloadTextData();
    m_closed = true;
    return true;
}

void frm_TEXT::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void frm_TEXT::Layout() {
    m_grid->setColumnWidth(1, std::max(50, m_grid->viewport()->width() - kNumberWidth - kRightGap));
    for (int r = 0; r < m_grid->rowCount(); ++r) RowHeight(r);
}

// m_laying stops Layout from re-entering itself when the new row heights resize the viewport, for
// instance when a scrollbar appears.
bool frm_TEXT::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize && !m_laying) {
        m_laying = true;
        Layout();
        m_laying = false;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F1 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed, so Return does not also move the grid's current cell; EditRow
            // ignores rows below 1.
            EditRow(m_grid->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- frm_TEXT_INPUT --------------------------------------------------------------

frm_TEXT_INPUT::frm_TEXT_INPUT(cls_TEXT& field, int row, QWidget* parent) : QDialog(parent), m_field(field) {
    // Input dialog for one field: the label shows the proposed text and the box shows the field's
    // text. PASTE replaces the box with the proposal and CLEAR empties it; only OK writes the
    // field, through Accept.
    setObjectName(QStringLiteral("frm_TEXT_INPUT"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_tbr = new QToolBar(this);
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const char* key : {"PASTE", "CLEAR"}) {
        actwriter::AddKeyedButton(m_tbr, key);
    }
    layout->addWidget(m_tbr);
    m_lbl = new QLabel(this);
    m_lbl->setObjectName(QStringLiteral("lbl_TEXT"));
    m_lbl->setProperty("image", true);  // the proposed text, not a language entry
    m_lbl->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lbl->setWordWrap(true);
    m_lbl->setTextFormat(Qt::PlainText);
    m_lbl->setMinimumHeight(60);
    layout->addWidget(m_lbl);
    m_tbx = new QPlainTextEdit(this);
    m_tbx->setObjectName(QStringLiteral("tbx_TEXT"));
    m_tbx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_tbx, 1);
    QPushButton* ok = actwriter::AddDialogButtons(this, layout, false).ok;
    auto* stb = new vandrel::StatusBar(3, this);
    stb->setObjectName(QStringLiteral("stb"));
    layout->addWidget(stb);
    vandrel::ApplyFormTexts(this, m_form.Name());
    stb->SetPanelText(2, QString::number(row));
    stb->SetPanelText(3, Q(field.Help()));

    m_lbl->setText(Shown(field.DotText()));
    m_tbx->setPlainText(Shown(field.Text()));
    m_tbx->moveCursor(QTextCursor::End);
    // A field that takes no typing can only take the proposed text or none.
    m_tbx->setReadOnly(!field.TextEdit());
    // PASTE stays disabled when the field has no proposed text.
    Button("PASTE")->setEnabled(!field.DotText().empty());
    connect(Button("PASTE"), &QAction::triggered, this, [this] { m_tbx->setPlainText(Shown(m_field.DotText())); });
    connect(Button("CLEAR"), &QAction::triggered, m_tbx, &QPlainTextEdit::clear);
    connect(ok, &QPushButton::clicked, this, &frm_TEXT_INPUT::Accept);
    // Sized to two thirds of the available screen before maximizing, e.g. 1920 by 1040 gives 1280
    // by 693.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().width() * 2 / 3, screen->availableGeometry().height() * 2 / 3);
    vandrel::Maximize(this);
    m_tbx->setFocus();
}

// Returns the toolbar action whose "key" property matches key, or nullptr when none does.
QAction* frm_TEXT_INPUT::Button(const char* key) const {
    for (QAction* a : m_tbr->actions())
        if (a->property("key").toString() == QLatin1String(key)) return a;
    return nullptr;
}

// The typed text goes back to stored form with line breaks and normalized spacing, and is written
// to the field before accept(), so frm_TEXT can read field->Text() once RunModal returns Accepted.
void frm_TEXT_INPUT::Accept() {
    const std::string typed = actwriter::WithLineBreaks(actwriter::ToStore(S(m_tbx->toPlainText())));
    m_field.SetText(pub_CONV::NormalizeSpacing(typed));
    accept();
}

}  // namespace actwriter
