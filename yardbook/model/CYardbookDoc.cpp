// Opening, locking, saving and closing the station document.
#include "CYardbookDoc.h"

#include "StationCode.h"
#include "StationFile.h"
#include "Text.h"
#include "YardbookText.h"
#include "pub_CONV.h"
#include "pub_XML.h"

#include <QDir>
#include <QFileInfo>

namespace yardbook {
namespace {

constexpr vandrel::LockFlagRule kLockFlagRule = vandrel::LockFlagRule::AboveZero;

}  // namespace

CYardbookDoc::CYardbookDoc(CYardbookApp& app, int stationCode) : m_app(app), m_stationCode(stationCode) {}

CYardbookDoc::~CYardbookDoc() { CloseStation(); }

// The first HEAD in document order, found without walking the whole document
// (an expression would visit every element of a large station).
xmlNodePtr CYardbookDoc::HeadElement() const {
    return m_doc ? vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(m_doc.get()), "HEAD") : nullptr;
}

bool CYardbookDoc::OpenStation() {
    if (m_stationCode < 1) {
        m_app.Report({Msg::NoStationCode});
        return false;
    }
    // Reopening a document this program still holds would find its own lock.
    if (m_lockedByUs) CloseStation();
    m_filePath = m_app.FindFile("Data/" + vandrel::StationCodeText(m_stationCode) + "_TRA.xml");
    vandrel::XmlDoc loaded = m_app.LoadXmlFile(m_filePath);
    if (!loaded) return false;
    m_doc = vandrel::Share(std::move(loaded));
    if (!LockStation()) return false;
    m_app.SetStationSource(m_doc);
    EnsureParksStructure();
    LoadStationHeader(m_stationCode);
    return true;
}

void CYardbookDoc::RestoreLockFlag(xmlNodePtr head, const std::optional<std::string>& previous) {
    if (previous) pub_XML::SetAttribute(m_doc.get(), head, "pr_locked", *previous);
    else xmlUnsetProp(head, BAD_CAST "pr_locked");
}

// The HEAD element whose flags and date are about to change; null, after
// message 45 or 8, when there is no document or no HEAD.
xmlNodePtr CYardbookDoc::HeadForLockFlag() {
    if (!m_doc) {
        m_app.Report({Msg::NoStationDocument});
        return nullptr;
    }
    const xmlNodePtr head = HeadElement();
    if (!head) m_app.Report({Msg::TagMissing, "HEAD"});
    return head;
}

bool CYardbookDoc::LockStation() {
    const auto fail = [this] {
        m_app.Report({Msg::LockNotSet});
        return false;
    };
    const auto lockedByOther = [this] {
        m_app.Report({Msg::LockedByOther});
        return false;
    };
    xmlNodePtr head = HeadForLockFlag();
    if (!head) return fail();
    // This editor reads the flag by its own rule (any number above 0 is
    // locked), in the document as loaded and in the file on disk alike.
    if (vandrel::IsLockedFlag(vandrel::Attr(head, "pr_locked"), kLockFlagRule)) return lockedByOther();
    // The flag is read from the file on disk under the document's guard:
    // the file may have been locked, or changed, by another program since it
    // was loaded, so the flag is set on the file as it is now, read afresh,
    // and no copy read before the lock is ever written.
    const vandrel::LockStep step = vandrel::LockStationFile(
        m_filePath,
        [&] {
            vandrel::XmlDoc fresh =
                vandrel::ParseStationFile(m_filePath, {vandrel::Blanks::Drop, true}, nullptr, &m_stamp);
            if (!fresh) return false;
            m_doc = vandrel::Share(std::move(fresh));
            head = HeadElement();
            if (!head) return false;
            const auto previous = vandrel::Attr(head, "pr_locked");
            if (!pub_XML::SetAttribute(m_doc.get(), head, "pr_locked", "1")) return false;
            m_locking = true;
            const bool saved = SaveStation(false);
            m_locking = false;
            if (!saved) RestoreLockFlag(head, previous);
            return saved;
        },
        kLockFlagRule, &m_mark);
    switch (step) {
        case vandrel::LockStep::Acquired: m_lockedByUs = true; return true;
        case vandrel::LockStep::LockedByOther: return lockedByOther();
        case vandrel::LockStep::Busy:
        case vandrel::LockStep::Unreadable:
        case vandrel::LockStep::SaveFailed: break;
    }
    return fail();
}

bool CYardbookDoc::UnlockStation() {
    if (!m_lockedByUs) return true;
    const auto fail = [this] {
        m_app.Report({Msg::LockNotCleared});
        return false;
    };
    const xmlNodePtr head = HeadForLockFlag();
    if (!head) return fail();
    const auto previous = vandrel::Attr(head, "pr_locked");
    if (!pub_XML::SetAttribute(m_doc.get(), head, "pr_locked", "0")) return fail();
    if (!SaveStation(false)) {
        RestoreLockFlag(head, previous);
        return fail();
    }
    m_lockedByUs = false;
    m_mark.reset();
    return true;
}

bool CYardbookDoc::StampDate() {
    const auto fail = [this] {
        m_app.Report({Msg::DateNotSet});
        return false;
    };
    const xmlNodePtr head = HeadForLockFlag();
    if (!head) return fail();
    if (!pub_XML::SetAttribute(m_doc.get(), head, "date_update", pub_CONV::DateStamp())) return fail();
    return true;
}

bool CYardbookDoc::SaveStation(bool stampDate) {
    if (!m_doc) return true;
    const auto fail = [this] {
        m_app.Report({Msg::SaveFailed, m_stationName});
        return false;
    };
    // A document whose lock this program does not hold belongs to another
    // editor now; writing it would overwrite that editor's work.
    if (!m_lockedByUs && !m_locking) return fail();
    if (stampDate) StampDate();
    if (m_filePath.empty()) {
        m_app.Report({Msg::SaveNoFileName, m_stationName});
        return false;
    }
    // The foundation's writer: the on-disk form, read back before the rename.
    // A file another program has written since this editor read or wrote
    // it is never written over: the save is refused and the window goes
    // back to what is on disk.
    if (!vandrel::WriteStationFile(m_doc.get(), m_filePath, vandrel::StationForm::OnDisk, &m_lastError, nullptr,
                                   &m_stamp))
        return fail();
    xmlFree(const_cast<xmlChar*>(m_doc->encoding));
    m_doc->encoding = xmlStrdup(BAD_CAST "windows-1251");
    ++m_saveCount;
    return true;
}

std::optional<std::string> CYardbookDoc::ReformatForSave() const {
    std::string text;
    if (!m_doc || !vandrel::StationOnDiskText(m_doc.get(), text)) return std::nullopt;
    return text;
}

bool CYardbookDoc::CommitChange() {
    if (SaveStation(true)) return true;
    RevertToDisk();
    return false;
}

void CYardbookDoc::RevertToDisk() {
    if (!m_doc || m_filePath.empty()) return;
    // The file still carries this program's lock flag, so the lock stays ours.
    vandrel::XmlDoc loaded = m_app.LoadXmlFile(m_filePath, &m_stamp);
    if (!loaded) return;
    m_doc = vandrel::Share(std::move(loaded));
    m_app.SetStationSource(m_doc);
    EnsureParksStructure();
}

void CYardbookDoc::CloseStation() {
    UnlockStation();
    if (m_app.StationSource() == m_doc) m_app.SetStationSource(nullptr);
    m_doc.reset();
}

void CYardbookDoc::LoadStationHeader(int code) {
    m_stationName.clear();
    m_stationTypeName.clear();
    if (code < 1) return;
    const auto plain = [&] {
        m_stationName = std::to_string(code);
        m_stationTypeName = "Станція";
    };
    const std::string path = m_app.FindFile("Dic/dic_STATION.xml");
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        m_app.Report({Msg::FileMissing, path});
        return plain();
    }
    vandrel::XmlDoc stations = m_app.LoadXmlFile(path);
    const xmlNodePtr station =
        stations ? vandrel::SelectFirst(stations.get(), "//STATION[@CODE=\"" + std::to_string(code) + "\"]") : nullptr;
    if (!station) return plain();
    std::string lang = m_app.LangCode().empty() ? std::string("UKR") : m_app.LangCode();
    const auto name = vandrel::Attr(station, "NAME_FULL_" + lang);
    if (!name) return plain();
    m_stationName = *name;
    const auto type = vandrel::Attr(station, "TYPE_CODE_REF");
    m_stationTypeName = type ? m_app.LookupName(*type, "dic_STATION_TYPE") : std::string("Станція");
}

}  // namespace yardbook
