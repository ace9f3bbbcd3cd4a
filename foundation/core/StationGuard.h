// The advisory lock of the operating system that every program of the
// workstation holds while it reads and sets a station document's lock flag,
// so that two editors opening the same station at the same moment cannot both
// find it unlocked. It is named after the document's canonical path, so every
// spelling of the path takes the same lock.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace vandrel {

// Waits up to `waitMs` for the lock; null when it could not be had. The lock
// is released when the returned object goes.
std::unique_ptr<QLockFile> GuardStationFile(const std::string& path, int waitMs = 10000);

}  // namespace vandrel
