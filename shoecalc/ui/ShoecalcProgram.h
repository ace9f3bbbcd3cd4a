// The whole run of Shoecalc behind its thin main: the language, the message
// boxes, the settings' defaults, the track of the command line opened with
// its station locked, the profile window, and at the end the station
// unlocked.
#pragma once

#include <string>
#include <vector>

namespace shoecalc {

// `arguments`: the positional arguments, `<station code> PARK <track code>`.
// Exit codes: 0 after a normal end; 1 when the station or track could not be
// opened or the station could not be released at the end; 2 for an
// incomplete or wrong command line.
int RunShoecalc(const std::vector<std::string>& arguments);

}  // namespace shoecalc
