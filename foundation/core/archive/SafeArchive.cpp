#include "SafeArchive.h"

#include "Reasons.h"
#include "Number.h"
#include "pub_CONV.h"
#include "pub_INI.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <QFile>
#include <QProcess>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

SizeCap UnpackedSizeCap() { return {UnpackedSizeLimit(), reason::kArchiveTooLarge}; }
SizeCap StationFileCap() { return {StationFileLimit(), reason::kArchiveStationTooLarge}; }
SizeCap ListFileCap() { return {ListFileLimit(), reason::kArchiveListTooLarge}; }

std::string CapRefusal(const SizeCap& cap, const std::string& what) {
    const std::int64_t megabyte = 1024 * 1024;
    const std::string mb = number::Integer(cap.bytes / megabyte);
    const std::string bound = cap.bytes % megabyte == 0 ? mb + " MB" : number::Integer(cap.bytes) + " bytes";
    return reason::Tagged(cap.tag, what + " unpacks to more than " + bound, mb);
}

bool Is7zFile(const std::string& file) {
    static const char kSignature[6] = {'7', 'z', '\xBC', '\xAF', '\x27', '\x1C'};
    char head[6] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(head, sizeof head) && std::equal(head, head + 6, kSignature);
}

std::string PrivateFolder(const std::string& parent, const std::string& prefix) {
    return pub_PATH::StripTrailingSlash(parent) + "/" + prefix + " " + pub_CONV::FileStamp() + " " +
           QUuid::createUuid().toString(QUuid::Id128).left(8).toStdString();
}

bool ListArchive(const std::string& archive, std::vector<ArchiveEntry>& entries, std::string& error) {
    entries.clear();
    // The archiver would open a gzip, whose size is whatever its last four
    // bytes claim, or any other type it knows: only 7z is handed to it.
    if (!Is7zFile(archive)) {
        error = reason::Tagged(reason::kArchiveWrongType, "The file is not a 7z archive: " + archive);
        return false;
    }
    const pub_SHELL::CommandLine command{pub_PATH::ArchiverPath(), {"l", "-t7z", "-slt", "-ba", archive}, {}};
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
                // "-rwxr-xr-x": the owner's execute bit is the fourth letter.
                current.executable = kind == '-' && blank + 4 < attrs.size() && attrs[blank + 4] == 'x';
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

ListingCheck ExpectFiles(std::function<bool(const std::string& name)> expected) {
    return [expected = std::move(expected)](const std::vector<ArchiveEntry>& entries, std::string& error) {
        std::vector<std::string> names;
        for (const ArchiveEntry& e : entries) {
            if (e.folder) continue;
            const std::string name = e.path.substr(e.path.find_last_of("/\\") + 1);
            if (!expected(name) || std::find(names.begin(), names.end(), name) != names.end()) {
                error = reason::Tagged(reason::kArchiveUnexpected, "The archive holds a file that is not expected here: " + e.path);
                return false;
            }
            names.push_back(name);
        }
        return true;
    };
}

namespace {

bool MakeFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder, ec)) || !fs::create_directories(folder, ec)) {
        error = reason::Tagged(reason::kArchiveFailed, "Cannot make the folder " + folder);
        return false;
    }
    return true;
}

// One member through the archiver's standard output into `target`, which
// must not exist yet (so that nothing is written through a link or over a
// file written before). The child is killed the moment the bytes it sent
// would pass a bound or the watcher asks to stop.
bool StreamMember(const std::string& archive, const ArchiveMember& member, const std::string& target,
                  const SizeCap& total, std::int64_t& written, std::string& error, UnpackWatch* watch) {
    QFile out(QString::fromStdString(target));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = reason::Tagged(reason::kArchiveUnsafe, "The archive unpacks two files to " + member.target);
        return false;
    }
    QProcess child;
    child.setProgram(QString::fromStdString(pub_PATH::ArchiverPath()));
    // -spd: the name is a name, not a wildcard; "--" ends the switches, so
    // that no name is read as one.
    child.setArguments({"x", "-so", "-t7z", "-spd", "-y", QString::fromStdString(archive), "--",
                        QString::fromStdString(member.path)});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(-1)) {
        error = reason::Tagged(reason::kArchiveFailed, "The archiver cannot be started: " + pub_PATH::ArchiverPath());
        return false;
    }
    auto refuse = [&](std::string why) {
        child.kill();
        child.waitForFinished(-1);
        error = std::move(why);
        return false;
    };
    std::int64_t fileBytes = 0;
    for (;;) {
        if (watch && watch->stop) return refuse(reason::Tagged(reason::kArchiveCancelled, "Unpacking stopped"));
        const QByteArray chunk = child.read(1 << 16);
        if (chunk.isEmpty()) {
            if (child.state() == QProcess::NotRunning && child.bytesAvailable() == 0) break;
            // A short wait, so that a stop is seen soon.
            child.waitForReadyRead(50);
            continue;
        }
        // Counted before they are written: no file and no folder ever holds
        // more than its bound.
        fileBytes += chunk.size();
        if (fileBytes > member.cap.bytes) return refuse(CapRefusal(member.cap, member.path));
        if (written + chunk.size() > total.bytes) return refuse(CapRefusal(total, "The archive"));
        if (out.write(chunk) != chunk.size())
            return refuse(reason::Tagged(reason::kFileWrite, "Cannot write " + target + ": " + out.errorString().toStdString()));
        written += chunk.size();
        if (watch) watch->written = written;
    }
    child.waitForFinished(-1);
    out.close();
    if (out.error() != QFileDevice::NoError)
        return refuse(reason::Tagged(reason::kFileWrite, "Cannot write " + target + ": " + out.errorString().toStdString()));
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        error = reason::Tagged(reason::kArchiveFailed, "The archiver could not unpack " + member.path + " (exit code " +
                                                           number::Integer(child.exitCode()) + ")");
        return false;
    }
    // The bytes came through a pipe: a program of the archive (an update's)
    // gets its execute bits here, where the archiver would have set them.
    if (member.executable) {
        std::error_code ec;
        fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, ec);
        if (ec) {
            error = reason::Tagged(reason::kFileWrite, "Cannot make " + target + " executable: " + ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace

bool ExtractBounded(const std::string& archive, const std::string& folder, const std::vector<ArchiveMember>& members,
                    const SizeCap& total, std::string& error, UnpackWatch* watch) {
    if (!Is7zFile(archive)) {
        error = reason::Tagged(reason::kArchiveWrongType, "The file is not a 7z archive: " + archive);
        return false;
    }
    if (!MakeFolder(folder, error)) return false;
    std::int64_t written = 0;
    for (const ArchiveMember& m : members) {
        std::error_code ec;
        const fs::path target = fs::path(folder) / m.target;
        fs::create_directories(target.parent_path(), ec);
        bool refused = true;
        if (ec) error = reason::Tagged(reason::kArchiveFailed, "Cannot make the folder of " + m.target);
        else if (pub_PATH::IsThroughLinkBelow(target.string(), folder))
            error = reason::Tagged(reason::kArchiveUnsafe, "The archive would write through a link: " + m.target);
        else refused = !StreamMember(archive, m, target.string(), total, written, error, watch);
        if (refused) {
            // What was written of a refused archive does not wait anywhere.
            fs::remove_all(folder, ec);
            return false;
        }
    }
    return true;
}

bool UnpackPrivately(const std::string& archive, const std::string& folder, std::vector<ArchiveEntry>& entries,
                     std::string& error, const UnpackOptions& options) {
    if (!options.listed && !ListArchive(archive, entries, error)) return false;
    if (options.check && !options.check(entries, error)) return false;
    const SizeCap total = options.total.bytes < 0 ? UnpackedSizeCap()
                                                  : SizeCap{options.total.bytes, options.total.tag ? options.total.tag : reason::kArchiveTooLarge};
    std::vector<ArchiveMember> members;
    for (const ArchiveEntry& e : entries) {
        if (e.folder) continue;
        const SizeCap cap = options.fileCap ? options.fileCap(e) : total;
        if (e.size > static_cast<unsigned long long>(cap.bytes)) {
            error = CapRefusal(cap, e.path);
            return false;
        }
        const std::string target = options.keepPaths ? e.path : e.path.substr(e.path.find_last_of("/\\") + 1);
        members.push_back({e.path, target, cap, e.executable});
    }
    // What the listing declares refuses early and cheaply; it bounds nothing.
    if (DeclaredSize(entries) > static_cast<unsigned long long>(total.bytes)) {
        error = CapRefusal(total, "The archive");
        return false;
    }
    if (!ExtractBounded(archive, folder, members, total, error, options.watch)) return false;
    // Folders of the archive, kept only where the paths are.
    std::error_code ec;
    if (options.keepPaths)
        for (auto e = entries.begin(); !ec && e != entries.end(); ++e)
            if (e->folder) fs::create_directories(fs::path(folder) / e->path, ec);
    if (ec) {
        error = reason::Tagged(reason::kArchiveFailed, "Cannot make the folders of the archive in " + folder);
        fs::remove_all(folder, ec);
        return false;
    }
    return true;
}

bool UnpackPrivately(const std::string& archive, const std::string& folder, bool keepPaths,
                     std::vector<ArchiveEntry>& entries, std::string& error, std::int64_t maxUnpackedBytes,
                     const ListingCheck& check) {
    UnpackOptions options;
    options.keepPaths = keepPaths;
    options.total = {maxUnpackedBytes, reason::kArchiveTooLarge};
    options.check = check;
    return UnpackPrivately(archive, folder, entries, error, options);
}

FolderRemoval::~FolderRemoval() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace vandrel
