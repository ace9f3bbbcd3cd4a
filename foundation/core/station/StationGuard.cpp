#include "StationGuard.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vandrel {
namespace {

// The two locks are single bytes of the lock file, so that an editor's
// session mark and another program's save of the same document never wait
// on each other.
constexpr long kGuardByte = 0;
constexpr long kSessionByte = 1;

#ifdef _WIN32
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

Handle OpenLockFile(const std::string& path) {
    const std::wstring name = QString::fromStdString(path).toStdWString();
    Handle h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return h;
}
void CloseLockFile(Handle h) { CloseHandle(h); }
bool TryLockByte(Handle h, long byte) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(byte);
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}
bool LockFailedForGood() { return GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING; }
void UnlockByte(Handle h, long byte) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(byte);
    UnlockFileEx(h, 0, 1, 0, &at);
}
// Windows has no test without taking: take and give back at once.
bool ByteLockedElsewhere(Handle h, long byte) {
    if (!TryLockByte(h, byte)) return true;
    UnlockByte(h, byte);
    return false;
}
void TouchLockFile(Handle h) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetFileTime(h, nullptr, nullptr, &now);
}
#else
using Handle = int;
constexpr Handle kNoHandle = -1;

// Record locks of the open file description (not of the process), so that
// they behave alike for every thread; the process-wide kind where the
// system has no other.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kGetLock = F_GETLK;
#endif

Handle OpenLockFile(const std::string& path) {
    // O_NOFOLLOW and O_NONBLOCK: a link or a pipe put in place of the lock
    // file is neither followed nor waited on.
    constexpr int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), flags);
    bool made = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0664);
        made = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags);
    }
    if (fd < 0) return kNoHandle;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNoHandle;
    }
    // Whatever the maker's umask, every engineer of the folder's group must
    // be able to take the locks of a file another one made.
    if (made) ::fchmod(fd, 0664);
    return fd;
}
void CloseLockFile(Handle fd) { ::close(fd); }
struct flock ByteRange(short type, long byte) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    range.l_pid = 0;
    return range;
}
bool TryLockByte(Handle fd, long byte) {
    struct flock range = ByteRange(F_WRLCK, byte);
    return ::fcntl(fd, kSetLock, &range) == 0;
}
bool LockFailedForGood() { return errno != EAGAIN && errno != EACCES && errno != EINTR; }
void UnlockByte(Handle fd, long byte) {
    struct flock range = ByteRange(F_UNLCK, byte);
    ::fcntl(fd, kSetLock, &range);
}
bool ByteLockedElsewhere(Handle fd, long byte) {
    struct flock range = ByteRange(F_WRLCK, byte);
    if (::fcntl(fd, kGetLock, &range) != 0) return false;
    return range.l_type != F_UNLCK;
}
// The lock file's time is the time its guard was last taken: the clean-up
// reads it to tell a running save's temporary file from an older leftover.
void TouchLockFile(Handle fd) { ::futimens(fd, nullptr); }
#endif

struct LockFile {
    Handle handle = kNoHandle;
    int guardHolds = 0;
    int sessionHolds = 0;
};

// The lock files this process has open, by their path; one open file a
// path, so that the process never waits on itself.
std::mutex& FilesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, LockFile>& Files() {
    static std::map<std::string, LockFile> files;
    return files;
}

// The entry of `lockPath`, its file opened when it was not; null when the
// lock file cannot be made or opened. The caller holds FilesMutex().
LockFile* Entry(const std::string& lockPath) {
    auto& files = Files();
    auto it = files.find(lockPath);
    if (it != files.end()) return &it->second;
    const Handle handle = OpenLockFile(lockPath);
    if (handle == kNoHandle) return nullptr;
    LockFile& entry = files[lockPath];
    entry.handle = handle;
    return &entry;
}

// Closes the file of an entry that holds nothing any more. The caller holds
// FilesMutex().
void DropIfUnused(const std::string& lockPath) {
    auto& files = Files();
    const auto it = files.find(lockPath);
    if (it == files.end() || it->second.guardHolds > 0 || it->second.sessionHolds > 0) return;
    CloseLockFile(it->second.handle);
    files.erase(it);
}

// Gives back one hold of the lock on `byte` that `holds` counts; the byte is
// unlocked with the last one, and the file closed when it holds nothing.
void Release(const std::string& lockPath, int LockFile::*holds, long byte) {
    const std::lock_guard<std::mutex> lock(FilesMutex());
    const auto it = Files().find(lockPath);
    if (it == Files().end()) return;
    if (--(it->second.*holds) == 0) UnlockByte(it->second.handle, byte);
    DropIfUnused(lockPath);
}

// Whether a program other than this one holds the lock on `byte`, or, with
// `ownCounts`, this one does; the file is opened for the look only when this
// process does not have it open already. Nullopt when it cannot be opened.
std::optional<bool> HeldElsewhere(const std::string& lockPath, int LockFile::*holds, long byte, bool ownCounts) {
    const std::lock_guard<std::mutex> lock(FilesMutex());
    const bool knownHere = Files().count(lockPath) > 0;
    LockFile* entry = Entry(lockPath);
    if (!entry) return std::nullopt;
    bool held = ownCounts && entry->*holds > 0;
#ifdef _WIN32
    // Taking and giving back at once finds this process's own lock too.
    held = held || (entry->*holds == 0 && ByteLockedElsewhere(entry->handle, byte));
#else
    held = held || ByteLockedElsewhere(entry->handle, byte);
#endif
    if (!knownHere) DropIfUnused(lockPath);
    return held;
}

}  // namespace

std::string StationLockFilePath(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    QString folder = info.absolutePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (!canonicalFolder.isEmpty()) folder = canonicalFolder;
    QString name = info.fileName();
    // Every spelling of the document's path takes the same lock, a link to
    // the document included.
    if (info.exists()) {
        const QFileInfo canonical(info.canonicalFilePath());
        folder = canonical.absolutePath();
        name = canonical.fileName();
    }
    return QDir(folder).filePath(QStringLiteral(".") + name + QStringLiteral(".lock")).toStdString();
}

StationGuard::~StationGuard() { Release(m_key, &LockFile::guardHolds, kGuardByte); }

std::unique_ptr<StationGuard> GuardStationFile(const std::string& path, int waitMs, bool again) {
    if (path.empty()) return nullptr;
    const std::string lockPath = StationLockFilePath(path);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(FilesMutex());
            LockFile* entry = Entry(lockPath);
            if (!entry) return nullptr;
            if (entry->guardHolds > 0) {
                if (!again) return nullptr;
                ++entry->guardHolds;
                return std::unique_ptr<StationGuard>(new StationGuard(lockPath));
            }
            if (TryLockByte(entry->handle, kGuardByte)) {
                ++entry->guardHolds;
                TouchLockFile(entry->handle);
                return std::unique_ptr<StationGuard>(new StationGuard(lockPath));
            }
            const bool forGood = LockFailedForGood();
            if (forGood || std::chrono::steady_clock::now() >= until) {
                DropIfUnused(lockPath);
                return nullptr;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<long long> StationGuardTakenAt(const std::string& path) {
    const std::string lockPath = StationLockFilePath(path);
    if (!HeldElsewhere(lockPath, &LockFile::guardHolds, kGuardByte, true).value_or(false)) return std::nullopt;
    const QFileInfo info(QString::fromStdString(lockPath));
    if (!info.exists()) return std::nullopt;
    return info.lastModified().toSecsSinceEpoch();
}

StationSessionMark::~StationSessionMark() { Release(m_key, &LockFile::sessionHolds, kSessionByte); }

std::unique_ptr<StationSessionMark> MarkStationSession(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string lockPath = StationLockFilePath(path);
    const std::lock_guard<std::mutex> lock(FilesMutex());
    LockFile* entry = Entry(lockPath);
    if (!entry) return nullptr;
    if (entry->sessionHolds == 0 && !TryLockByte(entry->handle, kSessionByte)) {
        DropIfUnused(lockPath);
        return nullptr;
    }
    ++entry->sessionHolds;
    return std::unique_ptr<StationSessionMark>(new StationSessionMark(lockPath));
}

bool IsStationSessionMarkedElsewhere(const std::string& path) {
    const std::string lockPath = StationLockFilePath(path);
    if (!QFileInfo::exists(QString::fromStdString(lockPath))) return false;
    return HeldElsewhere(lockPath, &LockFile::sessionHolds, kSessionByte, false).value_or(false);
}

}  // namespace vandrel
