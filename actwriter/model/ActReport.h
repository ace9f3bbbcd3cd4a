// An act read out as the act editor shows it: every item of the template in
// order with its number and name, each table row's cells as the grid shows
// them, the texts of text items and notes. The tool `tra` prints it; tests
// and comparisons read it.
//
// Reading loads the act's template, the items' columns, rows and texts, and
// drops them again; it makes the data elements of items never opened (as
// opening them in the editor does) but never saves the station document.
#pragma once

#include "cls_ITEM.h"

#include <string>
#include <vector>

namespace actwriter {

class cls_TRA;

struct ReportItem {
    std::string code;
    std::string num;   // "3.4.1 ", "" when hidden
    std::string name;
    cls_ITEM::Type type = cls_ITEM::Type::Heading;
    std::vector<std::vector<std::string>> rows;  // cell texts as the grid shows them
    std::vector<std::string> texts;              // text fields (the note of a table item)
};

struct ReportAct {
    std::string id;
    std::string tid;
    std::string nameFull;
    std::string dateUpdate;
    bool du41a = false;
    bool templateFound = false;
    std::vector<ReportItem> items;
};

// Reads the act; `templateFound` is false (and there are no items) when the
// act's template is missing. The act's template is closed afterwards.
ReportAct ReadAct(cls_TRA& act);

// Item by item: the number and name, then one line per row with the cells
// separated by tabs, then the texts; line breaks inside a cell or text are
// shown as " / ".
std::string ActAsText(const ReportAct& act);
// The acts as one JSON document (UTF-8): an array of acts with their items.
std::string ActsAsJson(const std::vector<ReportAct>& acts);

}  // namespace actwriter
