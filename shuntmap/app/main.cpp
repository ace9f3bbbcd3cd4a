// Shuntmap: the shunting-areas editor.
#include "ShuntmapProgram.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("code"), QStringLiteral("station code"));
    parser.process(application);
    return shuntmap::RunShuntmap(parser.positionalArguments());
}
