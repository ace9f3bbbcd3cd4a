// Actwriter: the act editor of one station, started by the station manager
// as `Actwriter <station code>`.
#include "ActwriterProgram.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.parse(QApplication::arguments());
    std::vector<std::string> pieces;
    for (const QString& piece : parser.positionalArguments()) pieces.push_back(piece.toStdString());
    return actwriter::RunActwriter(pieces);
}
