// Opening, locking, saving and closing the station document.
#include "CYardbookDoc.h"

#include "CNumber.h"
#include "StationGuard.h"
#include "Text.h"
#include "TextFile.h"
#include "YardbookText.h"
#include "pub_CONV.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cstdio>

namespace yardbook {
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

std::string SixDigits(int code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06d", code);
    return buffer;
}

bool FlagSet(const std::optional<std::string>& value) {
    return value && cnumber::CInt(vandrel::Trimmed(*value)) > 0;
}

// The lock flag as the file on disk has it now; nullopt when it cannot be read.
std::optional<bool> LockedOnDisk(const std::string& path) {
    vandrel::XmlDoc disk = vandrel::ParseXmlFile(path, {vandrel::Blanks::Drop, true});
    if (!disk) return std::nullopt;
    const xmlNodePtr head = vandrel::SelectFirst(disk.get(), "//HEAD");
    if (!head) return std::nullopt;
    return FlagSet(vandrel::Attr(head, "pr_locked"));
}

}  // namespace

CYardbookDoc::CYardbookDoc(CYardbookApp& app, int stationCode) : m_app(app), m_stationCode(stationCode) {}

CYardbookDoc::~CYardbookDoc() { CloseStation(); }

xmlNodePtr CYardbookDoc::HeadElement() const { return m_doc ? vandrel::SelectFirst(m_doc.get(), "//HEAD") : nullptr; }

bool CYardbookDoc::OpenStation() {
    if (m_stationCode < 1) {
        m_app.Notify(37, BuiltIn::Error, "Неможливо відкрити XML документ станції.||Не задана ЄСР станції.");
        return false;
    }
    // Reopening a document this program still holds would find its own lock.
    if (m_lockedByUs) CloseStation();
    m_filePath = m_app.FindFile("Data/" + SixDigits(m_stationCode) + "_TRA.xml");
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
    if (previous) xmlSetProp(head, BAD_CAST "pr_locked", BAD_CAST previous->c_str());
    else xmlUnsetProp(head, BAD_CAST "pr_locked");
}

// The HEAD element whose flags and date are about to change; null, after
// message 45 or 8, when there is no document or no HEAD.
xmlNodePtr CYardbookDoc::HeadForLockFlag() {
    if (!m_doc) {
        m_app.Notify(45, BuiltIn::Error, "Не заданий XML документ станції.");
        return nullptr;
    }
    const xmlNodePtr head = HeadElement();
    if (!head) m_app.Notify(8, BuiltIn::Error, "Не знайдено тега HEAD у XML документі станції.", "HEAD");
    return head;
}

bool CYardbookDoc::LockStation() {
    const auto fail = [this] {
        m_app.Notify(47, BuiltIn::Error, "Помилка встановлення ознаки блокування файлу обраного роздільного пункту.");
        return false;
    };
    const xmlNodePtr head = HeadForLockFlag();
    if (!head) return fail();
    const auto guard = vandrel::GuardStationFile(m_filePath);
    if (!guard) return fail();
    // The file may have been locked by another editor since it was loaded.
    const std::optional<bool> onDisk = LockedOnDisk(m_filePath);
    if (FlagSet(vandrel::Attr(head, "pr_locked")) || onDisk.value_or(false)) {
        m_app.Notify(46, BuiltIn::Error,
                     "Файл обраного роздільного пункту ||в поточний момент заблокований іншим редактором.||"
                     "Закройте всі редактори Стелвар та повторіть спробу.");
        return false;
    }
    if (!onDisk) return fail();
    const auto previous = vandrel::Attr(head, "pr_locked");
    if (!xmlSetProp(head, BAD_CAST "pr_locked", BAD_CAST "1")) return fail();
    m_locking = true;
    const bool saved = SaveStation(false);
    m_locking = false;
    if (!saved) {
        RestoreLockFlag(head, previous);
        return fail();
    }
    m_lockedByUs = true;
    return true;
}

bool CYardbookDoc::UnlockStation() {
    if (!m_lockedByUs) return true;
    const auto fail = [this] {
        m_app.Notify(48, BuiltIn::Error, "Помилка зняття ознаки блокування файлу обраного роздільного пункту.");
        return false;
    };
    const xmlNodePtr head = HeadForLockFlag();
    if (!head) return fail();
    const auto previous = vandrel::Attr(head, "pr_locked");
    if (!xmlSetProp(head, BAD_CAST "pr_locked", BAD_CAST "0")) return fail();
    if (!SaveStation(false)) {
        RestoreLockFlag(head, previous);
        return fail();
    }
    m_lockedByUs = false;
    return true;
}

bool CYardbookDoc::StampDate() {
    const auto fail = [this] {
        m_app.Notify(49, BuiltIn::Error,
                     "Помилка встановлення дати останнього оновлення  файлу обраного роздільного пункту.");
        return false;
    };
    const xmlNodePtr head = HeadForLockFlag();
    if (!head) return fail();
    if (!xmlSetProp(head, BAD_CAST "date_update", BAD_CAST pub_CONV::DateStamp().c_str())) return fail();
    return true;
}

bool CYardbookDoc::SaveStation(bool stampDate) {
    if (!m_doc) return true;
    const auto fail = [this] {
        m_app.Notify(6, BuiltIn::Error, "Помилка при збережені даних по станції " + m_stationName + ".", m_stationName);
        return false;
    };
    // A document whose lock this program does not hold belongs to another
    // editor now; writing it would overwrite that editor's work.
    if (!m_lockedByUs && !m_locking) return fail();
    if (stampDate) StampDate();
    if (m_filePath.empty()) {
        m_app.Notify(5, BuiltIn::Error,
                     "Помилка при збережені даних по станції " + m_stationName + ". Не задане ім'я XML файлу.",
                     m_stationName);
        return false;
    }
    const std::optional<std::string> text = ReformatForSave();
    if (!text || !vandrel::WriteFileAtomic(m_filePath, *text)) return fail();
    xmlFree(const_cast<xmlChar*>(m_doc->encoding));
    m_doc->encoding = xmlStrdup(BAD_CAST "windows-1251");
    ++m_saveCount;
    return true;
}

// The document in memory holds no blank text (it was loaded without it), so
// the same document always gives the same text and repeated saves add no
// blank lines.
std::optional<std::string> CYardbookDoc::ReformatForSave() const {
    if (!m_doc) return std::nullopt;
    std::string text = kDeclaration;
    for (xmlNodePtr node = m_doc->children; node; node = node->next) {
        if (node->type == XML_DTD_NODE) continue;
        std::string part;
        if (!vandrel::SerializeNode(node, "windows-1251", part)) return std::nullopt;
        text += "\r\n" + part;
    }
    vandrel::ReplaceAll(text, "><", ">\r\n<");
    if (!vandrel::ParseXmlMemory(text, m_filePath, {vandrel::Blanks::Drop, false})) return std::nullopt;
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
    vandrel::XmlDoc loaded = m_app.LoadXmlFile(m_filePath);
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
        m_app.Notify(2, BuiltIn::Error, "Не знайдено файл " + path + ".", path);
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
