// vandrel-exchange-server --root DIR [--host 127.0.0.1] [--port 8089]
//                         [--certificate PEM --key PEM] [limits]
// vandrel-exchange-server --root DIR --add-user LOGIN PASSWORD
//
// The server listens on 127.0.0.1 unless told otherwise, and prints the
// address it listens on as its first line; see ExchangeServer.h.
#include "ExchangeServer.h"
#include "Number.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// A whole number option within [low, high]; false when it is given and is none.
template <typename T>
bool ReadNumber(const QCommandLineParser& parser, const QString& name, long long low, long long high, T& value) {
    if (!parser.isSet(name)) return true;
    const auto n = vandrel::number::ParseInteger(parser.value(name).toStdString());
    if (!n || *n < low || *n > high) return false;
    value = static_cast<T>(*n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("The reference exchange server of the station workstation.");
    parser.addHelpOption();
    parser.addOptions({
        {"root", "The server's folder.", "DIR"},
        {"host", "The address to listen on (127.0.0.1).", "HOST"},
        {"port", "The port to listen on (8089; 0 for any free port).", "PORT"},
        {"certificate", "Serve HTTPS with this certificate chain (PEM).", "PEM"},
        {"key", "The private key of the certificate (PEM).", "PEM"},
        {"add-user", "Add the account LOGIN with the password given after it, and end.", "LOGIN"},
        {"workers", "Connections served at once (64).", "N"},
        {"max-body", "Bytes a request body may hold.", "BYTES"},
        {"max-unpacked", "Bytes an uploaded archive may hold unpacked.", "BYTES"},
        {"login-failures", "Failed logins of one login within the window before it waits (5).", "N"},
        {"address-failures", "Failed logins from one address within the window before it waits (20).", "N"},
        {"failure-window", "Seconds over which failed logins count (60).", "SECONDS"},
        {"read-timeout", "Seconds a request may stay silent while it is read (10).", "SECONDS"},
    });
    parser.addPositionalArgument("PASSWORD", "The password of --add-user.");
    parser.process(app);

    vandrel::exchange::ServerOptions options;
    options.root = parser.value("root").toStdString();
    if (parser.isSet("host")) options.host = parser.value("host").toStdString();
    options.certificate = parser.value("certificate").toStdString();
    options.privateKey = parser.value("key").toStdString();
    const long long big = 1ll << 40;
    const bool numbersRead = ReadNumber(parser, "port", 0, 65535, options.port) &&
                             ReadNumber(parser, "workers", 1, 4096, options.workers) &&
                             ReadNumber(parser, "max-body", 1, big, options.maxBody) &&
                             ReadNumber(parser, "max-unpacked", 1, big, options.maxUnpacked) &&
                             ReadNumber(parser, "login-failures", 1, 1000000, options.loginFailures) &&
                             ReadNumber(parser, "address-failures", 1, 1000000, options.addressFailures) &&
                             ReadNumber(parser, "failure-window", 1, 86400, options.failureWindow) &&
                             ReadNumber(parser, "read-timeout", 1, 3600, options.readTimeout);
    const bool adding = parser.isSet("add-user");
    if (options.root.empty() || !numbersRead || parser.positionalArguments().size() != (adding ? 1 : 0) ||
        options.certificate.empty() != options.privateKey.empty()) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    if (adding) {
        std::string error;
        if (!vandrel::exchange::AddAccount(options.root, parser.value("add-user").toStdString(),
                                           parser.positionalArguments().front().toStdString(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return vandrel::exchange::Serve(options);
}
