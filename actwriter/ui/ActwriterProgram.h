// The whole run of Actwriter behind its thin main: the language, the
// message boxes, the station of the command line opened and locked, the
// main window, and at the end the document unlocked, rewritten in its
// on-disk form and the station manager brought to the front.
#pragma once

#include <string>
#include <vector>

namespace actwriter {

// Exit codes: 0 after a normal end; 1 when the document could not be opened
// (missing, broken, locked) or could not be written at the end; 2 for a
// command line without a station code.
int RunActwriter(const std::vector<std::string>& arguments);

}  // namespace actwriter
