/*
 * Runs the interactive program: it starts the GUI, sets the setting defaults and parses the
 * command line. It then opens the session, shows the profile window until the event loop ends, and
 * closes the session. Returns 2 for a bad command line and 1 when opening or closing fails.
 */
#include "ShoecalcProgram.h"

#include "FormTexts.h"
#include "GuiProgram.h"
#include "SessionMessage.h"
#include "ShoecalcSession.h"
#include "ShoecalcSettings.h"
#include "frm_PROFILE.h"

#include <QApplication>

namespace shoecalc {

int RunShoecalc(const std::vector<std::string>& arguments) {
    const vandrel::GuiProgram program = vandrel::StartGuiProgram({.name = "Shoecalc"});
    EstablishSettingDefaults();

    // An incomplete or wrong command line opens nothing and locks nothing.
    const auto line = ParseCommandLine(arguments);
    if (!line) return 2;

    Session session;
    if (session.Open(*line) != OpenResult::Opened) {
        vandrel::ShowSessionMessage(session.DocumentResult());
        return 1;
    }
    int result = 0;
    {
        // The window is in its own scope so that it is destroyed, with its view of the session's
        // track, before Close runs.
        frm_PROFILE window(session.Track());
        vandrel::ShowAsStarted(&window);
        result = QApplication::exec();
    }
    // A failed close gives 1 even when the event loop ended with 0.
    return session.Close() ? result : 1;
}

}  // namespace shoecalc
