// Yardbook: the parks-and-tracks editor of one station.
#include "YardbookProgram.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("code"), QStringLiteral("ЄСР"));
    // Options of the original command line ("/x", "-x") are passed over.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.parse(QApplication::arguments());
    return yardbook::ui::RunYardbook(parser.positionalArguments());
}
