/*
 * Turns the core's typed outcomes into public messages of the language file through
 * pub_LANG::ShowMessage; each function's return value tells the caller whether to go on.
 */
#include "ResultMessages.h"

#include "pub_LANG.h"

namespace vandrel {

pub_SHELL::StartResult TellStartResult(pub_SHELL::StartResult result, const std::string& name) {
    if (result == pub_SHELL::StartResult::Missing)
        pub_LANG::ShowMessage(2, pub_SHELL::InstalledProgramPath(name), "", true);
    return result;
}

bool TellDotLoad(DotLoad load, const std::string& path) {
    if (load == DotLoad::Loaded) return true;
    pub_LANG::ShowMessage(2, path, {}, true);
    return false;
}

bool TellViewerOutcome(const pub_WORDVIEWER::ViewerOutcome& outcome) {
    const pub_WORDVIEWER::ViewerMessage message = pub_WORDVIEWER::PublicMessageOf(outcome);
    // A message number of 0 means the outcome needs no word to the user.
    if (message.number == 0) return true;
    pub_LANG::ShowMessage(message.number, message.text, {}, true);
    return false;
}

}  // namespace vandrel
