// The two settings of the norms in the section Shoecalc of the settings file
// of the installation: the multiple that capacities are rounded down to, and
// the form of a norm with the same count on both sides.
#pragma once

#include "cls_CALC.h"

namespace shoecalc {

// Reads both settings from the section Shoecalc of BasePath's vandrel.ini:
// AxisRoundDownNum 4 gives 4, anything else 2; BothSideBoot 1 gives true.
NormSettings ReadNormSettings();

// Shoecalc's start-up: AxisRoundDownNum becomes "2" when it reads as empty,
// absent or 0; BothSideBoot is written back as its own value read as a
// number, so an absent key becomes "0".
void EstablishSettingDefaults();

// The dialog of additional parameters: "2" or "4", "1" or "0".
bool WriteNormSettings(const NormSettings& settings);

}  // namespace shoecalc
