#include "ActwriterProgram.h"

#include "ActwriterSession.h"
#include "FormTexts.h"
#include "MessageBox.h"
#include "SessionMessage.h"
#include "GuiProgram.h"
#include "SingleInstance.h"
#include "frm_MAIN.h"

#include <QApplication>

namespace actwriter {

int RunActwriter(const std::vector<std::string>& arguments) {
    const vandrel::GuiProgram program = vandrel::StartGuiProgram({.name = "Actwriter"});
    // A command line without a station code opens nothing and locks nothing.
    const auto code = ParseCommandLine(arguments);
    if (!code) return 2;

    Session session;
    if (const OpenResult opened = session.Open(*code); opened != OpenResult::Opened) {
        vandrel::ShowSessionMessage(opened);
        return 1;
    }
    int result = 0;
    {
        frm_MAIN window(session);
        window.Start();
        vandrel::ShowAsStarted(&window);
        result = QApplication::exec();
    }
    const bool released = session.Close();
    // The manager reloads the station when its window comes back.
    vandrel::RaiseInstance("Stationdesk");
    return released ? result : 1;
}

}  // namespace actwriter
