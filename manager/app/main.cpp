// Stationdesk: the station manager.
#include "FormTexts.h"
#include "GuiProgram.h"
#include "cls_XML.h"
#include "frm_MAIN.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Other programs and a second instance know the manager by its name.
    vandrel::GuiProgram program = vandrel::StartGuiProgram(
        {.name = "Stationdesk", .onTerminate = vandrel::OnTerminate::Default, .instances = vandrel::Instances::One});
    if (program.AlreadyRunning()) return 0;

    cls_XML xml;
    manager::frm_MAIN window(xml);
    program.SetWindow(&window);
    window.Start();
    vandrel::ShowAsStarted(&window);
    return app.exec();
}
