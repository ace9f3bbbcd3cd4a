/*
 * Turns the stored calculations of a track into rows of a table item, and lists the tracks that
 * have them. Both run installed transforms over the station document of the item's act.
 * ImportTrackNorms runs the language's transform with the track code and reports the row count. It
 * then inserts one row per resulting TR, in order, from the clamped place on.
 */
#include "NormsImport.h"

#include "Number.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TRA.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <algorithm>

namespace actwriter {

bool TakesNorms(const cls_ITEM& item) { return item.Code() == "270000" || item.Code() == "031000"; }

vandrel::XmlDoc TracksWithNorms(const cls_ITEM& item) {
    cls_TRA* act = item.ParentTRA();
    if (!act) return nullptr;
    auto list = pub_XML::Transform({}, "STATION_TRACK/STATION_TRACK_HAVE_CALC", {}, {}, act->StationDocument());
    return std::move(list.owned);
}

int ImportTrackNorms(cls_ITEM& item, int first, const std::string& trackCode, const std::function<void(int count)>& inserting) {
    cls_ROWs* rows = item.Rows();
    const auto code = vandrel::number::ParseInteger(trackCode);
    // These checks come before the transform, so a missing row set, act or numeric code costs no
    // transform run.
    if (!rows || !code || !item.ParentTRA()) return 0;
    const auto result = pub_XML::Transform({}, "STATION_TRACK/CONVERT_FROM_RNZ_TO_TRA_" + pub_LANG::Code(), "v_TRACK_CODE_REF",
                                           vandrel::number::Integer(*code), item.ParentTRA()->StationDocument());
    const auto trs = vandrel::Select(result.doc, "//TR");
    if (trs.empty()) return 0;
    if (inserting) inserting(static_cast<int>(trs.size()));
    // first is clamped to 0 through the row count: -3 becomes 0, and anything past the end
    // appends.
    first = std::clamp(first, 0, rows->Count());
    int added = 0;
    for (xmlNodePtr tr : trs) {
        const int at = first + added;  // the new row's place, from 0
        // AddNew takes a place from 1, so place 2 from 0 inserts as row 3; each later row lands
        // after the one before it.
        cls_ROW* row = at >= rows->Count() ? rows->AddNew() : rows->AddNew(at + 1);
        rows->LoadData(tr, row);
        // The transform writes its texts with the blanks of its layout.
        for (const auto& [c, f] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{3, 2}})
            if (cls_UNIT* unit = row->Unit(c, f)) unit->SetText(pub_CONV::NormalizeSpacing(unit->Text()));
        ++added;
    }
    return added;
}

}  // namespace actwriter
