// The track that Shoecalc works on: its names, its longitudinal profile
// (marks and areas) and its stored calculations, kept in the track's element
// of the open station document.
//
// The track holds the document (cls_XML) by reference and the TRACK element
// by pointer: both must outlive it, and the element must stay in the
// document (a reload of the document, as Lock and Convert do, ends the
// track's life). Every Save writes the list into its element and saves the
// document at once; failures come back as false with the document's error.
#pragma once

#include "cls_AREA.h"
#include "cls_CALC.h"
#include "cls_MARK.h"

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

class cls_XML;

namespace shoecalc {

class cls_PART;

class cls_TRACK {
public:
    cls_TRACK();
    cls_TRACK(const cls_TRACK&) = delete;
    cls_TRACK& operator=(const cls_TRACK&) = delete;

    // Reads the track from `x_TRACK`, an element of `doc`'s document. Empty
    // MARKs, AREAs and CALCs are appended to the element where missing (they
    // reach the file with the next save). Returns false when a stored value
    // could not be read; the track is loaded all the same, with that value 0,
    // and LoadProblems() tells what was wrong.
    bool Load(cls_XML& doc, xmlNodePtr x_TRACK);

    int Code = 0;
    std::string Num() const { return m_num; }
    // "Колія №<Num><LIT>" ("Путь" in Russian).
    std::string NameShort() const;
    // The station, the park (or subdivision) and the short name.
    std::string NameFull() const;

    cls_MARKs Marks;
    cls_AREAs Areas;
    cls_CALCs Calcs;
    int NumMarks() const { return Marks.Count(); }
    int NumAreas() const { return Areas.Count(); }
    int NumCalcs() const { return Calcs.Count(); }
    bool HaveCalcs() const { return NumCalcs() > 0; }

    // 0 fewer than 2 marks; 1 no area; 2 the areas do not cover the marks
    // exactly (also when an area has no positive length); 3 the station axis
    // lies inside the profile but on no area boundary; 4 ready.
    int ProfileReadyState() const;
    bool ProfileReady() const { return ProfileReadyState() == 4; }

    const std::vector<std::string>& LoadProblems() const { return m_problems; }

    bool SaveMarks();
    bool SaveAreas();
    bool SaveCalcs();
    // Loads the records again from the document.
    void ReloadCalcs();

    // Adding a calculation: removes the first stored record with the same
    // parameters, appends `request` (its parameters and who sets and removes
    // the securing), calculates it on `part`, saves the records and loads
    // them again, so that a record without norms is gone at once. Returns
    // the record as calculated, with its zones, or null when the list is
    // full or the save failed (the document on disk is then as it was).
    std::unique_ptr<cls_CALC> AddCalculation(const cls_CALC& request, cls_PART& part,
                                             const shoecalc::NormSettings& settings);

    xmlNodePtr Element() const { return m_element; }
    cls_XML* Document() const { return m_doc; }

private:
    xmlNodePtr ListElement(const char* name) const;

    cls_XML* m_doc = nullptr;
    xmlNodePtr m_element = nullptr;
    std::string m_num;
    std::string m_lit;
    std::string m_parentName;
    long m_parentCode = 0;
    std::string m_parentNameFull;
    long m_parkCodeRef = 0;
    std::vector<std::string> m_problems;
};

}  // namespace shoecalc
