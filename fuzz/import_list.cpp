// The import list a server sends, on any bytes: what it offers is a list of
// valid station codes, and the list that goes back loads again.
#include "ExchangeFiles.h"
#include "FuzzSupport.h"
#include "pub_PATH.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = vfuzz::Base() + "Tmp/import_list.xml";
    vfuzz::WriteInput(path, data, size);
    manager::ImportList list;
    std::string error;
    if (!list.Load(path, error)) return 0;
    list.StationCount();
    std::vector<std::string> codes;
    for (const auto& station : list.NotPresent()) {
        if (!pub_PATH::IsValidStationCode(station.code)) vfuzz::Fail("an invalid code is offered");
        codes.push_back(station.code);
    }
    const std::string back = vfuzz::Base() + "Tmp/import_list_back.xml";
    if (list.SaveChoice(back, codes, error)) {
        manager::ImportList again;
        if (!again.Load(back, error)) vfuzz::Fail(("the list that goes back does not load again: " + error).c_str());
    }
    return 0;
}
