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
    // on what is on disk now.
    const std::string path = pub_PATH::StationFilePath(code);
    switch (LockStationFile(path, [&] { return m_doc.Load(code) && m_doc.SetLocked(true); }, m_rule)) {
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
    if (unsaved == Unsaved::Drop && !m_doc.Load(m_doc.CodeLoaded())) {
        m_error = m_doc.LastError();
        return false;
    }
    const bool unlocked = m_doc.SetLocked(false);
    if (!unlocked) m_error = m_doc.LastError();
    const bool converted = m_doc.Convert();
    // The first failure is the one to tell; a later write that succeeds
    // must not leave an empty reason behind.
    if (unlocked && !converted) m_error = m_doc.LastError();
    return converted && unlocked;
}

}  // namespace vandrel
