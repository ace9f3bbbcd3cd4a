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
// take the same time and get the same 401. After too many failures in a
// window a login, and an address, get 429 with Retry-After until the window
// has moved on, without their password being looked at. Bodies, headers and
// the unpacked size of an uploaded archive are bounded; what the server
// answers never shows its own folders. The request log on standard error
// names the address, the method, the path and the login, never the query or
// a password.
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
    int workers = 64;                             // connections served at once
    unsigned long long maxBody = 32ull << 20;      // bytes of a request body
    unsigned long long maxUnpacked = 256ull << 20; // bytes an uploaded archive may hold unpacked
    int maxEntries = 16;                           // files and folders in an uploaded archive
    int readTimeout = 10;  // seconds a request may stay silent while it is read
    int idleTimeout = 5;   // seconds a kept-alive connection waits for its next request
    int loginFailures = 5;     // failed logins of one login within the window before 429
    int addressFailures = 20;  // failed logins from one address within the window before 429
    int failureWindow = 60;    // seconds
};

// Adds the account or gives it a new password. False, with `error` saying
// why, when the login holds a tab or a line break or the file cannot be written.
bool AddAccount(const std::string& root, const std::string& login, const std::string& password, std::string& error);

// Serves until the process ends. The first line on standard output is
// "listening on http://HOST:PORT" (https with a certificate), with the port
// actually bound. Returns the process's exit code when it cannot start:
// 1 with the reason on standard error.
int Serve(const ServerOptions& options);

}  // namespace vandrel::exchange
