#include "ShuntmapProgram.h"

#include "CMainFrame.h"
#include "FormTexts.h"
#include "CloseOnTerminate.h"
#include "MessageBox.h"
#include "pub_SHELL.h"

#include <QApplication>

namespace shuntmap {
int RunShuntmap(const QStringList& arguments) {
    vandrel::InstallMessageBoxPresenter();
    // Asked by the system to end (a session that closes), the editor closes
    // its window as the user would, which releases the lock; a request that
    // comes while the document opens is kept until the window runs.
    vandrel::CloseOnTerminate();
    CShuntmapApp app;
    // Qt's own buttons speak the language of the settings from the first
    // message on.
    app.LoadLanguage();
    vandrel::InstallQtTranslation(app.LangCode());
    CShuntmapDoc doc(app, arguments.isEmpty() ? std::string() : vandrel::S(arguments.first()));
    if (doc.Start() != StartResult::Ready) return 1;

    CMainFrame window(app, doc);
    vandrel::ShowAsStarted(&window);
    const int code = QApplication::exec();
    doc.Close();
    return code;
}

}  // namespace shuntmap
