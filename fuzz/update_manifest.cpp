// The manifest of a program update, signed with the installation's key as a
// real update is, on any text: applying it never writes outside the
// installation folder, and what it says it installed is there. The manifest
// starts "VERSION <n.n.n>"; the seeds do.
#include "FuzzSupport.h"
#include "UpdatePackage.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

unsigned char g_secret[crypto_sign_SECRETKEYBYTES];

std::string Hex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The scratch folder holds the installation ("base/"), the update's files
// ("pack/") and nothing else: anything new beside them was written outside.
struct Setup {
    std::string outer, base, pack;
    Setup() {
        outer = vfuzz::Base() + "update/";
        base = outer + "base/";
        pack = outer + "pack/";
        if (sodium_init() < 0 || !pub_PATH::UseSystemArchiver()) vfuzz::Fail("no libsodium or no 7za");
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        crypto_sign_keypair(pk, g_secret);
        Write(base + "update_key.pub", Hex(pk, sizeof pk) + "\n");
        fs::create_directories(base + "Tmp");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(setup.pack, ec);
    Write(setup.pack + "Lang/payload.txt", "payload\n");
    Write(setup.pack + vandrel::update::kManifest, manifest);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, data, size, g_secret);
    Write(setup.pack + vandrel::update::kSignature, Hex(sig, sizeof sig) + "\n");
    const std::string archive = setup.outer + "update.7z";
    fs::remove(archive, ec);
    if (pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), {"a", "-t7z", archive, "."}, setup.pack}) != 0)
        vfuzz::Fail("cannot pack the update");
    std::string error;
    const bool applied = vandrel::update::Apply(archive, setup.base, setup.base + "update_key.pub", error);
    for (const auto& e : fs::directory_iterator(setup.outer, ec)) {
        const std::string name = e.path().filename().string();
        if (name != "base" && name != "pack" && name != "update.7z") vfuzz::Fail("the update wrote outside the installation");
    }
    if (!fs::is_empty(setup.base + "Tmp", ec)) vfuzz::Fail("the update left its staging folder behind");
    if (applied && !fs::is_regular_file(setup.base + "Lang/payload.txt")) vfuzz::Fail("an applied update installed nothing");
    fs::remove_all(setup.base + "Lang", ec);
    fs::remove(setup.base + vandrel::update::kVersionFile, ec);  // every input starts from the same installation
    return 0;
}
