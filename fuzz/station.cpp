// The station document on any bytes: the checks of an import and the
// programs' load never crash, and the on-disk form of what loaded reads
// again. Only the loader's work runs here; saving is the saver's own tests'.
#include "FuzzSupport.h"
#include "StationFile.h"
#include "Xml.h"
#include "cls_XML.h"
#include "pub_PATH.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vfuzz::Base();
    const std::string path = pub_PATH::StationFilePath("1");
    vfuzz::WriteInput(path, data, size);
    std::string why;
    cls_XML::IsStationDocument(path, why, "1");
    cls_XML xml;
    if (!xml.Load("1")) return 0;
    xml.CheckVersion();
    std::string text;
    if (!vandrel::StationOnDiskText(xml.Source(), text)) return 0;
    if (!vandrel::ParseXmlMemory(text, "", {vandrel::Blanks::Drop, true, true}))
        vfuzz::Fail("the on-disk form of a loaded document does not read again");
    return 0;
}
