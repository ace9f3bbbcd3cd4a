// The items of a loaded act template and one item: numbering, place in the
// item tree, print template, and the table and text data of the item in the
// station document.
//
// Template attributes are read from the template element on every access.
// The data element TRA/ITEM[@CODE] is made the first time the item's table or
// texts are loaded and then stays in the document. cls_ITEMs owns the
// template document and its items; an item owns its columns, rows and text
// fields.
#pragma once

#include "Xml.h"

#include <memory>
#include <string>
#include <vector>

namespace actwriter {

class cls_TRA;
class cls_ITEM;
class cls_COLUMNs;
class cls_ROWs;
class cls_TEXTs;

class cls_ITEMs {
public:
    // Takes the template document; `body` is its BODY element.
    cls_ITEMs(cls_TRA* parent, vandrel::XmlDoc dot, xmlNodePtr body);
    ~cls_ITEMs();

    cls_TRA* ParentTRA() const { return m_parent; }
    xmlNodePtr Source() const { return m_body; }
    xmlDocPtr DotDocument() const { return m_dot.get(); }

    // One item per template ITEM, in order (done by the constructor).
    void LoadItems();
    int Count() const { return static_cast<int>(m_items.size()); }
    // The item at position n (from 1) or with the ID given; null when none.
    cls_ITEM* Item(int n) const;
    cls_ITEM* Item(const std::string& id) const;

private:
    cls_TRA* m_parent;
    vandrel::XmlDoc m_dot;
    xmlNodePtr m_body;
    std::vector<std::unique_ptr<cls_ITEM>> m_items;
};

class cls_ITEM {
public:
    enum class Type { Heading = 0, Text = 1, Table = 2, Title = 3 };

    cls_ITEM(cls_ITEMs* items, xmlNodePtr dotSource);
    ~cls_ITEM();

    cls_ITEMs* Items() const { return m_items; }
    cls_TRA* ParentTRA() const;
    xmlNodePtr DotSource() const { return m_dot; }
    // The data element, once made.
    xmlNodePtr DataSource() const { return m_data; }

    std::string Code() const;
    std::string Text() const;  // NAME
    Type ItemType() const;
    bool HideNum() const;
    bool IsAddition() const;
    int StartPageNum() const;
    int PagesCount() const;

    bool AutoNum() const;
    bool AllowAdd() const;
    bool AllowDel() const;
    bool AllowEdit() const;
    int MaxRowNum() const;  // 0: no limit

    std::string ID() const;   // "T" + Code
    std::string TID() const;  // "0_" or "1_" by the act's form, + Code
    int Level() const;        // 1 to 3
    std::string Num() const;  // "3.4.1 ", "" when the number is hidden
    std::string Parent() const;  // ID of the parent node, "R" for level 1
    std::string Image() const;   // "CLOSE", "TEXT", "TABLE", "TITLE"
    // The print template of the item's page group (or of the addition
    // itself): DotPath + "DU41[A]/ITEM_<code>_<language>.xml".
    std::string PrintDotPath() const;
    bool CanHaveNote() const;
    bool HasMergedField();

    // The template's TABLE element, or null.
    xmlNodePtr Table() const;

    // Builds the columns from TABLE/COLGROUP (again when already built; loaded
    // rows, which belong to the old columns, are dropped).
    void LoadColumns();
    cls_COLUMNs* Columns() const { return m_columns.get(); }

    // For a table item: makes the data element when needed, loads the columns
    // when not yet loaded and the stored rows. False for other items.
    bool LoadTableData();
    void UnloadTableData();
    cls_ROWs* Rows() const { return m_rows.get(); }

    // Builds the text fields from the template's TEXT and the data element's
    // TEXT (made when missing) and loads the texts. False when the template
    // item has no TEXT.
    bool LoadTextData();
    void UnloadTextData();
    cls_TEXTs* TextFields() const { return m_texts.get(); }

    // DATE_UPDATE of the data element (made when missing) becomes the current
    // time; the file is not saved.
    void SaveUpdateDate();

    // The data element TRA/ITEM[@CODE], made when missing.
    xmlNodePtr EnsureDataSource();

private:
    cls_ITEMs* m_items;
    xmlNodePtr m_dot;
    xmlNodePtr m_data = nullptr;
    std::unique_ptr<cls_COLUMNs> m_columns;
    std::unique_ptr<cls_ROWs> m_rows;
    std::unique_ptr<cls_TEXTs> m_texts;
};

// A number of the template: absent, blank or not a number reads as 0.
int TemplateNumber(const xmlNode* element, const char* name);
// An attribute of the template that reads 1.
bool TemplateFlag(const xmlNode* element, const char* name);
// "<BR>" of a template or stored text as a line break (CR LF), and a line
// break (CR LF, or a lone LF as a text box may give it) as "<BR>".
std::string WithLineBreaks(std::string s);
std::string ToStore(std::string s);

}  // namespace actwriter
