// Shoecalc: the securing-norms calculator for one track, started by the
// parks-and-tracks editor as `Shoecalc <station code> PARK <track code>`.
#include "GuiProgram.h"
#include "ShoecalcProgram.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return shoecalc::RunShoecalc(vandrel::PositionalArguments());
}
