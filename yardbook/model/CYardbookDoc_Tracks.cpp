// Tracks: the number check, writing, adding, editing and deleting.
#include "CYardbookDoc.h"
#include "Number.h"

#include "CNumber.h"
#include "Text.h"
#include "pub_XML.h"

namespace yardbook {

// Two tracks of one park may not share number and letter part. A track
// without a number is stored with an empty NUM, so it never matches: tracks
// that differ only by having no number are told apart by the user.
bool CYardbookDoc::TrackNumberTaken(xmlNodePtr park, const CTrackInfo& info, std::optional<int> ownCode) {
    const std::string number = std::to_string(info.num);
    for (const xmlNode* track : vandrel::ChildElements(park, "TRACK")) {
        // Compared as values, never put into an expression: a letter part may
        // hold any character the user can type.
        if (vandrel::Attr(track, "NUM") != number || vandrel::Attr(track, "LIT") != info.lit) continue;
        if (ownCode) {
            const auto code = vandrel::Attr(track, "CODE");
            // A track whose code cannot be read is never the track being written.
            const auto parsed = code ? vandrel::number::ParseDouble(*code) : std::nullopt;
            if (parsed && *parsed == static_cast<double>(*ownCode)) continue;
        }
        const std::string shown = info.NumberText();
        const auto parkCode = vandrel::Attr(park, "CODE");
        const std::string text = "Збереження змін неможливе.||Колія з номером " + shown + " вже існує.";
        if (parkCode && cnumber::CInt(*parkCode) >= 1)
            m_app.Notify(35, BuiltIn::Error, text, shown, vandrel::AttrOr(park, "NAME_FULL"));
        else
            m_app.Notify(36, BuiltIn::Error, text, shown);
        return true;
    }
    return false;
}

bool CYardbookDoc::WriteTrack(xmlNodePtr element, const CTrackInfo& info) {
    if (!element || !element->parent || element->parent->type != XML_ELEMENT_NODE) {
        m_app.Notify(16, BuiltIn::Error,
                     "Помилка при збережені змін.||Не знайдено об'єкт для якого зберігаються дані у XML документ "
                     "станції.");
        return false;
    }
    if (TrackNumberTaken(element->parent, info, info.code)) return false;
    if (!WriteTrackAttributes(element, info)) {
        RevertToDisk();
        m_app.Notify(15, BuiltIn::Error, "Помилка при збережені змін у XML документ станції.");
        return false;
    }
    return CommitChange();
}

bool CYardbookDoc::AddTrack(const TreeObjInfo& listRoot, CTrackInfo& info) {
    const bool isList = listRoot.kind == ObjectKind::Park || listRoot.kind == ObjectKind::Station;
    const xmlNodePtr park = isList ? FindObject(listRoot.kind, listRoot.code) : nullptr;
    if (!park) {
        m_app.Notify(34, BuiltIn::Error,
                     "Помилка при додаванні нової колії.||Не визначений об'єкт до якого додається нова колія.");
        return false;
    }
    const int code = AllocateCode("//PARKI//TRACK");
    if (code < 1) {
        m_app.Notify(32, BuiltIn::Error,
                     "Помилка при додаванні нової колії.||Не вдалося отримати унікальний код для нової колії.");
        return false;
    }
    info.code = code;
    const std::string c = std::to_string(code);
    if (vandrel::SelectFirst(park, "TRACK[@CODE='" + c + "']")) {
        m_app.Notify(33, BuiltIn::Error, "Колія з кодом " + c + " вже існує.", c);
        return false;
    }
    if (TrackNumberTaken(park, info, std::nullopt)) return false;
    vandrel::XmlNode element(xmlNewDocNode(m_doc.get(), nullptr, BAD_CAST "TRACK", nullptr));
    if (!element || !pub_XML::SetAttribute(m_doc.get(), element.get(), "CODE", c)) {
        m_app.Notify(10, BuiltIn::Error, "Помилка при створенні атрибута CODE тега TRACK у XML документі станції.",
                     "CODE", "TRACK");
        return false;
    }
    if (!xmlAddChild(park, element.get())) {
        m_app.Notify(9, BuiltIn::Error, "Помилка при додаванні тега TRACK у XML документ станції.", "TRACK");
        return false;
    }
    return WriteTrack(element.release(), info);
}

EditResult CYardbookDoc::EditTrack(const TreeObjInfo& object, const std::string& shownName,
                                   const std::function<bool(CTrackInfo&)>& ask) {
    const xmlNodePtr element = object.kind == ObjectKind::Track ? FindObject(ObjectKind::Track, object.code) : nullptr;
    if (!element) {
        m_app.Notify(42, BuiltIn::Error,
                     "Помилка при редагуванні властивостей колії '" + shownName +
                         "'.||Не знайдено об'єкту колії в XML документі станції.",
                     shownName);
        return EditResult::Failed;
    }
    const CTrackInfo read = ReadTrack(element);
    CTrackInfo edited = read;
    if (!ask || !ask(edited) || edited == read) return EditResult::Unchanged;
    if (!WriteTrack(element, edited)) {
        m_app.Notify(38, BuiltIn::Error, "Помилка при збереженні даних по колії '" + shownName + "'.", shownName);
        return EditResult::Failed;
    }
    return EditResult::Changed;
}

bool CYardbookDoc::DeleteTrack(const TreeObjInfo& object, const std::string& name) {
    if (m_app.Notify(31, BuiltIn::Confirmation,
                     "Видаляється колія \"" + name +
                         "\".\nПри видалені колії будуть видалені також усі пов'язані з нею данні.||Крім цього буде "
                         "видалена уся інформація про цю колію з пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибрану "
                         "колію?",
                     name) != 6)
        return false;
    const xmlNodePtr element = object.kind == ObjectKind::Track ? FindObject(ObjectKind::Track, object.code) : nullptr;
    if (!element) {
        m_app.Notify(40, BuiltIn::Error,
                     "Помилка при видаленні колії '" + name + "'.|||В документі станції така колія не знайдена", name);
        return false;
    }
    if (!element->parent || element->parent->type != XML_ELEMENT_NODE) {
        m_app.Notify(39, BuiltIn::Error,
                     "Помилка при видаленні колії '" + name + "'.||Не знайдено парку, до якого належить колія.", name);
        return false;
    }
    CleanTrackReferences(object.code);
    // Everything inside the track, its profile and calculations too, goes with it.
    xmlUnlinkNode(element);
    xmlFreeNode(element);
    return CommitChange();
}

}  // namespace yardbook
