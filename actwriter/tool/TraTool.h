// tra: the acts of a station printed as the act editor shows them, item by
// item, each table row's cells tab-separated, for review, comparison and
// batch work, as a library: the processed options become a request
// (TraRequestFrom), the request runs to a result (RunTra), and PrintTra
// writes the result as text or JSON. Reads only; the station document is
// never written.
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
#pragma once

#include "ActReport.h"

#include <optional>
#include <string>
#include <vector>

class QCommandLineParser;

namespace actwriter {

// How a run of the tool ended. ExitCodeOf gives the process's exit code.
enum class TraOutcome { Done, Refused, BadOptions };
int ExitCodeOf(TraOutcome outcome);

struct TraRequest {
    std::string code;                    // the station code as given, one to six digits
    std::optional<std::string> install;  // the installation folder; the tool's own without it
    std::optional<std::string> lang;     // upper case; that of the settings without it
    std::optional<std::string> act;      // as given: TID, or T + TID
    bool json = false;
    std::optional<std::string> print;    // the page groups to print (with act and out)
    std::string out;
    bool pdf = false;
    bool show = false;
};

// Adds the tool's options, --help and the station code to `parser`; the
// caller processes it (which answers --help and unknown options itself).
void AddTraOptions(QCommandLineParser& parser);

// The request of a processed parser. On BadOptions, `error` says why.
struct TraParse {
    TraOutcome outcome = TraOutcome::Done;
    std::string error;
    TraRequest request;
};
TraParse TraRequestFrom(const QCommandLineParser& parser);

struct TraResult {
    TraOutcome outcome = TraOutcome::Done;
    // What went wrong, in order: a missing template does not stop the
    // other acts of a listing.
    std::vector<std::string> problems;
    // The acts read, in the station's order; absent when printing or when
    // the run stopped before them.
    std::optional<std::vector<ReportAct>> acts;
};

// Runs the request on its installation, which becomes this process's base
// folder (under the program name of the act editor), its language that of
// the request or the settings.
TraResult RunTra(const TraRequest& request);

// The answer on standard output ("" when there is none).
std::string TraText(const TraResult& result);
std::string TraJson(const TraResult& result);

// Writes the problems to standard error and the answer to standard output
// as the tool does; returns the exit code.
int PrintTraRefusal(const TraParse& parse);
int PrintTra(const TraResult& result, bool json);

}  // namespace actwriter
