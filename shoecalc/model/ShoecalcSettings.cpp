/*
 * Reads, sets defaults for and writes the two norm settings as text keys of one section, parsing
 * each with a fallback of 0 so that an absent or unreadable key acts as 0.
 */
#include "ShoecalcSettings.h"

#include "Number.h"
#include "Text.h"
#include "pub_CONV.h"
#include "pub_INI.h"

namespace shoecalc {
namespace {

// The section is named after the calculator, also when the command-line
// tool reads it.
const char* const kSection = "Shoecalc";

double NumberOf(const std::string& text) { return vandrel::number::ParseDouble(text).value_or(0.0); }

}  // namespace

NormSettings ReadNormSettings() {
    NormSettings s;
    // Only an exact 4 selects 4, so 0, 3 or 8 all give 2.
    s.AxisRoundDownNum = NumberOf(pub_INI::GetIni(kSection, "AxisRoundDownNum")) == 4.0 ? 4 : 2;
    s.BothSideBoot = NumberOf(pub_INI::GetIni(kSection, "BothSideBoot")) == 1.0;
    return s;
}

void EstablishSettingDefaults() {
    if (NumberOf(pub_INI::GetIni(kSection, "AxisRoundDownNum")) == 0.0)
        pub_INI::SetIni(kSection, "AxisRoundDownNum", "2");
    // The key is written back as FormatDecimal of its numeric value, so text that is not a number
    // is replaced by the text of 0.
    pub_INI::SetIni(kSection, "BothSideBoot", pub_CONV::FormatDecimal(NumberOf(pub_INI::GetIni(kSection, "BothSideBoot"))));
}

bool WriteNormSettings(const NormSettings& settings) {
    const bool a = pub_INI::SetIni(kSection, "AxisRoundDownNum", settings.AxisRoundDownNum == 2 ? "2" : "4");
    const bool b = pub_INI::SetIni(kSection, "BothSideBoot", settings.BothSideBoot ? "1" : "0");
    // Both writes are tried even when the first fails; the result is true only when both succeed.
    return a && b;
}

}  // namespace shoecalc
