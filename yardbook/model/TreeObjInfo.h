// How the windows name an object of the parks-and-tracks data: its kind and
// its code. Park systems and tracks are found by their code alone; a park is
// found by its place, the tree item it is shown under (the station, standing
// for the conventional park system, or a park system).
#pragma once

namespace yardbook {

enum class ObjectKind { Station = 0, ParkSystem = 1, Park = 2, Track = 3 };

struct TreeObjInfo {
    ObjectKind kind = ObjectKind::Station;
    int code = 0;

    friend bool operator==(const TreeObjInfo&, const TreeObjInfo&) = default;
};

inline constexpr TreeObjInfo kStationItem{ObjectKind::Station, 0};

}  // namespace yardbook
