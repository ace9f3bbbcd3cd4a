// The run of the editor: the station code of the command line, the settings,
// the language file, the station opened and locked before the window shows,
// and at the end the lock cleared and the settings written.
#pragma once

#include <QStringList>

namespace yardbook::ui {

// `arguments`: the arguments that are no options of the framework, in order.
// Returns the program's exit code: 0, or 1 when the station could not be opened.
int RunYardbook(const QStringList& arguments);

}  // namespace yardbook::ui
