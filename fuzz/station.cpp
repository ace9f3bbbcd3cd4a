// The station document on any bytes: the checks of an import and the
// programs' load never crash, and the on-disk form of what loaded, when the
// saver would write it, loads again. Only the loader's work runs here; saving is the saver's own tests'.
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
    // The saver parses what it would write and refuses to write what does not
    // parse; what it would write must load again.
    if (!vandrel::ParseXmlMemory(text, "", {vandrel::Blanks::Drop, false})) return 0;
    vandrel::XmlError error;
    if (!vandrel::ParseXmlMemory(text, "", {vandrel::Blanks::Drop, true, true}, &error))
        vfuzz::Fail(("the on-disk form the saver would write does not load again: " + error.ToString()).c_str());
    return 0;
}
