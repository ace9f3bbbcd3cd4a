#include "FuzzSupport.h"

#include "pub_PATH.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace vfuzz {

namespace {

// Every input is written to a file that its loader reads: in memory where
// the system offers a folder for it, since a disk shared with other work can
// take longer to truncate a file than the loader takes to read it.
QString ScratchParent() {
    const QFileInfo shm("/dev/shm");
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

}  // namespace

const std::string& Base() {
    static QTemporaryDir dir(ScratchParent() + "/vandrel-fuzz-XXXXXX");
    static const std::string base = [] {
        const std::string b = dir.path().toStdString() + "/";
        std::error_code ec;
        for (const char* sub : {"Data", "Tmp", "Dic", "Dot"}) fs::create_directories(b + sub, ec);
        if (const char* installation = std::getenv("VANDREL_INSTALLATION")) {
            for (const char* sub : {"Lang", "Dic"})
                fs::copy(std::string(installation) + "/" + sub, b + sub, fs::copy_options::recursive, ec);
        }
        pub_PATH::SetBasePath(b);
        return b;
    }();
    return base;
}

void WriteInput(const std::string& path, const uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("cannot write the input");
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target failed: %s\n", what);
    std::abort();
}

}  // namespace vfuzz
