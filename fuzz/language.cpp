// A language file on any bytes: loading it and looking up its messages and
// texts never crashes.
#include "FuzzSupport.h"
#include "pub_LANG.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = vfuzz::Base() + "Lang/Fuzz.xml";
    vfuzz::WriteInput(path, data, size);
    for (const char* code : {"UKR", "RUS"}) {
        if (!pub_LANG::LoadLanguageFrom(path, code)) continue;
        for (int n = 0; n < 4; ++n) {
            pub_LANG::LookupMessage(n, "%2", "%1", true);
            pub_LANG::LookupMessage(n, "a", "b", false);
        }
        pub_LANG::PushForm("frm_MAIN");
        pub_LANG::ControlText("lbl_TITLE");
        pub_LANG::ControlText("frm_LOGIN", "cmd_OK");
        pub_LANG::PopForm("frm_MAIN");
    }
    return 0;
}
