// norms: the securing-norms calculation of Shoecalc from the command line,
// for batch work and for checking. It runs the calculation that the new
// calculation dialog runs, every choice of the dialog given as an option:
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
// graphical one) to FILE, as WordprocessingML, or with --pdf as PDF;
// --sample writes the sample of item 3.10 of the track's stored
// calculations the same way. Documents are written without the viewer.
//
// Exit codes: 0 done; 1 the station, the track or the data does not allow
// the calculation, or the document could not be written; 2 bad options;
// 3 the document is locked by an editor.
// Without --store and --recalculate-all nothing is written.
#include "CalculationChoice.h"
#include "EditingSession.h"
#include "Number.h"
#include "ShoeMath.h"
#include "ShoecalcDocuments.h"
#include "ShoecalcLists.h"
#include "ShoecalcSession.h"
#include "ShoecalcSettings.h"
#include "Xml.h"
#include "cls_CALC.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// These are the process exit codes. Fail returns one of them, so callers can return its result
// straight from main or from a mode function.
enum Exit { kDone = 0, kRefused = 1, kUsage = 2, kLocked = 3 };

// Printed to stdout for a lone --help or -h, and to stderr after each usage failure.
const char* const kUsageText =
    "usage: norms [--install DIR] --station CODE --track CODE --from N --to N --wagon N --loco N\n"
    "             --profile N --formula N --method classical|graphical|maxgrad\n"
    "             [--axis-round 2|4] [--both-side 0|1] [--who-set TEXT] [--who-remove TEXT]\n"
    "             [--parent NAME] [--store] [--json]\n"
    "             [--report profile|raw|classical|graphical --out FILE [--pdf]]\n"
    "       norms [--install DIR] --station CODE --recalculate-all [--json]\n"
    "       norms [--install DIR] --station CODE --sample --track CODE [--parent NAME] --out FILE [--pdf]\n";

// Writes the message to stderr and returns the code unchanged, so each refusal reads "return
// Fail(...)". The usage text follows only for kUsage.
int Fail(int code, const std::string& text) {
    std::fprintf(stderr, "norms: %s\n", text.c_str());
    if (code == kUsage) std::fputs(kUsageText, stderr);
    return code;
}

void Warn(const std::string& text) { std::fprintf(stderr, "norms: warning: %s\n", text.c_str()); }

// Integer text through the shared number formatter, used by each message that names a code or a
// count.
std::string Str(long long v) { return vandrel::number::Integer(v); }

// --- options -------------------------------------------------------------------

const char* const kValueOptions[] = {"install", "station", "track",      "from",      "to",          "wagon",
                                     "loco",    "profile", "formula",    "method",    "axis-round",  "both-side",
                                     "who-set", "who-remove", "parent", "report", "out"};

// Lets option names be written with their leading dashes: Has and Get drop the first two
// characters before asking the parser. The flag accessors take bare names.
struct Options {
    QCommandLineParser parser;

    // name must begin with "--". Because substr(2) strips the first two characters, passing a bare
    // name would cut off two of its letters.
    bool Has(const std::string& name) const { return parser.isSet(QString::fromStdString(name.substr(2))); }
    // An option that is not set yields an empty string. RunOne relies on this for --who-set,
    // --who-remove and --report.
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
    // Single-dash words are read as long options, so -store is taken like --store and -h is the
    // long name "h".
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Each value option takes one argument. The flags added below take none.
    for (const char* name : kValueOptions) p.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), "value"));
    for (const char* flag : {"store", "json", "recalculate-all", "sample", "pdf"}) p.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    // parse fails on unknown options and on missing values. The first unknown name is reported in
    // preference to the parser's own error text.
    if (!p.parse(arguments)) {
        if (!p.unknownOptionNames().isEmpty()) error = "unknown option --" + p.unknownOptionNames().first().toStdString();
        else error = p.errorText().toStdString();
        return false;
    }
    // The parser accepts a value option more than once and keeps every value, and value() would
    // quietly give the last one. This loop makes a repeat an error instead.
    for (const char* name : kValueOptions)
        if (p.values(QString::fromLatin1(name)).size() > 1) {
            error = std::string("--") + name + " is given twice";
            return false;
        }
    // No positional arguments are defined, so any word that is not an option is refused.
    if (!p.positionalArguments().isEmpty()) {
        error = "unexpected argument " + p.positionalArguments().first().toStdString();
        return false;
    }
    return true;
}

// A whole number written with digits only (an optional minus), in range.
std::optional<long> WholeOption(const std::string& text, long lo, long hi) {
    // Empty text and text longer than nine characters are refused before parsing. With at most
    // nine characters, any accepted value fits a long even where long has 32 bits.
    if (text.empty() || text.size() > 9) return std::nullopt;
    const auto v = vandrel::number::ParseInteger(text);
    // A space, tab or plus sign anywhere fails even if ParseInteger would take it, so "+3" and "
    // 3" are refused. A value outside lo..hi also gives nullopt.
    if (!v || text.find_first_of(" \t+") != std::string::npos || *v < lo || *v > hi) return std::nullopt;
    return static_cast<long>(*v);
}

// --- output --------------------------------------------------------------------

// The shortest decimal that reads back as the same float, as a JSON number
// (a float widened to double would print its binary tail: 27.209999...).
QJsonValue JsonNumber(float v) {
    // Infinity and NaN have no JSON number form and become null.
    if (!std::isfinite(v)) return QJsonValue(QJsonValue::Null);
    char buffer[64];
    // 64 bytes is far more than any float's text needs, so r.ptr marks the end of the written
    // text. The parse falls back to 0.0 if it fails.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return vandrel::number::ParseDouble(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer))).value_or(0.0);
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Makes one object per norm, in the order of the norms list. side is the raw side code, not the
// word that PrintText prints.
QJsonArray NormsJson(const cls_NORMs& norms) {
    QJsonArray a;
    for (const cls_NORM& n : norms.Items())
        a.append(QJsonObject{{"side", n.Side},
                             {"gradient", JsonNumber(n.Gradient)},
                             {"length", JsonNumber(n.Length)},
                             {"capacity", JsonNumber(n.Capacity)},
                             {"boot", JsonNumber(n.BootNum)}});
    return a;
}

// Compact JSON on a single line of stdout per call.
void PrintJson(const QJsonObject& o) {
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
}

// Holds what the output needs beyond the cls_CALC record: the mark positions and names chosen, the
// lengths behind the wagon and locomotive positions, the computed profile type and whether the
// record was stored. Prepare fills most of it, and RunOne adds settings and stored.
struct RunInfo {
    std::string station;
    int track = 0;
    std::string trackName;
    int from = 0, to = 0, direction = 1;
    std::string fromName, toName;
    float wagonLength = 0, locoLength = 0;
    int computedProfile = 0;
    std::string method;
    shoecalc::NormSettings settings;
    bool stored = false;
};

// Positions and mark names come from info. Mark values, wagon, locomotive, profile, formula and
// type come from the record. The points, zones and norms arrays are built from the record's zones
// and norms.
QJsonObject CalculationJson(const RunInfo& info, const cls_CALC& calc) {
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
        {"norms", NormsJson(calc.Norms)},
        {"stored", info.stored},
    };
}

// Side 0 prints as first, 1 as last, and any other value as both.
const char* SideWord(int side) { return side == 0 ? "first" : side == 1 ? "last" : "both"; }

// Prints a header with the stretch and the lengths, one line per zone, then a table of norms. When
// the record has no norms, a single line saying so follows the empty table header.
void PrintText(const RunInfo& info, const cls_CALC& calc) {
    std::printf("%s\n", info.trackName.c_str());
    std::printf("from %s (%s) to %s (%s), direction %d, wagon %s m, locomotive %s m\n", info.fromName.c_str(),
                shoecalc::SingleText(calc.MarkFromValue).c_str(), info.toName.c_str(),
                shoecalc::SingleText(calc.MarkToValue).c_str(), info.direction,
                shoecalc::SingleText(info.wagonLength).c_str(), shoecalc::SingleText(info.locoLength).c_str());
    std::printf("profile type %d (computed %d), formula %d, method %s, capacities in multiples of %d%s\n",
                calc.Profile, info.computedProfile, calc.Formula, info.method.c_str(),
                info.settings.AxisRoundDownNum, info.settings.BothSideBoot ? ", one norm for equal sides" : "");
    for (const cls_ZONE& z : calc.Zones.Items())
        std::printf("  zone to %8s m  %s\n", shoecalc::FixedText(z.Length(), 1).c_str(), z.s_RES.c_str());
    std::printf("  %-5s %9s %10s %9s %5s\n", "side", "gradient", "length", "capacity", "shoes");
    for (const cls_NORM& n : calc.Norms.Items())
        std::printf("  %-5s %9s %10s %9s %5s\n", SideWord(n.Side), shoecalc::SingleText(n.Gradient).c_str(),
                    shoecalc::SingleText(n.Length).c_str(), shoecalc::SingleText(n.Capacity).c_str(),
                    shoecalc::SingleText(n.BootNum).c_str());
    if (calc.Norms.Count() == 0) std::printf("  no norms: no zone needs a shoe\n");
    if (info.stored) std::printf("stored\n");
}

// --- the station -----------------------------------------------------------------

struct Station {
    // session is declared before doc, so it is constructed first. doc binds to session.Document()
    // in that order and must stay declared after it.
    vandrel::EditingSession session;
    cls_XML& doc = session.Document();

    // The destructor closes the session on each return path, so an early refusal still releases
    // the document. It runs even after an explicit Release, and the session decides what that
    // second Close does.
    ~Station() { Release(); }
    // Unlocks (a save without a new date) and writes the on-disk form, as
    // Shoecalc does when it ends. Every change meant to stay was saved when
    // it was made; the document is read again first, so that whatever was
    // changed in memory only (empty lists added to a track, a run that was
    // refused half-way) does not reach the file with the unlock.
    bool Release() { return session.Close(vandrel::EditingSession::Unsaved::Drop); }
};

// Loads the station document; for reading that is all, apart from an optional warning when an
// editor holds the lock. For writing it then takes the lock. LockedByOther gives kLocked (exit 3),
// while NotLoaded and LockFailed fall through to kRefused with the session's error.
int OpenStation(Station& st, const std::string& code, bool forWriting, bool warnIfLocked = false) {
    if (!st.doc.Load(code))
        return Fail(kRefused, "cannot open the document of station " + code + ": " + st.doc.LastError().ToString());
    if (!forWriting) {
        // A lock state that cannot be told counts as unlocked for this warning.
        if (warnIfLocked && st.doc.Locked().value_or(false)) Warn("the document is locked by an editor; reading it only");
        return kDone;
    }
    switch (st.session.Lock()) {
        case vandrel::SessionResult::Opened: return kDone;
        case vandrel::SessionResult::LockedByOther:
            return Fail(kLocked, "the document of station " + code +
                                     " is locked by another editor; close the editors and try again");
        case vandrel::SessionResult::NotLoaded:
        case vandrel::SessionResult::LockFailed: break;
    }
    return Fail(kRefused, "cannot lock the document of station " + code + ": " + st.session.LastError().ToString());
}

// Positions count from 1, as for Item. Matching uses exact float equality, so a stored mark value
// finds a mark only if the two are equal exactly, and the first of equal values wins.
std::optional<int> FindMark(const cls_MARKs& marks, float value) {
    for (int i = 1; i <= marks.Count(); ++i)
        if (marks.Item(i).Value == value) return i;
    return std::nullopt;
}

// None has no reason and gives an empty string.
std::string MaxGradientReason(shoecalc::MaxGradientRefusal why) {
    using R = shoecalc::MaxGradientRefusal;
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

// Writes the document of `reportCode` to `out`: the WordprocessingML itself,
// or with `pdf` its PDF, converted by LibreOffice from a private folder.
int WriteDocumentFile(int reportCode, const shoecalc::DocumentSource& source, const std::string& out, bool pdf) {
    // Without pdf the document is written straight to out. With pdf it is written as document.xml
    // into a temporary folder, which is removed when folder goes out of scope. It is converted to
    // PDF there, and document.pdf is copied to out.
    std::string error;
    if (!pdf) {
        if (shoecalc::WriteDocument(reportCode, source, out, &error) != shoecalc::DocumentResult::Made)
            return Fail(kRefused, "the document could not be written: " + error);
        return kDone;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) return Fail(kRefused, "no temporary folder for the conversion");
    const std::string xml = folder.path().toStdString() + "/document.xml";
    if (shoecalc::WriteDocument(reportCode, source, xml, &error) != shoecalc::DocumentResult::Made)
        return Fail(kRefused, "the document could not be written: " + error);
    if (pub_WORDVIEWER::ConvertToPdf({xml}, folder.path().toStdString(), &error) != pub_WORDVIEWER::PdfResult::Converted)
        return Fail(kRefused, "the document could not be converted to PDF: " + error);
    const QString target = QString::fromStdString(out);
    // QFile::copy does not overwrite an existing file, so any old target is removed first. If the
    // removal fails, it shows up as a failed copy.
    QFile::remove(target);
    if (!QFile::copy(folder.path() + "/document.pdf", target)) return Fail(kRefused, "cannot write " + out);
    return kDone;
}

// --- one calculation ---------------------------------------------------------------

// The choices of the dialog, read from the options.
struct Chosen {
    long trackCode = 0;
    // The element under which the track is looked up by XPath: PARK unless --parent names another.
    std::string parent = "PARK";
    shoecalc::Choice choice;
    std::string methodName;
    // These flags tell an option given with empty text from one not given at all. Only when the
    // option is absent does Prepare put in the first entry of the list.
    bool whoSetGiven = false, whoRemoveGiven = false;
};

// The track and the part of one run, checked as the dialog checks them.
struct Prepared {
    // Owns the track loaded from the document, while run holds the part and request that
    // PrepareCalculation built from it.
    std::unique_ptr<cls_TRACK> track;
    shoecalc::Prepared run;
};

// Finds the track by code under c.parent with an XPath made of an XML name and a number, loads it,
// and lets PrepareCalculation make the dialog's checks. Each refusal becomes an exit code and a
// message. On Ready it copies mark names, lengths and the method into info, and fills WhoSet and
// WhoRemove from the lists when they were not given.
int Prepare(cls_XML& doc, const Chosen& c, Prepared& out, RunInfo& info) {
    const std::string code = doc.CodeLoaded();
    xmlNodePtr x_TRACK = vandrel::SelectFirst(doc.Source(), "//" + c.parent + "/TRACK[@CODE=" + Str(c.trackCode) + "]");
    if (!x_TRACK) return Fail(kRefused, "station " + code + " has no track with the code " + Str(c.trackCode));
    out.track = std::make_unique<cls_TRACK>();
    cls_TRACK& track = *out.track;
    if (!track.Load(doc, x_TRACK)) {
        std::string problems;
        // Each load problem is appended behind "; ", so the message lists every one found.
        for (const auto& p : track.LoadProblems()) problems += "; " + p;
        return Fail(kRefused, "the profile of the track cannot be read" + problems);
    }
    const shoecalc::Choice& ch = c.choice;
    const auto result = shoecalc::PrepareCalculation(track, ch, out.run);
    using R = shoecalc::PrepareResult;
    switch (result) {
        case R::Ready: break;
        case R::ProfileNotReady: {
            const int state = track.ProfileReadyState();
            return Fail(kRefused, "the profile of the track is not ready (state " + Str(state) + ": " +
                                      shoecalc::ReadyStateText(state) + ")");
        }
        // A wrong mark position comes from the options, so it is a usage error that names how many
        // marks there are.
        case R::NoSuchMark: return Fail(kUsage, "the track has " + Str(track.NumMarks()) + " marks");
        case R::SameMark: return Fail(kUsage, "--from and --to name the same mark");
        case R::TooShort:
            return Fail(kRefused, "the stretch of " + shoecalc::FixedText(out.run.distance, 1) +
                                      " m is shorter than the wagon and the locomotive together");
        case R::NoAreas: return Fail(kRefused, "the stretch between the two marks has no areas");
        case R::ProfileNotOffered: {
            std::string offered;
            // The offered types are listed for the stretch's computed type, so the message shows
            // what --profile could have been.
            for (const auto& item : shoecalc::ProfileTypeList(out.run.computedProfile))
                offered += (offered.empty() ? "" : ", ") + item.data;
            return Fail(kRefused, "profile type " + Str(ch.profile) + " is not offered for this stretch (computed type " +
                                      Str(out.run.computedProfile) + "; offered: " + offered + ")");
        }
        case R::GraphicalNotOffered: return Fail(kRefused, "the graphical method is not offered for profile type 4");
        case R::MaxGradientNotOffered:
            return Fail(kRefused, "the method from the element with the maximum gradient is not offered: " +
                                      MaxGradientReason(out.run.maxGradient));
    }
    // The marks are read only after Ready, once PrepareCalculation has accepted both positions.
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
    info.method = c.methodName;
    // When the option was absent, the first entry of its list becomes the request's value. An
    // empty list leaves the value as PrepareCalculation set it.
    if (!c.whoSetGiven)
        if (const auto who = shoecalc::WhoSetsList(); !who.empty()) out.run.request.WhoSet = who.front().text;
    if (!c.whoRemoveGiven)
        if (const auto who = shoecalc::WhoRemovesList(); !who.empty()) out.run.request.WhoRemove = who.front().text;
    return kDone;
}

// Starts from the settings read by ReadNormSettings and overrides only what is given. failure
// receives the exit code of a bad value, and nullopt tells the caller to return that code.
std::optional<shoecalc::NormSettings> SettingsFromOptions(const Options& o, int& failure) {
    shoecalc::NormSettings settings = shoecalc::ReadNormSettings();
    if (o.Has("--axis-round")) {
        const auto v = WholeOption(o.Get("--axis-round"), 2, 4);
        // WholeOption lets 3 through its range 2..4, so 3 is refused here.
        if (!v || *v == 3) {
            failure = Fail(kUsage, "--axis-round is 2 or 4");
            return std::nullopt;
        }
        settings.AxisRoundDownNum = static_cast<int>(*v);
    }
    if (o.Has("--both-side")) {
        const auto v = WholeOption(o.Get("--both-side"), 0, 1);
        if (!v) {
            failure = Fail(kUsage, "--both-side is 0 or 1");
            return std::nullopt;
        }
        settings.BothSideBoot = *v == 1;
    }
    return settings;
}

// Checks every option of a single run before the station is touched, calculates on the document as
// read, stores only with --store, then prints and, with --report, writes the document. The lists
// and lengths are checked before the document is opened, and the lock is taken only after the
// calculation has succeeded.
int RunOne(const Options& o, const std::string& code) {
    for (const char* required : {"--track", "--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method"})
        if (!o.Has(required)) return Fail(kUsage, std::string(required) + " is missing");
    Chosen c;
    shoecalc::Choice& ch = c.choice;
    // A track code is a whole number from 0 to 999999, and it goes into the XPath as a number.
    const auto trackCode = WholeOption(o.Get("--track"), 0, 999999);
    if (!trackCode) return Fail(kUsage, "--track takes a track code");
    c.trackCode = *trackCode;
    if (o.Has("--parent")) c.parent = o.Get("--parent");
    // The parent goes into an XPath, so only a valid XML element name is accepted.
    if (!vandrel::IsValidXmlName(c.parent)) return Fail(kUsage, "--parent takes an element name");
    const auto from = WholeOption(o.Get("--from"), 1, 255);
    const auto to = WholeOption(o.Get("--to"), 1, 255);
    if (!from || !to) return Fail(kUsage, "--from and --to take mark positions from 1");
    // The same position twice is refused here already, before the document is read.
    if (*from == *to) return Fail(kUsage, "--from and --to name the same mark");
    ch.from = static_cast<int>(*from);
    ch.to = static_cast<int>(*to);
    const auto wagon = WholeOption(o.Get("--wagon"), 1, 255);
    if (!wagon) return Fail(kUsage, "--wagon takes a position from 1 in the wagon list");
    const auto loco = WholeOption(o.Get("--loco"), 0, 255);
    if (!loco) return Fail(kUsage, "--loco takes a position from 0 in the locomotive list");
    const auto profile = WholeOption(o.Get("--profile"), 1, 5);
    if (!profile) return Fail(kUsage, "--profile takes a profile type from 1 to 5");
    // The upper bound is checked again against the formula list below, which offers at most two
    // entries.
    const auto formula = WholeOption(o.Get("--formula"), 1, 255);
    if (!formula) return Fail(kUsage, "--formula takes a position from 1 in the formula list");
    ch.wagon = static_cast<int>(*wagon);
    ch.loco = static_cast<int>(*loco);
    ch.profile = static_cast<int>(*profile);
    ch.formula = static_cast<int>(*formula);
    c.methodName = o.Get("--method");
    if (c.methodName == "classical") ch.method = shoecalc::Method::Classical;
    else if (c.methodName == "graphical") ch.method = shoecalc::Method::Graphical;
    else if (c.methodName == "maxgrad") ch.method = shoecalc::Method::MaxGradient;
    else return Fail(kUsage, "--method is classical, graphical or maxgrad");
    c.whoSetGiven = o.Has("--who-set");
    c.whoRemoveGiven = o.Has("--who-remove");
    // Get gives empty text for an absent option, so whoSet and whoRemove are "" unless given.
    ch.whoSet = o.Get("--who-set");
    ch.whoRemove = o.Get("--who-remove");
    int failure = kDone;
    const auto settings = SettingsFromOptions(o, failure);
    if (!settings) return failure;
    const std::string report = o.Get("--report");
    // A report must match the method: graphical only with the graphical method, and classical with
    // the classical or maxgrad method. profile and raw go with any method.
    if (o.Has("--report")) {
        if (report != "profile" && report != "raw" && report != "classical" && report != "graphical")
            return Fail(kUsage, "--report is profile, raw, classical or graphical");
        if (!o.Has("--out")) return Fail(kUsage, "--report needs --out");
        if (report == "graphical" && ch.method != shoecalc::Method::Graphical)
            return Fail(kUsage, "the graphical report belongs to --method graphical");
        if (report == "classical" && ch.method == shoecalc::Method::Graphical)
            return Fail(kUsage, "the classical report belongs to --method classical or maxgrad");
    } else if (o.Has("--out") || o.pdf()) {
        return Fail(kUsage, "--out and --pdf go with --report or --sample");
    }

    // The lists of the dialog.
    const auto wagons = shoecalc::WagonList();
    // The lists are read from the installation whose base path main set.
    const auto locos = shoecalc::LocomotiveList();
    const auto formulas = shoecalc::FormulaList();
    if (wagons.empty() || locos.empty() || formulas.empty())
        return Fail(kRefused, "the installation lacks the wagon, locomotive or formula list (Dic/, Xsl/EDITOR/)");
    if (ch.wagon > static_cast<int>(wagons.size()))
        return Fail(kUsage, "--wagon: the wagon list has " + Str(static_cast<long long>(wagons.size())) + " entries");
    // --loco counts from 0, so the highest position is size - 1; for example, three locomotives
    // allow 0 to 2.
    if (ch.loco >= static_cast<int>(locos.size()))
        return Fail(kUsage, "--loco: the locomotive list has positions 0 to " + Str(static_cast<long long>(locos.size()) - 1));
    // At most two formulas are accepted whatever the list holds. With a list of five, --formula 3
    // is refused with "2 entries".
    const std::size_t formulaCount = std::min<std::size_t>(formulas.size(), 2);
    if (ch.formula > static_cast<int>(formulaCount))
        return Fail(kUsage, "--formula: the formula list has " + Str(static_cast<long long>(formulaCount)) + " entries");
    // Wagon positions count from 1, hence wagon - 1, while the locomotive is indexed directly. A
    // wagon needs a length above 0, but a locomotive may have length 0.
    const auto wagonLength = shoecalc::LengthFromItemText(wagons[static_cast<std::size_t>(ch.wagon - 1)].text);
    const auto locoLength = shoecalc::LengthFromItemText(locos[static_cast<std::size_t>(ch.loco)].text);
    if (!wagonLength || *wagonLength <= 0.0f || !locoLength || *locoLength < 0.0f)
        return Fail(kRefused, "the wagon or locomotive item does not begin with its length");
    ch.wagonLength = *wagonLength;
    ch.locoLength = *locoLength;

    // Every check is made on the document as it is read; the lock is taken
    // only to store, so that a refused run never writes the file.
    Station st;
    // The document is opened for reading. The lock warning appears only when not storing, because
    // storing takes the lock below and fails with kLocked instead.
    if (const int r = OpenStation(st, code, false, !o.store()); r != kDone) return r;
    RunInfo info;
    cls_CALC result;
    // Kept for the report: the track and the part as the calculation left it.
    Prepared calculated;
    {
        // The reference only names calculated, which outlives this block so the report can use the
        // track and the part the calculation left.
        Prepared& prepared = calculated;
        if (const int r = Prepare(st.doc, c, prepared, info); r != kDone) return r;
        // This only warns; the run goes on.
        if (shoecalc::AsksBeforeRun(prepared.run.part, ch.formula))
            Warn("the mean gradient of the stretch is steeper than 2,5 per mille; formula 2 is meant for such stretches");
        // result starts as a copy of the request and is calculated in place with the chosen
        // settings and the language code.
        result = prepared.run.request;
        result.StartCalculation(prepared.run.part, *settings, pub_LANG::Code());
    }
    info.settings = *settings;
    // Storing: taking the lock reloads the document, so Prepare runs again and AddCalculation
    // stores a record built from the fresh track. That stored record replaces result, and the
    // prepared track is destroyed before the session is released.
    if (o.store()) {
        if (const int r = OpenStation(st, code, true); r != kDone) return r;
        // The lock read the document again: check and build anew on it.
        Prepared prepared;
        RunInfo again;
        if (const int r = Prepare(st.doc, c, prepared, again); r != kDone) return r;
        auto calculated = prepared.track->AddCalculation(prepared.run.request, prepared.run.part, *settings);
        if (!calculated)
            return Fail(kRefused, "the calculation could not be stored: " + st.doc.LastError().ToString());
        result = *calculated;
        prepared.track.reset();
        // The explicit Release turns an unlock failure into kRefused. The destructor's later Close
        // has no way to report one.
        if (!st.Release()) return Fail(kRefused, "the document could not be unlocked: " + st.doc.LastError().ToString());
        info.stored = true;
    }
    // The result is printed before any report is written, so a failing report still leaves the
    // printed result on stdout.
    if (o.json()) PrintJson(CalculationJson(info, result));
    else PrintText(info, result);
    if (!o.Has("--report")) return kDone;

    shoecalc::DocumentSource source;
    source.track = calculated.track.get();
    source.record = &result;
    // Mark names come from the track of the first read, even when --store reloaded the document.
    source.fromText = calculated.track->Marks.Item(ch.from).NameFull();
    source.toText = calculated.track->Marks.Item(ch.to).NameFull();
    const auto sides = shoecalc::SideList();
    // direction is a 1-based index into the side list. A value outside the list leaves sideText
    // empty.
    if (info.direction >= 1 && info.direction <= static_cast<int>(sides.size()))
        source.sideText = sides[static_cast<std::size_t>(info.direction - 1)].text;
    source.wagon = ch.wagon;
    source.profile = ch.profile;
    source.formula = ch.formula;
    source.settings = *settings;
    // The data of the stretch are shown before any calculation: a part
    // built anew; the method's report shows the part the run left.
    Prepared fresh;
    RunInfo unused;
    // The method's code is used for classical and graphical reports. profile and raw replace it
    // with 1 and 2 after a fresh Prepare, and a failure there returns its own exit code.
    int reportCode = shoecalc::ReportCodeOf(ch.method, ch.formula);
    if (report == "profile" || report == "raw") {
        if (const int r = Prepare(st.doc, c, fresh, unused); r != kDone) return r;
        source.part = &fresh.run.part;
        reportCode = report == "profile" ? 1 : 2;
    } else {
        source.part = &calculated.run.part;
    }
    // The document is written without the viewer, as WordprocessingML or PDF according to --pdf.
    return WriteDocumentFile(reportCode, source, o.Get("--out"), o.pdf());
}

// The sample of item 3.10 from the stored calculations of one track.
int RunSample(const Options& o, const std::string& code) {
    // Each option that describes a single run is refused, as is anything that would store. Only
    // --track, --parent, --out and --pdf matter here.
    for (const char* other : {"--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method", "--report"})
        if (o.Has(other)) return Fail(kUsage, std::string(other) + " does not go with --sample");
    if (o.store() || o.recalculateAll()) return Fail(kUsage, "--sample writes no station document");
    if (!o.Has("--track") || !o.Has("--out")) return Fail(kUsage, "--sample needs --track and --out");
    const auto trackCode = WholeOption(o.Get("--track"), 0, 999999);
    if (!trackCode) return Fail(kUsage, "--track takes a track code");
    const std::string parent = o.Has("--parent") ? o.Get("--parent") : "PARK";
    if (!vandrel::IsValidXmlName(parent)) return Fail(kUsage, "--parent takes an element name");
    Station st;
    // Opened for reading only, with a warning if an editor holds the lock.
    if (const int r = OpenStation(st, code, false, true); r != kDone) return r;
    xmlNodePtr x_TRACK = vandrel::SelectFirst(st.doc.Source(), "//" + parent + "/TRACK[@CODE=" + Str(*trackCode) + "]");
    if (!x_TRACK) return Fail(kRefused, "station " + code + " has no track with the code " + Str(*trackCode));
    cls_TRACK track;
    if (!track.Load(st.doc, x_TRACK)) return Fail(kRefused, "the track cannot be read");
    // A track without stored calculations has nothing to sample, so no file is written. The source
    // carries only the track, which is all code 10 is given.
    if (!track.HaveCalcs()) return Fail(kRefused, "the track has no stored calculations");
    shoecalc::DocumentSource source;
    source.track = &track;
    return WriteDocumentFile(10, source, o.Get("--out"), o.pdf());
}

// --- every stored calculation ---------------------------------------------------

struct Recalculated {
    // track is the label used in warnings and output. Counts: records found, changed (new norms or
    // direction), kept (left untouched) and dropped (left without norms and removed). A record can
    // count as both changed and dropped.
    std::string track;
    int records = 0, changed = 0, kept = 0, dropped = 0;
};

// Takes the lock first, then walks each track with stored calculations. It recomputes each record
// from its own marks, wagon, locomotive, formula and profile with the chosen settings, and writes
// the track's CALCs back into its node. The document is saved only when some record's norms or
// direction changed, and then it is unlocked.
int RecalculateAll(const Options& o, const std::string& code) {
    for (const char* single : {"--track", "--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method"})
        if (o.Has(single)) return Fail(kUsage, std::string(single) + " does not go with --recalculate-all");
    if (o.store()) return Fail(kUsage, "--recalculate-all stores by itself; --store does not go with it");
    int failure = kDone;
    const auto chosenSettings = SettingsFromOptions(o, failure);
    if (!chosenSettings) return failure;
    const shoecalc::NormSettings settings = *chosenSettings;
    // These lists are not checked for emptiness. An empty list makes every record's wagon or
    // locomotive unknown, so every record is kept.
    const auto wagons = shoecalc::WagonList();
    const auto locos = shoecalc::LocomotiveList();

    Station st;
    if (const int r = OpenStation(st, code, true); r != kDone) return r;
    std::vector<Recalculated> report;
    bool anyChange = false;
    // Selects TRACK elements anywhere in the document, whatever their parent, that have at least
    // one CALC under CALCs.
    for (xmlNodePtr x_TRACK : vandrel::Select(st.doc.Source(), "//TRACK[CALCs/CALC]")) {
        cls_TRACK track;
        Recalculated r;
        const bool readable = track.Load(st.doc, x_TRACK);
        r.track = track.NameShort() + " (code " + Str(track.Code) + ")";
        r.records = track.NumCalcs();
        const int state = track.ProfileReadyState();
        // Only a readable track in profile state 4 is recalculated. Any other state, or a failed
        // load, keeps all its records and moves on without touching its node.
        if (!readable || state != 4) {
            Warn(r.track + ": " + (readable ? "the profile is not ready; its calculations stay as they are"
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
            // Each record is checked against the current marks and lists. A missing mark value,
            // the same mark twice, an unknown wagon or locomotive position, a formula other than 1
            // or 2, or a profile outside 1..5 keeps it unchanged.
            if (!a || !b || *a == *b || !wagonKnown || !locoKnown || calc.Formula < 1 || calc.Formula > 2 ||
                calc.Profile < 1 || calc.Profile > 5) {
                Warn(r.track + ": a calculation refers to a mark, wagon, locomotive, formula or profile type "
                               "that is not there; it stays as it is");
                ++r.kept;
                continue;
            }
            const auto wagonLength = shoecalc::LengthFromItemText(wagons[static_cast<std::size_t>(calc.Vagon - 1)].text);
            const auto locoLength = shoecalc::LengthFromItemText(locos[static_cast<std::size_t>(calc.Loco)].text);
            // An item whose text does not begin with a length keeps the record, without a warning.
            if (!wagonLength || !locoLength) {
                ++r.kept;
                continue;
            }
            // The direction follows from the order of the two marks, as in
            // the dialog; a record that says otherwise is corrected.
            const int direction = shoecalc::DirectionOf(*a, *b);
            // A record whose Side disagrees with its marks is reported here and counts as changed
            // below.
            if (calc.Side != direction) Warn(r.track + ": a calculation had a direction that its marks contradict");
            cls_PART part;
            // A part that cannot be built from the two marks keeps the record without a warning.
            if (!part.Load(track.Marks, track.Areas, *a, *b, direction, *wagonLength, *locoLength)) {
                ++r.kept;
                continue;
            }
            // fresh copies the whole record and is recalculated. Only Side and Norms are copied
            // back, so the rest of the stored record stays as it was.
            cls_CALC fresh = calc;
            fresh.Side = direction;
            fresh.StartCalculation(part, settings, pub_LANG::Code());
            // A record counts as changed when its norms differ by SameNorms or its side was
            // corrected.
            if (!shoecalc::SameNorms(fresh.Norms, calc.Norms) || fresh.Side != calc.Side) {
                ++r.changed;
                anyChange = true;
            }
            if (fresh.Norms.Count() == 0) ++r.dropped;
            calc.Side = fresh.Side;
            calc.Norms = fresh.Norms;
        }
        // A record left without norms would not be loaded again; it goes now.
        for (int i = track.NumCalcs(); i >= 1; --i)
            if (track.Calcs.Item(i).Norms.Count() == 0) track.Calcs.Remove(i);
        // The CALCs are written into the node even when nothing changed. Only the Save below keeps
        // them, and Release drops whatever was not saved.
        track.Calcs.WriteTo(vandrel::FirstChildElement(x_TRACK, "CALCs"));
        report.push_back(r);
    }
    // The document is saved only when some record changed. Otherwise the node writes above are
    // discarded by Release.
    if (anyChange && !st.doc.Save(true))
        return Fail(kRefused, "the document could not be saved: " + st.doc.LastError().ToString());
    // Unlocking is checked whether or not anything was saved.
    if (!st.Release()) return Fail(kRefused, "the document could not be unlocked: " + st.doc.LastError().ToString());

    if (o.json()) {
        QJsonArray tracks;
        for (const Recalculated& r : report)
            tracks.append(QJsonObject{{"track", Text(r.track)},
                                      {"records", r.records},
                                      {"changed", r.changed},
                                      {"kept", r.kept},
                                      {"dropped", r.dropped}});
        PrintJson(QJsonObject{{"station", Text(code)}, {"tracks", tracks}});
    } else {
        for (const Recalculated& r : report)
            std::printf("%s: %d calculations, %d with new norms, %d left as they were, %d without norms (removed)\n",
                        r.track.c_str(), r.records, r.changed, r.kept, r.dropped);
        // No report entries means no TRACK with stored calculations was found.
        if (report.empty()) std::printf("station %s has no stored calculations\n", code.c_str());
    }
    return kDone;
}

}  // namespace

// Parses the options, sets the installation's base path and language, pads the station code, and
// dispatches to one of three modes. --sample is checked first, then --recalculate-all, and
// otherwise a single run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // A lone --help or -h prints usage to stdout and exits 0. Together with other arguments it is
    // refused as an unknown option.
    if (arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h")) {
        std::fputs(kUsageText, stdout);
        return kDone;
    }
    Options o;
    std::string error;
    if (!ParseOptions(o, arguments, error)) return Fail(kUsage, error);
    if (!o.Has("--station")) return Fail(kUsage, "--station is required");
    // Installed beside the programs, the tool works on its own installation
    // unless it is given another.
    const std::string install = o.Has("--install") ? o.Get("--install") : pub_PATH::BasePath();
    // A relative folder is checked as given, then made absolute before it becomes the base path.
    if (!std::filesystem::is_directory(install)) return Fail(kUsage, "no installation folder " + install);
    const std::string code = o.Get("--station");
    // The code is checked before padding, so only one to six digits get through.
    if (!pub_PATH::IsValidStationCode(code)) return Fail(kUsage, "a station code is one to six digits");
    pub_PATH::SetBasePath(std::filesystem::absolute(install).string());
    // The language is read through pub_INI once the base path points at the installation.
    pub_LANG::SetCode(pub_INI::GetIni("Pub", "Lang"));
    // The document of a station is named by its six-digit code.
    std::string six = code;
    // Codes shorter than six digits are padded with leading zeros: 42 becomes 000042.
    if (six.size() < 6) six.insert(0, 6 - six.size(), '0');
    // Sample mode is dispatched before the --out check below, because --sample takes --out without
    // --report.
    if (o.sample()) return RunSample(o, six);
    if (o.Has("--out") && !o.Has("--report")) return Fail(kUsage, "--out goes with --report or --sample");
    return o.recalculateAll() ? RecalculateAll(o, six) : RunOne(o, six);
}
