// Stationdesk: the station manager.
#include "MessageBox.h"
#include "SingleInstance.h"
#include "cls_XML.h"
#include "frm_MAIN.h"
#include "pub_LANG.h"
#include "pub_SHELL.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Other programs and a second instance know the manager by this title.
    // No display name: the platform would append it to every caption and
    // message-box title, which show the language file's texts exactly.
    QApplication::setApplicationName(QStringLiteral("Stationdesk"));

    pub_LANG::LoadLanguage();
    vandrel::InstallMessageBoxPresenter();
    vandrel::InstallQtTranslation(pub_LANG::Code());
    vandrel::SingleInstance instance("Stationdesk");
    if (!instance.Check()) return 0;

    cls_XML xml;
    frm_MAIN window(xml);
    instance.SetWindow(&window);
    window.Start();
    vandrel::ShowAsStarted(&window);
    return app.exec();
}
