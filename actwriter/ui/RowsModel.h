// The rows of a table item as Qt's views read them: column 0 holds the row
// numbers, column k the composed text of cell k (for the screen), and the row
// operations of the table window go through here so that the views hear of
// every change. `RowDelegate` gives a cell the height of its wrapped lines,
// so that the view measures each row from its texts.
#pragma once

#include "TextRows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

namespace actwriter {

class cls_ITEM;

class RowsModel : public QAbstractTableModel {
public:
    // The item's rows must be loaded for as long as the model is used.
    explicit RowsModel(cls_ITEM& item, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Rows are counted from 0 here. A new empty row at place `at`.
    void InsertRow(int at);
    void RemoveRow(int r);
    void RemoveAll();
    // Row r swapped with its neighbour; false when there is none.
    bool MoveRow(int r, bool up);
    // The stored norms of a track as rows right after row `after` (from 0;
    // -1 puts them first); returns how many.
    int ImportNorms(int after, const std::string& trackCode);
    // Row r composed again after one of its units changed.
    void RowChanged(int r);

private:
    const QStringList& Texts(int r) const;
    void NumbersFrom(int r);

    cls_ITEM& m_item;
    // Each row's composed texts, made when first read; empty: not yet.
    mutable std::vector<QStringList> m_texts;
};

class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(const QFont& font, QObject* parent = nullptr);
    // The cell's text wrapped into its column: lines × the line height plus
    // the padding of a row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable TextLines m_lines;
};

}  // namespace actwriter
