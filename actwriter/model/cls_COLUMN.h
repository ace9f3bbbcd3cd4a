// The columns of a table item and the fields of a column, read from the
// template's TABLE/COLGROUP/COL/FIELD, with the documents a choice field
// takes its entries from.
//
// A choice field (types 2 and 3) makes its choice source, and its grouping
// source when grouped, once, when first asked for them; the merge source is
// made by LoadMergeSource (print). Opening a table therefore runs only the
// transforms its rows need: on a large station each transform walks the
// whole document. A missing dictionary or transform gives an empty source,
// on which every look-up finds nothing. Columns own their fields; fields own
// their source documents.
#pragma once

#include "Xml.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace actwriter {

class cls_ITEM;
class cls_COLUMN;
class cls_FIELD;

class cls_FIELDs {
public:
    cls_FIELDs(cls_COLUMN* parent, xmlNodePtr col);
    ~cls_FIELDs();
    cls_COLUMN* ParentColumn() const { return m_parent; }
    int Count() const { return static_cast<int>(m_fields.size()); }
    // The field at position n (from 1) or with the TID given; null when none.
    cls_FIELD* Item(int n) const;
    cls_FIELD* Item(const std::string& tid) const;

private:
    cls_COLUMN* m_parent;
    std::vector<std::unique_ptr<cls_FIELD>> m_fields;
};

class cls_COLUMN {
public:
    enum class Align { Left, Center };

    cls_COLUMN(cls_ITEM* item, xmlNodePtr col, int index);
    ~cls_COLUMN();

    cls_ITEM* ParentItem() const { return m_item; }
    xmlNodePtr Source() const { return m_col; }
    int Index() const { return m_index; }
    std::string TID() const;  // item TID + "_" + two digits
    cls_FIELDs* Fields() const { return m_fields.get(); }

    int Width() const;  // the number before WIDTH's last character, 0..255
    bool ShowDash() const;
    bool FirstLitBig() const;
    bool VMerge() const;
    std::string HtmlAlign() const;  // ALIGN in lower case
    Align FlexAlign() const;
    Align TextboxAlign() const { return FlexAlign(); }
    // One field, with a fixed text.
    bool IsInvariant() const;
    bool HasMergedField() const;
    int MergedFieldIndex() const;  // first merged field, 0 when none
    void LoadMergeSource();

private:
    cls_ITEM* m_item;
    xmlNodePtr m_col;
    int m_index;
    std::unique_ptr<cls_FIELDs> m_fields;
};

class cls_COLUMNs {
public:
    cls_COLUMNs(cls_ITEM* item, xmlNodePtr colgroup);
    ~cls_COLUMNs();
    cls_ITEM* ParentItem() const { return m_item; }
    xmlNodePtr Source() const { return m_colgroup; }
    int Count() const { return static_cast<int>(m_columns.size()); }
    cls_COLUMN* Item(int n) const;  // from 1; null when none

private:
    cls_ITEM* m_item;
    xmlNodePtr m_colgroup;
    std::vector<std::unique_ptr<cls_COLUMN>> m_columns;
};

class cls_FIELD {
public:
    enum class Type { Fixed = 0, Input = 1, Choice = 2, FillChoice = 3 };

    cls_FIELD(cls_COLUMN* column, xmlNodePtr field, int index);
    ~cls_FIELD();

    cls_COLUMN* ParentColumn() const { return m_column; }
    xmlNodePtr Source() const { return m_field; }
    int Index() const { return m_index; }
    std::string TID() const;  // column TID + "_" + two digits

    Type FieldType() const;
    bool IsChoice() const { return FieldType() == Type::Choice || FieldType() == Type::FillChoice; }
    std::string DataType() const;  // "NUMERIC", "DATE", or "" (also for non-input fields)
    int MaxLength() const;
    std::string DataFormat() const;
    std::string ShortHelp() const;
    // The status-bar help: what the field does, HELP, and for an editable
    // choice how to type; in the language code given (RUS: Russian, any
    // other: Ukrainian). Ends with a blank.
    std::string Help(const std::string& languageCode) const;
    std::string Help() const;
    std::string DotText() const;
    std::string TextBefore() const;  // "<BR>" as a line break
    std::string TextAfter() const;
    bool UseTRACode() const;
    int ParentColumnRef() const;
    int ParentFieldRef() const;
    bool HasParent() const { return ParentColumnRef() != 0 && ParentFieldRef() != 0; }
    bool TextEdit() const;
    bool MultiSelect() const;
    std::string MultiSeparator() const;  // "" unless MultiSelect

    // The choice source (null for types 0 and 1).
    xmlDocPtr DataSource() const;
    // The choices limited by the parent field's code: a new document each
    // call, owned by the caller.
    vandrel::XmlDoc DataSourceLimited(const std::string& code) const;
    // The choice entry with `code`: its NAME in the current language (type 2,
    // the ITEM whose CODE_OBJ equals the code as a number), and the UNIT
    // elements a type 3 entry writes into its row (every BODY/TR whose CODE is
    // the code, in order). Indexed once per source: a table of a thousand
    // rows looks each of them up.
    std::string EntryText(long long code) const;
    std::vector<xmlNodePtr> FillUnits(const std::string& code) const;

    bool IsGrouped() const;
    xmlDocPtr GroupSource() const;  // null unless grouped
    bool IsMerged() const;
    xmlDocPtr MergeSource() const { return m_mergeSource.get(); }
    void LoadMergeSource();

private:
    std::string Attr(const char* name) const;
    // The document of dictionary `dic` (the station when empty) through `xsl`.
    vandrel::XmlDoc MakeSource(const std::string& dic, const std::string& xsl, const std::string& param,
                               const std::string& value) const;

    cls_COLUMN* m_column;
    xmlNodePtr m_field;
    int m_index;
    void IndexSource() const;

    mutable vandrel::XmlDoc m_dataSource;
    mutable vandrel::XmlDoc m_groupSource;
    mutable bool m_indexed = false;
    mutable std::unordered_map<long long, xmlNodePtr> m_items;                  // CODE_OBJ -> ITEM
    mutable std::unordered_map<std::string, std::vector<xmlNodePtr>> m_rows;  // CODE -> TR
    vandrel::XmlDoc m_mergeSource;
};

}  // namespace actwriter
