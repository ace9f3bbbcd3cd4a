/*
 * Shows the language-file message that a session result maps to; number 0 means there is none.
 */
#include "SessionMessage.h"

#include "pub_LANG.h"

namespace vandrel {

bool ShowSessionMessage(SessionResult result) {
    const int number = PublicMessageOf(result);
    if (number == 0) return false;
    return pub_LANG::ShowMessage(number, {}, {}, true) != pub_LANG::kNoAnswer;
}

}  // namespace vandrel
