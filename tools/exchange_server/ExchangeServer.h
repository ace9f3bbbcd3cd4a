// The reference exchange server of the workstation: the four services of the
// station manager, backed by a folder.
//
// ROOT/accounts.txt   "login<TAB>password hash", one account a line
// ROOT/offered/       station documents <code>_TRA.xml offered for import
// ROOT/received/      the last exported document of each station, the archives
//                     as received ("Export <code> <stamp>.7z"), and in
//                     previous/ the version each export replaced
// ROOT/update/current.7z  the program update handed out, when there is one
// ROOT/work/          the server's own scratch folder, emptied at start
//
// Every request carries login and pass in its query. The pair is checked
// before a byte of the body is read; an unknown login and a wrong password
// take the same time and get the same 401. A pair that verified is
// remembered for a short time (a keyed digest of login and password, never
// the password), so that a station's later requests do not pay for the
// password hash again; failures are never remembered. Failed logins slow the
// login from that address, and an address that guessed at many logins, with
// 429 and Retry-After; a login that succeeded from an address before, and
// every address that has not failed, are still answered. Bodies, headers and
// the unpacked size of an uploaded archive are bounded; a request head must
// arrive whole within its deadline. One address (a railway's stations behind
// one router share it) has only so many requests served at once: the
// requests beyond are answered 503 with Retry-After, never dropped, and only
// connections far beyond that are closed unanswered. What the server answers
// never shows its own folders.
// The request log on standard error names the address, the method, the path
// and the login, never the query or a password.
//
// The port is held by this process alone: a second server on the same port
// does not start. Plain HTTP is served only on a loopback address unless the
// administrator asks for it on another one.
#pragma once

#include <string>

namespace vandrel::exchange {

struct ServerOptions {
    std::string root;
    std::string host = "127.0.0.1";
    int port = 8089;  // 0: any free port
    // Both set: the server speaks HTTPS with this certificate (PEM, the chain
    // after the server's own) and its private key.
    std::string certificate;
    std::string privateKey;
    // Plain HTTP on an address other than loopback sends every password in
    // clear: only when the administrator asks for it.
    bool plainHttp = false;
    int workers = 16;                              // threads that serve requests
    unsigned long long maxBody = 32ull << 20;      // bytes of a request body
    unsigned long long maxUnpacked = 256ull << 20; // bytes an uploaded archive may hold unpacked
    int maxEntries = 16;                           // files and folders in an uploaded archive
    int readTimeout = 10;  // seconds a connection may stay silent while a body is read or sent
    int headTimeout = 10;  // seconds from a connection's start, or its last answer, to a whole request head
    int connectionsPerAddress = 64;      // connections of one address served at once; more are answered 503
    int maxConnectionsPerAddress = 256;  // connections one address may hold open at once; more are closed
    int maxConnections = 1024;           // connections at once in all
    int loginFailures = 5;     // failed logins of one login from one address within the window before 429
    int addressFailures = 20;  // failed logins from one address within the window before its new logins wait
    int totalFailures = 1000;  // failed logins in all within the window before addresses that failed wait
    int failureWindow = 60;    // seconds
    int verifiedSeconds = 120; // seconds a verified login and password are remembered; 0: never
};

// Adds the account or gives it a new password; accounts.txt is kept readable
// by its owner only. False, with `error` saying why, when the login holds a
// tab or a line break or the file cannot be written.
bool AddAccount(const std::string& root, const std::string& login, const std::string& password, std::string& error);

// Serves until the process ends. The first line on standard output is
// "listening on http://HOST:PORT" (https with a certificate), with the port
// actually bound. Returns the process's exit code when it cannot start (the
// port is held by another program, plain HTTP on a non-loopback address
// without `plainHttp`, a certificate that cannot be used): 1 with the reason
// on standard error.
int Serve(const ServerOptions& options);

}  // namespace vandrel::exchange
