/*
 * Builds the Russian or Ukrainian wording of a zone's shoe counts: BootCount picks the noun ending
 * for a number, and FillResultWords joins the counts for both ends of the stretch into s_RES1,
 * s_RES2 and s_RES.
 */
#include "ResultWords.h"

#include "cls_ZONE.h"

namespace shoecalc {

std::string BootCount(int n, const std::string& languageCode) {
    const bool rus = languageCode == "RUS";
    const std::string many = rus ? "ов" : "ів";
    const std::string few = rus ? "а" : "и";
    std::string ending;
    // 11 to 19 take the ending of "many" whatever their last digit, also
    // inside larger numbers (111, 212).
    const int lastTwo = n % 100;
    // Worked: 1 and 21 take no ending, 3 takes the few ending, and 12, 25 and 112 take the many
    // ending.
    if (n == 1) ending.clear();
    else if ((n >= 5 && n <= 20) || (lastTwo >= 11 && lastTwo <= 19)) ending = many;
    else {
        const int last = n % 10;
        if (last == 1) ending.clear();
        else if (last >= 2 && last <= 4) ending = few;
        else ending = many;
    }
    return std::to_string(n) + " башмак" + ending;
}

void FillResultWords(cls_ZONE& zone, const std::string& firstMarkShort, const std::string& lastMarkShort,
                     const std::string& languageCode) {
    const std::string from = languageCode == "RUS" ? "со стороны" : "з боку";
    zone.s_RES1 = zone.Res1 == 0 ? std::string() : BootCount(zone.Res1, languageCode) + " " + from + " " + firstMarkShort;
    zone.s_RES2.clear();
    if (zone.Res2 != 0) {
        // The joining plus appears only when both sides have shoes.
        if (zone.Res1 != 0) zone.s_RES2 = " + ";
        zone.s_RES2 += BootCount(zone.Res2, languageCode) + " " + from + " " + lastMarkShort;
    }
    // One shoe on each side is worded as one shoe on both sides, not as the two parts joined.
    if (zone.Res1 == 1 && zone.Res2 == 1)
        zone.s_RES = BootCount(1, languageCode) + (languageCode == "RUS" ? " с обеих сторон" : " з обох боків");
    else
        zone.s_RES = zone.s_RES1 + zone.s_RES2;
}

}  // namespace shoecalc
