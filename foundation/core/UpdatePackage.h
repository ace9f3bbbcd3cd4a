// Signed program updates. An update archive holds the new program files, a
// MANIFEST of their SHA-256 and relative paths, and MANIFEST.sig, an Ed25519
// signature of the manifest. An installation applies an update only when the
// signature verifies against its public key (`update_key.pub` in the
// installation folder) and every file is listed, matches its hash and stays
// inside the installation folder. Key files hold the keys in hexadecimal.
#pragma once

#include <string>

namespace vandrel::update {

inline constexpr const char* kManifest = "MANIFEST";
inline constexpr const char* kSignature = "MANIFEST.sig";
inline constexpr const char* kPublicKeyFile = "update_key.pub";

bool GenerateKeyPair(const std::string& publicKeyFile, const std::string& secretKeyFile, std::string& error);

// Packs every file below `folder` with its manifest and signature into a new
// 7z `archive`.
bool MakePackage(const std::string& folder, const std::string& secretKeyFile, const std::string& archive,
                 std::string& error);

// Unpacks `archive` into a private folder of `baseFolder`'s Tmp/, checks it
// and only then moves its files into `baseFolder`. Nothing is installed when
// any check fails; the reason comes back in `error`.
bool Apply(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
           std::string& error);

std::string Sha256Hex(const std::string& file, bool& ok);

}  // namespace vandrel::update
