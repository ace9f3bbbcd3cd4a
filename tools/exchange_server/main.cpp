// vandrel-exchange-server --root DIR [--host 127.0.0.1] [--port 8089]
//                         [--certificate PEM --key PEM | --plain-http] [limits]
// vandrel-exchange-server --root DIR --add-user LOGIN PASSWORD
//
// The server listens on 127.0.0.1 unless told otherwise, and prints the
// address it listens on as its first line; see ExchangeServer.h.
#include "ExchangeServer.h"
#include "Number.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include <sys/stat.h>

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
    // Everything the server writes (accounts, received documents) is its own.
    ::umask(077);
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
        {"plain-http", "Serve plain HTTP on an address other than loopback: passwords cross the network in clear."},
        {"workers", "Threads that serve requests (16).", "N"},
        {"max-body", "Bytes a request body may hold.", "BYTES"},
        {"max-unpacked", "Bytes an uploaded archive may hold unpacked.", "BYTES"},
        {"login-failures", "Failed logins of one login from one address within the window before it waits (5).", "N"},
        {"address-failures",
         "Failed logins from one address within the window before its logins that never succeeded there wait (20).", "N"},
        {"total-failures", "Failed logins in all within the window before the addresses that failed wait (1000).", "N"},
        {"verified-seconds", "Seconds a verified login is remembered (120; 0: never).", "SECONDS"},
        {"head-timeout", "Seconds a request head may take to arrive whole (10).", "SECONDS"},
        {"connections-per-address", "Connections one address may hold at once (16).", "N"},
        {"max-connections", "Connections at once in all (1024).", "N"},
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
    options.plainHttp = parser.isSet("plain-http");
    const long long big = 1ll << 40;
    const bool numbersRead = ReadNumber(parser, "port", 0, 65535, options.port) &&
                             ReadNumber(parser, "workers", 1, 4096, options.workers) &&
                             ReadNumber(parser, "max-body", 1, big, options.maxBody) &&
                             ReadNumber(parser, "max-unpacked", 1, big, options.maxUnpacked) &&
                             ReadNumber(parser, "login-failures", 1, 1000000, options.loginFailures) &&
                             ReadNumber(parser, "address-failures", 1, 1000000, options.addressFailures) &&
                             ReadNumber(parser, "failure-window", 1, 86400, options.failureWindow) &&
                             ReadNumber(parser, "total-failures", 1, 100000000, options.totalFailures) &&
                             ReadNumber(parser, "verified-seconds", 0, 86400, options.verifiedSeconds) &&
                             ReadNumber(parser, "head-timeout", 1, 3600, options.headTimeout) &&
                             ReadNumber(parser, "connections-per-address", 1, 100000, options.connectionsPerAddress) &&
                             ReadNumber(parser, "max-connections", 1, 100000, options.maxConnections) &&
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
