// Unpacking 7z archives that come from outside (a server's answer, a program
// update). The archive is listed first; one that holds an absolute path, a
// ".." component, a link or a device is refused before anything is written,
// and so is one whose files would unpack to more than a set number of bytes
// (an archive of a few kilobytes can hold gigabytes of zeros).
// What passes is unpacked into a folder of its own, which the caller then
// checks and moves from. Failures come back as false with a reason.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vandrel {

struct ArchiveEntry {
    std::string path;  // as stored, "/" separated
    bool folder = false;
    unsigned long long size = 0;  // the unpacked size the archive declares; all ones when unreadable
};

// The bound of an archive's unpacked size: `MaxUnpackedMB` of the section
// `Stationdesk` in the settings, 1024 MB when it is not set or not a
// positive whole number.
std::int64_t UnpackedSizeLimit();
// A bound in bytes read from `key` of the section `Stationdesk` as whole
// megabytes; `defaultMB` when the key is not set or not a positive number.
std::int64_t SizeLimitSetting(const char* key, std::int64_t defaultMB);
// The bounds of one file of an archive by what it is: a station document
// (`MaxStationMB`, 64 MB) and a list of stations (`MaxListMB`, 8 MB).
std::int64_t StationFileLimit();
std::int64_t ListFileLimit();

// Lists the entries with the archiver; false when it is no archive or holds
// an entry that must not be unpacked.
bool ListArchive(const std::string& archive, std::vector<ArchiveEntry>& entries, std::string& error);
// The part of ListArchive that reads the archiver's technical listing
// ("l -slt -ba"); kept apart so that it can be fed any text.
bool ParseArchiveListing(const std::string& output, std::vector<ArchiveEntry>& entries, std::string& error);

// The bytes `entries` unpack to, as their archive declares them; what comes
// from outside is measured by this before anything is unpacked.
unsigned long long DeclaredSize(const std::vector<ArchiveEntry>& entries);

// A check of an archive's listing made before anything of it is unpacked;
// false, with a tagged reason in `error`, refuses the archive.
using ListingCheck = std::function<bool(const std::vector<ArchiveEntry>& entries, std::string& error)>;

// The check for an archive unpacked without its folders ("e"): every file,
// by the name it unpacks to, is one `expected` accepts, no name comes twice,
// and each declares at most `maxFileBytes`. Folders are passed over.
ListingCheck ExpectFiles(std::function<bool(const std::string& name)> expected, std::int64_t maxFileBytes);

// Unpacks into `folder`, which must not exist yet and is created; with
// `keepPaths` the stored folders are kept ("x"), else every file lands in
// `folder` itself ("e"). Afterwards the folder holds regular files and
// folders only. An archive whose listed sizes add up to more than
// `maxUnpackedBytes` (UnpackedSizeLimit() when negative), or whose listing
// `check` refuses, is refused before the folder is made.
bool UnpackPrivately(const std::string& archive, const std::string& folder, bool keepPaths,
                     std::vector<ArchiveEntry>& entries, std::string& error, std::int64_t maxUnpackedBytes = -1,
                     const ListingCheck& check = {});

// Unpacks only the files of `names`, each a path as the archive stores it
// and taken literally (no wildcards), into `folder`, which must not exist
// yet and is created. The caller has checked their sizes on the listing.
bool ExtractMembers(const std::string& archive, const std::string& folder, const std::vector<std::string>& names,
                    std::string& error);

// A folder of its own for one unpacking, below `parent`.
std::string PrivateFolder(const std::string& parent, const std::string& prefix);

// Removes a private folder, with all it holds, when it goes out of scope.
class FolderRemoval {
public:
    explicit FolderRemoval(std::string folder) : m_folder(std::move(folder)) {}
    ~FolderRemoval();
    FolderRemoval(const FolderRemoval&) = delete;
    FolderRemoval& operator=(const FolderRemoval&) = delete;

private:
    std::string m_folder;
};

}  // namespace vandrel
