// The station document on any bytes: loading, locking (both ways), saving with a date and
// converting never crash, and every file a save writes loads again.
#include "FuzzSupport.h"
#include "cls_XML.h"
#include "pub_PATH.h"

#include <string>

namespace {

void MustLoadAgain(const char* after) {
    cls_XML again;
    if (!again.Load("1")) vfuzz::Fail(after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vfuzz::Base();
    const std::string path = pub_PATH::StationFilePath("1");
    vfuzz::WriteInput(path, data, size);
    std::string why;
    cls_XML::IsStationDocument(path, why, "1");
    cls_XML xml;
    if (!xml.Load("1")) return 0;
    xml.CheckVersion();
    if (xml.Save(true)) MustLoadAgain("a saved document does not load again");
    if (xml.Convert()) MustLoadAgain("a converted document does not load again");
    if (xml.Lock() == cls_XML::LockResult::Acquired) MustLoadAgain("a document locked by the editors' step does not load again");
    if (xml.SetLocked(true)) {
        const auto locked = xml.Locked();
        if (!locked || !*locked) vfuzz::Fail("a lock that was set does not read back");
        MustLoadAgain("a locked document does not load again");
    }
    return 0;
}
