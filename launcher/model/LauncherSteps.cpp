#include "LauncherSteps.h"

#include "pub_INI.h"
#include "pub_PATH.h"

#include <filesystem>
#include <system_error>

namespace launcher {

namespace {
constexpr const char* kSection = "Stationdesk";
}

std::string PendingUpdate() { return pub_INI::GetIni(kSection, "UpdateFile"); }

void ClearPendingUpdate() { pub_INI::SetIni(kSection, "UpdateFile", ""); }

void RecordRefusedUpdate(const std::string& reason) { pub_INI::SetIni(kSection, "UpdateRefused", reason); }

void EmptyTmp(const std::string& folder) {
    if (pub_PATH::IsThroughLink(folder)) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_symlink(ignored) || it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace launcher
