// The advisory lock of the operating system that every program of the
// workstation holds while it reads and sets a station document's lock flag,
// so that two editors opening the same station at the same moment cannot both
// find it unlocked, and while it writes the document, from the first byte of
// the temporary file to the rename over the document, so that no clean-up
// takes a save's temporary file for a leftover. It is named after the
// document's canonical path, so every spelling of the path takes the same
// lock. A thread that holds it may take it again (an editor saves while it
// holds the lock to set the flag); the lock goes when the last hold does.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vandrel {

class StationGuard {
public:
    ~StationGuard();
    StationGuard(const StationGuard&) = delete;
    StationGuard& operator=(const StationGuard&) = delete;

private:
    friend std::unique_ptr<StationGuard> GuardStationFile(const std::string&, int, bool);
    explicit StationGuard(std::string key) : m_key(std::move(key)) {}
    std::string m_key;
};

// Waits up to `waitMs` for the lock; null when it could not be had. With
// `again` false, a lock that this process holds already counts as taken
// (for a clean-up, which must not act on its own program's save either).
std::unique_ptr<StationGuard> GuardStationFile(const std::string& path, int waitMs = 10000, bool again = true);

// When the lock of the document at `path` was taken by the process that
// holds it now, as seconds since the epoch; nullopt when no process holds it
// or the time cannot be read.
std::optional<long long> StationGuardTakenAt(const std::string& path);

}  // namespace vandrel
