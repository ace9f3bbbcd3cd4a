// The tool `norms`: its library (request to result) on scratch copies of
// the installation for every track of the sample stations, storing,
// recalculating and the refusals that leave the document as it was; and the
// executable itself for its options, exit codes and locales.
#include "NormsTool.h"
#include "ShoecalcLists.h"
#include "TestTrack.h"
#include "Xml.h"
#include "pub_LANG.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>

using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace {

using shoecalc::NormsOutcome;

// The tool run as a process.
struct Result : vtest::ToolRun {
    // QJsonDocument::fromJson gives a null document for text that is not JSON, and its object() is
    // then empty, so a bad answer fails the key checks instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
};

// "--install" and the scratch base are always put before the test's own options, so this helper
// cannot run a bare "--help"; the executable test calls RunTool directly for that.
Result Norms(const std::string& install, const QStringList& args, const QString& locale = {}) {
    return {vtest::RunTool(NORMS_EXE, QStringList{"--install", QString::fromStdString(install)} + args, locale)};
}

// The tool's library: the options read and, when they are good, run.
struct Ran {
    // Done is only the starting value: Call overwrites it with the parse outcome or with the
    // outcome RunNorms reports.
    NormsOutcome outcome = NormsOutcome::Done;
    std::string error;
    shoecalc::NormsResult result;
    // Converts the library's result to JSON text with NormsJson and parses it back, so library
    // runs are checked through the same keys as the process's --json answer.
    QJsonObject json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(shoecalc::NormsJson(result))).object();
    }
};

// The argument list begins with a program name and --install, as the executable's own would; a
// parse that is not Done returns its outcome and error with a default-constructed result, and
// RunNorms is never called.
Ran Call(const std::string& install, const QStringList& args) {
    const shoecalc::NormsParse parse =
        shoecalc::ParseNormsRequest(QStringList{"norms", "--install", QString::fromStdString(install)} + args);
    if (parse.outcome != NormsOutcome::Done) return {parse.outcome, parse.error, {}};
    Ran ran;
    ran.result = shoecalc::RunNorms(parse.request);
    ran.outcome = ran.result.outcome;
    ran.error = ran.result.error;
    return ran;
}

// One code per file of the installed Data folder, taken as the first six characters of the name,
// for example "322905_TRA.xml" gives "322905"; two files of one station would list it twice.
// Sorting fixes the order, which directory iteration leaves unspecified.
std::vector<std::string> SampleCodes() {
    std::vector<std::string> codes;
    for (const auto& e : std::filesystem::directory_iterator(vtest::InstallationDir() + "/Data"))
        codes.push_back(e.path().filename().string().substr(0, 6));
    std::sort(codes.begin(), codes.end());
    return codes;
}

class NormsTool : public ::testing::Test {
protected:
    NormsTool() : install("Shoecalc") {
        // Copies the dictionaries, transforms, sample stations and vandrel.ini, so every run reads
        // and writes the scratch installation.
        for (const char* what : {"Dic", "Xsl", "Data", "vandrel.ini"}) install.CopyInstalled(what);
        pub_LANG::SetCode("UKR");
    }
    std::string Base() const { return install.Base(); }
    // Reads the station document as raw bytes, so tests can compare it whole before and after a
    // run.
    std::string Station(const std::string& code) const { return vtest::ReadFile(install.Path("Data/" + code + "_TRA.xml")); }
    vtest::ScratchInstall install;
};

// A full classical request on station 322905 with wagon 1, locomotive 0 and formula 1; callers
// append --store, --json or a bad option to it.
QStringList Choice(int track, int from, int to, int profile, const char* method = "classical") {
    return {"--station", "322905", "--track", QString::number(track), "--from", QString::number(from), "--to",
            QString::number(to), "--wagon", "1", "--loco", "0", "--profile", QString::number(profile),
            "--formula", "1", "--method", method};
}

// Calls visit(code, track) for every track of every sample station.
template <typename Visit>
void ForEachSampleTrack(Visit visit) {
    // A failing ASSERT here returns from this helper only, and one inside a visit lambda returns
    // from the lambda, so the loop goes on to the next track.
    for (const std::string& code : SampleCodes()) {
        cls_XML doc;
        ASSERT_TRUE(doc.Load(code));
        for (xmlNodePtr x : vandrel::Select(doc.Source(), "//PARK/TRACK")) {
            cls_TRACK track;
            track.Load(doc, x);
            visit(code, track);
        }
    }
}

}  // namespace

TEST_F(NormsTool, AnswersForEveryTrackOfTheSampleStations) {
    int answered = 0;
    ForEachSampleTrack([&](const std::string& code, const cls_TRACK& track) {
        const QStringList base{"--station", QString::fromStdString(code), "--track", QString::number(track.Code),
                               "--wagon", "1", "--loco", "0", "--formula", "1", "--method", "classical", "--json"};
        // A track whose profile is not ready must be refused with "not ready" in the error and no
        // calculation, whatever marks are asked for.
        if (!track.ProfileReady()) {
            // A track without a ready profile is refused with the reason.
            const Ran r = Call(Base(), base + QStringList{"--from", "1", "--to", "2", "--profile", "1"});
            EXPECT_EQ(r.outcome, NormsOutcome::Refused) << code << " " << track.Code;
            EXPECT_NE(r.error.find("not ready"), std::string::npos) << r.error;
            EXPECT_FALSE(r.result.calculation);
            return;
        }
        // The whole track in both directions, with the computed type.
        for (const auto& [from, to] : {std::pair{1, track.NumMarks()}, std::pair{track.NumMarks(), 1}}) {
            cls_PART part;
            // Wagon length 14 and locomotive length 0 match the options "--wagon 1" and "--loco
            // 0", so ProfileType gives the type the tool is expected to report; the JSON lengths
            // are checked against the same values below.
            ASSERT_TRUE(part.Load(track.Marks, track.Areas, from, to, from < to ? 1 : 2, 14, 0));
            const int type = part.ProfileType();
            const Ran r = Call(Base(), base + QStringList{"--from", QString::number(from), "--to", QString::number(to),
                                                         "--profile", QString::number(type)});
            ASSERT_EQ(r.outcome, NormsOutcome::Done) << code << " " << track.Code << ": " << r.error;
            const QJsonObject j = r.json();
            EXPECT_EQ(j.value("computed_profile_type").toInt(), type);
            // Direction follows the same rule as the Load above: 1 when from is below to,
            // otherwise 2.
            EXPECT_EQ(j.value("direction").toInt(), from < to ? 1 : 2);
            EXPECT_EQ(j.value("wagon_length").toDouble(), 14.0);
            EXPECT_EQ(j.value("loco_length").toDouble(), 0.0);
            EXPECT_FALSE(j.value("points").toArray().isEmpty());
            const QJsonArray zones = j.value("zones").toArray();
            const QJsonArray norms = j.value("norms").toArray();
            ASSERT_FALSE(zones.isEmpty());
            ASSERT_FALSE(norms.isEmpty()) << code << " " << track.Code;
            for (const char* key : {"prop", "res1", "res2", "length", "capacity", "gradient"})
                EXPECT_TRUE(zones.at(0).toObject().contains(key)) << key;
            for (const char* key : {"side", "gradient", "length", "capacity", "boot"})
                EXPECT_TRUE(norms.at(0).toObject().contains(key)) << key;
            // The last norm covers the whole stretch.
            EXPECT_NEAR(norms.last().toObject().value("length").toDouble(),
                        std::fabs(track.Marks.Item(from).Value - track.Marks.Item(to).Value), 0.051);
            ++answered;
        }
    });
    // At least 100 directions must be answered over all sample stations, so a broken sample set
    // with few ready tracks fails.
    EXPECT_GE(answered, 100);
}

TEST_F(NormsTool, TheAnswerDoesNotDependOnTheLocale) {
    // Qt hands the process the user's locale, and ours write a decimal
    // comma: numbers read or written through it would change the answer.
    int compared = 0;
    ForEachSampleTrack([&](const std::string& code, const cls_TRACK& track) {
        // Only ready tracks, each over its whole length in direction 1.
        if (!track.ProfileReady()) return;
        cls_PART part;
        ASSERT_TRUE(part.Load(track.Marks, track.Areas, 1, track.NumMarks(), 1, 14, 0));
        const QStringList args{"--station", QString::fromStdString(code), "--track", QString::number(track.Code),
                               "--from", "1", "--to", QString::number(track.NumMarks()), "--wagon", "1", "--loco",
                               "0", "--formula", "1", "--method", "classical", "--profile",
                               QString::number(part.ProfileType()), "--json"};
        // The run under C.UTF-8 is the reference; the standard output under each other locale must
        // equal it byte for byte.
        const Result c = Norms(Base(), args, "C.UTF-8");
        ASSERT_EQ(c.exitCode, 0) << c.err;
        for (const char* locale : {"uk_UA.UTF-8", "ru_RU.UTF-8"}) {
            const Result r = Norms(Base(), args, locale);
            EXPECT_EQ(r.exitCode, 0) << locale << ": " << r.err;
            EXPECT_EQ(r.out, c.out) << code << " " << track.Code << " under " << locale;
        }
        ++compared;
    });
    EXPECT_GE(compared, 50);
}

TEST_F(NormsTool, StoresAsTheDialogDoesAndReleasesTheLock) {
    // Track 36 of station 322905 (61): marks стр. 83, г.с. 83, г.с. 84, стр. 84.
    const QStringList choice = Choice(36, 3, 2, 2) + QStringList{"--store", "--json", "--who-set", "Сигналіст"};
    for (const char* locale : {"C.UTF-8", "uk_UA.UTF-8"}) {
        const Result r = Norms(Base(), choice, locale);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.json().value("stored").toBool());
    }
    // The file is converted from CP1251 before it is searched as text.
    const std::string text = vtest::FromCp1251(Station("322905"));
    EXPECT_NE(text.find("pr_locked=\"0\""), std::string::npos);
    EXPECT_EQ(text.find("><"), std::string::npos) << "left in its on-disk form";
    cls_XML doc;
    ASSERT_TRUE(doc.Load("322905"));
    const auto calcs = vandrel::Select(doc.Source(), "//TRACK[@CODE=36]/CALCs/CALC");
    // Two stores of one calculation must leave a single record, not two.
    ASSERT_EQ(calcs.size(), 1u) << "the same calculation twice leaves one record";
    EXPECT_EQ(vandrel::AttrOr(calcs[0], "MARK_FROM_VALUE"), "1470");
    EXPECT_EQ(vandrel::AttrOr(calcs[0], "SIDE_CODE_REF"), "2");
    EXPECT_EQ(vandrel::AttrOr(calcs[0], "WHO_SET"), "Сигналіст");
    // No --who-remove is given, so the stored value is the one the default gives; it is the same
    // text the lists test expects as the first WhoRemovesList item.
    EXPECT_EQ(vandrel::AttrOr(calcs[0], "WHO_REMOVE"), "Складач поїздів");
    // Numbers are stored with the decimal comma whatever the locale.
    bool fraction = false;
    // No NORM number may contain a point, and at least one of them must contain a comma, so the
    // check cannot pass on integers alone.
    for (xmlNodePtr n : vandrel::Select(calcs[0], "NORM"))
        for (const char* name : {"GRADIENT", "LENGTH", "CAPACITY", "BOOT"}) {
            const std::string v = vandrel::AttrOr(n, name);
            EXPECT_EQ(v.find('.'), std::string::npos) << name << "=" << v;
            fraction = fraction || v.find(',') != std::string::npos;
        }
    EXPECT_TRUE(fraction) << "some gradient or length has a fractional part";
}

// Two engineers store a calculation of the same station at the same moment,
// each with a runtime folder of their own (as two accounts have): every
// round keeps both calculations, or one writer is refused with its message
// and a non-zero exit; no writer ends well with its calculation lost.
TEST_F(NormsTool, TwoWritersOfOneStationNeverLoseAStoredCalculation) {
    // Kept so that every round starts from the same document.
    const std::string original = Station("322905");
    const QStringList choices[] = {Choice(36, 3, 2, 2) + QStringList{"--store"},
                                   Choice(36, 1, 4, 2) + QStringList{"--store"}};
    // The temporary folder and the runtime folders made inside it are removed when it goes out of
    // scope.
    const QTemporaryDir runtimes;
    int bothKept = 0, oneRefused = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        install.Write("Data/322905_TRA.xml", original);
        QProcess writers[2];
        // Each writer gets a runtime folder of its own for this round, so the two runs share only
        // the installation and its station document.
        for (int w = 0; w < 2; ++w) {
            const std::string runtime =
                runtimes.path().toStdString() + "/" + std::to_string(round) + "-" + std::to_string(w);
            std::filesystem::create_directories(runtime);
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
            writers[w].setProcessEnvironment(env);
        }
        // Both processes are started before either is waited on, so their runs can overlap.
        for (int w = 0; w < 2; ++w)
            writers[w].start(NORMS_EXE, QStringList{"--install", QString::fromStdString(Base())} + choices[w]);
        int stored = 0;
        for (QProcess& writer : writers) {
            // Each writer gets up to 120 seconds; a hang fails the round.
            ASSERT_TRUE(writer.waitForFinished(120000));
            const std::string err = writer.readAllStandardError().toStdString();
            // Exit 0 counts as stored; any other exit must be 3 with the lock message on standard
            // error.
            if (writer.exitCode() == 0) {
                ++stored;
                continue;
            }
            EXPECT_EQ(writer.exitCode(), 3) << err;
            EXPECT_NE(err.find("locked by another editor"), std::string::npos) << err;
        }
        // At least one writer must succeed in each round.
        ASSERT_GE(stored, 1) << "both writers refused";
        cls_XML doc;
        ASSERT_TRUE(doc.Load("322905"));
        const auto calcs = vandrel::Select(doc.Source(), "//TRACK[@CODE=36]/CALCs/CALC");
        // The two choices differ (3 to 2 and 1 to 4), so two successful writers must leave two
        // records and one success must leave one.
        EXPECT_EQ(calcs.size(), static_cast<std::size_t>(stored)) << "a writer ended well and its calculation is gone";
        // Whatever the outcome, the document must be left unlocked.
        EXPECT_NE(vtest::FromCp1251(Station("322905")).find("pr_locked=\"0\""), std::string::npos);
        (stored == 2 ? bothKept : oneRefused)++;
    }
    // The tallies are printed, not asserted, because the split between outcomes depends on timing.
    std::printf("both kept: %d rounds, one refused: %d rounds\n", bothKept, oneRefused);
}

TEST_F(NormsTool, RefusalsLeaveTheDocumentAsItWas) {
    // Every refusal is compared against this snapshot byte for byte.
    const std::string before = Station("322905");
    const struct {
        QStringList args;
        NormsOutcome outcome;
        const char* says;
    } cases[] = {
        {Choice(36, 1, 4, 2) + QStringList{"--bogus"}, NormsOutcome::BadOptions, "unknown option --bogus"},
        {Choice(36, 1, 4, 2) + QStringList{"--track", "37"}, NormsOutcome::BadOptions, "--track is given twice"},
        {Choice(36, 1, 4, 2) + QStringList{"--axis-round", "3"}, NormsOutcome::BadOptions, "--axis-round"},
        {Choice(36, 2, 2, 2), NormsOutcome::BadOptions, "same mark"},
        {Choice(36, 1, 4, 2) + QStringList{"--out", "x"}, NormsOutcome::BadOptions, "--out goes with --report"},
        {Choice(36, 1, 4, 2) + QStringList{"--report", "graphical", "--out", "x"}, NormsOutcome::BadOptions,
         "belongs to --method graphical"},
        {Choice(36, 1, 9, 2) + QStringList{"--store"}, NormsOutcome::BadOptions, "the track has 4 marks"},
        {QStringList{"--station", "322905", "--track", "36", "--from", "1", "--to", "4", "--wagon", "99", "--loco",
                     "0", "--profile", "2", "--formula", "1", "--method", "classical"},
         NormsOutcome::BadOptions, "the wagon list has"},
        {Choice(999, 1, 4, 2) + QStringList{"--store"}, NormsOutcome::Refused, "no track"},
        {Choice(36, 1, 4, 5) + QStringList{"--store"}, NormsOutcome::Refused, "not offered"},
        {Choice(36, 1, 4, 2, "maxgrad") + QStringList{"--store"}, NormsOutcome::Refused, "steeper than 1"},
        {Choice(35, 1, 2, 1) + QStringList{"--store"}, NormsOutcome::Refused, "not ready"},
        {QStringList{"--station", "12345x", "--recalculate-all"}, NormsOutcome::BadOptions, "station code"},
        {QStringList{"--station", "322905", "--recalculate-all", "--store"}, NormsOutcome::BadOptions, "--store"},
        {QStringList{"--station", "322905", "--sample", "--track", "36"}, NormsOutcome::BadOptions, "--out"},
        // The document would be its own PDF.
        {Choice(36, 1, 4, 2) + QStringList{"--report", "raw", "--out", "x.pdf", "--pdf"}, NormsOutcome::BadOptions,
         "--pdf writes its PDF beside it"},
        {QStringList{"--station", "322905", "--sample", "--track", "36", "--out", "x.PDF", "--pdf"},
         NormsOutcome::BadOptions, "--pdf writes its PDF beside it"},
        {QStringList{"--station", "999999", "--recalculate-all"}, NormsOutcome::Refused, "cannot open"},
    };
    // Each case must give its outcome, an error containing its phrase, no calculation and an
    // unchanged document.
    for (const auto& c : cases) {
        const Ran r = Call(Base(), c.args);
        EXPECT_EQ(r.outcome, c.outcome) << c.args.join(' ').toStdString() << "\n" << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_FALSE(r.result.calculation) << c.args.join(' ').toStdString();
        EXPECT_EQ(Station("322905"), before) << c.args.join(' ').toStdString();
    }
    // A document locked by an editor is not touched.
    std::string locked = before;
    // 13 is the length of pr_locked="0"; the flag is set to 1 in place, so the rest of the
    // document stays the same.
    locked.replace(locked.find("pr_locked=\"0\""), 13, "pr_locked=\"1\"");
    install.Write("Data/322905_TRA.xml", locked);
    // Storing and recalculating are both refused as Locked, and the locked file stays exactly as
    // written.
    for (const QStringList& args : {Choice(36, 1, 4, 2) + QStringList{"--store"},
                                    QStringList{"--station", "322905", "--recalculate-all"}}) {
        const Ran r = Call(Base(), args);
        EXPECT_EQ(r.outcome, NormsOutcome::Locked) << r.error;
        EXPECT_NE(r.error.find("locked"), std::string::npos);
        EXPECT_EQ(Station("322905"), locked);
    }
    // Reading a locked document for a calculation without storing is allowed,
    // with a warning.
    const Ran read = Call(Base(), Choice(36, 1, 4, 2));
    EXPECT_EQ(read.outcome, NormsOutcome::Done);
    ASSERT_EQ(read.result.warnings.size(), 1u);
    EXPECT_NE(read.result.warnings[0].find("reading it only"), std::string::npos);
}

TEST_F(NormsTool, TheExecutableTellsItsOutcomeByExitCodeAndStandardError) {
    const Result help = Norms(Base(), {"--help"});
    // Norms always adds --install, so this --help comes with another option and is rejected with
    // exit 2.
    EXPECT_EQ(help.exitCode, 2) << "--help with other options is an unknown option";
    // A bare --help exits 0 and prints the usage on standard output.
    const vtest::ToolRun usage = vtest::RunTool(NORMS_EXE, {"--help"});
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_EQ(usage.out.rfind("usage: norms", 0), 0u) << usage.out;
    const struct {
        QStringList args;
        int exitCode;
        const char* err;  // how standard error begins
    } cases[] = {
        {Choice(36, 1, 4, 2), 0, ""},
        {Choice(36, 1, 4, 2) + QStringList{"--axis-round", "3"}, 2, "norms: --axis-round is 2 or 4\nusage: norms"},
        {Choice(999, 1, 4, 2), 1, "norms: station 322905 has no track with the code 999\n"},
    };
    // Exit codes: 0 for a good run, 2 for bad options (the message followed by the usage), 1 for a
    // refusal; 3 for an editor's lock is checked at the end.
    for (const auto& c : cases) {
        const Result r = Norms(Base(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << r.err;
        // rfind with position 0 is a starts-with test; the empty prefix of the good case matches
        // any standard error.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        // A failed run writes nothing to standard output.
        if (c.exitCode != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    // The text answer of a good run, and refusals that come after it.
    const Result text = Norms(Base(), Choice(36, 1, 4, 2));
    EXPECT_NE(text.out.find("  side   gradient     length  capacity shoes\n"), std::string::npos) << text.out;
    // The --out folder does not exist, so the raw document cannot be written; the answer is still
    // printed first, and the exit is 1.
    const Result unwritable = Norms(Base(), Choice(36, 1, 4, 2) + QStringList{"--report", "raw", "--out",
                                                                           QString::fromStdString(Base() + "no/such/raw.xml")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.out, text.out) << "the calculation is answered before its document fails";
    EXPECT_NE(unwritable.err.find("the document could not be written"), std::string::npos) << unwritable.err;
    // An editor's lock: exit code 3.
    std::string locked = Station("322905");
    locked.replace(locked.find("pr_locked=\"0\""), 13, "pr_locked=\"1\"");
    install.Write("Data/322905_TRA.xml", locked);
    // Recalculating a locked station ends with exit code 3.
    const Result r = Norms(Base(), {"--station", "322905", "--recalculate-all"});
    EXPECT_EQ(r.exitCode, 3) << r.err;
}

TEST_F(NormsTool, TheStoredNormsOfTheSampleStationsAreThoseOfTheirCalculations) {
    for (const std::string& code : SampleCodes()) {
        // Every sample station is recalculated with the installation's own settings.
        const Ran r = Call(Base(), {"--station", QString::fromStdString(code), "--recalculate-all", "--json"});
        ASSERT_EQ(r.outcome, NormsOutcome::Done) << r.error;
        // The message calls front() only when the expectation fails, that is when warnings is not
        // empty.
        EXPECT_TRUE(r.result.warnings.empty()) << code << ": " << r.result.warnings.front();
        for (const QJsonValue& t : r.json().value("tracks").toArray()) {
            const QJsonObject track = t.toObject();
            // Stored norms that match their calculations leave no track changed or kept.
            EXPECT_EQ(track.value("changed").toInt(), 0) << code << " " << track.value("track").toString().toStdString();
            EXPECT_EQ(track.value("kept").toInt(), 0);
        }
    }
}

TEST_F(NormsTool, RecalculatingAfterTheSettingsChanged) {
    const std::string before = Station("322805");
    // With capacities in fours, the stored norms of the sample change...
    Ran r = Call(Base(), {"--station", "322805", "--recalculate-all", "--json", "--axis-round", "4"});
    ASSERT_EQ(r.outcome, NormsOutcome::Done) << r.error;
    int changed = 0;
    for (const QJsonValue& t : r.json().value("tracks").toArray()) changed += t.toObject().value("changed").toInt();
    EXPECT_GT(changed, 0);
    cls_XML doc;
    ASSERT_TRUE(doc.Load("322805"));
    for (xmlNodePtr n : vandrel::Select(doc.Source(), "//NORM"))
        EXPECT_EQ(std::stoi(vandrel::AttrOr(n, "CAPACITY")) % 4, 0);
    // The recalculation must leave the document unlocked.
    EXPECT_EQ(vandrel::AttrOr(vandrel::SelectFirst(doc.Source(), "//HEAD"), "pr_locked"), "0");
    // ...and back with the settings of the installation.
    r = Call(Base(), {"--station", "322805", "--recalculate-all"});
    ASSERT_EQ(r.outcome, NormsOutcome::Done) << r.error;
    const std::string after = Station("322805");
    // Only the date of the change differs (and the line end after the
    // document element, which the on-disk form does not write).
    auto withoutDate = [](std::string s) {
        // Erases the date_update attribute from its name to its closing quote (13 is the length of
        // date_update=") and strips trailing line ends, so only the norms are compared.
        const auto at = s.find("date_update=\"");
        s.erase(at, s.find('"', at + 13) + 1 - at);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    };
    EXPECT_TRUE(withoutDate(after) == withoutDate(before)) << "the norms of the sample came back";
}
