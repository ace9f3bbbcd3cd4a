#include "SafeArchive.h"

#include "Reasons.h"
#include "Number.h"
#include "pub_CONV.h"
#include "pub_INI.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace vandrel {
namespace {

bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.size() > 1 && path[1] == ':') return false;  // a drive letter
    std::string component;
    std::istringstream in(path);
    while (std::getline(in, component, '/')) {
        if (component == "..") return false;
        if (component.find('\\') != std::string::npos) {
            // A backslash separates folders on the platform that made the archive.
            std::istringstream inner(component);
            std::string piece;
            while (std::getline(inner, piece, '\\'))
                if (piece == "..") return false;
        }
    }
    return true;
}

}  // namespace

std::int64_t SizeLimitSetting(const char* key, std::int64_t defaultMB) {
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const auto mb = number::ParseInteger(pub_INI::GetIni("Stationdesk", key));
    return (mb && *mb > 0 && *mb < (INT64_MAX / kMegabyte) ? *mb : defaultMB) * kMegabyte;
}

std::int64_t UnpackedSizeLimit() { return SizeLimitSetting("MaxUnpackedMB", 1024); }
// The largest station documents in use are a few megabytes; a list of the
// stations of a whole railway is well below one.
std::int64_t StationFileLimit() { return SizeLimitSetting("MaxStationMB", 64); }
std::int64_t ListFileLimit() { return SizeLimitSetting("MaxListMB", 8); }

std::string PrivateFolder(const std::string& parent, const std::string& prefix) {
    return pub_PATH::StripTrailingSlash(parent) + "/" + prefix + " " + pub_CONV::FileStamp() + " " +
           QUuid::createUuid().toString(QUuid::Id128).left(8).toStdString();
}

bool ListArchive(const std::string& archive, std::vector<ArchiveEntry>& entries, std::string& error) {
    entries.clear();
    const pub_SHELL::CommandLine command{pub_PATH::ArchiverPath(), {"l", "-slt", "-ba", archive}, {}};
    std::string output;
    if (pub_SHELL::RunAndCapture(command, output) != 0) {
        error = reason::Tagged(reason::kArchiveUnreadable, "The file is not a 7z archive that can be read");
        return false;
    }
    return ParseArchiveListing(output, entries, error);
}

bool ParseArchiveListing(const std::string& output, std::vector<ArchiveEntry>& entries, std::string& error) {
    entries.clear();
    std::istringstream in(output);
    std::string line;
    ArchiveEntry current;
    bool have = false;
    auto flush = [&]() -> bool {
        if (!have) return true;
        have = false;
        if (!SafeRelative(current.path)) {
            error = reason::Tagged(reason::kArchiveUnsafe, "The archive holds a path that leaves its folder: " + current.path);
            return false;
        }
        entries.push_back(current);
        return true;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Path = ", 0) == 0) {
            if (!flush()) return false;
            current = ArchiveEntry{line.substr(7), false};
            have = true;
        } else if (have && line.rfind("Size = ", 0) == 0) {
            // Folders may state no size at all; a size that cannot be read
            // counts as too large for any limit.
            const std::string text = line.substr(7);
            const auto size = text.empty() ? std::optional<long long>(0) : number::ParseInteger(text);
            current.size = size && *size >= 0 ? static_cast<unsigned long long>(*size) : ~0ull;
        } else if (have && line.rfind("Attributes = ", 0) == 0) {
            // "A", "D", or the letters followed by a unix mode such as
            // "A -rw-r--r--": a mode of a link or a device is refused.
            const std::string attrs = line.substr(13);
            const auto blank = attrs.find(' ');
            const std::string letters = attrs.substr(0, blank);
            current.folder = letters.find('D') != std::string::npos;
            if (blank != std::string::npos && blank + 1 < attrs.size()) {
                const char kind = attrs[blank + 1];
                if (kind != '-' && kind != 'd') {
                    error = reason::Tagged(reason::kArchiveUnsafe, "The archive holds a link or a device: " + current.path);
                    return false;
                }
            }
        }
    }
    return flush();
}

unsigned long long DeclaredSize(const std::vector<ArchiveEntry>& entries) {
    unsigned long long total = 0;
    for (const ArchiveEntry& e : entries) total = e.size > ~0ull - total ? ~0ull : total + e.size;
    return total;
}

ListingCheck ExpectFiles(std::function<bool(const std::string& name)> expected, std::int64_t maxFileBytes) {
    return [expected = std::move(expected), maxFileBytes](const std::vector<ArchiveEntry>& entries, std::string& error) {
        std::vector<std::string> names;
        for (const ArchiveEntry& e : entries) {
            if (e.folder) continue;
            const std::string name = e.path.substr(e.path.find_last_of("/\\") + 1);
            if (!expected(name) || std::find(names.begin(), names.end(), name) != names.end()) {
                error = reason::Tagged(reason::kArchiveUnexpected, "The archive holds a file that is not expected here: " + e.path);
                return false;
            }
            if (e.size > static_cast<unsigned long long>(maxFileBytes)) {
                error = reason::Tagged(reason::kArchiveFileTooLarge,
                                       e.path + " unpacks to more than " + number::Integer(maxFileBytes / (1024 * 1024)) + " MB");
                return false;
            }
            names.push_back(name);
        }
        return true;
    };
}

bool ExtractMembers(const std::string& archive, const std::string& folder, const std::vector<std::string>& names,
                    std::string& error) {
    std::error_code ec;
    if (fs::exists(folder, ec) || !fs::create_directories(folder, ec)) {
        error = reason::Tagged(reason::kArchiveFailed, "Cannot make the folder " + folder);
        return false;
    }
    // -spd: the names are names, not wildcards; "--" ends the switches, so
    // that no name is read as one.
    std::vector<std::string> args{"x", archive, "-spd", "-aoa", "-o" + pub_PATH::StripTrailingSlash(folder), "--"};
    args.insert(args.end(), names.begin(), names.end());
    if (pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), args, {}}) != 0) {
        error = reason::Tagged(reason::kArchiveFailed, "The archiver could not unpack the archive");
        return false;
    }
    return true;
}

bool UnpackPrivately(const std::string& archive, const std::string& folder, bool keepPaths,
                     std::vector<ArchiveEntry>& entries, std::string& error, std::int64_t maxUnpackedBytes,
                     const ListingCheck& check) {
    if (!ListArchive(archive, entries, error)) return false;
    if (check && !check(entries, error)) return false;
    const std::int64_t limit = maxUnpackedBytes < 0 ? UnpackedSizeLimit() : maxUnpackedBytes;
    if (DeclaredSize(entries) > static_cast<unsigned long long>(limit)) {
        error = reason::Tagged(reason::kArchiveTooLarge,
                               "The archive unpacks to more than " + number::Integer(limit / (1024 * 1024)) + " MB");
        return false;
    }
    std::error_code ec;
    if (fs::exists(folder, ec) || !fs::create_directories(folder, ec)) {
        error = reason::Tagged(reason::kArchiveFailed, "Cannot make the folder " + folder);
        return false;
    }
    if (pub_SHELL::ExtractArchive(archive, folder, keepPaths ? "x" : "e") != 0) {
        error = reason::Tagged(reason::kArchiveFailed, "The archiver could not unpack the archive");
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto status = it->symlink_status(ec);
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) {
            error = reason::Tagged(reason::kArchiveUnsafe, "The archive unpacked something that is neither a file nor a folder: " + it->path().string());
            return false;
        }
    }
    if (ec) {
        error = reason::Tagged(reason::kArchiveFailed, "Cannot read the unpacked folder " + folder);
        return false;
    }
    return true;
}

FolderRemoval::~FolderRemoval() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace vandrel
