#include "YardbookProgram.h"

#include "CMainFrame.h"
#include "CloseOnTerminate.h"
#include "FormTexts.h"
#include "MessageBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace yardbook::ui {

int RunYardbook(const QStringList& arguments) {
    vandrel::InstallMessageBoxPresenter();
    // Asked by the system to end, the editor closes its window as the user
    // would, which clears the lock and writes the settings.
    vandrel::CloseOnTerminate();
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    CYardbookApp app;
    const int code = CYardbookApp::StationCodeArgument(args);
    app.LoadLanguage();
    app.ReadSettings(code);

    // Qt's own buttons in the program's language.
    QTranslator qtTexts;
    if (qtTexts.load(app.LangCode() == "RUS" ? QStringLiteral("qtbase_ru") : QStringLiteral("qtbase_uk"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    CYardbookDoc doc(app, code);
    int exitCode = 0;
    {
        CMainFrame window(app, doc);
        if (doc.OpenStation()) {
            window.Start();
            vandrel::ShowAsStarted(&window);
            QApplication::exec();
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
