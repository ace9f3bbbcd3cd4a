// A request to end the process (SIGTERM, SIGINT, SIGHUP) closes the
// application's windows as the user's close would, so that the station
// document is unlocked on that way out too.
#pragma once

namespace vandrel {

// Call once, after the QApplication exists and before the station document
// is locked: a request that comes while the document opens is acted on when
// the event loop runs. Does nothing where there are no such signals.
void CloseOnTerminate();

}  // namespace vandrel
