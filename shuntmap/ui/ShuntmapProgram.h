// The run of the shunting-areas editor: the start with its three files and
// the lock, the main window, and the release of the lock at the end.
#pragma once

#include <string>
#include <vector>

namespace shuntmap {

// `arguments`: the arguments of the command line that are no options
// (vandrel::PositionalArguments); the first is the station code. Returns the
// exit code of the program.
int RunShuntmap(const std::vector<std::string>& arguments);

}  // namespace shuntmap
