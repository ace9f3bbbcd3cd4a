#include "UpdatePackage.h"

#include "Reasons.h"
#include "Number.h"
#include "SafeArchive.h"
#include "TextFile.h"
#include "Text.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <sodium.h>

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vandrel::update {
namespace {

bool Init(std::string& error) {
    if (sodium_init() < 0) {
        error = "The cryptographic library cannot start";
        return false;
    }
    return true;
}

std::string Hex(const unsigned char* data, std::size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

bool FromHex(const std::string& text, unsigned char* out, std::size_t size) {
    std::size_t len = 0;
    const std::string t(vandrel::Trimmed(text));
    return sodium_hex2bin(out, size, t.c_str(), t.size(), nullptr, &len, nullptr) == 0 && len == size;
}

bool ValidPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    std::istringstream in(path);
    std::string c;
    while (std::getline(in, c, '/'))
        if (c.empty() || c == "." || c == "..") return false;
    return path != kManifest && path != kSignature;
}

// The user's own files, which no update may replace; compared without case,
// as installed files are looked up.
bool Reserved(const std::string& path) {
    const std::string first = QString::fromStdString(path.substr(0, path.find('/'))).toLower().toStdString();
    const bool folder = path.find('/') != std::string::npos;
    if (folder) return first == "data" || first == "tmp";
    return first == "vandrel.ini" || first == "data" || first == "tmp" ||
           first == QString::fromLatin1(kPublicKeyFile).toLower().toStdString() ||
           first == QString::fromLatin1(kVersionFile).toLower().toStdString();
}

bool ValidVersion(const std::string& version) {
    if (version.empty()) return false;
    std::istringstream in(version);
    std::string part;
    while (std::getline(in, part, '.'))
        if (part.empty() || !number::ParseInteger(part) || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
    return version.back() != '.';
}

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
    sodium_memzero(sk, sizeof sk);
    if (ok) {
        // The public key is trusted only while nobody but its owner can
        // change it (ReadTrustedKey); the secret one is its owner's alone.
        std::error_code pub, sec;
        fs::permissions(publicKeyFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::others_read, pub);
        fs::permissions(secretKeyFile, fs::perms::owner_read | fs::perms::owner_write, sec);
        if (pub || sec) {
            error = "Cannot set the permissions of the keys: " + (pub ? pub : sec).message();
            return false;
        }
    }
    return ok;
}

bool MakePackage(const std::string& folder, const std::string& secretKeyFile, const std::string& archive,
                 const std::string& version, std::string& error) {
    if (!Init(error)) return false;
    if (!ValidVersion(version)) {
        error = "The version of an update is dotted whole numbers, not " + version;
        return false;
    }
    std::string keyText;
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    if (!ReadWholeFile(secretKeyFile, keyText) || !FromHex(keyText, sk, sizeof sk)) {
        error = "Cannot read the secret key " + secretKeyFile;
        return false;
    }
    std::string manifest = "VERSION " + version + "\n";
    for (const std::string& rel : FilesBelow(folder)) {
        if (!ValidPath(rel) || Reserved(rel)) {
            error = "A file of the update cannot be named in the manifest: " + rel;
            return false;
        }
        bool ok = false;
        const std::string hash = Sha256Hex(folder + "/" + rel, ok);
        if (!ok) {
            error = "Cannot read " + rel;
            return false;
        }
        std::error_code ec;
        const auto size = fs::file_size(folder + "/" + rel, ec);
        if (ec) {
            error = "Cannot read " + rel;
            return false;
        }
        manifest += hash + "  " + std::to_string(size) + "  " + rel + "\n";
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), sk);
    sodium_memzero(sk, sizeof sk);

    QTemporaryDir meta;
    const std::string metaDir = meta.path().toStdString();
    if (!WriteFileAtomic(metaDir + "/" + kManifest, manifest, &error) ||
        !WriteFileAtomic(metaDir + "/" + kSignature, Hex(sig, sizeof sig) + "\n", &error))
        return false;
    std::error_code ec;
    fs::remove(archive, ec);
    const std::string absolute = fs::absolute(archive).string();
    // Not solid: each file is taken from the archive on its own when the
    // update is unpacked, and in a solid block that would unpack all the
    // files before it again.
    if (pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), {"a", "-t7z", "-ms=off", absolute, "."}, folder}) != 0 ||
        pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), {"a", "-t7z", absolute, kManifest, kSignature}, metaDir}) != 0) {
        error = "The archiver could not pack the update";
        return false;
    }
    return true;
}

std::string InstalledVersion(const std::string& baseFolder) {
    std::string text;
    if (!ReadWholeFile(pub_PATH::StripTrailingSlash(baseFolder) + "/" + kVersionFile, text)) return "0";
    const std::string line(vandrel::Trimmed(text.substr(0, text.find('\n'))));
    return line.empty() ? "0" : line;
}

int CompareVersions(const std::string& a, const std::string& b) {
    const bool va = ValidVersion(a), vb = ValidVersion(b);
    if (!va || !vb) return va == vb ? 0 : (va ? 1 : -1);
    std::istringstream ia(a), ib(b);
    std::string pa, pb;
    for (;;) {
        const bool more_a = static_cast<bool>(std::getline(ia, pa, '.'));
        const bool more_b = static_cast<bool>(std::getline(ib, pb, '.'));
        if (!more_a && !more_b) return 0;
        const long long na = more_a ? *number::ParseInteger(pa) : 0;
        const long long nb = more_b ? *number::ParseInteger(pb) : 0;
        if (na != nb) return na < nb ? -1 : 1;
    }
}

namespace {

// The manifest's line of one file: "<SHA-256>  <size>  <path>".
bool ParseFileLine(const std::string& line, std::string& hash, unsigned long long& size, std::string& path) {
    if (line.size() < 64 + 2 + 1 + 2 + 1 || line.compare(64, 2, "  ") != 0) return false;
    hash = line.substr(0, 64);
    if (hash.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    const std::size_t digits = line.find_first_not_of("0123456789", 66);
    if (digits == std::string::npos || digits == 66 || digits - 66 > 19 || line.compare(digits, 2, "  ") != 0) return false;
    const auto parsed = number::ParseInteger(line.substr(66, digits - 66));
    if (!parsed || *parsed < 0) return false;
    size = static_cast<unsigned long long>(*parsed);
    path = line.substr(digits + 2);
    return !path.empty();
}

}  // namespace

bool ReadManifest(const std::string& text, Manifest& manifest, std::string& error) {
    manifest = Manifest{};
    Manifest read;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line.rfind("VERSION ", 0) != 0 || !ValidVersion(line.substr(8))) {
        error = reason::Tagged(reason::kUpdateUnsigned, "The manifest of the update states no version");
        return false;
    }
    read.version = line.substr(8);
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::string hash, path;
        unsigned long long size = 0;
        if (!ParseFileLine(line, hash, size, path)) {
            error = reason::Tagged(reason::kUpdateDamaged, "The manifest of the update is malformed");
            return false;
        }
        if (!ValidPath(path)) {
            error = reason::Tagged(reason::kUpdateForbidden, "The update names a file outside the installation folder: " + path);
            return false;
        }
        if (Reserved(path)) {
            error = reason::Tagged(reason::kUpdateForbidden, "The update would replace a file of the user's own: " + path);
            return false;
        }
        read.files[path] = ManifestFile{hash, size};
    }
    manifest = std::move(read);
    return true;
}

namespace {

// An update unpacked into its private folder and checked.
using Listed = ManifestFile;

struct Staged {
    std::string folder;
    std::string version;
    std::map<std::string, Listed> listed;  // by relative path
    // Found installed already, every file in place: a start killed after it
    // had moved the update in and before it had forgotten it.
    bool installed = false;
};

// Apply's private folder in Tmp/; ".manifest" and ".old" beside it hold the
// manifest and the files an update replaces until it is in.
constexpr const char* kStagingPrefix = "Update staging";
constexpr const char* kAsideSuffix = ".old";

// The installation's public key. The installation folder is writable by the
// engineers of its group (the settings and the programs an update replaces
// live there), so any of them could put a key of his own in its place and
// sign whatever he likes as an update: the key counts only while nobody but
// the system's administrator or the owner of its folder can have written it.
bool ReadTrustedKey(const std::string& keyFile, std::string& text, std::string& error) {
    text.clear();
#if defined(Q_OS_UNIX)
    // Checked and read through one descriptor, so that what is read is what
    // was checked.
    const int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = reason::Tagged(reason::kUpdateNoKey, "The installation has no public key for updates");
        return false;
    }
    fs::path folder = fs::path(keyFile).parent_path();
    if (folder.empty()) folder = ".";
    struct stat key {}, owner {};
    const bool trusted = ::fstat(fd, &key) == 0 && ::stat(folder.c_str(), &owner) == 0 && S_ISREG(key.st_mode) &&
                         (key.st_uid == 0 || key.st_uid == owner.st_uid) && (key.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    char buffer[1024];
    ssize_t got = 0;
    while (trusted && text.size() < 4096 && (got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    if (!trusted) {
        error = reason::Tagged(reason::kUpdateUntrustedKey,
                               "The update key " + keyFile +
                                   " may be written by others than the administrator or the owner of its folder");
        return false;
    }
    if (got < 0) {
        error = reason::Tagged(reason::kUpdateNoKey, "The installation's public key for updates cannot be read");
        return false;
    }
    return true;
#else
    if (ReadWholeFile(keyFile, text)) return true;
    error = reason::Tagged(reason::kUpdateNoKey, "The installation has no public key for updates");
    return false;
#endif
}

// Whether every file of the update is in its place in the installation with
// the content the manifest gives.
bool AllInPlace(const std::string& base, const std::map<std::string, Listed>& listed) {
    for (const auto& [rel, file] : listed) {
        const fs::path target = fs::path(base) / rel;
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(target, ec)) || pub_PATH::IsThroughLinkBelow(target.string(), base) ||
            fs::file_size(target, ec) != file.size || ec)
            return false;
        bool ok = false;
        if (Sha256Hex(target.string(), ok) != file.hash || !ok) return false;
    }
    return true;
}

// The manifest and its signature are small: a line a file, and 64 bytes in
// hexadecimal.
constexpr unsigned long long kMaxManifestBytes = 4 * 1024 * 1024;
constexpr unsigned long long kMaxSignatureBytes = 1024;

// The archive's listing against its manifest: the same files, each of the
// size the manifest gives, and no folder that none of them is in.
bool ListingMatches(const std::vector<ArchiveEntry>& entries, const std::map<std::string, Listed>& listed,
                    std::string& error) {
    std::map<std::string, bool> seen;
    for (const ArchiveEntry& e : entries) {
        if (e.path == kManifest || e.path == kSignature) continue;
        if (e.folder) {
            const std::string prefix = e.path + "/";
            const bool holdsAFile = std::any_of(listed.begin(), listed.end(), [&](const auto& l) {
                return l.first.compare(0, prefix.size(), prefix) == 0;
            });
            if (!holdsAFile) {
                error = reason::Tagged(reason::kUpdateDamaged, "The update holds a folder that its manifest does not list: " + e.path);
                return false;
            }
            continue;
        }
        const auto it = listed.find(e.path);
        if (it == listed.end() || seen[e.path]) {
            error = reason::Tagged(reason::kUpdateDamaged, "The update holds a file that its manifest does not list: " + e.path);
            return false;
        }
        seen[e.path] = true;
        if (e.size != it->second.size) {
            error = reason::Tagged(reason::kUpdateDamaged, "A file of the update is not of the size its manifest gives: " + e.path);
            return false;
        }
    }
    for (const auto& [rel, file] : listed) {
        if (!seen[rel]) {
            error = reason::Tagged(reason::kUpdateDamaged, "A file listed in the manifest is missing from the update: " + rel);
            return false;
        }
    }
    return true;
}

// With `acceptInstalled`, an update whose version is the installed one and
// whose every file is in place is no refusal: `staged.installed` says so and
// nothing is unpacked.
bool Stage(const std::string& archive, const std::string& base, const std::string& publicKeyFile, Staged& staged,
           bool acceptInstalled, std::string& error, UnpackWatch* watch = nullptr) {
    if (!Init(error)) return false;
    std::string keyText;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    if (!ReadTrustedKey(publicKeyFile, keyText, error)) return false;
    if (!FromHex(keyText, pk, sizeof pk)) {
        error = reason::Tagged(reason::kUpdateNoKey, "The installation has no public key for updates");
        return false;
    }
    // Nothing of the update is unpacked before its signature verifies and its
    // listing matches what the signature covers: first the listing, then
    // the manifest and its signature alone.
    std::vector<ArchiveEntry> entries;
    if (!ListArchive(archive, entries, error)) return false;
    auto member = [&entries](const char* name, unsigned long long limit) {
        const auto count = std::count_if(entries.begin(), entries.end(), [&](const ArchiveEntry& e) { return e.path == name; });
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const ArchiveEntry& e) { return e.path == name; });
        return count == 1 && !it->folder && it->size <= limit;
    };
    if (!member(kManifest, kMaxManifestBytes) || !member(kSignature, kMaxSignatureBytes)) {
        error = reason::Tagged(reason::kUpdateUnsigned, "The update carries no signed manifest");
        return false;
    }
    const std::string metaFolder = staged.folder + ".manifest";
    const FolderRemoval metaCleanup(metaFolder);
    // Bounded by what they really unpack to, whatever the listing said.
    const SizeCap manifestCap{static_cast<std::int64_t>(kMaxManifestBytes), reason::kUpdateUnsigned};
    const SizeCap signatureCap{static_cast<std::int64_t>(kMaxSignatureBytes), reason::kUpdateUnsigned};
    if (!ExtractBounded(archive, metaFolder, {{kManifest, kManifest, manifestCap}, {kSignature, kSignature, signatureCap}},
                        {manifestCap.bytes + signatureCap.bytes, reason::kUpdateUnsigned}, error, watch))
        return false;

    std::string manifest, sigText;
    unsigned char sig[crypto_sign_BYTES];
    if (!ReadWholeFile(metaFolder + "/" + kManifest, manifest) || manifest.size() > kMaxManifestBytes ||
        !ReadWholeFile(metaFolder + "/" + kSignature, sigText) || !FromHex(sigText, sig, sizeof sig)) {
        error = reason::Tagged(reason::kUpdateUnsigned, "The update carries no signed manifest");
        return false;
    }
    if (crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), pk) != 0) {
        error = reason::Tagged(reason::kUpdateUnsigned, "The signature of the update does not verify");
        return false;
    }
    Manifest read;
    if (!ReadManifest(manifest, read, error)) return false;
    staged.version = read.version;
    staged.listed = std::move(read.files);
    const std::string installed = InstalledVersion(base);
    const int order = CompareVersions(staged.version, installed);
    if (order == 0 && acceptInstalled && AllInPlace(base, staged.listed)) {
        staged.installed = true;
        return true;
    }
    if (order <= 0) {
        error = reason::Tagged(reason::kUpdateNotNewer, "The update's version " + staged.version + " is not newer than the installed " + installed);
        return false;
    }
    if (!ListingMatches(entries, staged.listed, error)) return false;
    // Every file is bounded by the size its signed manifest gives, counted
    // as it is written, and the whole by MaxUnpackedMB.
    UnpackOptions options;
    options.keepPaths = true;
    options.listed = true;  // the listing read before the manifest
    options.fileCap = [&](const ArchiveEntry& file) {
        if (file.path == kManifest) return manifestCap;
        if (file.path == kSignature) return signatureCap;
        const auto it = staged.listed.find(file.path);
        return SizeCap{it == staged.listed.end() ? 0 : static_cast<std::int64_t>(it->second.size), reason::kUpdateDamaged};
    };
    options.watch = watch;
    if (!UnpackPrivately(archive, staged.folder, entries, error, options)) return false;
    for (const std::string& rel : FilesBelow(staged.folder)) {
        if (rel == kManifest || rel == kSignature) continue;
        const auto it = staged.listed.find(rel);
        if (it == staged.listed.end()) {
            error = reason::Tagged(reason::kUpdateDamaged, "The update holds a file that its manifest does not list: " + rel);
            return false;
        }
        bool ok = false;
        if (Sha256Hex(staged.folder + "/" + rel, ok) != it->second.hash || !ok) {
            error = reason::Tagged(reason::kUpdateDamaged, "A file of the update does not match its manifest: " + rel);
            return false;
        }
    }
    for (const auto& [rel, hash] : staged.listed) {
        if (!fs::is_regular_file(fs::symlink_status(staged.folder + "/" + rel))) {
            error = reason::Tagged(reason::kUpdateDamaged, "A file listed in the manifest is missing from the update: " + rel);
            return false;
        }
        const fs::path target = fs::path(base) / rel;
        if (fs::is_directory(fs::symlink_status(target)) || pub_PATH::IsThroughLinkBelow(target.string(), base)) {
            error = reason::Tagged(reason::kUpdateForbidden, "The update would replace a folder or write through a link: " + rel);
            return false;
        }
    }
    return true;
}

}  // namespace

bool Check(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
           std::string& error, UnpackWatch* watch) {
    const std::string base = pub_PATH::StripTrailingSlash(baseFolder);
    Staged staged;
    staged.folder = PrivateFolder(base + "/Tmp", "Update check");
    const FolderRemoval cleanup(staged.folder);
    return Stage(archive, base, publicKeyFile, staged, false, error, watch);
}

bool Apply(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
           std::string& error) {
    const std::string base = pub_PATH::StripTrailingSlash(baseFolder);
    Staged staged;
    staged.folder = PrivateFolder(base + "/Tmp", kStagingPrefix);
    const FolderRemoval cleanup(staged.folder);
    if (!Stage(archive, base, publicKeyFile, staged, true, error)) return false;
    if (staged.installed) return true;

    // The archive keeps the modes of whoever packed it, which say nothing of
    // who works with this installation: the files get the mode of any file
    // made here (the group's to replace in a shared installation),
    // executable where the update's file is.
    for (const auto& [rel, file] : staged.listed) {
        const fs::path from = fs::path(staged.folder) / rel;
        std::error_code ec;
        const bool executable = (fs::symlink_status(from, ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (!ec) fs::permissions(from, CreatedFilePermissions(executable), ec);
        if (ec) {
            error = reason::Tagged(reason::kUpdateInstall, "Cannot install " + rel + ": " + ec.message());
            return false;
        }
    }

    // Every check passed. Each file moves in by a rename in the same file
    // system; a file it replaces goes aside first, so that a failure half
    // way can put the installation back as it was.
    const std::string aside = staged.folder + kAsideSuffix;
    const FolderRemoval asideCleanup(aside);
    struct Moved {
        fs::path target;
        bool replaced;
        std::vector<fs::path> madeFolders;
    };
    std::vector<Moved> moved;
    auto rollback = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ec;
            fs::remove(it->target, ec);
            if (it->replaced) fs::rename(fs::path(aside) / fs::relative(it->target, base), it->target, ec);
            for (auto f = it->madeFolders.rbegin(); f != it->madeFolders.rend(); ++f) fs::remove(*f, ec);
        }
    };
    for (const auto& [rel, hash] : staged.listed) {
        const fs::path target = fs::path(base) / rel;
        Moved m{target, false, {}};
        std::error_code ec;
        for (fs::path p = target.parent_path(); !fs::exists(fs::symlink_status(p)); p = p.parent_path())
            m.madeFolders.insert(m.madeFolders.begin(), p);
        fs::create_directories(target.parent_path(), ec);
        if (!ec && fs::exists(fs::symlink_status(target))) {
            const fs::path keep = fs::path(aside) / rel;
            fs::create_directories(keep.parent_path(), ec);
            if (!ec) fs::rename(target, keep, ec);
            m.replaced = !ec;
        }
        if (!ec) fs::rename(staged.folder + "/" + rel, target, ec);
        if (ec) {
            // The file in hand is put back as well as those before it.
            if (m.replaced) {
                std::error_code ignored;
                fs::rename(fs::path(aside) / rel, target, ignored);
            }
            for (auto f = m.madeFolders.rbegin(); f != m.madeFolders.rend(); ++f) {
                std::error_code ignored;
                fs::remove(*f, ignored);
            }
            rollback();
            error = reason::Tagged(reason::kUpdateInstall, "Cannot install " + rel + ": " + ec.message());
            return false;
        }
        moved.push_back(std::move(m));
    }
    if (!WriteFileAtomic(base + "/" + kVersionFile, staged.version + "\n", &error)) {
        rollback();
        return false;
    }
    return true;
}

void RemoveUnfinishedApply(const std::string& baseFolder, bool putBack) {
    const std::string base = pub_PATH::StripTrailingSlash(baseFolder);
    const std::string tmp = base + "/Tmp";
    if (pub_PATH::IsThroughLinkBelow(tmp, base)) return;
    const std::string prefix = std::string(kStagingPrefix) + " ";
    std::vector<fs::path> left;
    std::error_code ec;
    for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) left.push_back(it->path());
    for (const fs::path& folder : left) {
        std::error_code ignored;
        const std::string name = folder.filename().string();
        const bool aside = name.size() > std::string(kAsideSuffix).size() &&
                           name.compare(name.size() - std::string(kAsideSuffix).size(), std::string::npos, kAsideSuffix) == 0;
        if (putBack && aside && fs::is_directory(fs::symlink_status(folder, ignored))) {
            // Each file kept aside is the installed one its update replaced.
            for (fs::recursive_directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
                std::error_code each;
                if (!it->is_regular_file(each) || it->is_symlink(each)) continue;
                const fs::path target = fs::path(base) / fs::relative(it->path(), folder, each);
                if (each || pub_PATH::IsThroughLinkBelow(target.string(), base) ||
                    fs::is_directory(fs::symlink_status(target, each)))
                    continue;
                fs::create_directories(target.parent_path(), each);
                if (!each) fs::rename(it->path(), target, each);
            }
        }
        fs::remove_all(folder, ignored);
    }
}

}  // namespace vandrel::update
