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
        if (parkCode && cnumber::CInt(*parkCode) >= 1)
            m_app.Report({Msg::TrackNumberTakenInPark, shown, vandrel::AttrOr(park, "NAME_FULL")});
        else
            m_app.Report({Msg::TrackNumberTaken, shown});
        return true;
    }
    return false;
}

bool CYardbookDoc::WriteTrack(xmlNodePtr element, const CTrackInfo& info) {
    if (!element || !element->parent || element->parent->type != XML_ELEMENT_NODE) {
        m_app.Report({Msg::TrackToSaveMissing});
        return false;
    }
    if (TrackNumberTaken(element->parent, info, info.code)) return false;
    if (!WriteTrackAttributes(element, info)) {
        RevertToDisk();
        m_app.Report({Msg::ChangeNotSaved});
        return false;
    }
    return CommitChange();
}

bool CYardbookDoc::AddTrack(const TreeObjInfo& listRoot, CTrackInfo& info) {
    const bool isList = listRoot.kind == ObjectKind::Park || listRoot.kind == ObjectKind::Station;
    const xmlNodePtr park = isList ? FindObject(listRoot.kind, listRoot.code) : nullptr;
    if (!park) {
        m_app.Report({Msg::TrackWithoutParent});
        return false;
    }
    const int code = AllocateCode("//PARKI//TRACK");
    if (code < 1) {
        m_app.Report({Msg::NoFreeTrackCode});
        return false;
    }
    info.code = code;
    const std::string c = std::to_string(code);
    if (vandrel::SelectFirst(park, "TRACK[@CODE='" + c + "']")) {
        m_app.Report({Msg::TrackCodeTaken, c});
        return false;
    }
    if (TrackNumberTaken(park, info, std::nullopt)) return false;
    vandrel::XmlNode element(xmlNewDocNode(m_doc.get(), nullptr, BAD_CAST "TRACK", nullptr));
    if (!element || !pub_XML::SetAttribute(m_doc.get(), element.get(), "CODE", c)) {
        m_app.Report({Msg::AttributeNotCreated, "CODE", "TRACK"});
        return false;
    }
    if (!xmlAddChild(park, element.get())) {
        m_app.Report({Msg::TagNotAdded, "TRACK"});
        return false;
    }
    return WriteTrack(element.release(), info);
}

EditResult CYardbookDoc::EditTrack(const TreeObjInfo& object, const std::string& shownName,
                                   const std::function<bool(CTrackInfo&)>& ask) {
    const xmlNodePtr element = object.kind == ObjectKind::Track ? FindObject(ObjectKind::Track, object.code) : nullptr;
    if (!element) {
        m_app.Report({Msg::TrackToEditMissing, shownName});
        return EditResult::Failed;
    }
    const CTrackInfo read = ReadTrack(element);
    CTrackInfo edited = read;
    if (!ask || !ask(edited) || edited == read) return EditResult::Unchanged;
    if (!WriteTrack(element, edited)) {
        m_app.Report({Msg::TrackNotSaved, shownName});
        return EditResult::Failed;
    }
    return EditResult::Changed;
}

bool CYardbookDoc::DeleteTrack(const TreeObjInfo& object, const std::string& name) {
    if (m_app.Report({Msg::ConfirmDeleteTrack, name}) != 6)
        return false;
    const xmlNodePtr element = object.kind == ObjectKind::Track ? FindObject(ObjectKind::Track, object.code) : nullptr;
    if (!element) {
        m_app.Report({Msg::TrackToDeleteMissing, name});
        return false;
    }
    if (!element->parent || element->parent->type != XML_ELEMENT_NODE) {
        m_app.Report({Msg::TrackParkMissing, name});
        return false;
    }
    CleanTrackReferences(object.code);
    // Everything inside the track, its profile and calculations too, goes with it.
    xmlUnlinkNode(element);
    xmlFreeNode(element);
    return CommitChange();
}

}  // namespace yardbook
