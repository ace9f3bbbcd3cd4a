/*
 * Loads, locks, saves and re-encodes a station's document. It publishes the last-loaded station to
 * the whole program through two function-local statics: the header record, and a pointer to the
 * cls_XML that owns the open document. Load sets both; Convert refreshes the record only for the
 * owner. The destructor clears the owner pointer so OpenStationDocument never reaches a destroyed
 * instance. m_stamp is handed to every file read and write so the file layer can tell whether
 * another program wrote the file in between.
 */
#include "cls_XML.h"

#include "Reasons.h"
#include "Number.h"
#include "StationFile.h"
#include "Text.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_PUBLIC.h"
#include "pub_XML.h"


namespace {

std::shared_ptr<cls_STAT>& ProgramStation() {
    // Starts as an empty record and is only ever replaced by a record made with make_shared, so
    // CurrentStation never returns null.
    static std::shared_ptr<cls_STAT> station = std::make_shared<cls_STAT>();
    return station;
}

const cls_XML*& ProgramDocumentOwner() {
    static const cls_XML* owner = nullptr;
    return owner;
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

bool cls_XML::Fail(vandrel::CoreError code, const std::string& text, const std::string& description) {
    m_error = vandrel::XmlError(code, text, m_path, description);
    return false;
}

bool cls_XML::Load(const std::string& s_CODE) {
    m_code = s_CODE;
    // The document and stamp are dropped before any check, so a failed load leaves Source() null
    // and makes Save refuse. The owner pointer may still name this instance, and
    // OpenStationDocument then gives null.
    m_doc.reset();
    m_stamp = {};
    if (!pub_PATH::IsValidStationCode(s_CODE)) {
        m_path.clear();
        return Fail(vandrel::CoreError::NotStationCode, "Not a station code: " + s_CODE, "A station code is one to six digits");
    }
    m_path = pub_PATH::StationFilePath(s_CODE);
    vandrel::XmlDoc doc = vandrel::ParseStationFile(m_path, {vandrel::Blanks::Drop, true, true}, &m_error, &m_stamp);
    if (!doc) return false;
    m_doc = vandrel::Share(std::move(doc));
    ProgramDocumentOwner() = this;
    m_stat = std::make_shared<cls_STAT>(m_doc, vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "STATION"));
    ProgramStation() = m_stat;
    return true;
}

xmlNodePtr cls_XML::HeadElement() const {
    return m_doc ? vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "HEAD") : nullptr;
}

bool cls_XML::CheckVersion() {
    xmlNodePtr head = HeadElement();
    if (!head) return Fail(vandrel::CoreError::NoHead, "The document has no HEAD element", "The document's header is missing");
    pub_XML::SetAttribute(m_doc.get(), head, "version", pub_PUBLIC::VersionString());
    return true;
}

bool cls_XML::SetLocked(bool b_LOCKED, bool save) {
    xmlNodePtr head = HeadElement();
    if (!head) return Fail(vandrel::CoreError::NoHead, "The document has no HEAD element", "Without a header the document cannot be locked");
    pub_XML::SetAttribute(m_doc.get(), head, "pr_locked", b_LOCKED ? "1" : "0");
    // With `save` false only the attribute changes; Save(false) leaves date_update as it is.
    return !save || Save(false);
}

std::optional<bool> cls_XML::Locked() {
    // Reloading replaces this instance's document and stamp and makes it the program's owner
    // again, so the program-wide record changes too.
    if (!Load(m_code)) return std::nullopt;
    xmlNodePtr head = HeadElement();
    if (!head) {
        Fail(vandrel::CoreError::NoHead, "The document has no HEAD element", "Without a header the lock cannot be read");
        return std::nullopt;
    }
    return vandrel::IsLockedFlag(vandrel::Attr(head, "pr_locked"));
}

xmlNodePtr cls_XML::NewChild(xmlNodePtr x_EL, const std::string& s_TAG) {
    return pub_XML::AddChild(m_doc.get(), x_EL, s_TAG);
}

void cls_XML::CheckChild(xmlNodePtr x_EL, const std::string& s_TAG) {
    if (x_EL) pub_XML::GetOrAddChild(m_doc.get(), x_EL, s_TAG);
}

bool cls_XML::SetAttr(xmlNodePtr x_EL, const std::string& att_NAME, const std::string& att_VALUE) {
    return pub_XML::SetAttribute(m_doc.get(), x_EL, att_NAME, att_VALUE);
}

bool cls_XML::Save(bool b_UPDATE_DATE) {
    if (!m_doc || m_path.empty()) return Fail(vandrel::CoreError::NoDocument, "No document is loaded");
    if (b_UPDATE_DATE) {
        xmlNodePtr head = HeadElement();
        if (!head)
            return Fail(vandrel::CoreError::NoHead, "The document has no HEAD element",
                        "The date of the change cannot be recorded");
        pub_XML::SetAttribute(m_doc.get(), head, "date_update", pub_CONV::DateStamp());
    }
    return vandrel::WriteStationFile(m_doc.get(), m_path, vandrel::StationForm::AsLoaded, &m_error, nullptr, &m_stamp);
}

bool cls_XML::Convert() {
    if (!m_doc || m_path.empty()) return true;  // nothing was loaded from a file
    vandrel::XmlDoc reread;
    // The bytes written are read back into `reread`, which replaces the document. The record is
    // rebuilt because the old STATION element belongs to the old document.
    if (!vandrel::WriteStationFile(m_doc.get(), m_path, vandrel::StationForm::OnDisk, &m_error, &reread, &m_stamp))
        return false;
    m_doc = vandrel::Share(std::move(reread));
    m_stat = std::make_shared<cls_STAT>(m_doc, vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "STATION"));
    if (ProgramDocumentOwner() == this) ProgramStation() = m_stat;
    return true;
}

bool cls_XML::IsStationDocument(const std::string& path, std::string& why, const std::string& expectedCode) {
    vandrel::XmlError error;
    // Parses into a local document, so this static check touches neither the program's header
    // record nor its open document.
    const vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {vandrel::Blanks::Drop, true, true}, &error);
    if (!doc) {
        why = vandrel::reason::Tagged(error);
        return false;
    }
    const auto root = reinterpret_cast<xmlNodePtr>(doc.get());
    const xmlNodePtr station = vandrel::FindDescendant(root, "STATION");
    if (!vandrel::FindDescendant(root, "HEAD") || !station) {
        why = vandrel::reason::Tagged(vandrel::reason::kStationIncomplete, "The document has no HEAD or no STATION element");
        return false;
    }
    if (!expectedCode.empty()) {
        const std::string code = vandrel::AttrOr(station, "CODE");
        const auto own = vandrel::number::ParseInteger(code);
        // Codes are compared as integers, so CODE "5432" matches an expected "005432"; a CODE that
        // is not an integer never matches.
        if (!own || own != vandrel::number::ParseInteger(expectedCode)) {
            why = vandrel::reason::Tagged(vandrel::reason::kStationMismatch, "STATION CODE=\"" + code + "\"");
            return false;
        }
    }
    return true;
}

void cls_XML::Unload() {
    // Loading is synchronous here, so there is never a load to stop.
}
