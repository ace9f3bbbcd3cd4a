#include "UnpackJob.h"

#include <QThread>

namespace manager {

UnpackJob::UnpackJob(Work work) : m_work(std::move(work)) {}

UnpackJob::~UnpackJob() { Stop(); }

void UnpackJob::Start() {
    if (m_thread) return;
    // A QThread, not a bare thread: the archiver's process needs the event
    // dispatcher a QThread brings, even when nothing waits in its loop.
    m_thread.reset(QThread::create([this] {
        m_succeeded = m_work(m_watch, m_error);
        m_finished = true;
    }));
    m_thread->start();
}

void UnpackJob::Stop() {
    if (!m_thread) return;
    m_watch.stop = true;
    m_thread->wait();
}

}  // namespace manager
