/*
 * Reads a TRACK element into the track's names, marks, areas and calculation records, and writes
 * each list back into its own child element, saving the document at once. Load must run first: it
 * sets the document and element pointers that every name, save and reload goes through.
 * AddCalculation ties the lists to a calculation: it replaces a record with the same parameters,
 * has the new record compute its norms and zones on the given part, then saves and reloads the
 * records.
 */
#include "cls_TRACK.h"

#include "Number.h"
#include "ShoeMath.h"
#include "Text.h"
#include "Xml.h"
#include "cls_PART.h"
#include "cls_XML.h"
#include "pub_LANG.h"

#include <cmath>

namespace shoecalc {

namespace {

long WholeNumber(const std::optional<std::string>& v) {
    if (!v) return 0;
    const auto d = vandrel::number::ParseDouble(*v);
    if (!d || std::fabs(*d) > 2147483647.0) return 0;
    return static_cast<long>(std::nearbyint(*d));
}

}  // namespace

// The track's areas take their starts from this track's own marks.
cls_TRACK::cls_TRACK() { Areas.DeriveStartsFrom(&Marks); }

// All state is reset first, so a reload does not mix old lists or problems with the new ones.
bool cls_TRACK::Load(cls_XML& doc, xmlNodePtr x_TRACK) {
    m_doc = &doc;
    m_element = x_TRACK;
    m_problems.clear();
    Marks.Clear();
    Areas.Clear();
    Calcs.Clear();
    if (!x_TRACK) {
        m_problems.push_back("there is no track element");
        return false;
    }

    Code = static_cast<int>(WholeNumber(vandrel::Attr(x_TRACK, "CODE")));
    m_lit = vandrel::AttrOr(x_TRACK, "LIT");
    // The parent counts only when it is an element, so a TRACK directly under the document has no
    // park or subdivision.
    xmlNodePtr parent = x_TRACK->parent && x_TRACK->parent->type == XML_ELEMENT_NODE ? x_TRACK->parent : nullptr;
    m_parentName = parent ? reinterpret_cast<const char*>(parent->name) : "";
    m_parentCode = parent ? WholeNumber(vandrel::Attr(parent, "CODE")) : 0;
    m_parentNameFull = parent ? vandrel::AttrOr(parent, "NAME_FULL") : "";
    m_parkCodeRef = WholeNumber(vandrel::Attr(x_TRACK, "PARK_CODE_REF"));

    m_num = vandrel::AttrOr(x_TRACK, "NUM");
    if (vandrel::Trimmed(m_num).empty()) m_num.clear();
    const auto dest = vandrel::Attr(x_TRACK, "DEST_CODE_REF");
    const auto destValue = dest ? vandrel::number::ParseDouble(*dest) : std::nullopt;
    // A track counts as main only when it is in a PARK, its DEST_CODE_REF parses to exactly 1 and
    // it has a number. A number that does not parse to a whole value stays as written.
    if (m_parentName == "PARK" && destValue && *destValue == 1.0 && !m_num.empty()) {
        // Main tracks are numbered in Roman numerals.
        const auto n = vandrel::number::ParseDouble(m_num);
        if (n && *n == std::floor(*n)) m_num = shoecalc::RomanNumber(static_cast<long>(*n));
    }

    // The lists are ensured before they are looked up, so ListElement finds them for the loads and
    // for later saves.
    for (const char* list : {"MARKs", "AREAs", "CALCs"}) doc.CheckChild(x_TRACK, list);
    std::string problem;
    if (!Marks.Load(ListElement("MARKs"), &problem)) m_problems.push_back(problem);
    // The buffer is cleared so that one list's problem is not reported again for the next list.
    problem.clear();
    if (!Areas.Load(ListElement("AREAs"), &problem)) m_problems.push_back(problem);
    problem.clear();
    if (!Calcs.Load(ListElement("CALCs"), &problem)) m_problems.push_back(problem);
    return m_problems.empty();
}

xmlNodePtr cls_TRACK::ListElement(const char* name) const { return vandrel::FirstChildElement(m_element, name); }

std::string cls_TRACK::NameShort() const {
    return std::string(pub_LANG::Code() == "RUS" ? "Путь" : "Колія") + " №" + m_num + m_lit;
}

std::string cls_TRACK::NameFull() const {
    std::string s = NameShort();
    // A park prefix needs a positive park code. A subdivision always prefixes its name and adds
    // the NAME_ROD of the PARK whose CODE equals PARK_CODE_REF, searched through the whole
    // document.
    if (m_parentName == "PARK" && m_parentCode > 0) s = m_parentNameFull + " - " + s;
    if (m_parentName == "PODRAZDELENIE") {
        s = m_parentNameFull + " - " + s;
        if (m_parkCodeRef > 0 && m_element)
            if (xmlNodePtr park = vandrel::SelectFirst(m_element->doc, "//PARK[@CODE=" + std::to_string(m_parkCodeRef) + "]"))
                s += " " + vandrel::AttrOr(park, "NAME_ROD");
    }
    // Without a station, the name starts with " - ".
    const std::string station = m_doc && m_doc->Stat() ? m_doc->Stat()->NameFull() : std::string();
    return station + " - " + s;
}

int cls_TRACK::ProfileReadyState() const {
    if (Marks.Count() < 2) return 0;
    if (Areas.Count() == 0) return 1;
    // Lengths are compared at 3 decimals, so differences below 0.0005 do not count.
    if (shoecalc::RoundTo(Marks.Length(), 3) != shoecalc::RoundTo(Areas.Length(), 3)) return 2;
    // An area without a length (only a document written by hand can hold
    // one: the area dialog refuses it) would lay the areas after it back over
    // the profile; its areas do not cover the track either.
    for (const cls_AREA& a : Areas.Items())
        if (!(a.Length > 0.0f)) return 2;
    // This check runs only when the marks straddle 0, and then some area must start at 0 (at 3
    // decimals). Marks from -50 to 120 with areas starting at -50 and 30 give 3.
    if (Marks.MinMark() < 0.0f && Marks.MaxMark() > 0.0f) {
        bool onAxis = false;
        for (int k = 1; k <= Areas.Count() && !onAxis; ++k) onAxis = shoecalc::RoundTo(Areas.Mark1(k), 3) == 0.0f;
        if (!onAxis) return 3;
    }
    return 4;
}

bool cls_TRACK::SaveMarks() {
    xmlNodePtr x = ListElement("MARKs");
    // A track that is not loaded, or whose list element is gone, saves nothing and gives false.
    if (!m_doc || !x) return false;
    Marks.WriteTo(x);
    return m_doc->Save(true);
}

bool cls_TRACK::SaveAreas() {
    xmlNodePtr x = ListElement("AREAs");
    if (!m_doc || !x) return false;
    Areas.WriteTo(x);
    return m_doc->Save(true);
}

bool cls_TRACK::SaveCalcs() {
    xmlNodePtr x = ListElement("CALCs");
    if (!m_doc || !x) return false;
    Calcs.WriteTo(x);
    return m_doc->Save(true);
}

// The result of the load is not read, so problems found in this reload are not recorded.
void cls_TRACK::ReloadCalcs() { Calcs.Load(ListElement("CALCs")); }

std::unique_ptr<cls_CALC> cls_TRACK::AddCalculation(const cls_CALC& request, cls_PART& part,
                                                    const shoecalc::NormSettings& settings) {
    // Only the first record with the same parameters is removed.
    for (int i = 1; i <= Calcs.Count(); ++i)
        if (Calcs.Item(i).SameParameters(request)) {
            Calcs.Remove(i);
            break;
        }
    cls_CALC* record = Calcs.Add();
    if (!record) return nullptr;
    *record = request;
    // The request's own norms and zones are dropped, so the calculation starts from empty results.
    record->Norms.Clear();
    record->Zones.Clear();
    record->StartCalculation(part, settings, pub_LANG::Code());
    // The copy keeps the zones as calculated and is taken before the list is read again from the
    // document.
    auto calculated = std::make_unique<cls_CALC>(*record);
    if (!SaveCalcs()) return nullptr;
    ReloadCalcs();
    return calculated;
}

}  // namespace shoecalc
