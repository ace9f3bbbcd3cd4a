#include "StationGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace vandrel {

std::unique_ptr<QLockFile> GuardStationFile(const std::string& path, int waitMs) {
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    auto guard = std::make_unique<QLockFile>(QDir::tempPath() + "/vandrel-" + QString::fromLatin1(key) + ".station.lock");
    guard->setStaleLockTime(0);
    if (!guard->tryLock(waitMs)) return nullptr;
    return guard;
}

}  // namespace vandrel
