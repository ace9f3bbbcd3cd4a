// Shuntmap: the shunting-areas editor.
#include "GuiProgram.h"
#include "ShuntmapProgram.h"

#include <QApplication>

// Builds the Qt application first, then runs the editor with the positional command-line
// arguments.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return shuntmap::RunShuntmap(vandrel::PositionalArguments());
}
