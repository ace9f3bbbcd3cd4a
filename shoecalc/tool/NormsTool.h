// norms: the securing-norms calculation of Shoecalc from the command line,
// for batch work and for checking, as a library: the options become a
// request (ParseNormsRequest), the request runs to a result (RunNorms), and
// PrintNorms writes the result as text or JSON. It runs the calculation that
// the new calculation dialog runs, every choice of the dialog given as an
// option:
//
//   norms [--install DIR] --station CODE --track CODE --from N --to N
//         --wagon N --loco N --profile N --formula N
//         --method classical|graphical|maxgrad
//         [--axis-round 2|4] [--both-side 0|1] [--who-set TEXT]
//         [--who-remove TEXT] [--parent NAME] [--store] [--json]
//         [--report profile|raw|classical|graphical --out FILE [--pdf]]
//   norms [--install DIR] --station CODE --recalculate-all [--json]
//   norms [--install DIR] --station CODE --sample --track CODE [--parent NAME]
//         --out FILE [--pdf]
//
// Without --install the installation is the folder that holds the tool.
// --from and --to are mark positions from 1 (the direction follows from
// their order), --wagon the position from 1 in the wagon list, --loco the
// position from 0 in the locomotive list, --profile the chosen profile type,
// which must be one the dialog offers for the stretch. The settings default
// to the installation's vandrel.ini. --store stores the record as the dialog
// does, holding the station document's lock meanwhile; --recalculate-all
// recalculates every stored calculation of the station. --report writes the
// document the dialog shows for the run (the profile drawing or the initial
// data of the stretch, or the report of the method: classical for the
// classical method and the one from the steepest element, graphical for the
// graphical one) to FILE as WordprocessingML, and with --pdf also as PDF
// beside it (the same name with ".pdf": FILE.xml gives FILE.pdf; FILE may not
// itself end in ".pdf"); --sample writes the sample of item 3.10 of the
// track's stored calculations the same way. Documents are written without
// the viewer.
//
// Exit codes: 0 done; 1 the station, the track or the data does not allow
// the calculation, or the document could not be written; 2 bad options;
// 3 the document is locked by an editor.
// Without --store and --recalculate-all nothing is written.
#pragma once

#include "CalculationChoice.h"
#include "cls_CALC.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace shoecalc {

// How a run of the tool ended. ExitCodeOf gives the process's exit code.
enum class NormsOutcome { Done, Refused, BadOptions, Locked };
int ExitCodeOf(NormsOutcome outcome);

enum class NormsMode { Calculate, RecalculateAll, Sample };
enum class NormsReport { None, Profile, Raw, Classical, Graphical };

// The options, checked as far as they can be without the installation's
// lists and the station document.
struct NormsRequest {
    std::string install;   // the installation folder, absolute; it exists
    std::string station;   // the station code, six digits
    NormsMode mode = NormsMode::Calculate;
    long trackCode = 0;    // Calculate and Sample
    std::string parent = "PARK";
    // Calculate: the choices of the dialog; the lengths of the wagon and the
    // locomotive are filled from the installation's lists by the run.
    Choice choice;
    std::string methodName;  // as given: classical, graphical or maxgrad
    bool whoSetGiven = false, whoRemoveGiven = false;
    // Calculate and RecalculateAll: the settings that differ from the
    // installation's.
    std::optional<int> axisRound;
    std::optional<bool> bothSide;
    bool store = false;
    bool json = false;
    NormsReport report = NormsReport::None;
    std::string out;  // the document to write (Calculate with a report, Sample)
    bool pdf = false;  // also its PDF, beside `out`
};

// The options read. On BadOptions, `error` says why; with `help` the usage
// is asked for and nothing runs.
struct NormsParse {
    NormsOutcome outcome = NormsOutcome::Done;
    bool help = false;
    std::string error;
    NormsRequest request;
};

// Reads the tool's arguments (the first is the program). Checks that the
// installation folder exists; reads nothing else.
NormsParse ParseNormsRequest(const QStringList& arguments);

// One calculation as run, and stored if asked.
struct NormsCalculation {
    std::string station;
    int track = 0;
    std::string trackName;
    int from = 0, to = 0, direction = 1;
    std::string fromName, toName;
    float wagonLength = 0, locoLength = 0;
    int computedProfile = 0;
    std::string method;
    NormSettings settings;
    bool stored = false;
    cls_CALC record;  // the record with its zones and norms
};

// What recalculating the stored calculations did to one track.
struct NormsRecalculated {
    std::string track;  // its short name and code
    int records = 0, changed = 0, kept = 0, dropped = 0;
};

struct NormsResult {
    NormsOutcome outcome = NormsOutcome::Done;
    std::string error;                  // why, when not Done
    std::vector<std::string> warnings;  // in the order they arose
    NormsMode mode = NormsMode::Calculate;
    std::string station;
    // Calculate: present once the calculation ran, even when writing its
    // document failed afterwards.
    std::optional<NormsCalculation> calculation;
    // RecalculateAll: every track with stored calculations, when Done.
    std::vector<NormsRecalculated> recalculated;
};

// Runs the request on its installation (which becomes this process's base
// folder, its language that of the installation's settings). Writes the
// station document only with --store or --recalculate-all, under its lock,
// and the document file asked for; every failure is in the result.
NormsResult RunNorms(const NormsRequest& request);

// The answer on standard output: text or one line of JSON ("" when there is
// nothing to answer).
std::string NormsText(const NormsResult& result);
std::string NormsJson(const NormsResult& result);

// The usage text that --help and bad options print.
extern const char* const kNormsUsage;

// Writes the warnings and the failure (with the usage for bad options) to
// standard error and the answer to standard output as the tool does;
// returns the exit code.
int PrintNormsRefusal(const NormsParse& parse);
int PrintNorms(const NormsResult& result, bool json);

}  // namespace shoecalc
