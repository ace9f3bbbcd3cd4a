// vandrel-exchange-server --root DIR [--host 127.0.0.1] [--port 8089]
//                         [--certificate PEM --key PEM | --plain-http] [limits]
// vandrel-exchange-server --root DIR --add-user LOGIN < password
//
// The server listens on 127.0.0.1 unless told otherwise, and prints the
// address it listens on as its first line; see ExchangeServer.h.
//
// The password of --add-user never comes from the command line, where the
// process list and the shell's history would show it: it is typed at a
// prompt that does not echo it, or read as one line from standard input when
// that is no terminal.
#include "ExchangeServer.h"
#include "Number.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One line of standard input without its line break; nothing at its end.
std::optional<std::string> ReadLine() {
    std::string line;
    if (!std::getline(std::cin, line) && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The terminal as it was before a prompt hid what is typed; given back also
// when the prompt is interrupted, so that the shell does not stay blind.
termios g_shown{};

void GiveTerminalBack(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_shown);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A line typed at the terminal without showing it. The echo goes before the
// question is asked, so that nothing typed after it can be shown or lost.
std::optional<std::string> Prompt(const char* question) {
    const bool hidden = ::tcgetattr(STDIN_FILENO, &g_shown) == 0;
    if (hidden) {
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, GiveTerminalBack);
        termios quiet = g_shown;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::fputs(question, stderr);
    std::fflush(stderr);
    auto line = ReadLine();
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_shown);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, SIG_DFL);
    }
    return line;
}

// The new password of --add-user: typed twice at a terminal, or one line of
// standard input. Empty, with `error` saying why, when there is none to take.
std::string NewPassword(const std::string& login, std::string& error) {
    std::optional<std::string> password;
    if (::isatty(STDIN_FILENO)) {
        password = Prompt(("Password of " + login + ": ").c_str());
        const auto again = password ? Prompt("The same password again: ") : std::nullopt;
        if (password && again != password) {
            error = "the two passwords differ; the account is unchanged";
            return {};
        }
    } else {
        password = ReadLine();
    }
    if (!password || password->empty())
        error = "no password given: type it at the prompt, or give it as one line of standard input";
    return password.value_or(std::string());
}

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
        {"add-user",
         "Add the account LOGIN, or give it a new password, and end. The password is typed at the prompt, or read as "
         "one line of standard input (never from the command line).",
         "LOGIN"},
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
        {"connections-per-address",
         "Connections of one address served at once (64); the requests of more are answered 503 Service Unavailable "
         "with Retry-After.",
         "N"},
        {"max-connections-per-address", "Connections one address may hold open at once (256); more are closed.", "N"},
        {"max-connections", "Connections at once in all (1024).", "N"},
        {"failure-window", "Seconds over which failed logins count (60).", "SECONDS"},
        {"read-timeout", "Seconds a request may stay silent while it is read (10).", "SECONDS"},
    });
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
                             ReadNumber(parser, "max-connections-per-address", 1, 100000, options.maxConnectionsPerAddress) &&
                             ReadNumber(parser, "max-connections", 1, 100000, options.maxConnections) &&
                             ReadNumber(parser, "read-timeout", 1, 3600, options.readTimeout);
    const bool adding = parser.isSet("add-user");
    if (adding && !parser.positionalArguments().isEmpty()) {
        std::fputs("--add-user takes no password on the command line, where the process list and the shell's history "
                   "show it: type it at the prompt, or give it as one line of standard input, for example\n"
                   "  printf '%s\\n' \"$PASSWORD\" | vandrel-exchange-server --root DIR --add-user LOGIN\n",
                   stderr);
        return 2;
    }
    if (options.root.empty() || !numbersRead || !parser.positionalArguments().isEmpty() ||
        options.certificate.empty() != options.privateKey.empty()) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    if (adding) {
        const std::string login = parser.value("add-user").toStdString();
        std::string error;
        const std::string password = NewPassword(login, error);
        if (password.empty() || !vandrel::exchange::AddAccount(options.root, login, password, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return vandrel::exchange::Serve(options);
}
