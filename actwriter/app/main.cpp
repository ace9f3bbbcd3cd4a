// Actwriter: the act editor of one station, started by the station manager
// as `Actwriter <station code>`.
#include "ActwriterProgram.h"
#include "GuiProgram.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return actwriter::RunActwriter(vandrel::PositionalArguments());
}
