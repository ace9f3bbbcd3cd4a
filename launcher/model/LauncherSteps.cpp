/*
 * Reads and clears the pending update and records a refusal through the Stationdesk section of the
 * settings, takes an advisory lock on the installation folder, and deletes the files of Tmp/.
 */
#include "LauncherSteps.h"

#include "pub_INI.h"
#include "pub_PATH.h"

#include <QtGlobal>

#include <cerrno>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace launcher {

namespace {
constexpr const char* kSection = "Stationdesk";
}

std::string PendingUpdate() { return pub_INI::GetIni(kSection, "UpdateFile"); }

bool ClearPendingUpdate() { return pub_INI::SetIni(kSection, "UpdateFile", ""); }

bool RecordRefusedUpdate(const std::string& reason) { return pub_INI::SetIni(kSection, "UpdateRefused", reason); }

UpdateLock::UpdateLock(const std::string& baseFolder) {
#if defined(Q_OS_UNIX)
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and so the lock.
    m_fd = ::open(pub_PATH::StripTrailingSlash(baseFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    int locked = -1;
    // A wait cut short by a signal is tried again; any other failure closes the folder, and Held()
    // then reports false.
    while ((locked = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#else
    Q_UNUSED(baseFolder);
#endif
}

UpdateLock::~UpdateLock() {
#if defined(Q_OS_UNIX)
    if (m_fd >= 0) ::close(m_fd);
#endif
}

void EmptyTmp(const std::string& folder) {
    // Checked before listing, so a linked Tmp leaves its target untouched.
    if (pub_PATH::IsThroughLink(folder)) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->is_symlink(ignored) || it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace launcher
