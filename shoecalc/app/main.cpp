// Shoecalc: the securing-norms calculator for one track, started by the
// parks-and-tracks editor as `Shoecalc <station code> PARK <track code>`.
#include "ShoecalcProgram.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.parse(QApplication::arguments());
    std::vector<std::string> pieces;
    for (const QString& piece : parser.positionalArguments()) pieces.push_back(piece.toStdString());
    return shoecalc::RunShoecalc(pieces);
}
