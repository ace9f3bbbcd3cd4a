// The run of the editor: the station code of the command line, the settings,
// the language file, the station opened and locked before the window shows,
// and at the end the lock cleared and the settings written.
#pragma once

#include <string>
#include <vector>

namespace yardbook::ui {

// `arguments`: the arguments of the command line that are no options, in
// order (vandrel::PositionalArguments). Returns the program's exit code: 0,
// or 1 when the station could not be opened.
int RunYardbook(const std::vector<std::string>& arguments);

}  // namespace yardbook::ui
