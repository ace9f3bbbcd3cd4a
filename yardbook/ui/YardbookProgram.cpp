/*
 * Runs the editor from start to finish. It sets up the GUI program with a language loader, routes
 * notices to the application's Notify, and reads the settings for the station code. It then opens
 * the station and runs the main window, and at the end closes the station and writes the settings.
 */
#include "YardbookProgram.h"

#include "CMainFrame.h"
#include "FormTexts.h"
#include "GuiProgram.h"

#include <QApplication>

#include <memory>

namespace yardbook::ui {

int RunYardbook(const std::vector<std::string>& arguments) {
    CYardbookApp app;
    // Asked by the system to end, the editor closes its window as the user
    // would, which clears the lock and writes the settings.
    const vandrel::GuiProgram program = vandrel::StartGuiProgram({.name = "Yardbook", .loadLanguage = [&app] {
                                                                      app.LoadLanguage();
                                                                      return app.LangCode();
                                                                  }});
    app.SetNoticeHandler([&app](const Notice& notice) {
        const MessageEntry& entry = Entry(notice.id);
        return app.Notify(entry.number, entry.kind, BuiltInText(notice), notice.text1, notice.text2);
    });
    const int code = CYardbookApp::StationCodeArgument(arguments);
    app.ReadSettings(code);

    CYardbookDoc doc(app, code);
    int exitCode = 0;
    {
        CMainFrame window(app, doc);
        if (doc.OpenStation()) {
            window.Start();
            vandrel::ShowAsStarted(&window);
            QApplication::exec();
            // An abandoned window still goes through the same close and settings steps, only with
            // exit code 1.
            if (window.Abandoned()) exitCode = 1;
        } else {
            exitCode = 1;
        }
    }
    doc.CloseStation();
    app.WriteSettings(code);
    return exitCode;
}

}  // namespace yardbook::ui
