// Unpacking 7z archives that come from outside (a server's answer, a program
// update). The archiver is always told the type (7z) and a file that does
// not begin as a 7z archive is refused unread. The archive is listed first;
// one that holds an absolute path, a ".." component, a link or a device is
// refused before anything is written, and so is one whose listing declares
// more than a bound allows. The listing is only a cheap early refusal: what
// an archive declares is never the bound. Every file is then taken from the
// archiver's standard output and written here, its bytes counted as they
// come; the archiver is killed as soon as a file or the whole would pass its
// bound (an archive of a few kilobytes can hold gigabytes of zeros), and the
// folder, with all that was written, goes.
// What passes is unpacked into a folder of its own, which the caller then
// checks and moves from. Failures come back as false with a tagged reason.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vandrel {

struct ArchiveEntry {
    std::string path;  // as stored, "/" separated
    bool folder = false;
    unsigned long long size = 0;  // the unpacked size the archive declares; all ones when unreadable
    bool executable = false;      // a unix mode stored with it lets its owner run it
};

// A bound of the bytes an unpacking writes, and the tag of the reason a
// refusal at it gives (its value: the bound in megabytes).
struct SizeCap {
    std::int64_t bytes = 0;
    const char* tag = nullptr;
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
// The same bounds with the reasons that name them.
SizeCap UnpackedSizeCap();
SizeCap StationFileCap();
SizeCap ListFileCap();
// The refusal at `cap`: its tag with the bound in megabytes, and `what`.
std::string CapRefusal(const SizeCap& cap, const std::string& what);

// Shared between an unpacking and another thread that watches it (a window
// that shows its progress): setting `stop` kills the archiver and the
// unpacking ends refused, its folder removed; `written` counts the bytes
// written so far.
struct UnpackWatch {
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> written{0};
};

// Whether the file begins as a 7z archive does (its six signature bytes).
bool Is7zFile(const std::string& file);

// Lists the entries with the archiver; false when it is no 7z archive or
// holds an entry that must not be unpacked.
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
// by the name it unpacks to, is one `expected` accepts and no name comes
// twice. Folders are passed over.
ListingCheck ExpectFiles(std::function<bool(const std::string& name)> expected);

struct UnpackOptions {
    // The stored folders are kept ("x"), else every file lands in the
    // folder itself ("e").
    bool keepPaths = false;
    // All files together; UnpackedSizeCap() when its bytes are negative.
    SizeCap total{-1, nullptr};
    // The bound of one file; only the total's when empty.
    std::function<SizeCap(const ArchiveEntry& file)> fileCap;
    // Run on the listing before anything is unpacked.
    ListingCheck check;
    // The caller has listed the archive into `entries` already: it is not
    // listed again.
    bool listed = false;
    UnpackWatch* watch = nullptr;
};

// Unpacks into `folder`, which must not exist yet and is created; afterwards
// it holds regular files and folders only. An archive whose listing `check`
// refuses, or whose listing declares more than a bound, is refused before
// the folder is made; one that really unpacks to more is stopped at the
// bound. On any refusal the folder is gone again.
bool UnpackPrivately(const std::string& archive, const std::string& folder, std::vector<ArchiveEntry>& entries,
                     std::string& error, const UnpackOptions& options);
bool UnpackPrivately(const std::string& archive, const std::string& folder, bool keepPaths,
                     std::vector<ArchiveEntry>& entries, std::string& error, std::int64_t maxUnpackedBytes = -1,
                     const ListingCheck& check = {});

// One file to take from an archive: its path as the archive stores it,
// taken literally (no wildcards), the path it is written to below the
// folder, and the bound of the bytes it may really unpack to.
struct ArchiveMember {
    std::string path;
    std::string target;
    SizeCap cap;
    bool executable = false;  // unpacked with the execute bits of a new program file
};
// Writes `members` into `folder`, which must not exist yet and is created,
// each through the archiver's standard output with its bytes counted: a
// file that passes its cap, or all of them together `total`, stops the
// archiver at once. Nothing is looked up in the listing here. On any
// refusal the folder is gone again.
bool ExtractBounded(const std::string& archive, const std::string& folder, const std::vector<ArchiveMember>& members,
                    const SizeCap& total, std::string& error, UnpackWatch* watch = nullptr);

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
