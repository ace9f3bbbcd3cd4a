// makeupdate: makes the key pair of an installation's updates and signed
// update archives.
//
//   makeupdate --genkey PUBLIC_KEY_FILE SECRET_KEY_FILE
//   makeupdate --key SECRET_KEY_FILE --from FOLDER --version N.N.N --out ARCHIVE.7z
//
// The public key goes into the installation folder as update_key.pub; the
// secret key stays with whoever publishes updates. An installation takes an
// update only when its version is newer than the installed one.
#include "UpdatePackage.h"
#include "pub_PATH.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int Fail(const std::string& text) {
    std::fprintf(stderr, "makeupdate: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes update keys and signed program updates.");
    parser.addHelpOption();
    const QCommandLineOption genkey("genkey", "Make a key pair: PUBLIC_KEY_FILE SECRET_KEY_FILE as arguments.");
    const QCommandLineOption key("key", "The secret key that signs the update.", "file");
    const QCommandLineOption from("from", "The folder of the new program files.", "folder");
    const QCommandLineOption version("version", "The version of the update, such as 1.2.0.", "version");
    const QCommandLineOption out("out", "The update archive to write.", "archive");
    parser.addOptions({genkey, key, from, version, out});
    parser.process(app);

    std::string error;
    if (parser.isSet(genkey)) {
        const QStringList files = parser.positionalArguments();
        if (files.size() != 2) parser.showHelp(2);
        if (!vandrel::update::GenerateKeyPair(files[0].toStdString(), files[1].toStdString(), error)) return Fail(error);
        return 0;
    }
    if (!parser.isSet(key) || !parser.isSet(from) || !parser.isSet(version) || !parser.isSet(out) ||
        !parser.positionalArguments().isEmpty())
        parser.showHelp(2);
    const std::string folder = parser.value(from).toStdString();
    if (!std::filesystem::is_directory(folder)) return Fail("not a folder: " + folder);
    // The archiver is the system's here: the tool runs outside an installation.
    if (!pub_PATH::UseSystemArchiver()) return Fail("7za not found");
    if (!vandrel::update::MakePackage(std::filesystem::absolute(folder).string(), parser.value(key).toStdString(),
                                      std::filesystem::absolute(parser.value(out).toStdString()).string(),
                                      parser.value(version).toStdString(), error))
        return Fail(error);
    return 0;
}
