#include "ActwriterProgram.h"

#include "ActwriterSession.h"
#include "CloseOnTerminate.h"
#include "FormTexts.h"
#include "MessageBox.h"
#include "SessionMessage.h"
#include "SingleInstance.h"
#include "frm_MAIN.h"
#include "pub_LANG.h"

#include <QApplication>

namespace actwriter {

int RunActwriter(const std::vector<std::string>& arguments) {
    pub_LANG::LoadLanguage();
    vandrel::InstallMessageBoxPresenter();
    vandrel::InstallQtTranslation(pub_LANG::Code());
    // A command line without a station code opens nothing and locks nothing.
    const auto code = ParseCommandLine(arguments);
    if (!code) return 2;

    vandrel::CloseOnTerminate();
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
