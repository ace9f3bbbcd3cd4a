// The lists of the new calculation dialog and of the mark dialog, filled from
// the installed dictionaries and transforms, and the lengths that the wagon
// and locomotive items begin with.
//
// Each list is made afresh from the installed files at each call; a missing
// file gives an empty list.
#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

namespace shoecalc {

struct ListItem {
    std::string text;  // language text of the item's first child element
    std::string data;  // value of the item's first attribute
};

// Every ITEM of `doc`, in document order.
std::vector<ListItem> ListFromDocument(xmlDocPtr doc);

std::vector<ListItem> WagonList();       // VAGON through EDITOR/Shoecalc_VAGON_LIST
std::vector<ListItem> LocomotiveList();  // LOCOMOTIVE through EDITOR/Shoecalc_LOCO_LIST
std::vector<ListItem> SideList();        // RNZ_SIDE_TYPE
std::vector<ListItem> FormulaList();     // RNZ_FORMULA
std::vector<ListItem> WhoSetsList();     // JOB through JOB/BOOT_SET
std::vector<ListItem> WhoRemovesList();  // JOB through JOB/BOOT_REMOVE
// The profile types offered for a computed profile type (RNZ_PROFILE_TYPE
// through EDITOR/Shoecalc_PROFILE_TYPE); the item data is the type.
std::vector<ListItem> ProfileTypeList(int computedType);
std::vector<ListItem> MarkTypeList();    // RNZ_MARK_TYPE
// The short kind that goes with item n (from 0) of the mark type list.
std::string MarkTypeShort(int n);

// The number that an item text begins with, up to its first blank ("." or
// "," as the separator), rounded to 1 decimal; nullopt when there is none.
std::optional<float> LengthFromItemText(const std::string& text);

}  // namespace shoecalc
