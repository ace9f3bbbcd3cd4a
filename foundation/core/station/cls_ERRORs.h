// The catalogue of possible errors of an analysis (`Dot/dot_<name>.xml`) and
// the tree of findings that the analysis window shows.
//
// A catalogue entry's code is "aabbcc": bb the section, cc the error within
// it ("00" for the section itself). A finding of the analysis transform is an
// ITEM with ERROR_CODE_REF (an error's code), PARENT_CODE_REF (its first four
// characters) and a FREE_TEXT language entry that fills "%1" of the text.
#pragma once

#include "Xml.h"

#include <string>
#include <vector>

class cls_ERROR {
public:
    explicit cls_ERROR(xmlNodePtr item = nullptr) : m_source(item) {}
    void SetSource(xmlNodePtr item) { m_source = item; }
    xmlNodePtr Source() const { return m_source; }

    std::string Code() const;    // CODE_OBJ, "" when absent
    std::string ID() const;      // "E" + Code
    bool IsSection() const;      // characters 5 and 6 of Code read as 0
    bool IsCritical() const;     // false for a section, else PR_CRITICAL
    std::string Text() const;    // the owning editor's NAME, or the entry's NAME
    std::string Num() const;     // "3. " for section 03; "" for an error
    std::string Parent() const;  // "R" for a section, else its section's ID
    std::string Image() const;   // "CLOSE", "CRITICAL" or "NOT_CRITICAL"

private:
    std::string Attribute(const char* name) const;
    int EditorCode() const;
    int SectionNumber() const;
    int ErrorNumber() const;

    xmlNodePtr m_source;
};

class cls_ERRORs {
public:
    // Loads the catalogue `s_dot` and adds an entry for each ITEM in order.
    void LoadErrors(const std::string& s_dot);
    void Add(const cls_ERROR& error) { m_items.push_back(error); }
    const cls_ERROR* Item(int position) const;  // from 1
    const cls_ERROR* Item(const std::string& id) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    vandrel::XmlDoc m_catalogue;
    std::vector<cls_ERROR> m_items;
};

// One node of the analysis tree.
struct AnalysisNode {
    std::string key;
    std::string parent;  // "" for the root
    std::string text;
    std::string image;
    bool section = false;
};

struct AnalysisTree {
    std::vector<AnalysisNode> nodes;  // in the order they are added; the root first
    int critical = 0;
    int notCritical = 0;
    int Total() const { return critical + notCritical; }
};

// Lays the catalogue over the findings of `result`.
AnalysisTree BuildAnalysisTree(const cls_ERRORs& catalogue, xmlDocPtr result, const std::string& rootText,
                               const std::string& noErrorText);
