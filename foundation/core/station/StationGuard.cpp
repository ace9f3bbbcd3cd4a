#include "StationGuard.h"

#include "pub_PATH.h"

#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <mutex>

namespace vandrel {
namespace {

struct Held {
    std::unique_ptr<QLockFile> lock;
    int holds = 0;
};

// The locks this process holds, by their key.
std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, Held>& HeldLocks() {
    static std::map<std::string, Held> held;
    return held;
}

std::string LockPath(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const std::string key = pub_PATH::InstallationKey(canonical.toStdString());
    return pub_PATH::RuntimeFilePath("vandrel-" + key + ".station.lock");
}

}  // namespace

StationGuard::~StationGuard() {
    const std::lock_guard<std::mutex> lock(HeldMutex());
    auto& held = HeldLocks();
    const auto it = held.find(m_key);
    if (it != held.end() && --it->second.holds == 0) held.erase(it);  // QLockFile unlocks as it goes
}

std::unique_ptr<StationGuard> GuardStationFile(const std::string& path, int waitMs, bool again) {
    const std::string lockPath = LockPath(path);
    if (lockPath.empty()) return nullptr;  // no folder for locks at all
    {
        const std::lock_guard<std::mutex> lock(HeldMutex());
        const auto it = HeldLocks().find(lockPath);
        if (it != HeldLocks().end()) {
            if (!again) return nullptr;
            ++it->second.holds;
            return std::unique_ptr<StationGuard>(new StationGuard(lockPath));
        }
    }
    auto file = std::make_unique<QLockFile>(QString::fromStdString(lockPath));
    file->setStaleLockTime(0);  // only a lock whose owner has ended is stale
    if (!file->tryLock(waitMs)) return nullptr;
    const std::lock_guard<std::mutex> lock(HeldMutex());
    Held& held = HeldLocks()[lockPath];
    if (!held.lock) held.lock = std::move(file);
    ++held.holds;
    return std::unique_ptr<StationGuard>(new StationGuard(lockPath));
}

std::optional<long long> StationGuardTakenAt(const std::string& path) {
    const std::string lockPath = LockPath(path);
    if (lockPath.empty()) return std::nullopt;
    QLockFile probe(QString::fromStdString(lockPath));
    qint64 pid = 0;
    QString host, application;
    if (!probe.getLockInfo(&pid, &host, &application)) return std::nullopt;
    const QFileInfo info(QString::fromStdString(lockPath));
    if (!info.exists()) return std::nullopt;
    return info.lastModified().toSecsSinceEpoch();
}

}  // namespace vandrel
