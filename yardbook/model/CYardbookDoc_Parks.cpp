// Park systems and parks: the structure of PARKI, codes, names, act
// identities, adding, editing, deleting with the clean-up of references, and
// moving.
#include "CYardbookDoc.h"

#include "CNumber.h"
#include "EditorLink.h"
#include "YardbookText.h"
#include "pub_XML.h"

#include <set>

namespace yardbook {
namespace {

// Name given to the conventional park (code 0 inside conventional park system 0) when
// EnsureParksStructure has to create it.
constexpr const char* kConventionalParkName = "(колії, які не об'єднані в парки)";

// An element without a CODE attribute gets -1, which is below every code AllocateCode hands out (1
// and up) and below the conventional code 0.
int CodeOf(const xmlNode* element) {
    const auto code = vandrel::Attr(element, "CODE");
    return code ? cnumber::CInt(*code) : -1;
}

// Null unless the XPath matches exactly one node, so both no match and two elements sharing a code
// count as not found, and callers never act on an ambiguous element.
xmlNodePtr ExactlyOne(xmlDocPtr doc, const std::string& xpath) {
    const auto nodes = vandrel::Select(doc, xpath);
    return nodes.size() == 1 ? nodes.front() : nullptr;
}

}  // namespace

// --- finding objects -----------------------------------------------------------------

int CYardbookDoc::AllocateCode(const std::string& xpath) const {
    // Returns the lowest positive code not used by any matched element, so gaps left by deletions
    // are reused: codes {1,2,4} give 3, and {2,3} give 1. An unreadable code counts as -1 and
    // blocks nothing.
    const auto elements = vandrel::Select(m_doc.get(), xpath);
    if (elements.empty()) return 1;
    std::set<int> taken;
    for (const xmlNode* e : elements) taken.insert(CodeOf(e));
    for (int candidate = 1; candidate <= 999999; ++candidate)
        if (!taken.count(candidate)) return candidate;
    // Reached only when every code from 1 to 999999 is taken; callers treat any result below 1 as
    // no free code.
    return -1;
}

// A Station kind looks up a park by code in conventional system 0, while a Park kind looks it up
// by code in any system. number(@CODE) compares numerically, so a stored "07" matches code 7.
xmlNodePtr CYardbookDoc::FindObject(ObjectKind kind, int code) const {
    if (!m_doc) return nullptr;
    const std::string c = std::to_string(code);
    switch (kind) {
        case ObjectKind::Station:
            return ExactlyOne(m_doc.get(), "//STATION//PARK_SYSTEM[number(@CODE)=0]/PARK[number(@CODE)=" + c + "]");
        case ObjectKind::ParkSystem: return ExactlyOne(m_doc.get(), "//STATION//PARK_SYSTEM[number(@CODE)=" + c + "]");
        case ObjectKind::Park: return ExactlyOne(m_doc.get(), "//STATION//PARK[number(@CODE)=" + c + "]");
        case ObjectKind::Track: return ExactlyOne(m_doc.get(), "//STATION//PARK/TRACK[number(@CODE)=" + c + "]");
    }
    // Reached only for a kind value outside the four enumerators.
    return nullptr;
}

// The station item stands for conventional system 0. A park is searched only inside the system of
// its parent item, and any parent that is not a park system means system 0: park 5 under the
// station item resolves to PARK_SYSTEM 0/PARK 5. Systems and tracks ignore the parent.
xmlNodePtr CYardbookDoc::ElementOfTreeItem(const TreeObjInfo& item, const TreeObjInfo& parentItem) const {
    if (!m_doc) return nullptr;
    switch (item.kind) {
        case ObjectKind::Station: return ExactlyOne(m_doc.get(), "//STATION//PARK_SYSTEM[number(@CODE)=0]");
        case ObjectKind::ParkSystem:
            return ExactlyOne(m_doc.get(), "//STATION//PARK_SYSTEM[number(@CODE)=" + std::to_string(item.code) + "]");
        case ObjectKind::Park: {
            const int system = parentItem.kind == ObjectKind::ParkSystem ? parentItem.code : 0;
            return ExactlyOne(m_doc.get(), "//STATION//PARK_SYSTEM[number(@CODE)=" + std::to_string(system) +
                                               "]/PARK[number(@CODE)=" + std::to_string(item.code) + "]");
        }
        case ObjectKind::Track: return FindObject(ObjectKind::Track, item.code);
    }
    return nullptr;
}

namespace {

// The first element of `usual`, where a station document keeps it, else of
// `anywhere`: a search through every node of a large station takes longer
// than the rest of opening it, and the usual place nearly always answers.
xmlNodePtr UsualOrAnywhere(xmlDocPtr doc, const std::string& usual, const std::string& anywhere) {
    if (!doc) return nullptr;
    if (xmlNodePtr found = vandrel::SelectFirst(doc, usual)) return found;
    return vandrel::SelectFirst(doc, anywhere);
}

// Below the STATION of the root element, else below any STATION.
xmlNodePtr InStation(xmlDocPtr doc, const std::string& path) {
    // The usual path is anchored at the root element's STATION child; the fallback accepts a
    // STATION at any depth.
    return UsualOrAnywhere(doc, "/*/STATION/" + path, "//STATION//" + path);
}

}  // namespace

xmlNodePtr CYardbookDoc::ConventionalSystem() const {
    // Matches CODE as the exact text '0', unlike the numeric number(@CODE) comparisons used
    // elsewhere.
    return InStation(m_doc.get(), "PARK_SYSTEM[@CODE='0']");
}

xmlNodePtr CYardbookDoc::ConventionalPark() const {
    return InStation(m_doc.get(), "PARK_SYSTEM[@CODE='0']/PARK[@CODE='0']");
}

// The identity joins the station code with two-digit codes. Station 123 and system 4 give 12304;
// park 7 in that system gives 12304*100+7 = 1230407. There is no identity for a null element, a
// station code below 1, a code outside 0..99 or unreadable (-1), a PARK whose parent is not a
// PARK_SYSTEM, or any other element.
std::optional<long long> CYardbookDoc::ActIdentity(const xmlNode* element) const {
    const auto twoDigits = [](int c) { return c >= 0 && c <= 99; };
    if (!element || m_stationCode < 1) return std::nullopt;
    if (vandrel::NameIs(element, "PARK_SYSTEM")) {
        const int c = CodeOf(element);
        if (!twoDigits(c)) return std::nullopt;
        return static_cast<long long>(m_stationCode) * 100 + c;
    }
    if (vandrel::NameIs(element, "PARK") && vandrel::NameIs(element->parent, "PARK_SYSTEM")) {
        const int c = CodeOf(element->parent);
        const int p = CodeOf(element);
        if (!twoDigits(c) || !twoDigits(p)) return std::nullopt;
        return (static_cast<long long>(m_stationCode) * 100 + c) * 100 + p;
    }
    return std::nullopt;
}

// True only when an identity exists and at least one TRA element carries it as TID. The TID is
// compared unquoted, hence as a number.
bool CYardbookDoc::HasOwnAct(const xmlNode* element) const {
    const auto identity = ActIdentity(element);
    return identity && !vandrel::Select(m_doc.get(), "//TRA[@TID=" + std::to_string(*identity) + "]").empty();
}

bool CYardbookDoc::HasOwnAct(const TreeObjInfo& object, const TreeObjInfo& parentItem) const {
    return HasOwnAct(ElementOfTreeItem(object, parentItem));
}

// Callers pass name already normalized, and each stored NAME_FULL is normalized before comparing.
// Conventional elements (code 0 or below) and the element with ownCode are skipped, so an edit may
// keep its own name; -1 skips nothing with a positive code. The search covers the whole document,
// so names must be unique across all systems.
bool CYardbookDoc::IsDuplicateName(const char* tag, int ownCode, const std::string& name) const {
    for (const xmlNode* e : vandrel::Select(m_doc.get(), std::string("//") + tag + "[number(@CODE)>0 and number(@CODE)!=" +
                                                             std::to_string(ownCode) + "]")) {
        const auto existing = vandrel::Attr(e, "NAME_FULL");
        if (existing && NormalizeName(*existing) == name) return true;
    }
    return false;
}

bool CYardbookDoc::SetAttr(xmlNodePtr element, const char* name, const std::string& value) {
    return pub_XML::SetAttribute(m_doc.get(), element, name, value);
}

// --- structure -------------------------------------------------------------------------

bool CYardbookDoc::EnsureParksStructure() {
    // Without a STATION nothing can be created. Otherwise the method makes sure PARKI, system 0
    // inside it and park 0 inside that all exist, in that order, because each is created inside
    // the one before.
    const xmlNodePtr station = UsualOrAnywhere(m_doc.get(), "/*/STATION", "//STATION");
    if (!station) {
        m_app.Report({Msg::TagMissing, "STATION"});
        return false;
    }
    const bool hasParki = UsualOrAnywhere(m_doc.get(), "/*/STATION/PARKI", "//STATION/PARKI") != nullptr;
    // PARKI exists but conventional system 0 does not.
    if (hasParki && !ConventionalSystem()) {
        if (!CreateParkSystemElement(0, "", "")) return false;
    }
    // PARKI is missing, so it is created under STATION, and system 0 is created inside it.
    if (!hasParki) {
        xmlNodePtr parki = xmlNewDocNode(m_doc.get(), nullptr, BAD_CAST "PARKI", nullptr);
        if (!parki) {
            m_app.Report({Msg::TagNotCreated, "PARKI"});
            return false;
        }
        pub_XML::SetAttribute(m_doc.get(), parki, "comment", "Системы парков, парки, станционные пути");
        if (!xmlAddChild(station, parki)) {
            xmlFreeNode(parki);
            m_app.Report({Msg::TagNotAdded, "PARKI"});
        }
        if (!CreateParkSystemElement(0, "", "")) return false;
    }
    // Looked up afresh, because either branch above may just have created it.
    const xmlNodePtr system = ConventionalSystem();
    if (!system) {
        m_app.Report({Msg::ConventionalSystemMissing});
        return false;
    }
    if (!ConventionalPark()) {
        if (!CreateParkElement(system, 0, kConventionalParkName, "", 0)) return false;
    }
    return true;
}

xmlNodePtr CYardbookDoc::CreateParkSystemElement(int code, const std::string& name, const std::string& nameRod) {
    const xmlNodePtr parki = m_doc ? vandrel::SelectFirst(m_doc.get(), "//STATION/PARKI") : nullptr;
    if (!parki) {
        m_app.Report({Msg::TagMissing, "PARKI"});
        return nullptr;
    }
    // The element is held by the XmlNode wrapper until xmlAddChild succeeds; release() then hands
    // it over, as the document owns it from there on.
    vandrel::XmlNode element(xmlNewDocNode(m_doc.get(), nullptr, BAD_CAST "PARK_SYSTEM", nullptr));
    if (!element) {
        m_app.Report({Msg::TagNotCreated, "PARK_SYSTEM"});
        return nullptr;
    }
    // Attributes are written in the order CODE, NAME_FULL, NAME_ROD. The first failure stops
    // creation before the element reaches the document.
    const std::pair<const char*, std::string> attributes[] = {
        {"CODE", std::to_string(code)}, {"NAME_FULL", name}, {"NAME_ROD", nameRod}};
    for (const auto& [attribute, value] : attributes) {
        if (!SetAttr(element.get(), attribute, value)) {
            m_app.Report({Msg::AttributeNotCreated, attribute, "PARK_SYSTEM"});
            return nullptr;
        }
    }
    if (!xmlAddChild(parki, element.get())) {
        m_app.Report({Msg::TagNotAdded, "PARK_SYSTEM"});
        return nullptr;
    }
    return element.release();
}

xmlNodePtr CYardbookDoc::CreateParkElement(xmlNodePtr parent, int code, const std::string& name,
                                           const std::string& nameRod, int type) {
    // A null parent means conventional system 0.
    if (!parent) parent = ConventionalSystem();
    if (!parent) {
        m_app.Report({Msg::ConventionalSystemMissing});
        return nullptr;
    }
    const std::string c = std::to_string(code);
    // Refuses a code that a PARK directly inside this parent already has, compared as text.
    if (vandrel::SelectFirst(parent, "PARK[@CODE='" + c + "']")) {
        m_app.Report({Msg::ParkCodeTaken, c});
        return nullptr;
    }
    vandrel::XmlNode element(xmlNewDocNode(m_doc.get(), nullptr, BAD_CAST "PARK", nullptr));
    if (!element) {
        m_app.Report({Msg::TagNotCreated, "PARK"});
        return nullptr;
    }
    // TYPE_CODE_REF stores the park type as given; the conventional park is created with type 0.
    const std::pair<const char*, std::string> attributes[] = {
        {"CODE", c}, {"NAME_FULL", name}, {"NAME_ROD", nameRod}, {"TYPE_CODE_REF", std::to_string(type)}};
    for (const auto& [attribute, value] : attributes) {
        if (!SetAttr(element.get(), attribute, value)) {
            m_app.Report({Msg::AttributeNotCreated, attribute, "PARK"});
            return nullptr;
        }
    }
    if (!xmlAddChild(parent, element.get())) {
        m_app.Report({Msg::TagNotAdded, "PARK"});
        return nullptr;
    }
    return element.release();
}

// --- adding ------------------------------------------------------------------------------

int CYardbookDoc::AddParkSystem(const std::string& rawName, const std::string& rawNameRod) {
    const std::string name = NormalizeName(rawName);
    const std::string nameRod = NormalizeName(rawNameRod);
    // NormalizeName runs before every check, so a name that normalizes to empty is refused.
    if (name.empty()) {
        m_app.Report({Msg::ParkSystemWithoutName});
        return -1;
    }
    // An own code of -1 exempts no existing system from the name check.
    if (IsDuplicateName("PARK_SYSTEM", -1, name)) {
        m_app.Report({Msg::ParkSystemNameTaken, name});
        return -1;
    }
    // Only positive codes are counted, so conventional system 0 never affects allocation.
    const int code = AllocateCode("//PARK_SYSTEM[number(@CODE)>0]");
    if (code < 1) {
        m_app.Report({Msg::NoFreeParkSystemCode});
        return -1;
    }
    if (!CreateParkSystemElement(code, name, nameRod)) return -1;
    // The new code is returned only if CommitChange succeeds; otherwise the result is -1.
    return CommitChange() ? code : -1;
}

int CYardbookDoc::AddPark(const TreeObjInfo& parent, const std::string& rawName, const std::string& rawNameRod,
                          int type) {
    const std::string name = NormalizeName(rawName);
    const std::string nameRod = NormalizeName(rawNameRod);
    if (name.empty()) {
        m_app.Report({Msg::ParkWithoutName});
        return -1;
    }
    if (IsDuplicateName("PARK", -1, name)) {
        m_app.Report({Msg::ParkNameTaken, name});
        return -1;
    }
    // A park can go only under the station item (system 0) or a park-system item. Parks or tracks
    // given as parent are refused.
    const bool placeable = parent.kind == ObjectKind::Station || parent.kind == ObjectKind::ParkSystem;
    const xmlNodePtr parentElement = placeable ? ElementOfTreeItem(parent) : nullptr;
    if (!parentElement) {
        m_app.Report({Msg::ParkWithoutParent});
        return -1;
    }
    // Park codes are allocated across all systems, which keeps them unique in the document;
    // FindObject's Park lookup needs exactly one match per code.
    const int code = AllocateCode("//PARK[number(@CODE)>0]");
    if (code < 1) {
        m_app.Report({Msg::NoFreeParkCode});
        return -1;
    }
    if (!CreateParkElement(parentElement, code, name, nameRod, type)) return -1;
    return CommitChange() ? code : -1;
}

// --- editing ---------------------------------------------------------------------------------

EditResult CYardbookDoc::EditParkSystem(const TreeObjInfo& object, const std::string& shownName,
                                        const std::function<bool(ParkValues&)>& ask) {
    // ElementOfTreeItem ignores the parent for park systems, so kStationItem only fills the
    // parameter.
    return EditNamed(false, object, kStationItem, shownName, ask);
}

EditResult CYardbookDoc::EditPark(const TreeObjInfo& object, const TreeObjInfo& parentItem,
                                  const std::string& shownName, const std::function<bool(ParkValues&)>& ask) {
    return EditNamed(true, object, parentItem, shownName, ask);
}

EditResult CYardbookDoc::EditNamed(bool isPark, const TreeObjInfo& object, const TreeObjInfo& parentItem,
                                   const std::string& shownName, const std::function<bool(ParkValues&)>& ask) {
    const ObjectKind kind = isPark ? ObjectKind::Park : ObjectKind::ParkSystem;
    // Re-resolves the element on each call; an item of the wrong kind resolves to null.
    const auto element = [&] { return object.kind == kind ? ElementOfTreeItem(object, parentItem) : nullptr; };
    xmlNodePtr x = element();
    if (!x) {
        if (isPark)
            m_app.Report({Msg::ParkNotEditable, shownName});
        else
            m_app.Report({Msg::ParkSystemNotEditable, shownName});
        return EditResult::Failed;
    }
    ParkValues old;
    old.name = NormalizeName(vandrel::AttrOr(x, "NAME_FULL"));
    old.nameRod = NormalizeName(vandrel::AttrOr(x, "NAME_ROD"));
    // A negative or unreadable type is read as 0.
    if (isPark) old.type = std::max(0, cnumber::CInt(vandrel::AttrOr(x, "TYPE_CODE_REF")));
    ParkValues values = old;
    // The dialog edits a copy. A null ask, or ask returning false, leaves the document untouched.
    if (!ask || !ask(values)) return EditResult::Unchanged;

    const std::string name = NormalizeName(values.name);
    const std::string nameRod = NormalizeName(values.nameRod);
    // Values are compared after NormalizeName, so an edit that normalizes back to the old values
    // writes nothing. The type counts only for parks.
    if (name == old.name && nameRod == old.nameRod && (!isPark || values.type == old.type)) return EditResult::Unchanged;
    if (IsDuplicateName(isPark ? "PARK" : "PARK_SYSTEM", object.code, name)) {
        if (isPark)
            m_app.Report({Msg::ParkNameTaken, name});
        else
            m_app.Report({Msg::ParkSystemNameTaken, name});
        return EditResult::Failed;
    }
    const auto refused = [this] {
        m_app.Report({Msg::ChangeNotSaved});
        return EditResult::Failed;
    };
    // A name emptied in the dialog is refused without any write.
    if (name.empty()) return refused();
    // The element is looked up again after the dialog and the checks; if it no longer resolves,
    // nothing is written.
    x = element();
    if (!x) {
        m_app.Report({Msg::EditedObjectMissing});
        return EditResult::Failed;
    }
    // If any of the attributes cannot be set, RevertToDisk is called before the refusal is
    // reported.
    if (!SetAttr(x, "NAME_FULL", name) || !SetAttr(x, "NAME_ROD", nameRod) ||
        (isPark && !SetAttr(x, "TYPE_CODE_REF", std::to_string(values.type)))) {
        RevertToDisk();
        return refused();
    }
    return CommitChange() ? EditResult::Changed : EditResult::Failed;
}

// --- deleting ----------------------------------------------------------------------------------

bool CYardbookDoc::DeleteParkSystem(const TreeObjInfo& object, const std::string& name) {
    return DeleteNamed(false, object, kStationItem, name);
}

bool CYardbookDoc::DeletePark(const TreeObjInfo& object, const TreeObjInfo& parentItem, const std::string& name) {
    return DeleteNamed(true, object, parentItem, name);
}

bool CYardbookDoc::DeleteNamed(bool isPark, const TreeObjInfo& object, const TreeObjInfo& parentItem,
                               const std::string& name) {
    const ObjectKind kind = isPark ? ObjectKind::Park : ObjectKind::ParkSystem;
    const auto element = [&] { return object.kind == kind ? ElementOfTreeItem(object, parentItem) : nullptr; };
    if (!isPark) {
        // A park system goes only once the user has deleted the parks it shows.
        std::string list;
        // Only parks with a positive code and a non-empty name block deletion, so conventional
        // park 0 and unnamed parks do not.
        for (const xmlNode* park : vandrel::ChildElements(element(), "PARK")) {
            const std::string parkName = vandrel::AttrOr(park, "NAME_FULL");
            if (CodeOf(park) >= 1 && !parkName.empty()) list += "\n" + parkName;
        }
        if (!list.empty()) {
            // The message gets a colon followed by one name per line, for example
            // ":\nNorth\nSouth".
            list = ":" + list;
            m_app.Report({Msg::ParkSystemHasParks, name, list});
            return false;
        }
        // Only the answer 6 proceeds. A second confirmation is asked only when the object has its
        // own act.
        if (m_app.Report({Msg::ConfirmDeleteParkSystem, name}) != 6)
            return false;
        if (HasOwnAct(element()) &&
            m_app.Report({Msg::ConfirmDeleteParkSystemAct, name}) != 6)
            return false;
    } else {
        if (m_app.Report({Msg::ConfirmDeletePark, name}) != 6)
            return false;
        if (HasOwnAct(element()) &&
            m_app.Report({Msg::ConfirmDeleteParkAct, name}) != 6)
            return false;
    }

    // The busy scope lasts through clean-up, removal and commit.
    CYardbookApp::BusyScope busy(m_app);
    // Resolved again after the dialogs. An element that is missing or has no parent is reported as
    // not deleted.
    xmlNodePtr x = element();
    if (!x || !x->parent) {
        m_app.Report({Msg::ObjectNotDeleted, name});
        return false;
    }
    // The code is read before clean-up, because references are cleared by code.
    const int code = CodeOf(x);
    if (isPark) CleanParkReferences(code);
    else CleanParkSystemReferences(code);
    // The clean-up only empties attributes and removes act references, so the
    // element found above is still in place; its act goes before it does.
    if (const auto identity = ActIdentity(x)) {
        // Every TRA carrying this identity is removed, not just the first one.
        for (xmlNodePtr act : vandrel::Select(m_doc.get(), "//TRA[@TID=" + std::to_string(*identity) + "]")) {
            xmlUnlinkNode(act);
            xmlFreeNode(act);
        }
    }
    // Freeing the element also frees its whole subtree, parks included for a system.
    xmlUnlinkNode(x);
    xmlFreeNode(x);
    return CommitChange();
}

// --- cascades ----------------------------------------------------------------------------------

void CYardbookDoc::CleanTrackReferences(int code) {
    // The act-item type is passed quoted, as an XPath string literal, while the editor-link type
    // is passed bare.
    const std::string c = std::to_string(code);
    editor_link::CleanActItems(m_app, m_doc.get(), "'PARK/TRACK'", c);
    editor_link::CleanEditorLinks(m_app, m_doc.get(), "PARK/TRACK", c);
}

void CYardbookDoc::CleanParkReferences(int code) {
    const std::string c = std::to_string(code);
    // The park's own references are cleared first; then each track listed for it by the transform
    // is cleaned.
    editor_link::CleanActItems(m_app, m_doc.get(), "'PARK'", c);
    editor_link::CleanEditorLinks(m_app, m_doc.get(), "PARK", c);
    // The park's track list, as the track list shows it, from this document.
    const vandrel::XmlDoc tracks = m_app.TransformWithParam(
        m_doc.get(), m_app.FindFile("Xsl/EDITOR/Yardbook_TRACK_BY_PARK.xsl"), "v_PARK_CODE_REF", c);
    // If the transform yields no document, only the park's own references are cleaned.
    if (!tracks) return;
    for (const xmlNode* item : vandrel::Select(tracks.get(), "//ITEM")) {
        const auto track = vandrel::Attr(item, "CODE_OBJ");
        // Items with a missing or empty CODE_OBJ are skipped.
        if (track && !track->empty()) CleanTrackReferences(cnumber::CInt(*track));
    }
}

void CYardbookDoc::CleanParkSystemReferences(int code) {
    const std::string c = std::to_string(code);
    // Besides its own references, each positive-code park at any depth under the system is
    // cleaned, and that cleaning takes the park's tracks with it.
    editor_link::CleanActItems(m_app, m_doc.get(), "'PARK_SYSTEM'", c);
    editor_link::CleanEditorLinks(m_app, m_doc.get(), "PARK_SYSTEM", c);
    for (const xmlNode* park :
         vandrel::Select(m_doc.get(), "//PARK_SYSTEM[@CODE='" + c + "']//PARK[number(@CODE) > 0]")) {
        const auto parkCode = vandrel::Attr(park, "CODE");
        if (parkCode && !parkCode->empty()) CleanParkReferences(cnumber::CInt(*parkCode));
    }
}

// --- moving ------------------------------------------------------------------------------------

bool CYardbookDoc::MoveObject(const TreeObjInfo& object, const TreeObjInfo& neighbour, bool up,
                              const TreeObjInfo& parentItem) {
    const auto fail = [&] {
        if (up) m_app.Report({Msg::MoveUpFailed});
        else m_app.Report({Msg::MoveDownFailed});
        return false;
    };
    const auto elementOf = [&](const TreeObjInfo& item) -> xmlNodePtr {
        // The station item cannot move, and the neighbour must be of the object's kind.
        if (item.kind == ObjectKind::Station || item.kind != object.kind) return nullptr;
        return ElementOfTreeItem(item, parentItem);
    };
    const xmlNodePtr x = elementOf(object);
    const xmlNodePtr y = elementOf(neighbour);
    const xmlNodePtr p = x ? x->parent : nullptr;
    // Neighbours share a parent; anything else would carry the object into
    // another park or park system.
    if (!x || !y || !p || x == y || y->parent != p) return fail();
    // Up inserts the object before its neighbour; down inserts the neighbour before the object.
    // With A,B, moving B up gives B,A, and moving A down with neighbour B also gives B,A.
    const xmlNodePtr moving = up ? x : y;
    const xmlNodePtr before = up ? y : x;
    xmlUnlinkNode(moving);
    if (!xmlAddPrevSibling(before, moving)) {
        xmlAddChild(p, moving);  // never lose the element
        return fail();
    }
    // Reports success only if CommitChange does.
    return CommitChange();
}

}  // namespace yardbook
