// Signed program updates. An update archive holds the new program files, a
// MANIFEST (a first line "VERSION <n.n.n>", then a line "<SHA-256>  <size>
// <relative path>" for every file, the three separated by two blanks) and
// MANIFEST.sig, an Ed25519 signature of the manifest. Of an archive that
// arrives, the listing is read first and only the manifest and its signature
// are unpacked; the rest is unpacked once the signature verifies and the
// listing holds exactly the files of the manifest, of the sizes it gives,
// and no file may unpack to a byte more than its manifest gives.
// An installation applies an update only when the signature verifies against
// its public key (`update_key.pub` in the installation folder, trusted only
// while nobody but the administrator or the folder's owner can change it:
// owned by one of them, writable by nobody else), its version
// is newer than the installed one (the file VERSION of the installation
// folder), and every file is listed, matches its hash, stays inside the
// installation folder, reaches it through no link, and is none of the user's
// own: `vandrel.ini`, `Data/`, `Tmp/`, `update_key.pub`, `VERSION`.
// Key files hold the keys in hexadecimal.
#pragma once

#include <map>
#include <string>

namespace vandrel {
struct UnpackWatch;
}

namespace vandrel::update {

inline constexpr const char* kManifest = "MANIFEST";
inline constexpr const char* kSignature = "MANIFEST.sig";
inline constexpr const char* kPublicKeyFile = "update_key.pub";
inline constexpr const char* kVersionFile = "VERSION";

bool GenerateKeyPair(const std::string& publicKeyFile, const std::string& secretKeyFile, std::string& error);

// Packs every file below `folder` with its manifest of `version` ("1.2.0")
// and signature into a new 7z `archive`.
bool MakePackage(const std::string& folder, const std::string& secretKeyFile, const std::string& archive,
                 const std::string& version, std::string& error);

// Unpacks `archive` into a private folder of `baseFolder`'s Tmp/ and makes
// every check of Apply without changing the installation; the private
// folder is removed again. For an update as it arrives from the server;
// `watch` may stop it from another thread.
bool Check(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
           std::string& error, UnpackWatch* watch = nullptr);

// Checks the update as Check does and only then moves its files into
// `baseFolder`, all or nothing: a file it replaces is kept aside until every
// file is in, and when a move fails everything moved so far is put back.
// On success the installation's VERSION becomes the update's. An update
// found installed already (its version is the installed one and every file
// of it is in place, as after a start killed before it forgot the update) is
// applied as it stands: true, nothing moved. The reason of a refusal comes
// back in `error`.
bool Apply(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
           std::string& error);

// What an Apply killed on its way left in `baseFolder`'s Tmp/: its private
// folders go. With `putBack`, the installed files it had set aside go back
// to their places first (for when the update it was applying is not going
// to be finished); without, they were replaced for good. Call it where no
// Apply runs on the installation at the same time. Fails in no way of its
// own: what cannot be removed stays.
void RemoveUnfinishedApply(const std::string& baseFolder, bool putBack);

// The installed version: the first line of `baseFolder`/VERSION, "0" when
// there is none.
std::string InstalledVersion(const std::string& baseFolder);

// A manifest as read: its version and every file's SHA-256 and size by
// relative path.
struct ManifestFile {
    std::string hash;  // SHA-256, hexadecimal
    unsigned long long size = 0;
};
struct Manifest {
    std::string version;
    std::map<std::string, ManifestFile> files;
};
// Reads a manifest's text (whose signature has verified) and checks its
// version and every path: inside the installation folder and none of the
// user's own files. False, with the tagged reason in `error`, on the first
// fault; `manifest` then holds nothing.
bool ReadManifest(const std::string& text, Manifest& manifest, std::string& error);
// Orders dotted versions by their numbers: -1, 0 or 1; a version that is not
// dotted whole numbers is older than any that is.
int CompareVersions(const std::string& a, const std::string& b);

std::string Sha256Hex(const std::string& file, bool& ok);

}  // namespace vandrel::update
