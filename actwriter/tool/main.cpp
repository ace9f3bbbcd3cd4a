// tra: the acts of a station as text or JSON, or printed (see TraTool.h for
// its options and exit codes).
#include "TraTool.h"
#include "pub_SHELL.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char** argv) {
    pub_SHELL::ShareNewFilesWithGroup();  // a printed document stays the group's to replace
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    actwriter::AddTraOptions(parser);
    parser.process(app);
    const actwriter::TraParse parse = actwriter::TraRequestFrom(parser);
    if (parse.outcome != actwriter::TraOutcome::Done) return actwriter::PrintTraRefusal(parse);
    return actwriter::PrintTra(actwriter::RunTra(parse.request), parse.request.json);
}
