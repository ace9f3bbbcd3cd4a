// A dictionary and a template on any bytes: loading them and reading their
// entries never crashes; what cannot be read is an empty document.
#include "FuzzSupport.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& base = vfuzz::Base();
    vfuzz::WriteInput(base + "Dic/dic_FUZZ.xml", data, size);
    vfuzz::WriteInput(base + "Dot/dot_FUZZ.xml", data, size);
    const vandrel::XmlDoc dictionary = pub_XML::LoadDic("FUZZ");
    if (!dictionary) vfuzz::Fail("a dictionary that cannot be read is not an empty document");
    for (long long code : {-1ll, 0ll, 1ll, 2ll, 99999999999ll}) {
        pub_LANG::DicText(dictionary.get(), code, "NAME", false);
        pub_LANG::DicText(dictionary.get(), code, "NAME", true);
    }
    const vandrel::XmlDoc dot = pub_XML::LoadDot("FUZZ");
    if (!dot) vfuzz::Fail("a template that cannot be read is not an empty document");
    vandrel::Select(dot.get(), "//*[@NAME]");
    return 0;
}
