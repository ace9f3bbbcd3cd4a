// norms: the securing-norms calculation from the command line (see
// NormsTool.h for its options and exit codes).
#include "NormsTool.h"
#include "pub_SHELL.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    pub_SHELL::ShareNewFilesWithGroup();  // a stored calculation stays the group's to save over
    QCoreApplication app(argc, argv);
    const shoecalc::NormsParse parse = shoecalc::ParseNormsRequest(QCoreApplication::arguments());
    if (parse.help || parse.outcome != shoecalc::NormsOutcome::Done) return shoecalc::PrintNormsRefusal(parse);
    return shoecalc::PrintNorms(shoecalc::RunNorms(parse.request), parse.request.json);
}
