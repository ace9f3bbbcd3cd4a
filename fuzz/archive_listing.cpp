// The reader of the archiver's listing on any text: what it accepts never
// leaves its folder.
#include "FuzzSupport.h"
#include "SafeArchive.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<vandrel::ArchiveEntry> entries;
    std::string error;
    if (!vandrel::ParseArchiveListing(std::string(reinterpret_cast<const char*>(data), size), entries, error)) return 0;
    for (const auto& e : entries) {
        if (e.path.empty() || e.path.front() == '/' || e.path.front() == '\\') vfuzz::Fail("an absolute path passed");
        if (e.path == ".." || e.path.rfind("../", 0) == 0 || e.path.find("/../") != std::string::npos ||
            (e.path.size() >= 3 && e.path.compare(e.path.size() - 3, 3, "/..") == 0))
            vfuzz::Fail("a path leaving its folder passed");
    }
    vandrel::DeclaredSize(entries);
    return 0;
}
