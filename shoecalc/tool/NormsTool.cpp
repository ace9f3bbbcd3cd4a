/*
 * Runs the norms command. ParseNormsRequest turns the command line into a NormsRequest or a
 * refusal, RunNorms carries it out in one of three modes, and PrintNorms or PrintNormsRefusal
 * print the outcome and give the exit code. Calculate checks a chosen stretch of a track as the
 * dialog does and runs the calculation on the document as read; with --store it repeats the checks
 * under the station lock before adding the record, and it can also write one of four reports.
 * Recalculate-all reruns every stored calculation of a station under the lock and saves once, and
 * Sample writes the item 3.10 document from the stored calculations. During a run every failure
 * and warning goes into one NormsResult through Run, and Station closes the editing session
 * however the run ends.
 */
#include "NormsTool.h"

#include "EditingSession.h"
#include "Number.h"
#include "ShoeMath.h"
#include "ShoecalcDocuments.h"
#include "ShoecalcLists.h"
#include "ShoecalcSession.h"
#include "ShoecalcSettings.h"
#include "Xml.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace shoecalc {

// Printed whole after every refusal of the options and with --help; the three forms are the
// calculate, recalculate-all and sample modes.
const char* const kNormsUsage =
    "usage: norms [--install DIR] --station CODE --track CODE --from N --to N --wagon N --loco N\n"
    "             --profile N --formula N --method classical|graphical|maxgrad\n"
    "             [--axis-round 2|4] [--both-side 0|1] [--who-set TEXT] [--who-remove TEXT]\n"
    "             [--parent NAME] [--store] [--json]\n"
    "             [--report profile|raw|classical|graphical --out FILE [--pdf]]\n"
    "       norms [--install DIR] --station CODE --recalculate-all [--json]\n"
    "       norms [--install DIR] --station CODE --sample --track CODE [--parent NAME] --out FILE [--pdf]\n"
    "FILE is written as WordprocessingML; --pdf also writes its PDF beside it (FILE.xml gives FILE.pdf).\n";

// Maps each outcome to the process exit code: 0 done, 1 refused, 2 bad options, 3 locked; a value
// outside the enumeration also gives 1.
int ExitCodeOf(NormsOutcome outcome) {
    switch (outcome) {
        case NormsOutcome::Done: return 0;
        case NormsOutcome::Refused: return 1;
        case NormsOutcome::BadOptions: return 2;
        case NormsOutcome::Locked: return 3;
    }
    return 1;
}

namespace {

// Renders a whole number through the shared number formatting; used for codes and counts in
// messages.
std::string Str(long long v) { return vandrel::number::Integer(v); }

// --- options -------------------------------------------------------------------

const char* const kValueOptions[] = {"install", "station", "track",      "from",      "to",          "wagon",
                                     "loco",    "profile", "formula",    "method",    "axis-round",  "both-side",
                                     "who-set", "who-remove", "parent", "report", "out"};

// Wraps the parser. Has and Get take the option as written on the command line, such as "--track",
// and drop its first two characters to find the registered name.
struct Options {
    QCommandLineParser parser;

    bool Has(const std::string& name) const { return parser.isSet(QString::fromStdString(name.substr(2))); }
    // An option that was not given reads as an empty string, which the modes rely on for --out,
    // --who-set and --who-remove.
    std::string Get(const std::string& name) const {
        return parser.value(QString::fromStdString(name.substr(2))).toStdString();
    }
    bool store() const { return parser.isSet("store"); }
    bool json() const { return parser.isSet("json"); }
    bool recalculateAll() const { return parser.isSet("recalculate-all"); }
    bool sample() const { return parser.isSet("sample"); }
    bool pdf() const { return parser.isSet("pdf"); }
};

// Fills the parser from the arguments; false with `error` on anything it
// does not take: an unknown option, a missing value, an option twice, a
// stray argument.
bool ParseOptions(Options& o, const QStringList& arguments, std::string& error) {
    QCommandLineParser& p = o.parser;
    // In this mode a single dash works like two, so -station equals --station.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Every value option takes one value; the five flags take none.
    for (const char* name : kValueOptions) p.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), "value"));
    for (const char* flag : {"store", "json", "recalculate-all", "sample", "pdf"}) p.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    if (!p.parse(arguments)) {
        // The first unknown option is named on its own; other failures, such as a value option at
        // the end with no value, keep the parser's text.
        if (!p.unknownOptionNames().isEmpty()) error = "unknown option --" + p.unknownOptionNames().first().toStdString();
        else error = p.errorText().toStdString();
        return false;
    }
    // The parser accepts an option several times and keeps every value, so repeats are refused
    // here; the flags are not checked for repeats.
    for (const char* name : kValueOptions)
        if (p.values(QString::fromLatin1(name)).size() > 1) {
            error = std::string("--") + name + " is given twice";
            return false;
        }
    // Positional arguments exclude the program name, which the parser takes from the first
    // argument.
    if (!p.positionalArguments().isEmpty()) {
        error = "unexpected argument " + p.positionalArguments().first().toStdString();
        return false;
    }
    return true;
}

// A whole number written with digits only (an optional minus), in range.
std::optional<long> WholeOption(const std::string& text, long lo, long hi) {
    // Texts over nine characters are refused before parsing, which keeps any accepted value well
    // inside long; "-12345678" is the longest negative.
    if (text.empty() || text.size() > 9) return std::nullopt;
    const auto v = vandrel::number::ParseInteger(text);
    // A blank, tab or plus sign refuses the text even if the parser took it; the bounds are
    // inclusive, so WholeOption("4", 2, 4) gives 4.
    if (!v || text.find_first_of(" \t+") != std::string::npos || *v < lo || *v > hi) return std::nullopt;
    return static_cast<long>(*v);
}

// Records a refusal of the options; false, so that a check can return it.
bool BadOptions(NormsParse& parse, const std::string& error) {
    // Each call overwrites the outcome and the error; callers return at once, so the first refusal
    // is the one kept.
    parse.outcome = NormsOutcome::BadOptions;
    parse.error = error;
    return false;
}

// --axis-round and --both-side, for the modes that calculate.
bool ReadSettingOptions(const Options& o, NormsParse& parse) {
    NormsRequest& q = parse.request;
    // Absent options leave the request's values unset, so the installation's settings stay in
    // force for them.
    if (o.Has("--axis-round")) {
        const auto v = WholeOption(o.Get("--axis-round"), 2, 4);
        // The range check admits 2 to 4 and 3 is refused apart, leaving exactly 2 and 4.
        if (!v || *v == 3) return BadOptions(parse, "--axis-round is 2 or 4");
        q.axisRound = static_cast<int>(*v);
    }
    if (o.Has("--both-side")) {
        const auto v = WholeOption(o.Get("--both-side"), 0, 1);
        if (!v) return BadOptions(parse, "--both-side is 0 or 1");
        q.bothSide = *v == 1;
    }
    return true;
}

// --out and --pdf of a document. FILE keeps the WordprocessingML and its PDF
// goes beside it under FILE's name with ".pdf", so a FILE already named as a
// PDF would be the document and its PDF at once.
bool ReadOutOptions(const Options& o, NormsParse& parse) {
    NormsRequest& q = parse.request;
    // Without --out the path is empty.
    q.out = o.Get("--out");
    q.pdf = o.pdf();
    // Example: --out act.pdf --pdf is refused, while --out act.xml --pdf writes act.xml and
    // act.pdf; the suffix test ignores case.
    if (q.pdf && QFileInfo(QString::fromStdString(q.out)).suffix().compare("pdf", Qt::CaseInsensitive) == 0)
        return BadOptions(parse, "--out names the WordprocessingML document; --pdf writes its PDF beside it");
    return true;
}

// Sample mode reads only the track, the optional parent element and the output; every calculation
// option and any request to store is refused.
bool ReadSampleOptions(const Options& o, NormsParse& parse) {
    NormsRequest& q = parse.request;
    for (const char* other : {"--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method", "--report"})
        if (o.Has(other)) return BadOptions(parse, std::string(other) + " does not go with --sample");
    if (o.store() || o.recalculateAll()) return BadOptions(parse, "--sample writes no station document");
    if (!o.Has("--track") || !o.Has("--out")) return BadOptions(parse, "--sample needs --track and --out");
    const auto trackCode = WholeOption(o.Get("--track"), 0, 999999);
    if (!trackCode) return BadOptions(parse, "--track takes a track code");
    q.trackCode = *trackCode;
    // The parent element defaults to PARK here; its name goes straight into an XPath, hence the
    // name check below.
    q.parent = o.Has("--parent") ? o.Get("--parent") : "PARK";
    if (!vandrel::IsValidXmlName(q.parent)) return BadOptions(parse, "--parent takes an element name");
    return ReadOutOptions(o, parse);
}

// Recalculate-all takes no choice of one calculation, since it reruns each record with its own
// choices; only the rounding options can change the settings.
bool ReadRecalculateOptions(const Options& o, NormsParse& parse) {
    for (const char* single : {"--track", "--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method"})
        if (o.Has(single)) return BadOptions(parse, std::string(single) + " does not go with --recalculate-all");
    if (o.store()) return BadOptions(parse, "--recalculate-all stores by itself; --store does not go with it");
    return ReadSettingOptions(o, parse);
}

bool ReadCalculateOptions(const Options& o, NormsParse& parse) {
    NormsRequest& q = parse.request;
    // Every option naming one calculation is required; the first missing one is reported.
    for (const char* required : {"--track", "--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method"})
        if (!o.Has(required)) return BadOptions(parse, std::string(required) + " is missing");
    Choice& ch = q.choice;
    const auto trackCode = WholeOption(o.Get("--track"), 0, 999999);
    if (!trackCode) return BadOptions(parse, "--track takes a track code");
    q.trackCode = *trackCode;
    // Without --parent the request's own default stays; the name is checked either way because it
    // is spliced into an XPath.
    if (o.Has("--parent")) q.parent = o.Get("--parent");
    if (!vandrel::IsValidXmlName(q.parent)) return BadOptions(parse, "--parent takes an element name");
    // Mark positions count from 1; whether they exist on the track is checked later against the
    // loaded document.
    const auto from = WholeOption(o.Get("--from"), 1, 255);
    const auto to = WholeOption(o.Get("--to"), 1, 255);
    if (!from || !to) return BadOptions(parse, "--from and --to take mark positions from 1");
    if (*from == *to) return BadOptions(parse, "--from and --to name the same mark");
    ch.from = static_cast<int>(*from);
    ch.to = static_cast<int>(*to);
    const auto wagon = WholeOption(o.Get("--wagon"), 1, 255);
    if (!wagon) return BadOptions(parse, "--wagon takes a position from 1 in the wagon list");
    // The locomotive list is indexed from 0, the wagon and formula lists from 1; the upper bounds
    // are checked against the installed lists in RunOne.
    const auto loco = WholeOption(o.Get("--loco"), 0, 255);
    if (!loco) return BadOptions(parse, "--loco takes a position from 0 in the locomotive list");
    const auto profile = WholeOption(o.Get("--profile"), 1, 5);
    if (!profile) return BadOptions(parse, "--profile takes a profile type from 1 to 5");
    const auto formula = WholeOption(o.Get("--formula"), 1, 255);
    if (!formula) return BadOptions(parse, "--formula takes a position from 1 in the formula list");
    ch.wagon = static_cast<int>(*wagon);
    ch.loco = static_cast<int>(*loco);
    ch.profile = static_cast<int>(*profile);
    ch.formula = static_cast<int>(*formula);
    q.methodName = o.Get("--method");
    if (q.methodName == "classical") ch.method = Method::Classical;
    else if (q.methodName == "graphical") ch.method = Method::Graphical;
    else if (q.methodName == "maxgrad") ch.method = Method::MaxGradient;
    else return BadOptions(parse, "--method is classical, graphical or maxgrad");
    // Whether an option was given is kept apart from its text, so an explicit empty --who-set
    // stays empty instead of taking the first entry of the list in Prepare.
    q.whoSetGiven = o.Has("--who-set");
    q.whoRemoveGiven = o.Has("--who-remove");
    ch.whoSet = o.Get("--who-set");
    ch.whoRemove = o.Get("--who-remove");
    if (!ReadSettingOptions(o, parse)) return false;
    // A report must fit the method: graphical only with the graphical method, classical only with
    // classical or maxgrad; profile and raw go with any method.
    if (o.Has("--report")) {
        const std::string report = o.Get("--report");
        if (report == "profile") q.report = NormsReport::Profile;
        else if (report == "raw") q.report = NormsReport::Raw;
        else if (report == "classical") q.report = NormsReport::Classical;
        else if (report == "graphical") q.report = NormsReport::Graphical;
        else return BadOptions(parse, "--report is profile, raw, classical or graphical");
        if (!o.Has("--out")) return BadOptions(parse, "--report needs --out");
        if (q.report == NormsReport::Graphical && ch.method != Method::Graphical)
            return BadOptions(parse, "the graphical report belongs to --method graphical");
        if (q.report == NormsReport::Classical && ch.method == Method::Graphical)
            return BadOptions(parse, "the classical report belongs to --method classical or maxgrad");
    } else if (o.Has("--out") || o.pdf()) {
        return BadOptions(parse, "--out and --pdf go with --report or --sample");
    }
    // The output options are read last, so a report's --out is checked against a PDF name.
    q.store = o.store();
    return ReadOutOptions(o, parse);
}

// --- output --------------------------------------------------------------------

// printf into a string.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    // vsnprintf runs twice, once on a null buffer to measure and once to write; the second pass
    // needs its own va_list copy because the first consumes args.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // The string holds exactly the measured characters; writing size + 1 lets vsnprintf put its
    // terminator on the string's own terminating position. A negative measure, from an encoding
    // error, gives an empty string.
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// The shortest decimal that reads back as the same float, as a JSON number
// (a float widened to double would print its binary tail: 27.209999...).
QJsonValue JsonNumber(float v) {
    // Infinity and NaN have no JSON number, so they become null.
    if (!std::isfinite(v)) return QJsonValue(QJsonValue::Null);
    char buffer[64];
    // to_chars with no precision writes the shortest text that reads back as the same float:
    // 27.21f gives "27.21", which parses as the double 27.21.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return vandrel::number::ParseDouble(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer))).value_or(0.0);
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

// One object per norm in record order; side stays the raw integer, which SideWord reads as 0
// first, 1 last and anything else both.
QJsonArray NormsArray(const cls_NORMs& norms) {
    QJsonArray a;
    for (const cls_NORM& n : norms.Items())
        a.append(QJsonObject{{"side", n.Side},
                             {"gradient", JsonNumber(n.Gradient)},
                             {"length", JsonNumber(n.Length)},
                             {"capacity", JsonNumber(n.Capacity)},
                             {"boot", JsonNumber(n.BootNum)}});
    return a;
}

std::string JsonLine(const QJsonObject& o) {
    // Compact form on a single line ended by a newline, so each result is one line of output.
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

// The points and zones show how the stretch was divided; from and to carry the position, the short
// mark name and the mark value that the record holds.
QJsonObject CalculationJson(const NormsCalculation& info) {
    const cls_CALC& calc = info.record;
    QJsonArray points;
    for (const cls_POINT& p : calc.Zones.Points) points.append(QJsonObject{{"mark", JsonNumber(p.Mark)}, {"prop", p.PROP}});
    QJsonArray zones;
    for (const cls_ZONE& z : calc.Zones.Items())
        zones.append(QJsonObject{{"prop", z.PROP},
                                 {"res1", z.Res1},
                                 {"res2", z.Res2},
                                 {"length", JsonNumber(z.Length())},
                                 {"capacity", JsonNumber(z.Capacity)},
                                 {"gradient", JsonNumber(z.Gradient())},
                                 {"f", JsonNumber(z.F)},
                                 {"text", Text(z.s_RES)}});
    // stored is true only when the record was added to the document with --store.
    return QJsonObject{
        {"station", Text(info.station)},
        {"track", info.track},
        {"track_name", Text(info.trackName)},
        {"from", QJsonObject{{"position", info.from}, {"mark", Text(info.fromName)}, {"value", JsonNumber(calc.MarkFromValue)}}},
        {"to", QJsonObject{{"position", info.to}, {"mark", Text(info.toName)}, {"value", JsonNumber(calc.MarkToValue)}}},
        {"direction", info.direction},
        {"wagon", calc.Vagon},
        {"wagon_length", JsonNumber(info.wagonLength)},
        {"loco", calc.Loco},
        {"loco_length", JsonNumber(info.locoLength)},
        {"computed_profile_type", info.computedProfile},
        {"profile", calc.Profile},
        {"formula", calc.Formula},
        {"method", Text(info.method)},
        {"type", calc.CodeType},
        {"axis_round", info.settings.AxisRoundDownNum},
        {"both_side", info.settings.BothSideBoot ? 1 : 0},
        {"points", points},
        {"zones", zones},
        {"norms", NormsArray(calc.Norms)},
        {"stored", info.stored},
    };
}

// Side 0 is the first side, 1 the last; every other value reads as both.
const char* SideWord(int side) { return side == 0 ? "first" : side == 1 ? "last" : "both"; }

// Readable form of one calculation: a heading with the track, the stretch and the choices, one
// line per zone, then a table of the norms in aligned columns.
std::string CalculationText(const NormsCalculation& info) {
    const cls_CALC& calc = info.record;
    std::string s = Format("%s\n", info.trackName.c_str());
    s += Format("from %s (%s) to %s (%s), direction %d, wagon %s m, locomotive %s m\n", info.fromName.c_str(),
                SingleText(calc.MarkFromValue).c_str(), info.toName.c_str(), SingleText(calc.MarkToValue).c_str(),
                info.direction, SingleText(info.wagonLength).c_str(), SingleText(info.locoLength).c_str());
    s += Format("profile type %d (computed %d), formula %d, method %s, capacities in multiples of %d%s\n", calc.Profile,
                info.computedProfile, calc.Formula, info.method.c_str(), info.settings.AxisRoundDownNum,
                info.settings.BothSideBoot ? ", one norm for equal sides" : "");
    for (const cls_ZONE& z : calc.Zones.Items())
        s += Format("  zone to %8s m  %s\n", FixedText(z.Length(), 1).c_str(), z.s_RES.c_str());
    // The column widths of the heading match the rows below: side left-aligned in 5, then 9, 10, 9
    // and 5.
    s += Format("  %-5s %9s %10s %9s %5s\n", "side", "gradient", "length", "capacity", "shoes");
    for (const cls_NORM& n : calc.Norms.Items())
        s += Format("  %-5s %9s %10s %9s %5s\n", SideWord(n.Side), SingleText(n.Gradient).c_str(),
                    SingleText(n.Length).c_str(), SingleText(n.Capacity).c_str(), SingleText(n.BootNum).c_str());
    if (calc.Norms.Count() == 0) s += "  no norms: no zone needs a shoe\n";
    if (info.stored) s += "stored\n";
    return s;
}

// --- the run -------------------------------------------------------------------

// The result being built: failures and warnings are recorded as they arise.
struct Run {
    // The caller's result, written in place; Run holds nothing else.
    NormsResult& result;

    // Stores the outcome and its message and returns the outcome, so a check can end with return
    // run.Fail(...); a later call overwrites an earlier one.
    NormsOutcome Fail(NormsOutcome outcome, const std::string& text) {
        result.outcome = outcome;
        result.error = text;
        return outcome;
    }
    // Warnings build up in order and do not stop the run.
    void Warn(const std::string& text) { result.warnings.push_back(text); }
};

// Short names for the outcomes used throughout the run.
constexpr NormsOutcome kDone = NormsOutcome::Done;
constexpr NormsOutcome kRefused = NormsOutcome::Refused;
constexpr NormsOutcome kUsage = NormsOutcome::BadOptions;
constexpr NormsOutcome kLocked = NormsOutcome::Locked;

// --- the station -----------------------------------------------------------------

struct Station {
    // session must stay declared before doc, because doc is bound to the session's document when a
    // Station is built.
    vandrel::EditingSession session;
    cls_XML& doc = session.Document();

    // Each Station closes its session when it leaves scope, so a run that returns early still ends
    // its editing session.
    ~Station() { Release(); }
    // Unlocks (a save without a new date) and writes the on-disk form, as
    // Shoecalc does when it ends. Every change meant to stay was saved when
    // it was made; the document is read again first, so that whatever was
    // changed in memory only (empty lists added to a track, a run that was
    // refused half-way) does not reach the file with the unlock.
    bool Release() { return session.Close(vandrel::EditingSession::Unsaved::Drop); }
};

// Loads the station document. For reading that is all, with an optional warning when an editor
// holds it. For writing it also takes the lock, which reads the document again: LockedByOther
// gives the Locked outcome, exit 3, and a failed load or lock gives Refused.
NormsOutcome OpenStation(Run& run, Station& st, const std::string& code, bool forWriting, bool warnIfLocked = false) {
    if (!st.doc.Load(code))
        return run.Fail(kRefused, "cannot open the document of station " + code + ": " + st.doc.LastError().ToString());
    if (!forWriting) {
        // A lock state that cannot be read counts as unlocked, so no warning is given.
        if (warnIfLocked && st.doc.Locked().value_or(false)) run.Warn("the document is locked by an editor; reading it only");
        return kDone;
    }
    switch (st.session.Lock()) {
        case vandrel::SessionResult::Opened: return kDone;
        case vandrel::SessionResult::LockedByOther:
            return run.Fail(kLocked, "the document of station " + code +
                                         " is locked by another editor; close the editors and try again");
        case vandrel::SessionResult::NotLoaded:
        case vandrel::SessionResult::LockFailed: break;
    }
    return run.Fail(kRefused, "cannot lock the document of station " + code + ": " + st.session.LastError().ToString());
}

// Position, counted from 1, of the first mark whose value equals `value` exactly; none when
// nothing matches. Stored records name their marks by value, so a mark whose value moved even
// slightly is not found.
std::optional<int> FindMark(const cls_MARKs& marks, float value) {
    for (int i = 1; i <= marks.Count(); ++i)
        if (marks.Item(i).Value == value) return i;
    return std::nullopt;
}

// One clause for each refusal, appended to the maxgrad refusal message; None gives empty text.
std::string MaxGradientReason(MaxGradientRefusal why) {
    using R = MaxGradientRefusal;
    switch (why) {
        case R::HasLocomotive: return "it takes no locomotive";
        case R::NotProfileType2: return "it needs the one-sided profile type 2";
        case R::NotWholeTrack: return "it runs from the first mark of the track to its last";
        case R::HasLevelArea: return "every area of the stretch must be steeper than 1 per mille";
        case R::None: break;
    }
    return {};
}

// --- documents -------------------------------------------------------------------

// Writes the document of `reportCode` to `out` as WordprocessingML and, with
// `pdf`, its PDF beside it: the same folder and name, ".pdf" for its
// extension, as tra writes a printed act.
NormsOutcome WriteDocumentFile(Run& run, int reportCode, const DocumentSource& source, const std::string& out, bool pdf) {
    std::string error;
    // A document that was not made ends the run before any PDF is tried.
    if (WriteDocument(reportCode, source, out, &error) != DocumentResult::Made)
        return run.Fail(kRefused, "the document could not be written: " + error);
    if (!pdf) return kDone;
    // The PDF goes into the folder of the written document, given as an absolute path.
    const std::string folder = QFileInfo(QString::fromStdString(out)).absolutePath().toStdString();
    if (pub_WORDVIEWER::ConvertToPdf({out}, folder, &error) != pub_WORDVIEWER::PdfResult::Converted)
        return run.Fail(kRefused, "the document could not be converted to PDF: " + error);
    return kDone;
}

// --- one calculation ---------------------------------------------------------------

// The track and the part of one run, checked as the dialog checks them.
struct Track {
    // The track is held through a pointer and can be released apart from the prepared run;
    // source.track in RunOne points at it.
    std::unique_ptr<cls_TRACK> track;
    shoecalc::Prepared run;
};

// Finds the track of q.trackCode under q.parent, loads it, runs the dialog's checks through
// PrepareCalculation into out.run, and fills info with the names and values shown in the output. A
// missing or repeated mark is a usage error, exit 2; every other refusal is Refused, exit 1.
NormsOutcome Prepare(Run& run, cls_XML& doc, const NormsRequest& q, Track& out, NormsCalculation& info) {
    const std::string code = doc.CodeLoaded();
    // The first matching TRACK under any q.parent element is taken; q.parent was checked as an XML
    // name when the options were read.
    xmlNodePtr x_TRACK = vandrel::SelectFirst(doc.Source(), "//" + q.parent + "/TRACK[@CODE=" + Str(q.trackCode) + "]");
    if (!x_TRACK) return run.Fail(kRefused, "station " + code + " has no track with the code " + Str(q.trackCode));
    out.track = std::make_unique<cls_TRACK>();
    cls_TRACK& track = *out.track;
    if (!track.Load(doc, x_TRACK)) {
        std::string problems;
        // Each load problem is appended after a semicolon, so the message stays one line:
        // "...cannot be read; first; second".
        for (const auto& p : track.LoadProblems()) problems += "; " + p;
        return run.Fail(kRefused, "the profile of the track cannot be read" + problems);
    }
    const Choice& ch = q.choice;
    const auto result = PrepareCalculation(track, ch, out.run);
    using R = PrepareResult;
    switch (result) {
        case R::Ready: break;
        case R::ProfileNotReady: {
            const int state = track.ProfileReadyState();
            return run.Fail(kRefused, "the profile of the track is not ready (state " + Str(state) + ": " +
                                          ReadyStateText(state) + ")");
        }
        case R::NoSuchMark: return run.Fail(kUsage, "the track has " + Str(track.NumMarks()) + " marks");
        case R::SameMark: return run.Fail(kUsage, "--from and --to name the same mark");
        case R::TooShort:
            return run.Fail(kRefused, "the stretch of " + FixedText(out.run.distance, 1) +
                                          " m is shorter than the wagon and the locomotive together");
        case R::NoAreas: return run.Fail(kRefused, "the stretch between the two marks has no areas");
        case R::ProfileNotOffered: {
            std::string offered;
            // The offered types depend on the computed type and are listed with commas between
            // them.
            for (const auto& item : ProfileTypeList(out.run.computedProfile))
                offered += (offered.empty() ? "" : ", ") + item.data;
            return run.Fail(kRefused, "profile type " + Str(ch.profile) + " is not offered for this stretch (computed type " +
                                          Str(out.run.computedProfile) + "; offered: " + offered + ")");
        }
        case R::GraphicalNotOffered: return run.Fail(kRefused, "the graphical method is not offered for profile type 4");
        case R::MaxGradientNotOffered:
            return run.Fail(kRefused, "the method from the element with the maximum gradient is not offered: " +
                                          MaxGradientReason(out.run.maxGradient));
    }
    // Reached only on Ready, after NoSuchMark and SameMark were ruled out; Item counts from 1.
    const cls_MARK& fromMark = track.Marks.Item(ch.from);
    const cls_MARK& toMark = track.Marks.Item(ch.to);
    info.station = code;
    info.track = track.Code;
    info.trackName = track.NameFull();
    info.from = ch.from;
    info.to = ch.to;
    info.direction = out.run.direction;
    info.fromName = fromMark.NameShort();
    info.toName = toMark.NameShort();
    info.wagonLength = ch.wagonLength;
    info.locoLength = ch.locoLength;
    info.computedProfile = out.run.computedProfile;
    info.method = q.methodName;
    // Without --who-set or --who-remove, the first entry of the installed list is used; an empty
    // list leaves the request as prepared.
    if (!q.whoSetGiven)
        if (const auto who = WhoSetsList(); !who.empty()) out.run.request.WhoSet = who.front().text;
    if (!q.whoRemoveGiven)
        if (const auto who = WhoRemovesList(); !who.empty()) out.run.request.WhoRemove = who.front().text;
    return kDone;
}

// The installation's settings with those the options change.
NormSettings SettingsOf(const NormsRequest& q) {
    // Example: an installation with AxisRoundDownNum 4 and --axis-round 2 gives 2; with no
    // --axis-round it stays 4.
    NormSettings settings = ReadNormSettings();
    if (q.axisRound) settings.AxisRoundDownNum = *q.axisRound;
    if (q.bothSide) settings.BothSideBoot = *q.bothSide;
    return settings;
}

// Calculates one stretch. It checks the choices against the installed lists, runs the calculation
// on the document as read, stores it under the lock only with --store, puts the record into the
// result and writes the requested report. The request is taken by value because the wagon and
// locomotive lengths are written into its choice.
NormsOutcome RunOne(Run& run, NormsRequest q) {
    const std::string& code = q.station;
    Choice& ch = q.choice;
    const NormSettings settings = SettingsOf(q);

    // The lists of the dialog.
    const auto wagons = WagonList();
    const auto locos = LocomotiveList();
    const auto formulas = FormulaList();
    // An empty list means the data the dialog chooses from are missing, so nothing can be chosen.
    if (wagons.empty() || locos.empty() || formulas.empty())
        return run.Fail(kRefused, "the installation lacks the wagon, locomotive or formula list (Dic/, Xsl/EDITOR/)");
    if (ch.wagon > static_cast<int>(wagons.size()))
        return run.Fail(kUsage, "--wagon: the wagon list has " + Str(static_cast<long long>(wagons.size())) + " entries");
    // Locomotive positions are indexes from 0: with 3 entries, 0 to 2 are accepted.
    if (ch.loco >= static_cast<int>(locos.size()))
        return run.Fail(kUsage,
                        "--loco: the locomotive list has positions 0 to " + Str(static_cast<long long>(locos.size()) - 1));
    // Only the first two formulas can be chosen: with 5 listed, --formula 3 is still refused.
    const std::size_t formulaCount = std::min<std::size_t>(formulas.size(), 2);
    if (ch.formula > static_cast<int>(formulaCount))
        return run.Fail(kUsage, "--formula: the formula list has " + Str(static_cast<long long>(formulaCount)) + " entries");
    // The wagon position counts from 1 and the locomotive position from 0, matching the ranges
    // checked above.
    const auto wagonLength = LengthFromItemText(wagons[static_cast<std::size_t>(ch.wagon - 1)].text);
    const auto locoLength = LengthFromItemText(locos[static_cast<std::size_t>(ch.loco)].text);
    // A wagon must have a positive length; a locomotive may have length 0.
    if (!wagonLength || *wagonLength <= 0.0f || !locoLength || *locoLength < 0.0f)
        return run.Fail(kRefused, "the wagon or locomotive item does not begin with its length");
    ch.wagonLength = *wagonLength;
    ch.locoLength = *locoLength;

    // Every check is made on the document as it is read; the lock is taken
    // only to store, so that a refused run never writes the file.
    Station st;
    // Opened read-only; the locked warning is given only when not storing, since storing takes the
    // lock itself.
    if (const auto r = OpenStation(run, st, code, false, !q.store); r != kDone) return r;
    NormsCalculation info;
    cls_CALC& result = info.record;
    // Kept for the report: the track and the part as the calculation left it.
    Track calculated;
    {
        Track& prepared = calculated;
        if (const auto r = Prepare(run, st.doc, q, prepared, info); r != kDone) return r;
        // The warning does not stop the run.
        if (AsksBeforeRun(prepared.run.part, ch.formula))
            run.Warn("the mean gradient of the stretch is steeper than 2,5 per mille; formula 2 is meant for such stretches");
        // The record starts as the prepared request and the calculation fills it; it is the result
        // even when nothing is stored.
        result = prepared.run.request;
        result.StartCalculation(prepared.run.part, settings, pub_LANG::Code());
    }
    info.settings = settings;
    if (q.store) {
        // Any refusal here, another editor's lock included, ends the run with no record in the
        // result, even though the calculation above succeeded.
        if (const auto r = OpenStation(run, st, code, true); r != kDone) return r;
        // The lock read the document again: check and build anew on it.
        Track prepared;
        NormsCalculation again;
        if (const auto r = Prepare(run, st.doc, q, prepared, again); r != kDone) return r;
        // The record returned by AddCalculation replaces the first one, so the output shows what
        // was stored.
        auto stored = prepared.track->AddCalculation(prepared.run.request, prepared.run.part, settings);
        if (!stored) return run.Fail(kRefused, "the calculation could not be stored: " + st.doc.LastError().ToString());
        result = *stored;
        // The track built on the locked document is dropped before the session closes.
        prepared.track.reset();
        if (!st.Release()) return run.Fail(kRefused, "the document could not be unlocked: " + st.doc.LastError().ToString());
        info.stored = true;
    }
    // The calculation is recorded before the report, so a report that fails still leaves the
    // numbers in the output.
    run.result.calculation = info;
    if (q.report == NormsReport::None) return kDone;

    const cls_CALC& record = run.result.calculation->record;
    DocumentSource source;
    source.track = calculated.track.get();
    source.record = &record;
    source.fromText = calculated.track->Marks.Item(ch.from).NameFull();
    source.toText = calculated.track->Marks.Item(ch.to).NameFull();
    const auto sides = SideList();
    // The direction picks the side text, counting from 1; a direction outside the side list leaves
    // sideText unset.
    if (info.direction >= 1 && info.direction <= static_cast<int>(sides.size()))
        source.sideText = sides[static_cast<std::size_t>(info.direction - 1)].text;
    source.wagon = ch.wagon;
    source.profile = ch.profile;
    source.formula = ch.formula;
    source.settings = settings;
    // The data of the stretch are shown before any calculation: a part
    // built anew; the method's report shows the part the run left.
    Track fresh;
    NormsCalculation unused;
    // Classical, graphical and maxgrad reports take their code from the method and the formula;
    // profile is code 1 and raw code 2.
    int reportCode = ReportCodeOf(ch.method, ch.formula);
    if (q.report == NormsReport::Profile || q.report == NormsReport::Raw) {
        if (const auto r = Prepare(run, st.doc, q, fresh, unused); r != kDone) return r;
        source.part = &fresh.run.part;
        reportCode = q.report == NormsReport::Profile ? 1 : 2;
    } else {
        source.part = &calculated.run.part;
    }
    return WriteDocumentFile(run, reportCode, source, q.out, q.pdf);
}

// The sample of item 3.10 from the stored calculations of one track.
NormsOutcome RunSample(Run& run, const NormsRequest& q) {
    const std::string& code = q.station;
    Station st;
    // Read-only, with a warning when an editor holds the document; nothing is written to the
    // station.
    if (const auto r = OpenStation(run, st, code, false, true); r != kDone) return r;
    xmlNodePtr x_TRACK = vandrel::SelectFirst(st.doc.Source(), "//" + q.parent + "/TRACK[@CODE=" + Str(q.trackCode) + "]");
    if (!x_TRACK) return run.Fail(kRefused, "station " + code + " has no track with the code " + Str(q.trackCode));
    cls_TRACK track;
    if (!track.Load(st.doc, x_TRACK)) return run.Fail(kRefused, "the track cannot be read");
    if (!track.HaveCalcs()) return run.Fail(kRefused, "the track has no stored calculations");
    DocumentSource source;
    source.track = &track;
    // Report code 10 takes only the track; the sample is built from its stored calculations.
    return WriteDocumentFile(run, 10, source, q.out, q.pdf);
}

// --- every stored calculation ---------------------------------------------------

NormsOutcome RecalculateAll(Run& run, const NormsRequest& q) {
    const std::string& code = q.station;
    // One set of settings serves every record; the lists resolve each record's wagon and
    // locomotive positions.
    const NormSettings settings = SettingsOf(q);
    const auto wagons = WagonList();
    const auto locos = LocomotiveList();

    Station st;
    // The lock is taken before reading, since records may be rewritten and saved.
    if (const auto r = OpenStation(run, st, code, true); r != kDone) return r;
    std::vector<NormsRecalculated> report;
    bool anyChange = false;
    // Only tracks with at least one CALC under CALCs are visited, and each of them is reported.
    for (xmlNodePtr x_TRACK : vandrel::Select(st.doc.Source(), "//TRACK[CALCs/CALC]")) {
        cls_TRACK track;
        NormsRecalculated r;
        const bool readable = track.Load(st.doc, x_TRACK);
        r.track = track.NameShort() + " (code " + Str(track.Code) + ")";
        r.records = track.NumCalcs();
        const int state = track.ProfileReadyState();
        // A track that does not load, or whose ready state is not 4, keeps all its records, so
        // kept equals records.
        if (!readable || state != 4) {
            run.Warn(r.track + ": " + (readable ? "the profile is not ready; its calculations stay as they are"
                                                : "the profile cannot be read; its calculations stay as they are"));
            r.kept = r.records;
            report.push_back(r);
            continue;
        }
        for (cls_CALC& calc : track.Calcs.Items()) {
            const auto a = FindMark(track.Marks, calc.MarkFromValue);
            const auto b = FindMark(track.Marks, calc.MarkToValue);
            const bool wagonKnown = calc.Vagon >= 1 && calc.Vagon <= static_cast<int>(wagons.size());
            const bool locoKnown = calc.Loco >= 0 && calc.Loco < static_cast<int>(locos.size());
            // A record is kept as it is, and counted as kept, when a mark value is not on the
            // track, both marks are the same, or its wagon, locomotive, formula (1 or 2) or
            // profile type (1 to 5) is out of range.
            if (!a || !b || *a == *b || !wagonKnown || !locoKnown || calc.Formula < 1 || calc.Formula > 2 ||
                calc.Profile < 1 || calc.Profile > 5) {
                run.Warn(r.track + ": a calculation refers to a mark, wagon, locomotive, formula or profile type "
                                   "that is not there; it stays as it is");
                ++r.kept;
                continue;
            }
            const auto wagonLength = LengthFromItemText(wagons[static_cast<std::size_t>(calc.Vagon - 1)].text);
            const auto locoLength = LengthFromItemText(locos[static_cast<std::size_t>(calc.Loco)].text);
            // Lengths that cannot be read keep the record, without a warning.
            if (!wagonLength || !locoLength) {
                ++r.kept;
                continue;
            }
            // The direction follows from the order of the two marks, as in
            // the dialog; a record that says otherwise is corrected.
            const int direction = DirectionOf(*a, *b);
            if (calc.Side != direction) run.Warn(r.track + ": a calculation had a direction that its marks contradict");
            cls_PART part;
            if (!part.Load(track.Marks, track.Areas, *a, *b, direction, *wagonLength, *locoLength)) {
                ++r.kept;
                continue;
            }
            // The copy keeps every choice of the record and takes only its direction from the
            // marks before it is recalculated.
            cls_CALC fresh = calc;
            fresh.Side = direction;
            fresh.StartCalculation(part, settings, pub_LANG::Code());
            // A record counts as changed when its norms differ or its direction was corrected;
            // anyChange decides whether the document is saved.
            if (!SameNorms(fresh.Norms, calc.Norms) || fresh.Side != calc.Side) {
                ++r.changed;
                anyChange = true;
            }
            if (fresh.Norms.Count() == 0) ++r.dropped;
            // Only the direction and the norms are written back into the record.
            calc.Side = fresh.Side;
            calc.Norms = fresh.Norms;
        }
        // A record left without norms would not be loaded again; it goes now.
        for (int i = track.NumCalcs(); i >= 1; --i)
            if (track.Calcs.Item(i).Norms.Count() == 0) track.Calcs.Remove(i);
        // The removal loop above walks from the last index down, so each Remove leaves the lower
        // indexes in place; the remaining records are then written into the track's CALCs element.
        track.Calcs.WriteTo(vandrel::FirstChildElement(x_TRACK, "CALCs"));
        report.push_back(r);
    }
    // The document is saved only if some record changed; the unlock follows either way.
    if (anyChange && !st.doc.Save(true))
        return run.Fail(kRefused, "the document could not be saved: " + st.doc.LastError().ToString());
    if (!st.Release()) return run.Fail(kRefused, "the document could not be unlocked: " + st.doc.LastError().ToString());
    // The per-track report is handed over only when the save and the unlock succeeded.
    run.result.recalculated = std::move(report);
    return kDone;
}

}  // namespace

// Checks the command line and fills a NormsRequest; any refusal is recorded in the returned parse,
// whose outcome the caller must test before running. The shared checks come first, then the mode's
// own reader, whose boolean result is not needed because it writes its refusal into parse itself.
NormsParse ParseNormsRequest(const QStringList& arguments) {
    NormsParse parse;
    // Help is recognised only as the sole argument after the program name.
    if (arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h")) {
        parse.help = true;
        return parse;
    }
    Options o;
    std::string error;
    if (!ParseOptions(o, arguments, error)) {
        BadOptions(parse, error);
        return parse;
    }
    if (!o.Has("--station")) {
        BadOptions(parse, "--station is required");
        return parse;
    }
    // Installed beside the programs, the tool works on its own installation
    // unless it is given another.
    const std::string install = o.Has("--install") ? o.Get("--install") : pub_PATH::BasePath();
    // The folder must exist; it is stored as an absolute path.
    if (!std::filesystem::is_directory(install)) {
        BadOptions(parse, "no installation folder " + install);
        return parse;
    }
    const std::string code = o.Get("--station");
    if (!pub_PATH::IsValidStationCode(code)) {
        BadOptions(parse, "a station code is one to six digits");
        return parse;
    }
    NormsRequest& q = parse.request;
    q.install = std::filesystem::absolute(install).string();
    // The document of a station is named by its six-digit code.
    q.station = code;
    // Shorter codes are padded with zeros on the left: "123" becomes "000123".
    if (q.station.size() < 6) q.station.insert(0, 6 - q.station.size(), '0');
    q.json = o.json();
    // --sample is checked first and wins over --recalculate-all, which the sample reader then
    // refuses.
    if (o.sample()) {
        q.mode = NormsMode::Sample;
        ReadSampleOptions(o, parse);
        return parse;
    }
    // An --out without --report is refused here for both remaining modes, before their own readers
    // run.
    if (o.Has("--out") && !o.Has("--report")) {
        BadOptions(parse, "--out goes with --report or --sample");
        return parse;
    }
    if (o.recalculateAll()) {
        q.mode = NormsMode::RecalculateAll;
        ReadRecalculateOptions(o, parse);
    } else {
        q.mode = NormsMode::Calculate;
        ReadCalculateOptions(o, parse);
    }
    return parse;
}

// Points the process at the request's installation and its language, then dispatches to one mode;
// the result carries the mode and the station even when the run fails.
NormsResult RunNorms(const NormsRequest& request) {
    NormsResult result;
    result.mode = request.mode;
    result.station = request.station;
    pub_PATH::SetBasePath(request.install);
    // The language is read from the Pub section, key Lang, after the base path is set.
    pub_LANG::SetCode(pub_INI::GetIni("Pub", "Lang"));
    Run run{result};
    switch (request.mode) {
        case NormsMode::Calculate: RunOne(run, request); break;
        case NormsMode::RecalculateAll: RecalculateAll(run, request); break;
        case NormsMode::Sample: RunSample(run, request); break;
    }
    return result;
}

std::string NormsText(const NormsResult& result) {
    if (result.mode == NormsMode::Calculate)
        return result.calculation ? CalculationText(*result.calculation) : std::string();
    if (result.mode != NormsMode::RecalculateAll || result.outcome != NormsOutcome::Done) return {};
    std::string s;
    for (const NormsRecalculated& r : result.recalculated)
        s += Format("%s: %d calculations, %d with new norms, %d left as they were, %d without norms (removed)\n",
                    r.track.c_str(), r.records, r.changed, r.kept, r.dropped);
    // No visited track means the station has no stored calculations anywhere.
    if (result.recalculated.empty()) s += Format("station %s has no stored calculations\n", result.station.c_str());
    return s;
}

std::string NormsJson(const NormsResult& result) {
    // Follows NormsText: the same cases give no output, and otherwise the result is one compact
    // JSON line.
    if (result.mode == NormsMode::Calculate)
        return result.calculation ? JsonLine(CalculationJson(*result.calculation)) : std::string();
    if (result.mode != NormsMode::RecalculateAll || result.outcome != NormsOutcome::Done) return {};
    QJsonArray tracks;
    for (const NormsRecalculated& r : result.recalculated)
        tracks.append(QJsonObject{{"track", Text(r.track)},
                                  {"records", r.records},
                                  {"changed", r.changed},
                                  {"kept", r.kept},
                                  {"dropped", r.dropped}});
    return JsonLine(QJsonObject{{"station", Text(result.station)}, {"tracks", tracks}});
}

int PrintNormsRefusal(const NormsParse& parse) {
    // Help goes to stdout with exit 0; a refusal prints its message and the usage to stderr and
    // exits with the code of the parse outcome.
    if (parse.help) {
        std::fputs(kNormsUsage, stdout);
        return ExitCodeOf(NormsOutcome::Done);
    }
    std::fprintf(stderr, "norms: %s\n", parse.error.c_str());
    std::fputs(kNormsUsage, stderr);
    return ExitCodeOf(parse.outcome);
}

int PrintNorms(const NormsResult& result, bool json) {
    // Warnings come first on stderr, then the result on stdout even after a failure, then the
    // error; the usage is added only for bad options.
    for (const std::string& w : result.warnings) std::fprintf(stderr, "norms: warning: %s\n", w.c_str());
    std::fputs((json ? NormsJson(result) : NormsText(result)).c_str(), stdout);
    if (result.outcome != NormsOutcome::Done) {
        std::fprintf(stderr, "norms: %s\n", result.error.c_str());
        if (result.outcome == NormsOutcome::BadOptions) std::fputs(kNormsUsage, stderr);
    }
    return ExitCodeOf(result.outcome);
}

}  // namespace shoecalc
