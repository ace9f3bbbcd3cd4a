/*
 * Turns the tool's command-line options into a TraRequest, runs it against a station document of
 * an installation, and writes the outcome. AddTraOptions declares the options. After the caller
 * processes the parser, TraRequestFrom checks the station code and the companions of --print.
 * RunTra sets the process-wide base folder and language, then either prints one act into a file or
 * reads every selected act into a report. TraText, TraJson and PrintTra render the reports and
 * problems, and ExitCodeOf maps the outcome to 0, 1 or 2.
 */
#include "TraTool.h"

#include "ActPrint.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <QCommandLineParser>

#include <cstdio>

namespace actwriter {

// Every enumerator has its case. The final return is reached only by a value outside them.
int ExitCodeOf(TraOutcome outcome) {
    switch (outcome) {
        case TraOutcome::Done: return 0;
        case TraOutcome::Refused: return 1;
        case TraOutcome::BadOptions: return 2;
    }
    return 1;
}

void AddTraOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("Prints the acts of a station as text or JSON.");
    parser.addHelpOption();
    parser.addOptions({
        {"install", "The installation folder (default: the tool's own).", "DIR"},
        {"lang", "The language of the acts (default: Pub/Lang of the settings).", "CODE"},
        {"act", "Only the act with this TID (the \"tid\" of --json; its \"id\", T + TID, too).", "TID"},
        {"json", "Machine-readable output."},
        {"print", "Print these page groups (codes, or all) of the act.", "GROUPS"},
        {"out", "The printed document.", "FILE"},
        {"pdf", "Also convert the printed document to PDF."},
        {"show", "Show the printed document in the document viewer."},
    });
    parser.addPositionalArgument("CODE", "The station code.");
}

TraParse TraRequestFrom(const QCommandLineParser& parser) {
    TraParse parse;
    const QStringList args = parser.positionalArguments();
    // A bad or missing code returns at once with an empty request, before any other option is
    // read.
    if (args.size() != 1 || !pub_PATH::IsValidStationCode(args.front().toStdString())) {
        parse.outcome = TraOutcome::BadOptions;
        parse.error = "give one station code of one to six digits";
        return parse;
    }
    TraRequest& q = parse.request;
    q.code = args.front().toStdString();
    if (parser.isSet("install")) q.install = parser.value("install").toStdString();
    // Upper-cased here, so "rus" becomes "RUS".
    if (parser.isSet("lang")) q.lang = parser.value("lang").toUpper().toStdString();
    if (parser.isSet("act")) q.act = parser.value("act").toStdString();
    q.json = parser.isSet("json");
    if (parser.isSet("print")) q.print = parser.value("print").toStdString();
    // `out` is always taken, as "" when unset. The check below uses isSet, so an explicit empty
    // --out still counts as given.
    q.out = parser.value("out").toStdString();
    q.pdf = parser.isSet("pdf");
    q.show = parser.isSet("show");
    // On this refusal the request stays filled in; only outcome and error mark it.
    if (q.print && (!q.act || !parser.isSet("out"))) {
        parse.outcome = TraOutcome::BadOptions;
        parse.error = "--print needs --act and --out";
    }
    return parse;
}

namespace {

// Takes the result by value so callers move theirs in. The problem is appended after any earlier
// ones.
TraResult Refused(TraResult result, const std::string& problem) {
    result.outcome = TraOutcome::Refused;
    result.problems.push_back(problem);
    return result;
}

}  // namespace

TraResult RunTra(const TraRequest& request) {
    TraResult result;
    pub_PATH::SetExecutableBaseName("Actwriter");
    if (request.install) pub_PATH::SetBasePath(*request.install);
    // An explicit --lang wins. Without it Pub/Lang of the settings is used, and UKR when that is
    // empty.
    pub_LANG::SetCode(request.lang ? *request.lang : pub_INI::GetIni("Pub", "Lang"));
    if (pub_LANG::Code().empty()) pub_LANG::SetCode("UKR");

    cls_XML xml;
    // A station that cannot be loaded ends the run with the loader's error as the only problem and
    // no acts.
    if (!xml.Load(request.code)) return Refused(std::move(result), xml.LastError().ToString());
    cls_TRAs acts(xml);
    // An act is named by its TID, as --json gives it; the ID the text output
    // and the windows show (T + TID) is taken too.
    std::string wanted = request.act.value_or("");
    // One leading T or t is dropped: "T32290501" and "32290501" both become "32290501". Without
    // --act, wanted stays "".
    if (!wanted.empty() && (wanted.front() == 'T' || wanted.front() == 't')) wanted.erase(0, 1);
    if (request.print) {
        // Printing looks up by ID, which is T + TID.
        cls_TRA* one = acts.Item("T" + wanted);
        // The message quotes the act as it was given, not the stripped form.
        if (!one) return Refused(std::move(result), "the station has no act " + request.act.value_or(""));
        if (!one->load_DOT()) return Refused(std::move(result), "the template of act " + one->TID() + " is missing");
        std::string error;
        if (PrintActTo(*one, *request.print, request.out, request.pdf, &error) != ToolPrintResult::Printed)
            return Refused(std::move(result), error);
        if (request.show) {
            pub_WORDVIEWER::ViewerOutcome shown = pub_WORDVIEWER::FindWordViewer();
            // Showing is tried only when a viewer was found. Not found and not shown both refuse,
            // though the document has already been written.
            if (shown.result == pub_WORDVIEWER::ViewerResult::Found)
                shown = pub_WORDVIEWER::ShowDocument(shown.detail, request.out);
            if (shown.result != pub_WORDVIEWER::ViewerResult::Shown)
                return Refused(std::move(result), "the document viewer could not show the document");
        }
        // This path never sets acts, so TraText and TraJson give "".
        return result;
    }
    std::vector<ReportAct> reports;
    // Acts are numbered from 1 through Count().
    for (int i = 1; i <= acts.Count(); ++i) {
        cls_TRA* one = acts.Item(i);
        // With --act only the matching TID is kept; without it every act is reported.
        if (request.act && one->TID() != wanted) continue;
        reports.push_back(ReadAct(*one));
        // A missing template marks the run Refused, but its report is kept and the loop goes on,
        // so the other acts still print.
        if (!reports.back().templateFound) {
            result.outcome = TraOutcome::Refused;
            result.problems.push_back("the template of act " + one->TID() + " is missing");
        }
    }
    // An --act that matched nothing is a refusal with no acts.
    if (request.act && reports.empty()) return Refused(std::move(result), "the station has no act " + *request.act);
    result.acts = std::move(reports);
    return result;
}

std::string TraText(const TraResult& result) {
    std::string text;
    if (result.acts)
        for (const auto& report : *result.acts) text += ActAsText(report) + "\n";
    return text;
}

// With no acts the answer is "" rather than an empty JSON array.
std::string TraJson(const TraResult& result) { return result.acts ? ActsAsJson(*result.acts) : std::string(); }

int PrintTraRefusal(const TraParse& parse) {
    std::fprintf(stderr, "tra: %s\n", parse.error.c_str());
    return ExitCodeOf(parse.outcome);
}

int PrintTra(const TraResult& result, bool json) {
    // Problems go to stderr before the answer. The answer is written even on a refusal, so a
    // listing with a missing template still prints.
    for (const std::string& problem : result.problems) std::fprintf(stderr, "tra: %s\n", problem.c_str());
    std::fputs((json ? TraJson(result) : TraText(result)).c_str(), stdout);
    return ExitCodeOf(result.outcome);
}

}  // namespace actwriter
