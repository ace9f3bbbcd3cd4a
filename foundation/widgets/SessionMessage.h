// What an editor tells the user when its station could not be opened for
// editing: the public message of the language file that the session's
// result maps to (vandrel::PublicMessageOf), shown through pub_LANG's
// presenter.
#pragma once

#include "EditingSession.h"

namespace vandrel {

// Shows the message of `result`, if it has one. True when one was shown
// (false too when the language file lacks it).
bool ShowSessionMessage(SessionResult result);

}  // namespace vandrel
