// Unpacking 7z archives that come from outside (a server's answer, a program
// update). The archive is listed first; one that holds an absolute path, a
// ".." component, a link or a device is refused before anything is written,
// and so is one whose files would unpack to more than a set number of bytes
// (an archive of a few kilobytes can hold gigabytes of zeros).
// What passes is unpacked into a folder of its own, which the caller then
// checks and moves from. Failures come back as false with a reason.
#pragma once

#include <cstdint>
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

// Lists the entries with the archiver; false when it is no archive or holds
// an entry that must not be unpacked.
bool ListArchive(const std::string& archive, std::vector<ArchiveEntry>& entries, std::string& error);
// The part of ListArchive that reads the archiver's technical listing
// ("l -slt -ba"); kept apart so that it can be fed any text.
bool ParseArchiveListing(const std::string& output, std::vector<ArchiveEntry>& entries, std::string& error);

// The bytes `entries` unpack to, as their archive declares them; what comes
// from outside is measured by this before anything is unpacked.
unsigned long long DeclaredSize(const std::vector<ArchiveEntry>& entries);

// Unpacks into `folder`, which must not exist yet and is created; with
// `keepPaths` the stored folders are kept ("x"), else every file lands in
// `folder` itself ("e"). Afterwards the folder holds regular files and
// folders only. An archive whose listed sizes add up to more than
// `maxUnpackedBytes` (UnpackedSizeLimit() when negative) is refused before
// the folder is made.
bool UnpackPrivately(const std::string& archive, const std::string& folder, bool keepPaths,
                     std::vector<ArchiveEntry>& entries, std::string& error, std::int64_t maxUnpackedBytes = -1);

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
