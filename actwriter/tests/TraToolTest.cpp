// The tool `tra`: its library (request to result) on a scratch installation
// for every act of the sample stations, as text and as JSON, and the
// refusals; and the executable itself for its options and exit codes.
#include "TestSupport.h"
#include "TraTool.h"
#include "Xml.h"
#include "pub_INI.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

using actwriter::TraOutcome;

// The tool's library: the options read and, when they are good, run.
struct Ran {
    // Ran holds outcome and problems so that a parse refusal, which never reaches RunTra, and a
    // real run can be checked alike. On a refusal `result` stays default with no acts, so text()
    // gives "".
    TraOutcome outcome = TraOutcome::Done;
    std::vector<std::string> problems;
    actwriter::TraResult result;
    std::string text() const { return actwriter::TraText(result); }
    QJsonArray json() const {
        // TraJson gives "" when there are no acts. That parses to a null document whose array() is
        // empty, so a refusal reads as zero acts.
        return QJsonDocument::fromJson(QByteArray::fromStdString(actwriter::TraJson(result))).array();
    }
};

class TraTool : public ::testing::Test {
protected:
    // Each test gets its own installation with dictionaries, templates, transforms, sample
    // stations and settings copied in, so a test that deletes a template does not affect the
    // others.
    TraTool() : install("Actwriter") {
        for (const char* what : {"Dic", "Dot", "Xsl", "Data", "vandrel.ini"}) install.CopyInstalled(what);
    }
    QStringList Args(const QStringList& args) const {
        // Every call names the scratch installation, which RunTra makes the process's base folder
        // instead of the tool's own.
        return QStringList{"--install", QString::fromStdString(install.Base())} + args;
    }
    Ran Call(const QStringList& args) const {
        QCommandLineParser parser;
        actwriter::AddTraOptions(parser);
        // parse() treats the first element as the program name and skips it. An unknown option
        // fails here as a test failure, because in the library the caller's parser answers those.
        EXPECT_TRUE(parser.parse(QStringList{"tra"} + Args(args))) << parser.errorText().toStdString();
        const actwriter::TraParse parse = actwriter::TraRequestFrom(parser);
        // A parse refusal returns before RunTra, so the base folder and language are not touched.
        // Its single error becomes the one problem.
        if (parse.outcome != TraOutcome::Done) return {parse.outcome, {parse.error}, {}};
        Ran ran;
        ran.result = actwriter::RunTra(parse.request);
        ran.outcome = ran.result.outcome;
        ran.problems = ran.result.problems;
        return ran;
    }
    // Runs the built executable as its own process, so exit codes and the parser's own handling of
    // --help and unknown options can be seen.
    vtest::ToolRun Tra(const QStringList& args) const { return vtest::RunTool(TRA_EXE, Args(args)); }
    vtest::ScratchInstall install;
};

}  // namespace

TEST_F(TraTool, PrintsEveryActOfTheSampleStations) {
    // The first six characters of each Data file name are the station code: "322905_TRA.xml" gives
    // "322905".
    for (const auto& e : std::filesystem::directory_iterator(vtest::InstallationDir() + "/Data")) {
        const std::string code = e.path().filename().string().substr(0, 6);
        SCOPED_TRACE(code);
        vandrel::XmlDoc station = vandrel::ParseXmlFile(e.path().string(), {});
        // Acts are counted from the document itself, so the tool's output is checked against the
        // station rather than against itself.
        const auto tras = vandrel::Select(station.get(), "//TRA_SECTION/TRA");
        ASSERT_FALSE(tras.empty());

        const Ran text = Call({QString::fromStdString(code)});
        ASSERT_EQ(text.outcome, TraOutcome::Done) << ::testing::PrintToString(text.problems);
        // Each act must start a line with "T" + TID, a tab, and a name beginning "ТРА - ".
        for (xmlNodePtr tra : tras)
            EXPECT_NE(text.text().find("T" + vandrel::AttrOr(tra, "TID") + "\tТРА - "), std::string::npos);
        // Each stored table row is one line of tab-separated cells.
        EXPECT_NE(text.text().find("\t1\t"), std::string::npos);
        EXPECT_NE(text.text().find("031000\t3.10 Норми закріплення"), std::string::npos);

        // The lower-case "rus" checks that TraRequestFrom upper-cases the language, so items come
        // out with Russian names.
        const Ran json = Call({"--json", "--lang", "rus", QString::fromStdString(code)});
        ASSERT_EQ(json.outcome, TraOutcome::Done) << ::testing::PrintToString(json.problems);
        const QJsonArray acts = json.json();
        // One JSON object per TRA element, in any language.
        ASSERT_EQ(acts.size(), static_cast<int>(tras.size()));
        for (const auto& act : acts) {
            EXPECT_TRUE(act.toObject()["templateFound"].toBool());
            const QJsonArray items = act.toObject()["items"].toArray();
            ASSERT_GT(items.size(), 20);
            EXPECT_EQ(items[0].toObject()["name"].toString(), QString::fromUtf8("Титульная часть"));
        }
    }
}

TEST_F(TraTool, OneActOrARefusal) {
    const Ran one = Call({"--act", "32290501", "--json", "322905"});
    ASSERT_EQ(one.outcome, TraOutcome::Done);
    const QJsonArray acts = one.json();
    ASSERT_EQ(acts.size(), 1);
    EXPECT_EQ(acts[0].toObject()["nameFull"].toString(), QString::fromUtf8("ТРА - Городище-Подільське Парна система (форма ДУ-41)"));
    // The "tid" that --json gives, and the "id" beside it, name the act for --act.
    EXPECT_EQ(acts[0].toObject()["tid"].toString(), "32290501");
    // Both "32290501" and "T32290501" must find the same act, because RunTra strips one leading T
    // or t before matching.
    for (const QString& name : {acts[0].toObject()["tid"].toString(), acts[0].toObject()["id"].toString()}) {
        const QJsonArray found = Call({"--act", name, "--json", "322905"}).json();
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_EQ(found[0].toObject()["id"].toString(), "T32290501");
    }

    // Each case must give exactly one problem containing `says`, and no text, since acts stay
    // absent on these paths.
    const struct {
        QStringList args;
        TraOutcome outcome;
        const char* says;
    } cases[] = {
        {{"--act", "99999999", "322905"}, TraOutcome::Refused, "the station has no act 99999999"},
        {{"999999"}, TraOutcome::Refused, "999999_TRA.xml"},
        {{"12a"}, TraOutcome::BadOptions, "one station code"},
        {{}, TraOutcome::BadOptions, "one station code"},
        {{"--print", "all", "322905"}, TraOutcome::BadOptions, "--print needs --act and --out"},
        {{"--act", "99999999", "--print", "all", "--out", "x.xml", "322905"}, TraOutcome::Refused, "no act 99999999"},
    };
    for (const auto& c : cases) {
        const Ran r = Call(c.args);
        EXPECT_EQ(r.outcome, c.outcome) << c.args.join(' ').toStdString();
        ASSERT_EQ(r.problems.size(), 1u) << c.args.join(' ').toStdString();
        EXPECT_NE(r.problems[0].find(c.says), std::string::npos) << r.problems[0];
        EXPECT_EQ(r.text(), "");
    }
    // A missing template is told, and the other acts still print.
    std::filesystem::remove(install.Path("Dot/dot_DU41_UKR.xml"));
    const Ran missing = Call({"--lang", "UKR", "322905"});
    EXPECT_EQ(missing.outcome, TraOutcome::Refused);
    ASSERT_FALSE(missing.problems.empty());
    EXPECT_NE(missing.problems[0].find("322905"), std::string::npos);
    EXPECT_NE(missing.text(), "");
}

TEST_F(TraTool, TheExecutableTellsItsOutcomeByExitCode) {
    const vtest::ToolRun good = Tra({"--act", "32290501", "322905"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // rfind(…, 0) == 0 means stdout begins with "T32290501\t", so the selected act is what is
    // printed first.
    EXPECT_EQ(good.out.rfind("T32290501\t", 0), 0u) << good.out.substr(0, 200);
    EXPECT_EQ(Tra({"--act", "99999999", "322905"}).exitCode, 1);
    const vtest::ToolRun bad = Tra({"12a"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "tra: give one station code of one to six digits\n");
    // Unknown options and --help are answered by the option parser itself.
    EXPECT_EQ(Tra({"--bogus", "322905"}).exitCode, 1);
    const vtest::ToolRun help = Tra({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--print <GROUPS>"), std::string::npos) << help.out;
    // A missing template fails the run, though the other acts are printed.
    std::filesystem::remove(install.Path("Dot/dot_DU41_UKR.xml"));
    const vtest::ToolRun missing = Tra({"--lang", "UKR", "322905"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("tra: the template of act 322905"), std::string::npos) << missing.err;
    EXPECT_NE(missing.out, "");
}

TEST_F(TraTool, APrintTheViewerCannotShowIsARefusalThoughItIsWritten) {
    // The viewer setting names a file that the installation does not have.
    pub_INI::SetIni("Pub", "Viewer", install.Path("no viewer"));
    const std::string out = install.Path("Tmp/special conditions.xml");
    // A group of one page: no page count, so no office, is needed.
    const vtest::ToolRun run =
        Tra({"--act", "32290501", "--print", "040000", "--out", QString::fromStdString(out), "--show", "322905"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tra: the document viewer could not show the document\n");
    // The document is written by PrintActTo before --show is tried, so a viewer refusal leaves it
    // in place.
    EXPECT_TRUE(std::filesystem::exists(out));
}
