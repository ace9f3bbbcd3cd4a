// Helpers of the Shoecalc tests: profiles written as plain lists, and a
// scratch installation with the installed dictionaries and a station whose
// track holds a given profile.
#pragma once

#include "TestSupport.h"
#include "cls_AREA.h"
#include "cls_CALC.h"
#include "cls_MARK.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sctest {

struct MarkRow {
    std::string shortName;  // "стр. 5": the short kind and the number; "a": a name alone
    float value;
};
struct AreaRow {
    float length;
    float gradient;
};

// A track profile outside any document: marks (ascending) and areas laid
// from the first mark.
struct Profile {
    shoecalc::cls_MARKs marks;
    shoecalc::cls_AREAs areas;
    Profile(const std::vector<MarkRow>& m, const std::vector<AreaRow>& a);
    Profile(const Profile&) = delete;

    // The part between mark positions `from` and `to` (from 1), the
    // direction following from their order, as the dialog builds it.
    shoecalc::cls_PART Part(int from, int to, float wagon, float loco = 0.0f) const;
};

// A calculation record with the given choices, run on `part`.
shoecalc::cls_CALC Run(shoecalc::cls_PART& part, int profile, int formula = 1,
                       shoecalc::Method method = shoecalc::Method::Classical, shoecalc::NormSettings settings = {});

// The MARK and AREA elements of a track profile, for a station document.
std::string ProfileXml(const std::vector<MarkRow>& marks, const std::vector<AreaRow>& areas);

// A scratch installation of Shoecalc with the installed Dic/, Xsl/ and the
// settings file, and station 12345 whose park 1 holds the tracks given
// (each a TRACK element's text).
class StationInstall {
public:
    explicit StationInstall(const std::string& tracksXml);
    vtest::ScratchInstall& Install() { return m_install; }
    std::string StationFile() const { return m_install.Path("Data/012345_TRA.xml"); }
    // Loads the station into `doc` and the track of `code` into `track`.
    bool Open(cls_XML& doc, shoecalc::cls_TRACK& track, int code = 1) const;

private:
    vtest::ScratchInstall m_install;
};

// The text of a PDF as poppler reads it, every run of white space one blank.
std::string PdfText(const std::string& pdf);

}  // namespace sctest
