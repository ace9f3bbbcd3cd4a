// The locks of the operating system that every program of the workstation
// takes on a station document, whoever runs it: two engineers of the
// installation's group, or one engineer with and without a runtime folder,
// see the same locks.
//
// Both live in one lock file beside the document, `.<name>.lock` in the
// document's own folder (the data folder), made group-writable so that every
// engineer of the folder's group can take them; whoever can write the data
// folder can write the documents themselves, so squatting the lock file
// gives no one more than they had. The locks are record locks of the
// system, released with the process that held them, so a killed program
// never leaves one behind. The lock file itself is never removed: a file
// removed while another program waits on it would let two programs think
// they hold the same lock.
//
// - The guard (`GuardStationFile`) is held while a program reads and sets a
//   document's lock flag, and while it writes the document, from the first
//   byte of the temporary file to the rename over the document, so that two
//   editors opening the same station at the same moment cannot both find it
//   unlocked, no clean-up takes a save's temporary file for a leftover, and
//   no read-modify-write of one program interleaves with another's.
// - The session mark (`MarkStationSession`) is held by an editor for as long
//   as it has the station open, so that the manager's start-up release of
//   lock flags left by editors that did not end normally can tell a flag
//   whose editor still runs from one whose editor is gone.
//
// A thread that holds a lock may take it again; it goes when its last hold
// does. Locks held by this process count as its own for every thread.
// Failures come back as null: the lock could not be had in time, or the lock
// file cannot be made or opened (a folder the user cannot write, a lock file
// that is not a regular file).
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

// Waits up to `waitMs` for the guard; null when it could not be had. With
// `again` false, a guard that this process holds already counts as taken
// (for a clean-up, which must not act on its own program's save either).
std::unique_ptr<StationGuard> GuardStationFile(const std::string& path, int waitMs = 10000, bool again = true);

// When the guard of the document at `path` was taken by the program that
// holds it now, as seconds since the epoch; nullopt when no program holds it
// or the time cannot be read.
std::optional<long long> StationGuardTakenAt(const std::string& path);

class StationSessionMark {
public:
    ~StationSessionMark();
    StationSessionMark(const StationSessionMark&) = delete;
    StationSessionMark& operator=(const StationSessionMark&) = delete;

private:
    friend std::unique_ptr<StationSessionMark> MarkStationSession(const std::string&);
    explicit StationSessionMark(std::string key) : m_key(std::move(key)) {}
    std::string m_key;
};

// Marks the document at `path` as open in an editor of this program, at
// once; null when another program's editor has it marked, or the lock file
// cannot be used. This program may mark it again.
std::unique_ptr<StationSessionMark> MarkStationSession(const std::string& path);

// Whether an editor of another program (of any user) has the document at
// `path` marked as open. False when nobody does, when the lock file does
// not exist yet, or when only this program does.
bool IsStationSessionMarkedElsewhere(const std::string& path);

// The lock file of the document at `path`: `.<name>.lock` beside it.
std::string StationLockFilePath(const std::string& path);

}  // namespace vandrel
