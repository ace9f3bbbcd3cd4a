// norms: the securing-norms calculation of Shoecalc from the command line,
// for batch work and for checking. It runs the calculation that the new
// calculation dialog runs, every choice of the dialog given as an option:
//
//   norms [--install DIR] --station CODE --track CODE --from N --to N
//         --wagon N --loco N --profile N --formula N
//         --method classical|graphical|maxgrad
//         [--axis-round 2|4] [--both-side 0|1] [--who-set TEXT]
//         [--who-remove TEXT] [--parent NAME] [--store] [--json]
//   norms [--install DIR] --station CODE --recalculate-all [--json]
//
// Without --install the installation is the folder that holds the tool.
// --from and --to are mark positions from 1 (the direction follows from
// their order), --wagon the position from 1 in the wagon list, --loco the
// position from 0 in the locomotive list, --profile the chosen profile type,
// which must be one the dialog offers for the stretch. The settings default
// to the installation's vandrel.ini. --store stores the record as the dialog
// does, holding the station document's lock meanwhile; --recalculate-all
// recalculates every stored calculation of the station.
//
// Exit codes: 0 done; 1 the station, the track or the data does not allow
// the calculation; 2 bad options; 3 the document is locked by an editor.
// Without --store and --recalculate-all nothing is written.
#include "ShoeMath.h"
#include "ShoecalcLists.h"
#include "ShoecalcSettings.h"
#include "Text.h"
#include "Xml.h"
#include "cls_CALC.h"
#include "cls_PART.h"
#include "cls_TRACK.h"
#include "cls_XML.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

enum Exit { kDone = 0, kRefused = 1, kUsage = 2, kLocked = 3 };

const char* const kUsageText =
    "usage: norms [--install DIR] --station CODE --track CODE --from N --to N --wagon N --loco N\n"
    "             --profile N --formula N --method classical|graphical|maxgrad\n"
    "             [--axis-round 2|4] [--both-side 0|1] [--who-set TEXT] [--who-remove TEXT]\n"
    "             [--parent NAME] [--store] [--json]\n"
    "       norms [--install DIR] --station CODE --recalculate-all [--json]\n";

int Fail(int code, const std::string& text) {
    std::fprintf(stderr, "norms: %s\n", text.c_str());
    if (code == kUsage) std::fputs(kUsageText, stderr);
    return code;
}

void Warn(const std::string& text) { std::fprintf(stderr, "norms: warning: %s\n", text.c_str()); }

// --- options -------------------------------------------------------------------

struct Options {
    std::map<std::string, std::string> values;
    bool store = false;
    bool json = false;
    bool recalculateAll = false;

    bool Has(const std::string& name) const { return values.count(name) > 0; }
    std::string Get(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
};

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    static const char* const withValue[] = {"--install", "--station", "--track",      "--from",       "--to",
                                            "--wagon",   "--loco",    "--profile",    "--formula",    "--method",
                                            "--axis-round", "--both-side", "--who-set", "--who-remove", "--parent"};
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--store") o.store = true;
        else if (arg == "--json") o.json = true;
        else if (arg == "--recalculate-all") o.recalculateAll = true;
        else {
            bool known = false;
            for (const char* name : withValue) known = known || arg == name;
            if (!known) {
                error = "unknown option " + arg;
                return std::nullopt;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            if (o.Has(arg)) {
                error = arg + " is given twice";
                return std::nullopt;
            }
            o.values[arg] = argv[++i];
        }
    }
    return o;
}

// A whole number written with digits only (an optional minus), in range.
std::optional<long> WholeOption(const std::string& text, long lo, long hi) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const long v = std::stol(text);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// --- output --------------------------------------------------------------------

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same float.
std::string JsonNumber(float v) {
    if (!std::isfinite(v)) return "null";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string NormsJson(const cls_NORMs& norms) {
    std::string s = "[";
    for (int i = 1; i <= norms.Count(); ++i) {
        const cls_NORM& n = norms.Item(i);
        if (i > 1) s += ",";
        s += "{\"side\":" + std::to_string(n.Side) + ",\"gradient\":" + JsonNumber(n.Gradient) +
             ",\"length\":" + JsonNumber(n.Length) + ",\"capacity\":" + JsonNumber(n.Capacity) +
             ",\"boot\":" + JsonNumber(n.BootNum) + "}";
    }
    return s + "]";
}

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

std::string CalculationJson(const RunInfo& info, const cls_CALC& calc) {
    std::string s = "{";
    s += "\"station\":" + JsonString(info.station);
    s += ",\"track\":" + std::to_string(info.track);
    s += ",\"track_name\":" + JsonString(info.trackName);
    s += ",\"from\":{\"position\":" + std::to_string(info.from) + ",\"mark\":" + JsonString(info.fromName) +
         ",\"value\":" + JsonNumber(calc.MarkFromValue) + "}";
    s += ",\"to\":{\"position\":" + std::to_string(info.to) + ",\"mark\":" + JsonString(info.toName) +
         ",\"value\":" + JsonNumber(calc.MarkToValue) + "}";
    s += ",\"direction\":" + std::to_string(info.direction);
    s += ",\"wagon\":" + std::to_string(calc.Vagon) + ",\"wagon_length\":" + JsonNumber(info.wagonLength);
    s += ",\"loco\":" + std::to_string(calc.Loco) + ",\"loco_length\":" + JsonNumber(info.locoLength);
    s += ",\"computed_profile_type\":" + std::to_string(info.computedProfile);
    s += ",\"profile\":" + std::to_string(calc.Profile) + ",\"formula\":" + std::to_string(calc.Formula);
    s += ",\"method\":" + JsonString(info.method) + ",\"type\":" + std::to_string(calc.CodeType);
    s += ",\"axis_round\":" + std::to_string(info.settings.AxisRoundDownNum) +
         ",\"both_side\":" + std::to_string(info.settings.BothSideBoot ? 1 : 0);
    s += ",\"points\":[";
    for (std::size_t i = 0; i < calc.Zones.Points.size(); ++i) {
        const cls_POINT& p = calc.Zones.Points[i];
        if (i) s += ",";
        s += "{\"mark\":" + JsonNumber(p.Mark) + ",\"prop\":" + std::to_string(p.PROP) + "}";
    }
    s += "],\"zones\":[";
    for (int i = 1; i <= calc.Zones.Count(); ++i) {
        const cls_ZONE& z = calc.Zones.Item(i);
        if (i > 1) s += ",";
        s += "{\"prop\":" + std::to_string(z.PROP) + ",\"res1\":" + std::to_string(z.Res1) +
             ",\"res2\":" + std::to_string(z.Res2) + ",\"length\":" + JsonNumber(z.Length()) +
             ",\"capacity\":" + JsonNumber(z.Capacity) + ",\"gradient\":" + JsonNumber(z.Gradient()) +
             ",\"f\":" + JsonNumber(z.F) + ",\"text\":" + JsonString(z.s_RES) + "}";
    }
    s += "],\"norms\":" + NormsJson(calc.Norms);
    s += ",\"stored\":" + std::string(info.stored ? "true" : "false") + "}";
    return s;
}

const char* SideWord(int side) { return side == 0 ? "first" : side == 1 ? "last" : "both"; }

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
    cls_XML doc;
    bool locked = false;

    ~Station() { Release(); }
    // Unlocks (a save without a new date) and writes the on-disk form, as
    // Shoecalc does when it ends. Every change meant to stay was saved when
    // it was made; the document is read again first, so that whatever was
    // changed in memory only (empty lists added to a track, a run that was
    // refused half-way) does not reach the file with the unlock.
    bool Release() {
        if (!locked) return true;
        locked = false;
        if (!doc.Load(doc.CodeLoaded())) return false;
        const bool unlocked = doc.SetLocked(false);
        return doc.Convert() && unlocked;
    }
};

int OpenStation(Station& st, const std::string& code, bool forWriting, bool warnIfLocked = false) {
    if (!st.doc.Load(code))
        return Fail(kRefused, "cannot open the document of station " + code + ": " + st.doc.LastError().ToString());
    if (!forWriting) {
        if (warnIfLocked && st.doc.Locked().value_or(false)) Warn("the document is locked by an editor; reading it only");
        return kDone;
    }
    switch (st.doc.Lock()) {
        case cls_XML::LockResult::Acquired: st.locked = true; return kDone;
        case cls_XML::LockResult::LockedByOther:
            return Fail(kLocked, "the document of station " + code +
                                     " is locked by another editor; close the editors and try again");
        case cls_XML::LockResult::Failed: break;
    }
    return Fail(kRefused, "cannot lock the document of station " + code + ": " + st.doc.LastError().ToString());
}

std::string ReadyStateText(int state) {
    switch (state) {
        case 0: return "fewer than 2 marks";
        case 1: return "no areas";
        case 2: return "the areas do not cover the track from its first to its last mark";
        case 3: return "the station axis lies inside the profile but on no area boundary";
        default: return "ready";
    }
}

std::optional<int> FindMark(const cls_MARKs& marks, float value) {
    for (int i = 1; i <= marks.Count(); ++i)
        if (marks.Item(i).Value == value) return i;
    return std::nullopt;
}

// Why the method from the element with the maximum gradient is not offered,
// or empty text when it is.
std::string MaxGradientRefusal(const cls_TRACK& track, const cls_PART& part, int from, int to, int profile) {
    if (part.LocoLength != 0.0f) return "it takes no locomotive";
    if (profile != 2) return "it needs the one-sided profile type 2";
    if (from != 1 || to != track.NumMarks()) return "it runs from the first mark of the track to its last";
    if (part.HasAreaWithGradLessOne(profile)) return "every area of the stretch must be steeper than 1 per mille";
    return {};
}

// --- one calculation ---------------------------------------------------------------

// The choices of the dialog, read from the options.
struct Chosen {
    long trackCode = 0;
    std::string parent = "PARK";
    int from = 0, to = 0, wagon = 0, loco = 0, profile = 0, formula = 0;
    shoecalc::Method method = shoecalc::Method::Classical;
    std::string methodName;
    float wagonLength = 0, locoLength = 0;
    std::optional<std::string> whoSet, whoRemove;
};

// The track and the part of one run, checked as the dialog checks them.
struct Prepared {
    std::unique_ptr<cls_TRACK> track;
    cls_PART part;
};

int Prepare(cls_XML& doc, const Chosen& c, Prepared& out, RunInfo& info, cls_CALC& request) {
    const std::string code = doc.CodeLoaded();
    xmlNodePtr x_TRACK =
        vandrel::SelectFirst(doc.Source(), "//" + c.parent + "/TRACK[@CODE=" + std::to_string(c.trackCode) + "]");
    if (!x_TRACK) return Fail(kRefused, "station " + code + " has no track with the code " + std::to_string(c.trackCode));
    out.track = std::make_unique<cls_TRACK>();
    cls_TRACK& track = *out.track;
    if (!track.Load(doc, x_TRACK)) {
        std::string problems;
        for (const auto& p : track.LoadProblems()) problems += "; " + p;
        return Fail(kRefused, "the profile of the track cannot be read" + problems);
    }
    const int state = track.ProfileReadyState();
    if (state != 4)
        return Fail(kRefused, "the profile of the track is not ready (state " + std::to_string(state) + ": " +
                                  ReadyStateText(state) + ")");
    if (c.from > track.NumMarks() || c.to > track.NumMarks())
        return Fail(kUsage, "the track has " + std::to_string(track.NumMarks()) + " marks");

    const cls_MARK& fromMark = track.Marks.Item(c.from);
    const cls_MARK& toMark = track.Marks.Item(c.to);
    const float distance = std::fabs(fromMark.Value - toMark.Value);
    if (c.wagonLength + c.locoLength > distance)
        return Fail(kRefused, "the stretch of " + shoecalc::FixedText(distance, 1) +
                                  " m is shorter than the wagon and the locomotive together");
    const int direction = c.from < c.to ? 1 : 2;
    if (!out.part.Load(track.Marks, track.Areas, c.from, c.to, direction, c.wagonLength, c.locoLength))
        return Fail(kRefused, "the stretch between the two marks has no areas");

    info.station = code;
    info.track = track.Code;
    info.trackName = track.NameFull();
    info.from = c.from;
    info.to = c.to;
    info.direction = direction;
    info.fromName = fromMark.NameShort();
    info.toName = toMark.NameShort();
    info.wagonLength = c.wagonLength;
    info.locoLength = c.locoLength;
    info.computedProfile = out.part.ProfileType();
    info.method = c.methodName;

    bool isOffered = false;
    std::string offeredText;
    for (const auto& item : shoecalc::ProfileTypeList(info.computedProfile)) {
        isOffered = isOffered || item.data == std::to_string(c.profile);
        offeredText += (offeredText.empty() ? "" : ", ") + item.data;
    }
    if (!isOffered)
        return Fail(kRefused, "profile type " + std::to_string(c.profile) + " is not offered for this stretch (computed type " +
                                  std::to_string(info.computedProfile) + "; offered: " + offeredText + ")");
    if (c.method == shoecalc::Method::Graphical && c.profile == 4)
        return Fail(kRefused, "the graphical method is not offered for profile type 4");
    if (c.method == shoecalc::Method::MaxGradient) {
        const std::string why = MaxGradientRefusal(track, out.part, c.from, c.to, c.profile);
        if (!why.empty()) return Fail(kRefused, "the method from the element with the maximum gradient is not offered: " + why);
    }

    request = cls_CALC{};
    request.CodeType = shoecalc::CalcTypeOf(c.method);
    request.MarkFromValue = fromMark.Value;
    request.MarkToValue = toMark.Value;
    request.Vagon = c.wagon;
    request.Loco = c.loco;
    request.Profile = c.profile;
    request.Side = direction;
    request.Formula = c.formula;
    if (c.whoSet) request.WhoSet = *c.whoSet;
    else if (const auto who = shoecalc::WhoSetsList(); !who.empty()) request.WhoSet = who.front().text;
    if (c.whoRemove) request.WhoRemove = *c.whoRemove;
    else if (const auto who = shoecalc::WhoRemovesList(); !who.empty()) request.WhoRemove = who.front().text;
    return kDone;
}

std::optional<shoecalc::NormSettings> SettingsFromOptions(const Options& o, int& failure) {
    shoecalc::NormSettings settings = shoecalc::ReadNormSettings();
    if (o.Has("--axis-round")) {
        const auto v = WholeOption(o.Get("--axis-round"), 2, 4);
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

int RunOne(const Options& o) {
    const std::string code = o.Get("--station");
    for (const char* required : {"--track", "--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method"})
        if (!o.Has(required)) return Fail(kUsage, std::string(required) + " is missing");
    Chosen c;
    const auto trackCode = WholeOption(o.Get("--track"), 0, 999999);
    if (!trackCode) return Fail(kUsage, "--track takes a track code");
    c.trackCode = *trackCode;
    if (o.Has("--parent")) c.parent = o.Get("--parent");
    if (!vandrel::IsValidXmlName(c.parent)) return Fail(kUsage, "--parent takes an element name");
    const auto from = WholeOption(o.Get("--from"), 1, 255);
    const auto to = WholeOption(o.Get("--to"), 1, 255);
    if (!from || !to) return Fail(kUsage, "--from and --to take mark positions from 1");
    if (*from == *to) return Fail(kUsage, "--from and --to name the same mark");
    c.from = static_cast<int>(*from);
    c.to = static_cast<int>(*to);
    const auto wagon = WholeOption(o.Get("--wagon"), 1, 255);
    if (!wagon) return Fail(kUsage, "--wagon takes a position from 1 in the wagon list");
    const auto loco = WholeOption(o.Get("--loco"), 0, 255);
    if (!loco) return Fail(kUsage, "--loco takes a position from 0 in the locomotive list");
    const auto profile = WholeOption(o.Get("--profile"), 1, 5);
    if (!profile) return Fail(kUsage, "--profile takes a profile type from 1 to 5");
    const auto formula = WholeOption(o.Get("--formula"), 1, 255);
    if (!formula) return Fail(kUsage, "--formula takes a position from 1 in the formula list");
    c.wagon = static_cast<int>(*wagon);
    c.loco = static_cast<int>(*loco);
    c.profile = static_cast<int>(*profile);
    c.formula = static_cast<int>(*formula);
    c.methodName = o.Get("--method");
    if (c.methodName == "classical") c.method = shoecalc::Method::Classical;
    else if (c.methodName == "graphical") c.method = shoecalc::Method::Graphical;
    else if (c.methodName == "maxgrad") c.method = shoecalc::Method::MaxGradient;
    else return Fail(kUsage, "--method is classical, graphical or maxgrad");
    if (o.Has("--who-set")) c.whoSet = o.Get("--who-set");
    if (o.Has("--who-remove")) c.whoRemove = o.Get("--who-remove");
    int failure = kDone;
    const auto settings = SettingsFromOptions(o, failure);
    if (!settings) return failure;

    // The lists of the dialog.
    const auto wagons = shoecalc::WagonList();
    const auto locos = shoecalc::LocomotiveList();
    const auto formulas = shoecalc::FormulaList();
    if (wagons.empty() || locos.empty() || formulas.empty())
        return Fail(kRefused, "the installation lacks the wagon, locomotive or formula list (Dic/, Xsl/EDITOR/)");
    if (c.wagon > static_cast<int>(wagons.size()))
        return Fail(kUsage, "--wagon: the wagon list has " + std::to_string(wagons.size()) + " entries");
    if (c.loco >= static_cast<int>(locos.size()))
        return Fail(kUsage, "--loco: the locomotive list has positions 0 to " + std::to_string(locos.size() - 1));
    const std::size_t formulaCount = std::min<std::size_t>(formulas.size(), 2);
    if (c.formula > static_cast<int>(formulaCount))
        return Fail(kUsage, "--formula: the formula list has " + std::to_string(formulaCount) + " entries");
    const auto wagonLength = shoecalc::LengthFromItemText(wagons[static_cast<std::size_t>(c.wagon - 1)].text);
    const auto locoLength = shoecalc::LengthFromItemText(locos[static_cast<std::size_t>(c.loco)].text);
    if (!wagonLength || *wagonLength <= 0.0f || !locoLength || *locoLength < 0.0f)
        return Fail(kRefused, "the wagon or locomotive item does not begin with its length");
    c.wagonLength = *wagonLength;
    c.locoLength = *locoLength;

    // Every check is made on the document as it is read; the lock is taken
    // only to store, so that a refused run never writes the file.
    Station st;
    if (const int r = OpenStation(st, code, false, !o.store); r != kDone) return r;
    RunInfo info;
    cls_CALC request;
    cls_CALC result;
    {
        Prepared prepared;
        if (const int r = Prepare(st.doc, c, prepared, info, request); r != kDone) return r;
        if (c.formula == 1 && std::fabs(prepared.part.Areas.Gradient()) > 2.5f)
            Warn("the mean gradient of the stretch is steeper than 2,5 per mille; formula 2 is meant for such stretches");
        result = request;
        result.StartCalculation(prepared.part, *settings, pub_LANG::Code());
    }
    info.settings = *settings;
    if (o.store) {
        if (const int r = OpenStation(st, code, true); r != kDone) return r;
        // The lock read the document again: check and build anew on it.
        Prepared prepared;
        RunInfo again;
        if (const int r = Prepare(st.doc, c, prepared, again, request); r != kDone) return r;
        auto calculated = prepared.track->AddCalculation(request, prepared.part, *settings);
        if (!calculated)
            return Fail(kRefused, "the calculation could not be stored: " + st.doc.LastError().ToString());
        result = *calculated;
        prepared.track.reset();
        if (!st.Release()) return Fail(kRefused, "the document could not be unlocked: " + st.doc.LastError().ToString());
        info.stored = true;
    }
    if (o.json) std::printf("%s\n", CalculationJson(info, result).c_str());
    else PrintText(info, result);
    return kDone;
}

// --- every stored calculation ---------------------------------------------------

struct Recalculated {
    std::string track;
    int records = 0, changed = 0, kept = 0, dropped = 0;
};

bool SameNorms(const cls_NORMs& a, const cls_NORMs& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 1; i <= a.Count(); ++i) {
        const cls_NORM& x = a.Item(i);
        const cls_NORM& y = b.Item(i);
        if (x.Side != y.Side || x.Gradient != y.Gradient || x.Length != y.Length || x.Capacity != y.Capacity ||
            x.BootNum != y.BootNum)
            return false;
    }
    return true;
}

int RecalculateAll(const Options& o) {
    const std::string code = o.Get("--station");
    for (const char* single : {"--track", "--from", "--to", "--wagon", "--loco", "--profile", "--formula", "--method"})
        if (o.Has(single)) return Fail(kUsage, std::string(single) + " does not go with --recalculate-all");
    if (o.store) return Fail(kUsage, "--recalculate-all stores by itself; --store does not go with it");
    int failure = kDone;
    const auto chosenSettings = SettingsFromOptions(o, failure);
    if (!chosenSettings) return failure;
    const shoecalc::NormSettings settings = *chosenSettings;
    const auto wagons = shoecalc::WagonList();
    const auto locos = shoecalc::LocomotiveList();

    Station st;
    if (const int r = OpenStation(st, code, true); r != kDone) return r;
    std::vector<Recalculated> report;
    bool anyChange = false;
    for (xmlNodePtr x_TRACK : vandrel::Select(st.doc.Source(), "//TRACK[CALCs/CALC]")) {
        cls_TRACK track;
        Recalculated r;
        const bool readable = track.Load(st.doc, x_TRACK);
        r.track = track.NameShort() + " (code " + std::to_string(track.Code) + ")";
        r.records = track.NumCalcs();
        const int state = track.ProfileReadyState();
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
            if (!a || !b || *a == *b || !wagonKnown || !locoKnown || calc.Formula < 1 || calc.Formula > 2 ||
                calc.Profile < 1 || calc.Profile > 5) {
                Warn(r.track + ": a calculation refers to a mark, wagon, locomotive, formula or profile type "
                               "that is not there; it stays as it is");
                ++r.kept;
                continue;
            }
            const auto wagonLength = shoecalc::LengthFromItemText(wagons[static_cast<std::size_t>(calc.Vagon - 1)].text);
            const auto locoLength = shoecalc::LengthFromItemText(locos[static_cast<std::size_t>(calc.Loco)].text);
            if (!wagonLength || !locoLength) {
                ++r.kept;
                continue;
            }
            // The direction follows from the order of the two marks, as in
            // the dialog; a record that says otherwise is corrected.
            const int direction = *a < *b ? 1 : 2;
            if (calc.Side != direction) Warn(r.track + ": a calculation had a direction that its marks contradict");
            cls_PART part;
            if (!part.Load(track.Marks, track.Areas, *a, *b, direction, *wagonLength, *locoLength)) {
                ++r.kept;
                continue;
            }
            cls_CALC fresh = calc;
            fresh.Side = direction;
            fresh.StartCalculation(part, settings, pub_LANG::Code());
            if (!SameNorms(fresh.Norms, calc.Norms) || fresh.Side != calc.Side) {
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
        track.Calcs.WriteTo(vandrel::FirstChildElement(x_TRACK, "CALCs"));
        report.push_back(r);
    }
    if (anyChange && !st.doc.Save(true))
        return Fail(kRefused, "the document could not be saved: " + st.doc.LastError().ToString());
    if (!st.Release()) return Fail(kRefused, "the document could not be unlocked: " + st.doc.LastError().ToString());

    if (o.json) {
        std::string s = "{\"station\":" + JsonString(code) + ",\"tracks\":[";
        for (std::size_t i = 0; i < report.size(); ++i) {
            const Recalculated& r = report[i];
            if (i) s += ",";
            s += "{\"track\":" + JsonString(r.track) + ",\"records\":" + std::to_string(r.records) +
                 ",\"changed\":" + std::to_string(r.changed) + ",\"kept\":" + std::to_string(r.kept) +
                 ",\"dropped\":" + std::to_string(r.dropped) + "}";
        }
        std::printf("%s]}\n", s.c_str());
    } else {
        for (const Recalculated& r : report)
            std::printf("%s: %d calculations, %d with new norms, %d left as they were, %d without norms (removed)\n",
                        r.track.c_str(), r.records, r.changed, r.kept, r.dropped);
        if (report.empty()) std::printf("station %s has no stored calculations\n", code.c_str());
    }
    return kDone;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsageText, stdout);
        return kDone;
    }
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) return Fail(kUsage, error);
    const Options& o = *options;
    if (!o.Has("--station")) return Fail(kUsage, "--station is required");
    // Installed beside the programs, the tool works on its own installation
    // unless it is given another.
    const std::string install = o.Has("--install") ? o.Get("--install") : pub_PATH::BasePath();
    if (!std::filesystem::is_directory(install)) return Fail(kUsage, "no installation folder " + install);
    const std::string code = o.Get("--station");
    if (!pub_PATH::IsValidStationCode(code)) return Fail(kUsage, "a station code is one to six digits");
    pub_PATH::SetBasePath(std::filesystem::absolute(install).string());
    pub_LANG::SetCode(pub_INI::GetIni("Pub", "Lang"));
    // The document of a station is named by its six-digit code.
    std::string six = code;
    if (six.size() < 6) six.insert(0, 6 - six.size(), '0');
    Options normalised = o;
    normalised.values["--station"] = six;
    return o.recalculateAll ? RecalculateAll(normalised) : RunOne(normalised);
}
