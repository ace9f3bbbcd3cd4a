/*
 * Derives a lock-file name from the station document's canonical path (its absolute path when the
 * file does not exist yet) and takes that QLockFile, which never counts as stale, within the wait.
 */
#include "StationGuard.h"

#include "pub_PATH.h"

#include <QFileInfo>
#include <QLockFile>

namespace vandrel {

std::unique_ptr<QLockFile> GuardStationFile(const std::string& path, int waitMs) {
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const std::string key = pub_PATH::InstallationKey(canonical.toStdString());
    auto guard = std::make_unique<QLockFile>(
        QString::fromStdString(pub_PATH::RuntimeFilePath("vandrel-" + key + ".station.lock")));
    guard->setStaleLockTime(0);
    if (!guard->tryLock(waitMs)) return nullptr;
    return guard;
}

}  // namespace vandrel
