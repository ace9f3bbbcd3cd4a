// The unpacking of an archive that has just arrived (the import list, the
// answer with the stations, a program update), run on a thread of its own
// so that the transfer window keeps moving and its cancel button keeps
// working while the archiver runs. The work is handed the watch of the
// unpacking: it counts the bytes written, and a stop kills the archiver and
// ends the work refused, its private folder removed.
// Failures are the work's own tagged reasons, read once it has finished.
#pragma once

#include "SafeArchive.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QThread;

namespace manager {

class UnpackJob {
public:
    using Work = std::function<bool(vandrel::UnpackWatch& watch, std::string& error)>;

    explicit UnpackJob(Work work);
    // Stops the work and waits for its end.
    ~UnpackJob();
    UnpackJob(const UnpackJob&) = delete;
    UnpackJob& operator=(const UnpackJob&) = delete;

    // Runs the work on its thread; once only.
    void Start();
    bool Started() const { return m_thread != nullptr; }
    bool Finished() const { return m_finished; }
    // Asks the work to stop and waits until it has ended.
    void Stop();
    // Whether the work ended and succeeded; its reason when it did not.
    bool Succeeded() const { return m_finished && m_succeeded; }
    const std::string& Error() const { return m_error; }
    std::int64_t Written() const { return m_watch.written; }

private:
    Work m_work;
    vandrel::UnpackWatch m_watch;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_finished{false};
    bool m_succeeded = false;  // written by the work before m_finished
    std::string m_error;       // the same
};

}  // namespace manager
