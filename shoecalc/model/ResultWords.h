// The results of a zone in words, as the reports and the sample of the act
// item print them: "2 башмаки з боку стр. 5 + 1 башмак з боку стр. 6".
// Russian when the language code is "RUS", Ukrainian otherwise.
#pragma once

#include <string>

namespace shoecalc {

class cls_ZONE;

// The number, " башмак" and the ending its number takes.
std::string BootCount(int n, const std::string& languageCode);

// Sets s_RES1, s_RES2 and s_RES of `zone` from its Res1 and Res2, naming
// the first and the last mark of the stretch by their short names.
void FillResultWords(cls_ZONE& zone, const std::string& firstMarkShort, const std::string& lastMarkShort,
                     const std::string& languageCode);

}  // namespace shoecalc
