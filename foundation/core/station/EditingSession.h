// An editor's hold on one station document, `Data/<code>_TRA.xml`: it opens
// the document (loads it, then takes the lock flag HEAD/pr_locked), and it
// closes it (clears the flag and leaves the file in its closed layout:
// windows-1251, a line break between every two adjacent tags). Every editor
// and the norms tool hold their station through one of these.
//
// The session owns its document (cls_XML). Failures come back as a
// SessionResult or false, with LastError() telling what happened; nothing is
// shown here and nothing is thrown. The window layer tells the user (see
// SessionMessage.h in the widgets).
#pragma once

#include "StationFile.h"
#include "cls_XML.h"

#include <string>

namespace vandrel {

enum class SessionResult {
    Opened,         // loaded and locked by this session; nothing to tell
    NotLoaded,      // not a station code, or the file cannot be read: nothing is
                    // shown (the editors end quietly), the file is as it was
    LockedByOther,  // another editor holds the flag: public message 4 of the
                    // program's language file; the file is byte for byte as it was
    LockFailed,     // the flag could not be read or set (no HEAD, a file that
                    // cannot be written, another program opening it at this
                    // moment): nothing is shown, LastError() says why
};

// The public message of the language file that tells the user of `result`;
// 0 when there is nothing to tell.
constexpr int PublicMessageOf(SessionResult result) { return result == SessionResult::LockedByOther ? 4 : 0; }

class EditingSession {
public:
    // `rule` is how this program reads the flag of a document it opens.
    explicit EditingSession(LockFlagRule rule = LockFlagRule::ExactlyOne) : m_rule(rule) {}
    ~EditingSession() { Close(); }
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    // Loads the document of `code`, then locks it. A session that is open
    // already is closed first.
    SessionResult Open(const std::string& code);

    // Locks the document Document() has loaded: under the document's guard,
    // reads the flag from the file on disk and, when it is clear and no
    // other program's editor has the document open, loads the file afresh,
    // sets the flag and saves at once without touching HEAD/date_update.
    // Opened when the flag is now ours. Every later save of Document()
    // refuses when another program has written the file in between.
    SessionResult Lock();

    enum class Unsaved { Keep, Drop };
    // Clears the flag (a save without a new date) and rewrites the file in
    // its closed layout. With Unsaved::Drop the file is read again first, so
    // that changes made in memory only do not reach it. Does nothing and
    // returns true when the session holds no lock; false when a read or a
    // write failed (the first failure is in LastError()).
    bool Close(Unsaved unsaved = Unsaved::Keep);

    bool IsOpen() const { return m_held; }
    cls_XML& Document() { return m_doc; }
    const cls_XML& Document() const { return m_doc; }
    const XmlError& LastError() const { return m_error; }

private:
    SessionResult Failed(SessionResult result);

    cls_XML m_doc;
    LockFlagRule m_rule;
    bool m_held = false;
    // The mark of an open editing session, held from Lock to Close.
    std::unique_ptr<StationSessionMark> m_mark;
    XmlError m_error;
};

}  // namespace vandrel
