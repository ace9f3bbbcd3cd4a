/*
 * Models a station's acts over the TRA elements of the open station document. cls_TRAs makes one
 * cls_TRA per TRA element when it is built. Its add, delete and move change the element tree and
 * the list together, save through cls_XML, and undo both when the save fails. cls_TRA reads its
 * attributes on each call, builds its name from the station and park objects, loads its form's
 * template into items, and runs endorsement transforms with its TID. CreateElement produces a new
 * TRA element from a creation stylesheet.
 */
#include "cls_TRA.h"

#include "Number.h"
#include "cls_ITEM.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <algorithm>

namespace actwriter {

namespace {

// A TID of an act: 6, 8 or 10 digits.
bool IsActCode(const std::string& tid) {
    // For example, "12345678" passes, while "12345" and "12a456" fail.
    return (tid.size() == 6 || tid.size() == 8 || tid.size() == 10) &&
           std::all_of(tid.begin(), tid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

xmlNodePtr StationElement(xmlDocPtr doc) {
    // A null document gives null. Only the first STATION under the root counts.
    return doc ? vandrel::FirstChildElement(xmlDocGetRootElement(doc), "STATION") : nullptr;
}

}  // namespace

// --- cls_TRA -------------------------------------------------------------------

cls_TRA::cls_TRA(cls_TRAs* parent, xmlNodePtr source) : m_parent(parent), m_source(source) {}
cls_TRA::~cls_TRA() = default;

// An act with no parent list has no document.
xmlDocPtr cls_TRA::StationDocument() const { return m_parent ? m_parent->Document() : nullptr; }

std::string cls_TRA::TID() const { return vandrel::AttrOr(m_source, "TID"); }
// Item(id), Delete and Move all match acts on this prefixed form.
std::string cls_TRA::ID() const { return "T" + TID(); }

bool cls_TRA::DU41A() const {
    // A missing attribute or any value other than the integer 1 means the plain ДУ-41 form.
    return vandrel::number::ParseInteger(pub_CONV::NzZero(vandrel::Attr(m_source, "DU41A"))) == 1;
}

std::string cls_TRA::DateUpdate() const { return vandrel::AttrOr(m_source, "DATE_UPDATE"); }

std::string cls_TRA::Name() const {
    std::string name = vandrel::AttrOr(StationElement(StationDocument()), ("NAME_FULL_" + pub_LANG::Code()).c_str());
    name += " ";
    const std::string tid = TID();
    // A 6-digit code and a TID that is not an act code give the station name and a blank only.
    if (!IsActCode(tid) || tid.size() == 6) return name;
    // The last two digits pick the object. For "12345603", an 8-digit code, "03" parses to 3 and
    // selects the PARK_SYSTEM with CODE=3. A 10-digit code looks for a PARK instead.
    const long long n = vandrel::number::ParseInteger(tid.substr(tid.size() - 2)).value_or(0);
    const std::string tag = tid.size() == 8 ? "PARK_SYSTEM" : "PARK";
    xmlNodePtr object = vandrel::SelectFirst(StationDocument(), "//" + tag + "[@CODE=" + vandrel::number::Integer(n) + "]");
    return name + vandrel::AttrOr(object, "NAME_FULL");
}

std::string cls_TRA::NameFull() const {
    return "ТРА - " + Name() + " (форма ДУ-41" + (DU41A() ? "а" : "") + ")";
}

bool cls_TRA::load_DOT() {
    // Earlier items are dropped first, so a failed load leaves none.
    close_DOT();
    vandrel::XmlDoc dot = pub_XML::LoadDot(std::string("DU41") + (DU41A() ? "A" : "") + "_" + pub_LANG::Code());
    xmlNodePtr body = vandrel::FindDescendant(xmlDocGetRootElement(dot.get()), "BODY");
    if (!body) return false;
    // The template document passes to the items together with its BODY.
    m_items = std::make_unique<cls_ITEMs>(this, std::move(dot), body);
    return true;
}

void cls_TRA::close_DOT() { m_items.reset(); }

void cls_TRA::SaveUpdateDate() { pub_XML::SetAttribute(StationDocument(), m_source, "DATE_UPDATE", pub_CONV::DateStamp()); }

std::string cls_TRA::EndorsementTransform(Endorsement which) {
    switch (which) {
        case Endorsement::ConfirmDocType: return "ENDORSE/TRA_CONFIRM_DOC_TYPE";
        case Endorsement::ConfirmDocNum: return "ENDORSE/TRA_CONFIRM_DOC_NUM";
        case Endorsement::ConfirmDocDate: return "ENDORSE/TRA_CONFIRM_DOC_DATE";
        case Endorsement::ConfirmPost: return "ENDORSE/TRA_CONFIRM_POST";
        case Endorsement::MakePost: return "ENDORSE/TRA_MAKE_POST";
        case Endorsement::MakeName: return "ENDORSE/TRA_MAKE_NAME";
        case Endorsement::MakeDate: return "ENDORSE/TRA_MAKE_DATE";
        case Endorsement::InspectPost: return "ENDORSE/TRA_INSPECT_POST";
        case Endorsement::InspectName: return "ENDORSE/TRA_INSPECT_NAME";
        case Endorsement::InspectDate: return "ENDORSE/TRA_INSPECT_DATE";
    }
    // A value outside the listed cases gives an empty transform name.
    return {};
}

std::string cls_TRA::EndorsementText(Endorsement which) const {
    const std::string tid = TID();
    // A TID that is not an act code gives an empty text without running any transform.
    if (!IsActCode(tid)) return {};
    auto result = pub_XML::Transform({}, EndorsementTransform(which), "v_CODE_TRA", "'" + tid + "'", StationDocument());
    return pub_LANG::LangText(vandrel::FindDescendant(xmlDocGetRootElement(result.doc), "NAME"));
}

// --- cls_TRAs ------------------------------------------------------------------

cls_TRAs::cls_TRAs(cls_XML& xml) : m_xml(xml) {
    // The list follows document order.
    for (xmlNodePtr tra : vandrel::ChildElements(Section(), "TRA")) m_acts.push_back(std::make_unique<cls_TRA>(this, tra));
}

cls_TRAs::~cls_TRAs() = default;

xmlDocPtr cls_TRAs::Document() const { return m_xml.Source(); }

// The section is looked up on each call, so one made by AddNew is found afterwards.
xmlNodePtr cls_TRAs::Section() const { return vandrel::FirstChildElement(StationElement(Document()), "TRA_SECTION"); }

cls_TRA* cls_TRAs::Item(int n) const { return n >= 1 && n <= Count() ? m_acts[n - 1].get() : nullptr; }

cls_TRA* cls_TRAs::Item(const std::string& id) const {
    // When IDs repeat, the first match wins.
    for (const auto& act : m_acts)
        if (act->ID() == id) return act.get();
    return nullptr;
}

bool cls_TRAs::SaveOrUndo(const std::function<void()>& undo) {
    // When the save fails, the undo runs before false is returned.
    if (m_xml.Save(true)) return true;
    undo();
    return false;
}

cls_TRA* cls_TRAs::AddNew(xmlNodePtr element) {
    xmlNodePtr station = StationElement(Document());
    if (!element || !station) return nullptr;
    xmlNodePtr section = Section();
    // This is remembered so that the undo removes a section made here as a whole, rather than
    // leaving it empty.
    const bool madeSection = !section;
    if (madeSection) section = pub_XML::AddChild(Document(), station, "TRA_SECTION");
    // A deep copy into the station document, so the caller's element stays where it is.
    xmlNodePtr copy = xmlDocCopyNode(element, Document(), 1);
    if (!copy) return nullptr;
    xmlAddChild(section, copy);
    m_acts.push_back(std::make_unique<cls_TRA>(this, copy));
    const bool saved = SaveOrUndo([&] {
        m_acts.pop_back();
        pub_XML::RemoveElement(madeSection ? section : copy);
    });
    // When the save fails, the undo has already popped the new act, so null is returned rather
    // than back().
    return saved ? m_acts.back().get() : nullptr;
}

bool cls_TRAs::Delete(const std::string& id) {
    auto it = std::find_if(m_acts.begin(), m_acts.end(), [&](const auto& a) { return a->ID() == id; });
    if (it == m_acts.end()) return false;
    // The index and the neighbour nodes are kept so that a failed save can put the act back
    // exactly where it was.
    const std::size_t pos = static_cast<std::size_t>(it - m_acts.begin());
    xmlNodePtr element = (*it)->Source();
    xmlNodePtr next = element->next;
    xmlNodePtr parent = element->parent;
    std::unique_ptr<cls_TRA> act = std::move(*it);
    m_acts.erase(it);
    xmlUnlinkNode(element);
    if (!m_xml.Save(true)) {
        // The element goes back before its old next sibling, or at the end of its old parent when
        // it was last.
        if (next) xmlAddPrevSibling(next, element);
        else xmlAddChild(parent, element);
        m_acts.insert(m_acts.begin() + static_cast<std::ptrdiff_t>(pos), std::move(act));
        return false;
    }
    // The node is freed only after a successful save. The cls_TRA itself goes when `act` leaves
    // scope.
    xmlFreeNode(element);
    return true;
}

bool cls_TRAs::Move(const std::string& id, bool up) {
    auto it = std::find_if(m_acts.begin(), m_acts.end(), [&](const auto& a) { return a->ID() == id; });
    if (it == m_acts.end()) return false;
    const int k = static_cast<int>(it - m_acts.begin()) + 1;
    // k counts from 1: the first act cannot move up and the last cannot move down.
    if ((up && k <= 1) || (!up && k >= Count())) return false;
    xmlNodePtr element = (*it)->Source();
    xmlNodePtr oldNext = element->next;
    xmlNodePtr parent = element->parent;
    // Swaps list entries by 1-based positions. Calling it again with the same pair swaps them
    // back.
    auto place = [&](int a, int b) {
        std::swap(m_acts[a - 1], m_acts[b - 1]);
    };
    xmlUnlinkNode(element);
    if (up) {
        // m_acts[k - 2] is the previous act, and the element goes before it.
        xmlAddPrevSibling(m_acts[k - 2]->Source(), element);
        place(k, k - 1);
    } else {
        // m_acts[k] is the next act. With 3 acts, moving the 2nd down gives k=2 and k+1==Count, so
        // the element is appended at the end of the parent.
        xmlNodePtr neighbour = m_acts[k]->Source();
        if (k + 1 == Count()) xmlAddChild(neighbour->parent, element);
        else xmlAddNextSibling(neighbour, element);
        place(k, k + 1);
    }
    // The undo swaps the list back and returns the element before its old next sibling, or to the
    // end of its old parent.
    return SaveOrUndo([&] {
        place(k, up ? k - 1 : k + 1);
        xmlUnlinkNode(element);
        if (oldNext) xmlAddPrevSibling(oldNext, element);
        else xmlAddChild(parent, element);
    });
}

int cls_TRAs::CountLimit() const {
    int n = 1;
    // The search runs over the whole document. One system with CODE 2 and parks with CODE 0 and 5
    // gives 1+1+1 = 3.
    for (xmlNodePtr system : vandrel::Select(Document(), "//PARK_SYSTEM")) {
        if (vandrel::number::CInt(vandrel::AttrOr(system, "CODE")) != 0) ++n;
        for (xmlNodePtr park : vandrel::ChildElements(system, "PARK"))
            if (vandrel::number::CInt(vandrel::AttrOr(park, "CODE")) != 0) ++n;
    }
    return n;
}

vandrel::XmlDoc cls_TRAs::CreateElement(xmlDocPtr station, const std::string& tid, bool du41a, const std::string& date) {
    // An apostrophe in the date is refused because the date is wrapped in single quotes as a
    // literal.
    if (!station || !IsActCode(tid) || date.find('\'') != std::string::npos) return nullptr;
    vandrel::XmlDoc xsl = pub_XML::LoadXsl(std::string("TRA/TRA_CREATE_DU41") + (du41a ? "A" : ""));
    // The variables are set by rewriting the select attributes of the loaded stylesheet. A
    // variable the stylesheet lacks is skipped.
    if (xmlNodePtr v = vandrel::SelectFirst(xsl.get(), "//xsl:variable[@name='v_TID']"))
        // A string: a station code may begin with a zero, which a number would lose.
        pub_XML::SetAttribute(xsl.get(), v, "select", "'" + tid + "'");
    if (xmlNodePtr v = vandrel::SelectFirst(xsl.get(), "//xsl:variable[@name='v_DATE']"))
        pub_XML::SetAttribute(xsl.get(), v, "select", "'" + date + "'");
    auto result = pub_XML::TransformWith(station, xsl.get());
    xmlNodePtr root = xmlDocGetRootElement(result.doc);
    // Only an owned result whose root is TRA is returned, and ownership moves out of the result.
    if (!result.owned || !root || !vandrel::NameIs(root, "TRA")) return nullptr;
    return std::move(result.owned);
}

}  // namespace actwriter
