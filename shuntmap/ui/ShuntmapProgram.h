// The run of the shunting-areas editor: the start with its three files and
// the lock, the main window, and the release of the lock at the end.
#pragma once

#include <QStringList>

namespace shuntmap {

// `arguments`: the command line after the program name; the first is the
// station code. Returns the exit code of the program.
int RunShuntmap(const QStringList& arguments);

}  // namespace shuntmap
