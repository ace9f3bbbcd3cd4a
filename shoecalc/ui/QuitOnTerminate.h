// A request to end the process (SIGTERM, SIGINT, SIGHUP) closes the
// application's windows as the user's close would, so that the station
// document is unlocked on that way out too.
#pragma once

namespace shoecalc_ui {

// Call once, after the QApplication exists. Does nothing where there are no
// such signals.
void QuitOnTerminate();

}  // namespace shoecalc_ui
