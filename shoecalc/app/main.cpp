// Shoecalc: the securing-norms calculator for one track, started by the
// parks-and-tracks editor as `Shoecalc <station code> PARK <track code>`.
#include "CloseOnTerminate.h"
#include "FormTexts.h"
#include "MessageBox.h"
#include "ShoecalcSession.h"
#include "ShoecalcSettings.h"
#include "frm_PROFILE.h"
#include "pub_LANG.h"
#include "pub_SHELL.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Shoecalc"));

    pub_LANG::LoadLanguage();
    vandrel::InstallMessageBoxPresenter();
    vandrel::InstallQtTranslation(pub_LANG::Code());
    shoecalc::EstablishSettingDefaults();

    QCommandLineParser parser;
    parser.parse(QApplication::arguments());
    std::vector<std::string> pieces;
    for (const QString& piece : parser.positionalArguments()) pieces.push_back(piece.toStdString());
    // An incomplete or wrong command line opens nothing and locks nothing.
    const auto line = shoecalc::ParseCommandLine(pieces);
    if (!line) return 2;

    vandrel::CloseOnTerminate();
    shoecalc::Session session;
    if (session.Open(*line) != shoecalc::OpenResult::Opened) return 1;
    int result = 0;
    {
        frm_PROFILE window(session.Track());
        vandrel::ShowAsStarted(&window);
        result = app.exec();
    }
    return session.Close() ? result : 1;
}
