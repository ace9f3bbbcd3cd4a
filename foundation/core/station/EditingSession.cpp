#include "EditingSession.h"

#include "pub_PATH.h"

namespace vandrel {

SessionResult EditingSession::Failed(SessionResult result) {
    m_error = m_doc.LastError();
    return result;
}

SessionResult EditingSession::Open(const std::string& code) {
    Close();
    m_error = XmlError{};
    if (!m_doc.Load(code)) return Failed(SessionResult::NotLoaded);
    return Lock();
}

SessionResult EditingSession::Lock() {
    m_error = XmlError{};
    const std::string code = m_doc.CodeLoaded();
    if (!pub_PATH::IsValidStationCode(code)) {
        m_error = XmlError(CoreError::NotStationCode, "Not a station code: " + code);
        return SessionResult::LockFailed;
    }
    // The document is read afresh under the guard, so that the flag is set
    // on what is on disk now and no copy read before is ever written.
    const std::string path = pub_PATH::StationFilePath(code);
    switch (LockStationFile(path, [&] { return m_doc.Load(code) && m_doc.SetLocked(true); }, m_rule, &m_mark)) {
        case LockStep::Acquired: m_held = true; return SessionResult::Opened;
        case LockStep::LockedByOther: return SessionResult::LockedByOther;
        case LockStep::Busy:
            m_error = XmlError(CoreError::Busy, "Another program is opening the document at this moment", path);
            return SessionResult::LockFailed;
        case LockStep::Unreadable:
            if (!m_doc.Load(code)) return Failed(SessionResult::LockFailed);
            m_error = XmlError(CoreError::NoHead, "The document has no HEAD element", path,
                               "Without a header the lock cannot be read");
            return SessionResult::LockFailed;
        case LockStep::SaveFailed: return Failed(SessionResult::LockFailed);
    }
    return SessionResult::LockFailed;
}

bool EditingSession::Close(Unsaved unsaved) {
    if (!m_held) return true;
    m_held = false;
    // The mark goes only once the flag is cleared on disk: until then the
    // station is this editor's.
    const std::unique_ptr<StationSessionMark> mark = std::move(m_mark);
    // Read (when dropping), unlock and rewrite in one hold of the guard:
    // no other program's save can fall between them.
    const auto guard = GuardStationFile(m_doc.FilePath());
    if (unsaved == Unsaved::Drop && !m_doc.Load(m_doc.CodeLoaded())) {
        m_error = m_doc.LastError();
        return false;
    }
    // The flag is cleared in the same write that leaves the closed layout.
    if (!m_doc.SetLocked(false, false)) {
        m_error = m_doc.LastError();
        return false;
    }
    if (m_doc.Convert()) return true;
    m_error = m_doc.LastError();
    // A document the closed layout cannot be written for (a name that has
    // no windows-1251 form) is at least unlocked as it was loaded; a file
    // another program has written meanwhile is left to that program.
    if (!m_error.Is(CoreError::ChangedOnDisk) && !m_error.Is(CoreError::Busy)) m_doc.Save(false);
    return false;
}

}  // namespace vandrel
