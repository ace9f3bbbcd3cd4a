#include "YardbookProgram.h"

#include "CMainFrame.h"
#include "MessageBox.h"
#include "pub_SHELL.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <memory>

namespace yardbook::ui {

int RunYardbook(const QStringList& arguments) {
    vandrel::InstallMessageBoxPresenter();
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
            if (qgetenv(pub_SHELL::kWindowStateVariable) == "normal") {
                window.resize(1000, 700);
                window.show();
            } else {
                if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
                window.showMaximized();
            }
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
