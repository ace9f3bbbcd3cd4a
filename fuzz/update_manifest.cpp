// The manifest of a program update, as it reads once its signature has
// verified, on any text: a manifest that is accepted names only files inside
// the installation folder, none of the user's own. The manifest starts "VERSION <n.n.n>"; the seeds do. The
// unpacking and moving of an update's files are the update's own tests'.
#include "FuzzSupport.h"
#include "UpdatePackage.h"

#include <QString>

#include <sstream>
#include <string>

namespace {

bool LeavesTheFolder(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find_first_of("\\:") != std::string::npos) return true;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
        if (part.empty() || part == "." || part == "..") return true;
    return false;
}

bool UsersOwn(const std::string& path) {
    const QString p = QString::fromStdString(path).toLower();
    return p == "vandrel.ini" || p == "update_key.pub" || p == "version" || p == "data" || p == "tmp" ||
           p.startsWith("data/") || p.startsWith("tmp/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vandrel::update::Manifest manifest;
    std::string error;
    if (!vandrel::update::ReadManifest(std::string(reinterpret_cast<const char*>(data), size), manifest, error)) {
        if (!manifest.files.empty() || !manifest.version.empty()) vfuzz::Fail("a refused manifest left something read");
        if (error.empty()) vfuzz::Fail("a refused manifest gives no reason");
        return 0;
    }
    if (manifest.version.empty()) vfuzz::Fail("an accepted manifest has no version");
    for (const auto& file : manifest.files) {
        const std::string& path = file.first;
        if (LeavesTheFolder(path)) vfuzz::Fail("a path leaving the installation folder passed");
        if (UsersOwn(path)) vfuzz::Fail("a file of the user's own passed");
    }
    return 0;
}
