#include "ShuntmapProgram.h"

#include "CMainFrame.h"
#include "FormTexts.h"
#include "GuiProgram.h"
#include "ShuntmapMessages.h"
#include "pub_SHELL.h"

#include <QApplication>

namespace shuntmap {
int RunShuntmap(const std::vector<std::string>& arguments) {
    CShuntmapApp app;
    // Asked by the system to end (a session that closes), the editor closes
    // its window as the user would, which releases the lock.
    const vandrel::GuiProgram program = vandrel::StartGuiProgram({.name = "Shuntmap", .loadLanguage = [&app] {
                                                                      app.LoadLanguage();
                                                                      return app.LangCode();
                                                                  }});
    CShuntmapDoc doc(app, arguments.empty() ? std::string() : arguments.front());
    if (TellStart(app, doc, doc.Start()) != StartResult::Ready) return 1;

    CMainFrame window(app, doc);
    vandrel::ShowAsStarted(&window);
    const int code = QApplication::exec();
    // The window closed the document; a station still held is closed here.
    if (TellResult(app, doc, doc.Close()) != CloseResult::Closed) return 1;
    return code;
}

}  // namespace shuntmap
