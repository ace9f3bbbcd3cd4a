/*
 * Adapts a table item's rows to Qt's table model. Each row's cell texts are composed on first read
 * into a cache that runs parallel to the rows. Every row operation changes the item's row
 * collection between Qt's begin and end notifications and keeps the cache in step. It then calls
 * NumbersFrom, because row numbers come from positions and shift below the change. The delegate
 * sizes a cell from the wrapped line count of its displayed text using TextLines.
 */
#include "RowsModel.h"

#include "FormTexts.h"
#include "NormsImport.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

namespace actwriter {

namespace {

// Sizes of the original layout, in twips, as pixels (15 twips to a pixel).
constexpr int kCellPadding = 90 / 15;
// kCellPadding comes to 6 pixels taken off the cell width; this one comes to 4 pixels added to
// each row's height.
constexpr int kLinePadding = 60 / 15;

}  // namespace

RowsModel::RowsModel(cls_ITEM& item, QObject* parent) : QAbstractTableModel(parent), m_item(item) {
    // The cache starts with one empty entry per row, meaning nothing is composed yet; Texts
    // indexes it by row, so its size must always match the row count.
    m_texts.resize(static_cast<std::size_t>(rowCount()));
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    // With no rows collection the model is empty; any valid parent is a child index, which a flat
    // table does not have.
    if (parent.isValid() || !m_item.Rows()) return 0;
    return m_item.Rows()->Count();
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // One more column than the item has, for the numbers in column 0; with no columns only that
    // column remains.
    return 1 + (m_item.Columns() ? m_item.Columns()->Count() : 0);
}

const QStringList& RowsModel::Texts(int r) const {
    // r must be a valid row. A composed list is never empty because it starts with the placeholder
    // for column 0, so an empty list can only mean not yet composed.
    QStringList& texts = m_texts[static_cast<std::size_t>(r)];
    if (!texts.isEmpty()) return texts;
    texts << QString();  // column 0: the number
    // cls_ROWs counts from 1, hence r + 1; a missing row leaves only the placeholder, and its
    // cells then read as empty.
    const cls_ROW* row = m_item.Rows()->Item(r + 1);
    for (int k = 1; row && k <= row->Count(); ++k)
        texts << vandrel::StoredText(ToStore(row->Cell(k)->Text(false)));
    return texts;
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const int r = index.row();
    const int k = index.column();
    // With AutoNum, column 1 also shows the number and hides cell 1's text; for r = 2 both columns
    // show "3".
    const bool number = k == 0 || (k == 1 && m_item.AutoNum());
    switch (role) {
        case Qt::DisplayRole:
            if (number) return QString::number(r + 1);
            // value(k) yields an empty string when the row has fewer cells than the item has
            // columns.
            return Texts(r).value(k);
        case Qt::TextAlignmentRole: {
            if (number) return QVariant::fromValue(Qt::AlignTop | Qt::AlignHCenter);
            const cls_COLUMN* column = m_item.Columns()->Item(k);
            // A cell whose text is exactly the dash is centred whatever the column's alignment
            // says.
            const bool centred = Texts(r).value(k) == QStringLiteral("—") || column->FlexAlign() == cls_COLUMN::Align::Center;
            return QVariant::fromValue(Qt::AlignTop | (centred ? Qt::AlignHCenter : Qt::AlignLeft));
        }
        case Qt::ForegroundRole: {
            if (number) return {};
            cls_FIELDs* fields = m_item.Columns()->Item(k)->Fields();
            // A column whose single field is Fixed is drawn in the palette's disabled text colour,
            // so it reads as not editable.
            if (fields->Count() == 1 && fields->Item(1)->FieldType() == cls_FIELD::Type::Fixed)
                return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            return {};
        }
        default: return {};
    }
}

void RowsModel::NumbersFrom(int r) {
    const int n = rowCount();
    // With 5 rows and r = 2, rows 2 to 4 of column 0 (and of column 1 under AutoNum) are
    // repainted; r at or past the end does nothing.
    if (r < n) emit dataChanged(index(r, 0), index(n - 1, m_item.AutoNum() ? 1 : 0), {Qt::DisplayRole});
}

void RowsModel::InsertRow(int at) {
    cls_ROWs* rows = m_item.Rows();
    if (!rows) return;
    // An out-of-range place is clamped, so a negative one prepends and one past the end appends.
    at = std::clamp(at, 0, rows->Count());
    beginInsertRows({}, at, at);
    // At the end the row is appended; otherwise AddNew receives the 1-based place at + 1.
    if (at == rows->Count()) rows->AddNew();
    else rows->AddNew(at + 1);
    // An empty cache entry at the same place keeps the texts already composed for the later rows.
    m_texts.insert(m_texts.begin() + at, QStringList());
    endInsertRows();
    // Only the rows after the new one change number; the new row is painted with its own number on
    // insert.
    NumbersFrom(at + 1);
}

void RowsModel::RemoveRow(int r) {
    cls_ROWs* rows = m_item.Rows();
    // A row out of range, or a missing rows collection, leaves the model unchanged.
    if (!rows || r < 0 || r >= rows->Count()) return;
    beginRemoveRows({}, r, r);
    rows->Delete(r + 1);
    m_texts.erase(m_texts.begin() + r);
    endRemoveRows();
    // From r on, every row's number is now one less.
    NumbersFrom(r);
}

void RowsModel::RemoveAll() {
    beginResetModel();
    if (m_item.Rows()) m_item.Rows()->DeleteAll();
    m_texts.clear();
    endResetModel();
}

bool RowsModel::MoveRow(int r, bool up) {
    cls_ROWs* rows = m_item.Rows();
    const int other = up ? r - 1 : r + 1;
    if (!rows || r < 0 || r >= rows->Count() || other < 0 || other >= rows->Count()) return false;
    // For r = 3 moving up, other is 2 and first is 2: row 3 moves to place 2, which is the only
    // move Qt accepts for a swap of neighbours.
    const int first = std::min(r, other);
    // The row below `first` goes before it.
    beginMoveRows({}, first + 1, first + 1, {}, first);
    const bool moved = up ? rows->MoveUp(r + 1) : rows->MoveDown(r + 1);
    // The cached texts are swapped so each entry still belongs to its row.
    std::swap(m_texts[static_cast<std::size_t>(r)], m_texts[static_cast<std::size_t>(other)]);
    endMoveRows();
    // Both swapped rows change number, so the refresh starts at the upper one.
    NumbersFrom(first);
    return moved;
}

int RowsModel::ImportNorms(int after, const std::string& trackCode) {
    // after = -1 gives first = 0; a place past the end is clamped so the norms are appended.
    const int first = std::clamp(after + 1, 0, rowCount());
    bool told = false;
    // The callback announces the insert and makes room in the cache. told records whether it ran,
    // so endInsertRows is paired only with a begin.
    const int added = ImportTrackNorms(m_item, first, trackCode, [&](int count) {
        beginInsertRows({}, first, first + count - 1);
        m_texts.insert(m_texts.begin() + first, static_cast<std::size_t>(count), QStringList());
        told = true;
    });
    if (told) {
        endInsertRows();
        // With after = 1 and 3 norms added, rows 2 to 4 are new and renumbering starts at row 5.
        NumbersFrom(first + added);
    }
    return added;
}

void RowsModel::RowChanged(int r) {
    if (r < 0 || r >= rowCount()) return;
    // Clearing the entry makes the next read compose the row again; the whole row is reported
    // changed.
    m_texts[static_cast<std::size_t>(r)].clear();
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

RowDelegate::RowDelegate(const QFont& font, QObject* parent) : QStyledItemDelegate(parent), m_lines(font) {}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The text wraps in the cell width less the padding. A 200-pixel cell wraps at 194 pixels, and
    // 3 lines of a 16-pixel font give a 52-pixel row.
    const int lines = m_lines.Lines(index.data().toString(), option.rect.width() - kCellPadding);
    return {option.rect.width(), lines * m_lines.LineHeight() + kLinePadding};
}

}  // namespace actwriter
