// makeupdate: makes the key pair of an installation's updates and signed
// update archives.
//
//   makeupdate --genkey PUBLIC_KEY_FILE SECRET_KEY_FILE
//   makeupdate --key SECRET_KEY_FILE --from FOLDER --out ARCHIVE.7z [--archiver 7za]
//
// The public key goes into the installation folder as update_key.pub; the
// secret key stays with whoever publishes updates.
#include "UpdatePackage.h"
#include "pub_PATH.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: makeupdate --genkey PUBLIC_KEY_FILE SECRET_KEY_FILE\n"
                 "       makeupdate --key SECRET_KEY_FILE --from FOLDER --out ARCHIVE.7z\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    if (argc == 4 && std::strcmp(argv[1], "--genkey") == 0) {
        if (!vandrel::update::GenerateKeyPair(argv[2], argv[3], error)) {
            std::fprintf(stderr, "makeupdate: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::string key, from, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--key") key = argv[i + 1];
        else if (option == "--from") from = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
        else return Usage();
    }
    if (key.empty() || from.empty() || out.empty() || argc % 2 == 0) return Usage();
    if (!std::filesystem::is_directory(from)) {
        std::fprintf(stderr, "makeupdate: not a folder: %s\n", from.c_str());
        return 1;
    }
    // The archiver is the system's here: the tool runs outside an installation.
    if (!pub_PATH::UseSystemArchiver()) {
        std::fprintf(stderr, "makeupdate: 7za not found\n");
        return 1;
    }
    if (!vandrel::update::MakePackage(std::filesystem::absolute(from).string(), key, std::filesystem::absolute(out).string(), error)) {
        std::fprintf(stderr, "makeupdate: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
