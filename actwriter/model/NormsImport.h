// The import of securing norms into the table of item 031000 (ДУ-41) or
// 270000 (ДУ-41а): the stored calculations of a track turned into rows of the
// item by the installed transform of the language, and the tracks that have
// such calculations.
#pragma once

#include "Xml.h"

#include <functional>
#include <string>

namespace actwriter {

class cls_ITEM;

// True for the items that take imported norms.
bool TakesNorms(const cls_ITEM& item);

// The tracks that have stored calculations ("STATION_TRACK/STATION_TRACK_HAVE_CALC"
// over the station document of the item's act): ITEM elements with CODE_OBJ
// and NAME. Owned by the caller; empty when the act has no document.
vandrel::XmlDoc TracksWithNorms(const cls_ITEM& item);

// The rows made for one track ("STATION_TRACK/CONVERT_FROM_RNZ_TO_TRA_" +
// language code with v_TRACK_CODE_REF) inserted into the item's loaded rows
// from place `first` on (from 0; the row count appends them), whatever the
// table's limits. `inserting` hears how many rows come before the first is
// made. Returns how many; 0 when the rows are not loaded, the code is not a
// whole number or the track has no norms.
int ImportTrackNorms(cls_ITEM& item, int first, const std::string& trackCode,
                     const std::function<void(int count)>& inserting = {});

}  // namespace actwriter
