// tra: the acts of a station printed as the act editor shows them, item by
// item, each table row's cells tab-separated, for review, comparison and
// batch work. Reads only; the station document is never written.
//
//   tra [--install DIR] [--lang UKR|RUS] [--act TID] [--json] CODE
//   tra [--install DIR] [--lang UKR|RUS] --act TID --print GROUPS|all --out FILE [--pdf] [--show] CODE
//
// With --print the act's page groups (codes separated by commas, or all of
// them) are printed into one WordprocessingML document, padded to their
// reserved pages, and with --pdf also converted to PDF next to it; --show
// opens it in the document viewer as Actwriter does.
//
// Exit codes: 0 done; 1 the station or an act's template cannot be read,
// there is no such act, or the print failed; 2 bad options.
#include "ActPrint.h"
#include "ActReport.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "pub_WORDVIEWER.h"

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Prints the acts of a station as text or JSON.");
    parser.addHelpOption();
    const QCommandLineOption install("install", "The installation folder (default: the tool's own).", "DIR");
    const QCommandLineOption lang("lang", "The language of the acts (default: Pub/Lang of the settings).", "CODE");
    const QCommandLineOption act("act", "Only the act with this TID (the \"tid\" of --json; its \"id\", T + TID, too).", "TID");
    const QCommandLineOption json("json", "Machine-readable output.");
    const QCommandLineOption print("print", "Print these page groups (codes, or all) of the act.", "GROUPS");
    const QCommandLineOption out("out", "The printed document.", "FILE");
    const QCommandLineOption pdf("pdf", "Also convert the printed document to PDF.");
    const QCommandLineOption show("show", "Show the printed document in the document viewer.");
    parser.addOptions({install, lang, act, json, print, out, pdf, show});
    parser.addPositionalArgument("CODE", "The station code.");
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || !pub_PATH::IsValidStationCode(args.front().toStdString())) {
        std::fputs("tra: give one station code of one to six digits\n", stderr);
        return 2;
    }
    pub_PATH::SetExecutableBaseName("Actwriter");
    if (parser.isSet(install)) pub_PATH::SetBasePath(parser.value(install).toStdString());
    pub_LANG::SetCode(parser.isSet(lang) ? parser.value(lang).toUpper().toStdString() : pub_INI::GetIni("Pub", "Lang"));
    if (pub_LANG::Code().empty()) pub_LANG::SetCode("UKR");

    if (parser.isSet(print) && (!parser.isSet(act) || !parser.isSet(out))) {
        std::fputs("tra: --print needs --act and --out\n", stderr);
        return 2;
    }

    cls_XML xml;
    if (!xml.Load(args.front().toStdString())) {
        std::fprintf(stderr, "tra: %s\n", xml.LastError().ToString().c_str());
        return 1;
    }
    cls_TRAs acts(xml);
    // An act is named by its TID, as --json gives it; the ID the text output
    // and the windows show (T + TID) is taken too.
    std::string wanted = parser.value(act).toStdString();
    if (!wanted.empty() && (wanted.front() == 'T' || wanted.front() == 't')) wanted.erase(0, 1);
    if (parser.isSet(print)) {
        cls_TRA* one = acts.Item("T" + wanted);
        if (!one) {
            std::fprintf(stderr, "tra: the station has no act %s\n", parser.value(act).toStdString().c_str());
            return 1;
        }
        if (!one->load_DOT()) {
            std::fprintf(stderr, "tra: the template of act %s is missing\n", one->TID().c_str());
            return 1;
        }
        std::string error;
        if (actwriter::PrintActTo(*one, parser.value(print).toStdString(), parser.value(out).toStdString(),
                                  parser.isSet(pdf), &error) != actwriter::ToolPrintResult::Printed) {
            std::fprintf(stderr, "tra: %s\n", error.c_str());
            return 1;
        }
        if (parser.isSet(show)) {
            const std::string viewer = pub_WORDVIEWER::FindWordViewer();
            if (viewer.empty() || !pub_WORDVIEWER::ShowDocument(viewer, parser.value(out).toStdString())) {
                std::fputs("tra: the document viewer could not show the document\n", stderr);
                return 1;
            }
        }
        return 0;
    }
    std::vector<actwriter::ReportAct> reports;
    int exitCode = 0;
    for (int i = 1; i <= acts.Count(); ++i) {
        cls_TRA* one = acts.Item(i);
        if (parser.isSet(act) && one->TID() != wanted) continue;
        reports.push_back(actwriter::ReadAct(*one));
        if (!reports.back().templateFound) {
            std::fprintf(stderr, "tra: the template of act %s is missing\n", one->TID().c_str());
            exitCode = 1;
        }
    }
    if (parser.isSet(act) && reports.empty()) {
        std::fprintf(stderr, "tra: the station has no act %s\n", parser.value(act).toStdString().c_str());
        return 1;
    }
    if (parser.isSet(json)) {
        std::fputs(actwriter::ActsAsJson(reports).c_str(), stdout);
    } else {
        for (const auto& report : reports) std::fputs((actwriter::ActAsText(report) + "\n").c_str(), stdout);
    }
    return exitCode;
}
