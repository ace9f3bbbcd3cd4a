/*
 * Builds and installs signed update archives with libsodium. MakePackage hashes every file below a
 * folder into manifest lines, signs the manifest text with the secret key and has the archiver
 * pack the files, the manifest and its signature into one 7z archive. Apply unpacks such an
 * archive into a private staging folder under the installation's Tmp and verifies the signature
 * over the exact manifest bytes. It then checks names, hashes and targets before renaming any file
 * into place. GenerateKeyPair writes the keys as hex text files.
 */
#include "UpdatePackage.h"

#include "SafeArchive.h"
#include "TextFile.h"
#include "Text.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <sodium.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace vandrel::update {
namespace {

// sodium_init returns 0 on first start and 1 when already started, so only a negative result
// fails; the key and package functions call this first.
bool Init(std::string& error) {
    if (sodium_init() < 0) {
        error = "The cryptographic library cannot start";
        return false;
    }
    return true;
}

// sodium_bin2hex needs room for two digits per byte plus a terminating NUL, which pop_back
// removes: 32 bytes give a 64-character string.
std::string Hex(const unsigned char* data, std::size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

// The text is trimmed so the line end that key and signature files carry is not read as a digit;
// success also needs exactly `size` bytes decoded, so a short key is refused.
bool FromHex(const std::string& text, unsigned char* out, std::size_t size) {
    std::size_t len = 0;
    const std::string t(vandrel::Trimmed(text));
    return sodium_hex2bin(out, size, t.c_str(), t.size(), nullptr, &len, nullptr) == 0 && len == size;
}

// Accepts only relative forward-slash paths with no empty, "." or ".." piece and no colon or
// backslash: "bin/app" passes, "a//b" and "../x" fail. The manifest and signature names are
// refused so that no listed file can stand for them.
bool ValidPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    std::istringstream in(path);
    std::string c;
    while (std::getline(in, c, '/'))
        if (c.empty() || c == "." || c == "..") return false;
    return path != kManifest && path != kSignature;
}

// Sorted generic relative paths give the manifest the same order on every run and every platform;
// only regular files are listed.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string Sha256Hex(const std::string& file, bool& ok) {
    ok = false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> buffer(1 << 16);
    // Reads in 64 KiB blocks until the stream stops; the last, short block still counts through
    // gcount, so a file of any size, empty included, is hashed whole.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    ok = true;
    return Hex(digest, sizeof digest);
}

bool GenerateKeyPair(const std::string& publicKeyFile, const std::string& secretKeyFile, std::string& error) {
    if (!Init(error)) return false;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const bool ok = WriteFileAtomic(publicKeyFile, Hex(pk, sizeof pk) + "\n", &error) &&
                    WriteFileAtomic(secretKeyFile, Hex(sk, sizeof sk) + "\n", &error);
    // The secret key is wiped from the stack once written, and its file is then narrowed to owner
    // read and write.
    sodium_memzero(sk, sizeof sk);
    if (ok) fs::permissions(secretKeyFile, fs::perms::owner_read | fs::perms::owner_write);
    return ok;
}

bool MakePackage(const std::string& folder, const std::string& secretKeyFile, const std::string& archive,
                 std::string& error) {
    if (!Init(error)) return false;
    std::string keyText;
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    if (!ReadWholeFile(secretKeyFile, keyText) || !FromHex(keyText, sk, sizeof sk)) {
        error = "Cannot read the secret key " + secretKeyFile;
        return false;
    }
    std::string manifest;
    // Each line is 64 hex digits of SHA-256, two blanks and the path, the exact layout Apply
    // parses back.
    for (const std::string& rel : FilesBelow(folder)) {
        if (!ValidPath(rel)) {
            error = "A file of the update cannot be named in the manifest: " + rel;
            return false;
        }
        bool ok = false;
        const std::string hash = Sha256Hex(folder + "/" + rel, ok);
        if (!ok) {
            error = "Cannot read " + rel;
            return false;
        }
        manifest += hash + "  " + rel + "\n";
    }
    unsigned char sig[crypto_sign_BYTES];
    // The detached signature covers the manifest bytes as they are written, so Apply must verify
    // those same bytes unaltered.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), sk);
    sodium_memzero(sk, sizeof sk);

    // The manifest and signature go into a temporary folder of their own, deleted when `meta` goes
    // out of scope after packing, so they never mix with the update's files.
    QTemporaryDir meta;
    const std::string metaDir = meta.path().toStdString();
    if (!WriteFileAtomic(metaDir + "/" + kManifest, manifest, &error) ||
        !WriteFileAtomic(metaDir + "/" + kSignature, Hex(sig, sizeof sig) + "\n", &error))
        return false;
    std::error_code ec;
    // Any earlier archive is removed first, since the archiver's "a" command adds to an existing
    // archive instead of replacing it.
    fs::remove(archive, ec);
    const std::string absolute = fs::absolute(archive).string();
    // Two runs fill one archive: the first packs the folder's contents from inside it, the second
    // adds the manifest and signature from the temporary folder. The archive path is made absolute
    // because the runs name their inputs relative to different folders.
    if (pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), {"a", "-t7z", absolute, "."}, folder}) != 0 ||
        pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), {"a", "-t7z", absolute, kManifest, kSignature}, metaDir}) != 0) {
        error = "The archiver could not pack the update";
        return false;
    }
    return true;
}

bool Apply(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
           std::string& error) {
    if (!Init(error)) return false;
    std::string keyText;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    if (!ReadWholeFile(publicKeyFile, keyText) || !FromHex(keyText, pk, sizeof pk)) {
        error = "The installation has no public key for updates";
        return false;
    }
    const std::string base = pub_PATH::StripTrailingSlash(baseFolder);
    // Staging lies inside the installation folder, so the final renames stay on one file system;
    // FolderRemoval deletes it and whatever is left in it on every return.
    const std::string staging = PrivateFolder(base + "/Tmp", "Update staging");
    const FolderRemoval cleanup(staging);

    std::vector<ArchiveEntry> entries;
    if (!UnpackPrivately(archive, staging, true, entries, error)) return false;

    std::string manifest, sigText;
    unsigned char sig[crypto_sign_BYTES];
    if (!ReadWholeFile(staging + "/" + kManifest, manifest) || !ReadWholeFile(staging + "/" + kSignature, sigText) ||
        !FromHex(sigText, sig, sizeof sig)) {
        error = "The update carries no signed manifest";
        return false;
    }
    // Nothing in the manifest is acted on before the signature verifies against the installation's
    // public key.
    if (crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), pk) != 0) {
        error = "The signature of the update does not verify";
        return false;
    }
    std::map<std::string, std::string> listed;
    std::istringstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // A line needs 64 hash characters, two blanks at offsets 64 and 65, and at least one path
        // character from offset 66, so 67 is the shortest valid length.
        if (line.size() < 67 || line.compare(64, 2, "  ") != 0) {
            error = "The manifest of the update is malformed";
            return false;
        }
        const std::string path = line.substr(66);
        if (!ValidPath(path)) {
            error = "The update names a file outside the installation folder: " + path;
            return false;
        }
        // A path listed twice keeps the hash of its last line.
        listed[path] = line.substr(0, 64);
    }
    for (const std::string& rel : FilesBelow(staging)) {
        // The manifest and signature are unpacked into staging too; ValidPath refuses them as
        // listed names, so they are never installed.
        if (rel == kManifest || rel == kSignature) continue;
        const auto it = listed.find(rel);
        if (it == listed.end()) {
            error = "The update holds a file that its manifest does not list: " + rel;
            return false;
        }
        bool ok = false;
        // Sha256Hex returns an empty string on failure, so `ok` is checked as well. Every unpacked
        // file must be listed with a matching hash.
        if (Sha256Hex(staging + "/" + rel, ok) != it->second || !ok) {
            error = "A file of the update does not match its manifest: " + rel;
            return false;
        }
    }
    for (const auto& [rel, hash] : listed) {
        // The reverse check: each listed name must exist in staging as a regular file, not a link,
        // and must not land on an existing folder or link in the installation.
        if (!fs::is_regular_file(fs::symlink_status(staging + "/" + rel))) {
            error = "A file listed in the manifest is missing from the update: " + rel;
            return false;
        }
        const fs::path target = fs::path(base) / rel;
        if (fs::is_directory(fs::symlink_status(target)) || fs::is_symlink(fs::symlink_status(target))) {
            error = "The update would replace a folder or a link: " + rel;
            return false;
        }
    }
    // Every check passed: the files move in, each by a rename in the same
    // file system, so no file is ever half written.
    for (const auto& [rel, hash] : listed) {
        const fs::path target = fs::path(base) / rel;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        fs::rename(staging + "/" + rel, target, ec);
        if (ec) {
            error = "Cannot install " + rel + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace vandrel::update
