// The rows of a loaded table item: each row has one cell per column, each
// cell one unit per field of its column, each unit a text and references to
// entries of its field's choice list. Rows are stored under the item's data
// element as TR/TD/FIELD with TEXT and REF children.
//
// Changes live in these objects until SaveData writes them into the data
// element; saving the file is the caller's business. Texts are composed on
// demand and nothing is cached. A code that is not a whole number never
// reaches a query: it simply finds no entry.
#pragma once

#include "Xml.h"

#include <memory>
#include <string>
#include <vector>

namespace actwriter {

class cls_ITEM;
class cls_COLUMN;
class cls_FIELD;
class cls_ROW;
class cls_CELL;
class cls_UNIT;
class cls_REFs;

class cls_REF {
public:
    explicit cls_REF(cls_UNIT* unit) : m_unit(unit) {}
    cls_UNIT* ParentUnit() const { return m_unit; }
    const std::string& Code() const { return m_code; }
    // Stores the code; for a single-choice field of type 3 the entry's texts
    // are written into the units of the same row it names.
    void SetCode(const std::string& code);
    // The entry's NAME in the field's choice source; "" when none.
    std::string Text() const;

private:
    cls_UNIT* m_unit;
    std::string m_code;
};

class cls_REFs {
public:
    explicit cls_REFs(cls_UNIT* unit) : m_unit(unit) {}
    cls_UNIT* ParentUnit() const { return m_unit; }
    cls_REF* Add(const std::string& code);
    cls_REF* Item(int n) const;  // from 1; null when none
    int Count() const { return static_cast<int>(m_refs.size()); }
    void Clear() { m_refs.clear(); }

private:
    cls_UNIT* m_unit;
    std::vector<std::unique_ptr<cls_REF>> m_refs;
};

class cls_UNIT {
public:
    cls_UNIT(cls_CELL* cell, cls_FIELD* field);
    ~cls_UNIT();

    cls_CELL* ParentCell() const { return m_cell; }
    cls_FIELD* Field() const { return m_field; }
    cls_REFs* Refs() const { return m_refs.get(); }
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }

    // The value as the screen shows it and as it is printed.
    std::string FullText() const;
    std::string PrintText() const;
    // Another field of the field's exclusion group holds a value in this cell.
    bool Locked() const;
    // From the merge source (after the item's merge sources were loaded):
    // 0 and "" when the unit has no single reference found there.
    int MergeCode() const;
    std::string MergeText() const;
    // A new FIELD element of the stored form, for `doc`.
    xmlNodePtr Source(xmlDocPtr doc) const;

private:
    std::string GroupText() const;
    xmlNodePtr MergeNode() const;
    std::string PeregonTracksText() const;

    cls_CELL* m_cell;
    cls_FIELD* m_field;
    std::unique_ptr<cls_REFs> m_refs;
    std::string m_text;
};

class cls_CELL {
public:
    cls_CELL(cls_ROW* row, cls_COLUMN* column);
    ~cls_CELL();
    cls_ROW* ParentRow() const { return m_row; }
    cls_COLUMN* Column() const { return m_column; }
    int Count() const { return static_cast<int>(m_units.size()); }
    cls_UNIT* Unit(int n) const;  // from 1; null when none
    // The composed text of the cell: separators, capital first letter, dash.
    std::string Text(bool forPrint) const;

private:
    cls_ROW* m_row;
    cls_COLUMN* m_column;
    std::vector<std::unique_ptr<cls_UNIT>> m_units;
};

class cls_ROW {
public:
    explicit cls_ROW(cls_ITEM* item);
    ~cls_ROW();
    cls_ITEM* ParentItem() const { return m_item; }
    int Index() const { return m_index; }
    int Count() const { return static_cast<int>(m_cells.size()); }
    cls_CELL* Cell(int n) const;  // from 1; null when none
    // The unit at column c, field f (from 1), or null.
    cls_UNIT* Unit(int c, int f) const;

private:
    friend class cls_ROWs;
    cls_ITEM* m_item;
    int m_index = 0;
    std::vector<std::unique_ptr<cls_CELL>> m_cells;
};

class cls_ROWs {
public:
    explicit cls_ROWs(cls_ITEM* item);
    ~cls_ROWs();

    cls_ITEM* ParentItem() const { return m_item; }
    xmlNodePtr Source() const { return m_source; }
    // Takes the data element and loads every stored TR.
    void SetSource(xmlNodePtr data);

    // A new row, appended (position 0) or inserted before the row at
    // `position`. Returns it.
    cls_ROW* AddNew(int position = 0);
    // Copies a stored TR into `row` (also rows of other documents).
    void LoadData(xmlNodePtr tr, cls_ROW* row);
    // Rewrites every TR of the data element from the rows.
    void SaveData();

    bool Delete(int position);
    void DeleteAll();
    bool MoveUp(int position);
    bool MoveDown(int position);
    cls_ROW* Item(int position) const;  // from 1; null when none
    int Count() const { return static_cast<int>(m_rows.size()); }

private:
    void Renumber();

    cls_ITEM* m_item;
    xmlNodePtr m_source = nullptr;
    std::vector<std::unique_ptr<cls_ROW>> m_rows;
};

}  // namespace actwriter
