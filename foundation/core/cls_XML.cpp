/*
 * Loads a station's XML document from the file its code names, keeps it with a cls_STAT built on
 * its STATION element, and writes it back atomically. The last successful Load makes its object
 * the program's document owner and its station the one CurrentStation returns. Errors go through
 * Fail into m_error with a negative code. The lock is the HEAD attribute pr_locked in the file
 * itself, so Lock rereads the file before setting it.
 */
#include "cls_XML.h"

#include "Number.h"
#include "StationGuard.h"
#include "Text.h"
#include "TextFile.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_PUBLIC.h"

#include <QLockFile>
#include <QString>

namespace {

// Replaced by each successful Load and by the owner's Convert; it starts as an empty cls_STAT and
// is never set to null here.
std::shared_ptr<cls_STAT>& ProgramStation() {
    static std::shared_ptr<cls_STAT> station = std::make_shared<cls_STAT>();
    return station;
}

// A raw pointer that owns nothing, so the destructor must clear it; otherwise OpenStationDocument
// would reach a destroyed object.
const cls_XML*& ProgramDocumentOwner() {
    static const cls_XML* owner = nullptr;
    return owner;
}

// Only a value that parses as the number 1 counts: "1" and "1.0" lock, while a missing attribute,
// "0" or text that is no number do not.
bool IsLockedValue(const std::optional<std::string>& v) {
    const auto d = v ? vandrel::number::ParseDouble(*v) : std::nullopt;
    return d && *d == 1.0;
}

}  // namespace

std::shared_ptr<cls_STAT> CurrentStation() { return ProgramStation(); }

xmlDocPtr OpenStationDocument() {
    const cls_XML* owner = ProgramDocumentOwner();
    return owner ? owner->Source() : nullptr;
}

cls_XML::cls_XML() : m_stat(std::make_shared<cls_STAT>()) {}

cls_XML::~cls_XML() {
    if (ProgramDocumentOwner() == this) ProgramDocumentOwner() = nullptr;
}

bool cls_XML::Fail(int code, const std::string& text, const std::string& description) {
    m_error = vandrel::XmlError{};
    m_error.code = code;
    m_error.text = text;
    m_error.source = m_path;
    m_error.description = description;
    return false;
}

// The old document is dropped before the code is checked, so a failed Load leaves no document, and
// Save refuses until a later Load succeeds.
bool cls_XML::Load(const std::string& s_CODE) {
    m_code = s_CODE;
    m_doc.reset();
    if (!pub_PATH::IsValidStationCode(s_CODE)) {
        m_path.clear();
        return Fail(-10, "Not a station code: " + s_CODE, "A station code is one to six digits");
    }
    m_path = pub_PATH::StationFilePath(s_CODE);
    vandrel::XmlDoc doc = vandrel::ParseXmlFile(m_path, {vandrel::Blanks::Drop, true}, &m_error);
    if (!doc) return false;
    m_doc = vandrel::Share(std::move(doc));
    // Ownership moves here only after the parse succeeded; a failed Load leaves another object's
    // document published.
    ProgramDocumentOwner() = this;
    m_stat = std::make_shared<cls_STAT>(m_doc, vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "STATION"));
    ProgramStation() = m_stat;
    return true;
}

xmlNodePtr cls_XML::HeadElement() const {
    return m_doc ? vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "HEAD") : nullptr;
}

bool cls_XML::CheckVersion() {
    // Only the executable named Stationdesk, in any letter case, stamps its version into HEAD;
    // every other program gets true with the document untouched, and nothing is saved here.
    if (QString::fromStdString(pub_PATH::ExecutableBaseName()).compare("Stationdesk", Qt::CaseInsensitive) != 0)
        return true;
    xmlNodePtr head = HeadElement();
    if (!head) return Fail(-11, "The document has no HEAD element", "The document's header is missing");
    xmlSetProp(head, BAD_CAST "version", BAD_CAST pub_PUBLIC::VersionString().c_str());
    return true;
}

bool cls_XML::SetLocked(bool b_LOCKED) {
    xmlNodePtr head = HeadElement();
    if (!head) return Fail(-11, "The document has no HEAD element", "Without a header the document cannot be locked");
    xmlSetProp(head, BAD_CAST "pr_locked", BAD_CAST(b_LOCKED ? "1" : "0"));
    // Saves without touching date_update, so a lock change leaves the recorded change date as it
    // was.
    return Save(false);
}

std::optional<bool> cls_XML::Locked() {
    // Reloads from disk so the flag is what was last saved to the file; any unsaved change to this
    // object's document is lost.
    if (!Load(m_code)) return std::nullopt;
    xmlNodePtr head = HeadElement();
    if (!head) {
        Fail(-11, "The document has no HEAD element", "Without a header the lock cannot be read");
        return std::nullopt;
    }
    return IsLockedValue(vandrel::Attr(head, "pr_locked"));
}

cls_XML::LockResult cls_XML::Lock() {
    if (!pub_PATH::IsValidStationCode(m_code)) {
        Fail(-10, "Not a station code: " + m_code);
        return LockResult::Failed;
    }
    // The guard is kept until Lock returns, covering both the read of the flag and its write; a
    // null guard means nothing is read.
    const auto guard = vandrel::GuardStationFile(pub_PATH::StationFilePath(m_code));
    if (!guard) {
        Fail(-12, "Another program is opening the document at this moment");
        return LockResult::Failed;
    }
    const auto locked = Locked();
    if (!locked) return LockResult::Failed;
    // Any set flag is reported as another holder's, even one this object set earlier.
    if (*locked) return LockResult::LockedByOther;
    return SetLocked(true) ? LockResult::Acquired : LockResult::Failed;
}

xmlNodePtr cls_XML::NewChild(xmlNodePtr x_EL, const std::string& s_TAG) {
    if (!x_EL || !vandrel::IsValidXmlName(s_TAG)) return nullptr;
    return xmlNewChild(x_EL, nullptr, BAD_CAST s_TAG.c_str(), nullptr);
}

void cls_XML::CheckChild(xmlNodePtr x_EL, const std::string& s_TAG) {
    // Adds the child only when SelectFirst finds none, so calling it twice adds no second child.
    if (x_EL && !vandrel::SelectFirst(x_EL, s_TAG)) NewChild(x_EL, s_TAG);
}

bool cls_XML::SetAttr(xmlNodePtr x_EL, const std::string& att_NAME, const std::string& att_VALUE) {
    if (!x_EL || !vandrel::IsValidXmlName(att_NAME)) return false;
    return xmlSetProp(x_EL, BAD_CAST att_NAME.c_str(), BAD_CAST att_VALUE.c_str()) != nullptr;
}

bool cls_XML::WriteBytes(const std::string& bytes) {
    std::string error;
    if (!vandrel::WriteFileAtomic(m_path, bytes, &error))
        return Fail(-13, error, "The document was not saved; the file on disk is as it was");
    return true;
}

bool cls_XML::Save(bool b_UPDATE_DATE) {
    if (!m_doc || m_path.empty()) return Fail(-14, "No document is loaded");
    if (b_UPDATE_DATE) {
        xmlNodePtr head = HeadElement();
        if (!head) return Fail(-11, "The document has no HEAD element", "The date of the change cannot be recorded");
        xmlSetProp(head, BAD_CAST "date_update", BAD_CAST pub_CONV::DateStamp().c_str());
    }
    std::string error;
    vandrel::XmlError xmlError;
    bool serialised = true;
    const bool written = vandrel::WriteFileAtomic(
        m_path, [&](const auto& write) { return serialised = vandrel::SerializeDocTo(m_doc.get(), {}, write, &xmlError); },
        &error);
    if (!serialised) {
        m_error = xmlError;
        return false;
    }
    if (!written) return Fail(-13, error, "The document was not saved; the file on disk is as it was");
    return true;
}

bool cls_XML::Convert() {
    if (!m_doc || m_path.empty()) return true;  // nothing was loaded from a file
    xmlNodePtr root = xmlDocGetRootElement(m_doc.get());
    std::string body;
    if (!vandrel::SerializeNode(root, "windows-1251", body, &m_error)) return false;
    // The line breaks go in wherever "><" stands in the text, comments and
    // character data included: the text is rewritten, not the tree.
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    text.reserve(body.size() + body.size() / 16 + text.size());
    std::size_t from = 0;
    // Each "><" is split after its '>': a body of <a><b/></a> becomes <a>, CRLF, <b/>, CRLF, </a>;
    // from moves one past the '>' so the '<' starts the next piece.
    for (std::size_t pos; (pos = body.find("><", from)) != std::string::npos; from = pos + 1) {
        text.append(body, from, pos + 1 - from);
        text.append("\r\n");
    }
    text.append(body, from, std::string::npos);
    // The rewritten text is parsed again before it is written, so text the parser rejects never
    // reaches the file; the reparsed tree replaces the old one only after the write succeeded.
    vandrel::XmlDoc reread = vandrel::ParseXmlMemory(text, m_path, {vandrel::Blanks::Drop, false}, &m_error);
    if (!reread) return false;
    if (!WriteBytes(text)) return false;
    m_doc = vandrel::Share(std::move(reread));
    m_stat = std::make_shared<cls_STAT>(m_doc, vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "STATION"));
    if (ProgramDocumentOwner() == this) ProgramStation() = m_stat;
    return true;
}

// Parses the file on its own and needs HEAD and STATION somewhere below the document node; no
// member of this object is changed.
bool cls_XML::IsStationDocument(const std::string& path, std::string& why) {
    vandrel::XmlError error;
    const vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {vandrel::Blanks::Drop, true}, &error);
    if (!doc) {
        why = error.ToString();
        return false;
    }
    const auto root = reinterpret_cast<xmlNodePtr>(doc.get());
    if (!vandrel::FindDescendant(root, "HEAD") || !vandrel::FindDescendant(root, "STATION")) {
        why = "The document has no HEAD or no STATION element";
        return false;
    }
    return true;
}

void cls_XML::Unload() {
    // Loading is synchronous here, so there is never a load to stop.
}
