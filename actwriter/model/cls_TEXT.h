// The text fields of a text item, or the note under a table item: the
// template's ITEM/TEXT/FIELD elements paired by position with the data
// element's TEXT/FIELD elements. Line breaks are CR LF in memory and "<BR>"
// in the station document.
#pragma once

#include "Xml.h"

#include <memory>
#include <string>
#include <vector>

namespace actwriter {

class cls_ITEM;
class cls_TEXT;

class cls_TEXTs {
public:
    cls_TEXTs(cls_ITEM* item, xmlNodePtr dotText, xmlNodePtr dataText);
    ~cls_TEXTs();

    cls_ITEM* ParentItem() const { return m_item; }
    xmlNodePtr DotSource() const { return m_dot; }
    xmlNodePtr DataSource() const { return m_data; }

    // Makes one text field per template FIELD and reads the stored texts.
    void LoadData();
    // Rewrites the data element's FIELD children from the text fields (in
    // memory; saving the file is the caller's business).
    void SaveData();
    // The texts of all fields joined are not empty.
    bool hasData() const;
    int Count() const { return static_cast<int>(m_texts.size()); }
    cls_TEXT* Item(int n) const;  // from 1; null when none

private:
    cls_ITEM* m_item;
    xmlNodePtr m_dot;
    xmlNodePtr m_data;
    std::vector<std::unique_ptr<cls_TEXT>> m_texts;
};

class cls_TEXT {
public:
    // Computes the proposed text once, from TEXT or the transforms.
    cls_TEXT(cls_TEXTs* parent, xmlNodePtr dotField);

    xmlNodePtr DotSource() const { return m_dot; }
    xmlNodePtr DataSource() const { return m_data; }
    void SetDataSource(xmlNodePtr data) { m_data = data; }

    bool TextEdit() const;
    std::string Help() const;
    const std::string& DotText() const { return m_dotText; }
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }

private:
    cls_TEXTs* m_parent;
    xmlNodePtr m_dot;
    xmlNodePtr m_data = nullptr;
    std::string m_dotText;
    std::string m_text;
};

}  // namespace actwriter
