// Yardbook: the parks-and-tracks editor of one station.
#include "GuiProgram.h"
#include "YardbookProgram.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return yardbook::ui::RunYardbook(vandrel::PositionalArguments());
}
