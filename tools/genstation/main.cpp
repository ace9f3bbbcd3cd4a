// genstation: writes a large generated station document for benchmarks and
// tests.
//
//   genstation <output> [bytes] [station]
//
// Exit codes: 0 written; 1 the file could not be written; 2 bad arguments.
#include "StationGenerator.h"

#include "Number.h"
#include "StationFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <string>

namespace {

enum Exit { kDone = 0, kNotWritten = 1, kUsage = 2 };

// The document is built in memory before it is written.
constexpr long long kLargestTarget = 1000000000;

// Prints the reason, a blank line and the full help to stderr, then returns kUsage so that each
// caller can return its result straight from main.
int Refuse(const QCommandLineParser& parser, const std::string& text)
{
    std::fprintf(stderr, "genstation: %s\n\n%s", text.c_str(), parser.helpText().toStdString().c_str());
    return kUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("genstation");
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes a large generated station document in its on-disk form.");
    parser.addHelpOption();
    parser.addPositionalArgument("output", "The station document to write, e.g. Data/999001_TRA.xml.");
    parser.addPositionalArgument("bytes", "About how large the document grows: 1 to 1000000000 (default 5000000).",
                                 "[bytes]");
    parser.addPositionalArgument("station", "The station's code: 1 to 999999 (default 999001).", "[station]");
    // Parse errors, such as an unknown option like "--bogus", are refused with the parser's own
    // error text and exit 2.
    if (!parser.parse(app.arguments()))
        return Refuse(parser, parser.errorText().toStdString());
    // Help is handled before the positional count is checked, so "--help" with no output path
    // still exits 0 and names nothing as a file.
    if (parser.isSet("help")) {
        std::fputs(parser.helpText().toStdString().c_str(), stdout);
        return kDone;
    }
    const QStringList args = parser.positionalArguments();
    // Only the output path is required. Bytes and station are optional, and a fourth positional is
    // refused before any number is parsed.
    if (args.isEmpty() || args.size() > 3)
        return Refuse(parser, args.isEmpty() ? "the output file is missing" : "too many arguments");

    genstation::Options options;
    if (args.size() > 1) {
        // The range check runs before the cast, so zero or a negative value is never turned into a
        // size_t. Text that ParseInteger rejects, such as "1,5", is refused with exit 2.
        const auto target = vandrel::number::ParseInteger(args[1].toStdString());
        if (!target || *target < 1 || *target > kLargestTarget)
            return Refuse(parser, "the target size is a whole number of bytes from 1 to 1000000000, not \"" + args[1].toStdString() + "\"");
        options.targetBytes = static_cast<std::size_t>(*target);
    }
    if (args.size() > 2) {
        const auto code = vandrel::number::ParseInteger(args[2].toStdString());
        // The code is cast to int only after ValidStationCode accepts it.
        if (!code || !genstation::ValidStationCode(*code))
            return Refuse(parser, "the station code is a whole number from 1 to 999999, not \"" + args[2].toStdString() + "\"");
        options.stationCode = static_cast<int>(*code);
    }

    const std::string path = args[0].toStdString();
    genstation::Summary summary;
    // The whole document is generated before anything is written. Every refusal above therefore
    // returns before a file exists, and the tool's tests rely on that.
    const vandrel::XmlDoc doc = genstation::Generate(options, &summary);
    vandrel::XmlError error;
    // On failure the path and the error go to stderr with exit 1. The summary counts go to stdout
    // only after a successful write.
    if (!vandrel::WriteStationFile(doc.get(), path, vandrel::StationForm::OnDisk, &error)) {
        std::fprintf(stderr, "genstation: cannot write %s: %s\n", path.c_str(), error.ToString().c_str());
        return kNotWritten;
    }
    std::printf("%s: %d park systems, %d parks, %d tracks, %d calculations\n", path.c_str(), summary.parkSystems,
                summary.parks, summary.tracks, summary.calculations);
    return kDone;
}
