// One track's characteristics, as the attributes of its TRACK element hold
// them, and how each attribute is read and written.
//
// Reading takes every attribute that is present and not empty and leaves the
// others at their defaults; integers are read by the C library's rule and
// gradients with the point as the decimal separator, so a "2,5" written by
// another program reads as 2. Writing sets every attribute but CODE, in a
// fixed order, each in its stored form (lengths of 0 as "", a gradient of 2 as
// "2.0"), so a track the editor has saved always carries all of them.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace yardbook {

struct CTrackInfo {
    int code = 0;
    int num = -1;  // -1: the track has no number, only a letter part
    std::string lit;
    int destCodeRef = 0;
    bool prNActive = false;
    std::string operationText;
    int lengthEven = 0;
    int lengthOdd = 0;
    std::string borderFrom;
    std::string borderTo;
    int lengthLimit = 0;
    double avgGradientValue = 0.0;
    int avgGradientPeregonCodeRef = 0;
    std::string avgGradientSide;
    double maxGradientValue = 0.0;
    int maxGradientPeregonCodeRef = 0;
    std::string maxGradientSide;
    int maxGradientLength = 0;
    int vagonCodeRef = 0;
    int capacityOdd = 0;
    int capacityEven = 0;
    int haveInsulationCodeRef = 0;
    int haveContactCodeRef = 0;
    int contactDistanceOdd = 0;
    std::string contactNaprOdd;
    int contactDistanceEven = 0;
    std::string contactNaprEven;
    int haveAlsCodeRef = 0;
    bool prOtpravlenie1VM = false;
    bool prPropusk1VM = false;
    bool prStoyanka1VM = false;
    bool prPriem1VM = false;

    // Every field, CODE included: a track whose record is unchanged is not written.
    friend bool operator==(const CTrackInfo&, const CTrackInfo&) = default;

    // The name the track goes by in messages: number and letter, "12а".
    std::string NumberText() const;
};

// The record of a TRACK element; a new record for null.
CTrackInfo ReadTrackAttributes(const xmlNode* element);

// Sets every attribute except CODE in its stored form. False when the
// document refused an attribute.
bool WriteTrackAttributes(xmlNodePtr element, const CTrackInfo& info);

}  // namespace yardbook
