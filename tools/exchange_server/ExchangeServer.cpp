#include "ExchangeServer.h"

#include "Number.h"
#include "SafeArchive.h"
#include "TextFile.h"
#include "Xml.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <microhttpd.h>
#include <sodium.h>

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace vandrel::exchange {
namespace {

const unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const std::size_t kHashMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
const unsigned kMaxHeaders = 64;

std::map<std::string, std::string> ReadAccounts(const std::string& root) {
    std::map<std::string, std::string> accounts;
    std::string data;
    ReadWholeFile(root + "/accounts.txt", data);
    std::istringstream in(data);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) accounts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return accounts;
}

// The accounts file holds password hashes: its owner's alone, also when an
// older server or a copy by hand left it open to others.
void KeepPrivate(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
}

// What goes into the log of something that came from outside: printable
// ASCII as it is, every other byte as \xHH, so that no line can be forged.
std::string Printable(const std::string& text, std::size_t limit = 64) {
    std::string out;
    for (unsigned char c : text.substr(0, limit)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') out += static_cast<char>(c);
        else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return text.size() > limit ? out + "..." : out;
}

void Log(const std::string& line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
    std::fflush(stderr);
}

std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (!address) return {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

// Failed logins within a sliding window, counted per login from one
// address, per address and in all. A login from an address waits after too
// many failures of that pair; an address that guessed at many logins waits
// for the logins it has not used successfully before; when the whole server
// sees too many failures, the addresses that failed wait. An address that
// has not failed is always looked at, so that no one can keep a station out
// by knowing its login.
class Throttle {
public:
    Throttle(int pairLimit, int addressLimit, int totalLimit, int windowSeconds)
        : m_pairLimit(pairLimit), m_addressLimit(addressLimit), m_totalLimit(totalLimit),
          m_window(std::chrono::seconds(windowSeconds)) {}

    // Seconds to wait before this login from this address is looked at
    // again; 0 when it may be looked at now.
    long long Wait(const std::string& login, const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = Clock::now();
        long long wait = WaitIn(m_byPair, Pair(login, address), m_pairLimit, now);
        const bool known = KnownGood(login, address, now);
        if (!known) wait = std::max(wait, WaitIn(m_byAddress, address, m_addressLimit, now));
        if (!known && Count(m_byAddress, address, now) > 0) {
            Prune(m_total, now);
            wait = std::max(wait, WaitFor(m_total, m_totalLimit, now));
        }
        return wait;
    }
    void Failed(const std::string& login, const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = Clock::now();
        m_byPair[Pair(login, address)].push_back(now);
        m_byAddress[address].push_back(now);
        m_total.push_back(now);
        Prune(m_total, now);
        if (m_byPair.size() + m_byAddress.size() > 100000) {
            Sweep(m_byPair, now);
            Sweep(m_byAddress, now);
        }
    }
    void Succeeded(const std::string& login, const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = Clock::now();
        m_byPair.erase(Pair(login, address));
        if (m_good.size() > 100000) {
            for (auto it = m_good.begin(); it != m_good.end();)
                it = now - it->second >= kRemembered ? m_good.erase(it) : std::next(it);
        }
        m_good[Pair(login, address)] = now;
    }

private:
    using Times = std::deque<Clock::time_point>;
    using Failures = std::map<std::string, Times>;
    static constexpr Clock::duration kRemembered = std::chrono::hours(24);

    static std::string Pair(const std::string& login, const std::string& address) {
        return number::Integer(static_cast<long long>(login.size())) + ":" + login + address;
    }
    bool KnownGood(const std::string& login, const std::string& address, Clock::time_point now) const {
        const auto it = m_good.find(Pair(login, address));
        return it != m_good.end() && now - it->second < kRemembered;
    }
    void Prune(Times& times, Clock::time_point now) const {
        while (!times.empty() && now - times.front() >= m_window) times.pop_front();
    }
    void Sweep(Failures& failures, Clock::time_point now) const {
        for (auto it = failures.begin(); it != failures.end();) {
            Prune(it->second, now);
            it = it->second.empty() ? failures.erase(it) : std::next(it);
        }
    }
    std::size_t Count(Failures& failures, const std::string& key, Clock::time_point now) const {
        const auto it = failures.find(key);
        if (it == failures.end()) return 0;
        Prune(it->second, now);
        return it->second.size();
    }
    // Free again when the oldest failure that still counts leaves the window.
    long long WaitFor(const Times& times, int limit, Clock::time_point now) const {
        if (static_cast<long long>(times.size()) < limit) return 0;
        const auto free = times[times.size() - static_cast<std::size_t>(limit)] + m_window;
        return std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(free - now).count());
    }
    long long WaitIn(Failures& failures, const std::string& key, int limit, Clock::time_point now) const {
        const auto it = failures.find(key);
        if (it == failures.end()) return 0;
        Prune(it->second, now);
        if (it->second.empty()) {
            failures.erase(it);
            return 0;
        }
        return WaitFor(it->second, limit, now);
    }

    const int m_pairLimit;
    const int m_addressLimit;
    const int m_totalLimit;
    const Clock::duration m_window;
    std::mutex m_mutex;
    Failures m_byPair;
    Failures m_byAddress;
    Times m_total;
    std::map<std::string, Clock::time_point> m_good;
};

// Logins and passwords that verified a short while ago, so that a station's
// next requests cost a digest instead of a password hash. What is kept is a
// keyed digest (under a key of this process only) of the login, the
// password and the account's stored hash, so that a new password ends it;
// never the password. Failures never enter it.
class VerifiedLogins {
public:
    explicit VerifiedLogins(int seconds) : m_lifetime(std::chrono::seconds(seconds)) {
        crypto_auth_hmacsha256_keygen(m_key);
    }
    ~VerifiedLogins() { sodium_memzero(m_key, sizeof m_key); }

    std::string Tag(const std::string& login, const std::string& password, const std::string& hash) const {
        crypto_auth_hmacsha256_state state;
        crypto_auth_hmacsha256_init(&state, m_key, sizeof m_key);
        for (const std::string* part : {&login, &password, &hash}) {
            const unsigned long long size = part->size();
            crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
            crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(part->data()), part->size());
        }
        unsigned char tag[crypto_auth_hmacsha256_BYTES];
        crypto_auth_hmacsha256_final(&state, tag);
        return std::string(reinterpret_cast<const char*>(tag), sizeof tag);
    }
    // True when the tag verified a short while ago, or `check` verifies it
    // now. Requests that carry the same tag at the same moment wait for the
    // one check under way instead of paying for their own; its failure is
    // their answer too, and is not kept.
    bool Verified(const std::string& tag, const std::function<bool()>& check) {
        std::promise<bool> result;
        std::shared_future<bool> pending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto now = Clock::now();
            if (const auto it = m_tags.find(tag); it != m_tags.end()) {
                if (now < it->second) return true;
                m_tags.erase(it);
            }
            if (const auto it = m_pending.find(tag); it != m_pending.end()) pending = it->second;
            else m_pending.emplace(tag, result.get_future().share());
        }
        if (pending.valid()) return pending.get();
        const bool ok = check();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending.erase(tag);
            if (ok && m_lifetime.count() > 0) Remember(tag, Clock::now());
        }
        result.set_value(ok);
        return ok;
    }

private:
    void Remember(const std::string& tag, Clock::time_point now) {
        if (m_tags.size() >= 100000) {
            for (auto it = m_tags.begin(); it != m_tags.end();) it = it->second <= now ? m_tags.erase(it) : std::next(it);
            if (m_tags.size() >= 100000) m_tags.clear();
        }
        m_tags[tag] = now + m_lifetime;
    }

    const Clock::duration m_lifetime;
    unsigned char m_key[crypto_auth_hmacsha256_KEYBYTES];
    std::mutex m_mutex;
    std::unordered_map<std::string, Clock::time_point> m_tags;
    std::unordered_map<std::string, std::shared_future<bool>> m_pending;
};

// The deadline of every request head: from a connection's start, and again
// from each answer it was given, the whole head of its next request (and the
// TLS handshake before the first) must arrive within `limit`, however slowly
// it trickles. A connection that misses it is shut down; the HTTP library
// then closes it as one its client closed.
class HeadDeadlines {
public:
    explicit HeadDeadlines(int seconds) : m_limit(std::chrono::seconds(seconds)), m_thread([this] { Run(); }) {}
    ~HeadDeadlines() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Started(const void* connection, int fd) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A number the system handed out again belongs to the new connection only.
        for (auto it = m_connections.begin(); it != m_connections.end();)
            it = it->second.fd == fd ? m_connections.erase(it) : std::next(it);
        m_connections[connection] = Entry{fd, Clock::now() + m_limit, true};
    }
    void HeadArrived(const void* connection) { Arm(connection, false); }
    void Answered(const void* connection) { Arm(connection, true); }
    void Closed(const void* connection) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.erase(connection);
    }

private:
    struct Entry {
        int fd;
        Clock::time_point due;
        bool armed;
    };
    void Arm(const void* connection, bool armed) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_connections.find(connection);
        if (it == m_connections.end()) return;
        it->second.armed = armed;
        it->second.due = Clock::now() + m_limit;
    }
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(100));
            const auto now = Clock::now();
            for (auto& [connection, entry] : m_connections) {
                if (!entry.armed || entry.due > now) continue;
                entry.armed = false;
                ::shutdown(entry.fd, SHUT_RDWR);
            }
        }
    }

    const Clock::duration m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::unordered_map<const void*, Entry> m_connections;
    std::thread m_thread;
};

// The requests each address has being served. A railway's stations often
// reach the server from one address (behind one router), so what is over the
// limit is told to come back (503 with Retry-After) rather than dropped: a
// station that is turned away always hears why and when to try again.
class AddressLoad {
public:
    explicit AddressLoad(int limit) : m_limit(limit) {}
    // False when the address already has its limit of requests served.
    bool Enter(const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        int& count = m_served[address];
        if (count >= m_limit) return false;
        ++count;
        return true;
    }
    void Leave(const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_served.find(address);
        if (it != m_served.end() && --it->second <= 0) m_served.erase(it);
    }

private:
    const int m_limit;
    std::mutex m_mutex;
    std::unordered_map<std::string, int> m_served;
};

// Seconds a client turned away for its address's load is asked to wait: a
// request is usually served within a second.
const int kBusyRetrySeconds = 1;

// An answer being made: status, body, its type and further headers.
struct Reply {
    int status = 200;
    std::string body;
    std::string type = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;

    void Content(std::string bytes, const std::string& contentType) {
        body = std::move(bytes);
        type = contentType;
    }
};

enum class Admission { Admitted, Refused };

class Service;
using UploadHandler = void (Service::*)(const std::string& folder, const std::string& rawArchive, Reply&);

// One request while it is read: what the log names, and the body so far.
// Where a request stands. The work of a request (the password hash, the
// archiver, the files) runs on the service's workers while its connection is
// suspended, so that the threads that move bytes never wait for it.
enum class Stage {
    Working,       // on a worker; the connection is suspended
    Admitted,      // a POST whose credentials were accepted: its body may come
    ReadingBody,   // the body arrives piece by piece
    Answered,      // `reply` is ready to be sent
};

struct Exchange {
    std::string address, method, path, login, password;
    UploadHandler upload = nullptr;
    const char* uploadName = "";
    std::string body;
    Stage stage = Stage::Working;
    Reply reply;
    bool counted = false;  // counts towards its address's load until it completes
};

// Threads that run the work of requests, one job at a time each.
class Workers {
public:
    explicit Workers(int count) {
        for (int i = 0; i < std::max(1, count); ++i) m_threads.emplace_back([this] { Run(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads) t.join();
    }
    void Submit(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_jobs.empty()) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

class Service {
public:
    Service(const ServerOptions& options, HeadDeadlines& heads)
        : m_options(options),
          m_heads(heads),
          m_workers(options.workers),
          m_throttle(options.loginFailures, options.addressFailures, options.totalFailures, options.failureWindow),
          m_verified(options.verifiedSeconds),
          m_load(options.connectionsPerAddress),
          m_hashing(std::max<unsigned>(2, std::thread::hardware_concurrency())) {
        // An unknown login is checked against this, so that it costs what a
        // wrong password costs.
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, reinterpret_cast<const char*>(secret), sizeof secret, kHashOps, kHashMemory) == 0)
            m_dummyHash = hash;
    }

    bool Ready() const { return !m_dummyHash.empty(); }

    // The HTTP library's entry points.
    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                             const char* upload, size_t* uploadSize, void** context) {
        return static_cast<Service*>(self)->Handle(connection, url, method, upload, uploadSize, context);
    }
    static void Completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto* service = static_cast<Service*>(self);
        std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(*context));
        *context = nullptr;
        if (exchange && exchange->counted) service->m_load.Leave(exchange->address);
        service->m_heads.Answered(connection);
    }
    static void Connection(void* self, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
        HeadDeadlines& heads = static_cast<Service*>(self)->m_heads;
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) return heads.Closed(connection);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info) heads.Started(connection, info->connect_fd);
    }

private:
    static void Fail(Reply& res, int status, const std::string& text) {
        res.status = status;
        // What was not read of a refused body must not be taken for the next request.
        res.headers.emplace_back("Connection", "close");
        res.Content(text + "\n", "text/plain; charset=utf-8");
    }
    // The reason in the log, for whoever runs the server; the client gets `text`.
    static void Fail(Reply& res, int status, const std::string& text, const std::string& detail) {
        Log("  " + text + ": " + Printable(detail, 400));
        Fail(res, status, text);
    }

    static std::string Value(MHD_Connection* connection, MHD_ValueKind kind, const char* key) {
        const char* value = MHD_lookup_connection_value(connection, kind, key);
        return value ? value : "";
    }

    MHD_Result Send(MHD_Connection* connection, const Exchange& exchange, Reply& reply) {
        Log(Printable(exchange.address) + " " + Printable(exchange.method) + " " + Printable(exchange.path) +
            " login=" + Printable(exchange.login) + " " + number::Integer(reply.status) + " " +
            number::Integer(static_cast<long long>(reply.body.size())));
        auto* body = new std::string(std::move(reply.body));
        MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
            body->size(), body->data(), [](void* owned) { delete static_cast<std::string*>(owned); }, body);
        if (!response) {
            delete body;
            return MHD_NO;
        }
        MHD_add_response_header(response, "Content-Type", reply.type.c_str());
        for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        MHD_destroy_response(response);
        return queued;
    }

    // Called when the head of a request has arrived, then with each piece
    // of its body, then once more when the body is whole; and again after
    // each suspension, when its work is done.
    MHD_Result Handle(MHD_Connection* connection, const char* url, const char* method, const char* upload,
                      size_t* uploadSize, void** context) {
        auto* exchange = static_cast<Exchange*>(*context);
        if (!exchange) {
            m_heads.HeadArrived(connection);
            exchange = new Exchange;
            *context = exchange;
            const MHD_ConnectionInfo* client = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
            exchange->address = AddressText(client ? client->client_addr : nullptr);
            exchange->method = method;
            exchange->path = url;
            exchange->login = Value(connection, MHD_GET_ARGUMENT_KIND, "login");
            exchange->password = Value(connection, MHD_GET_ARGUMENT_KIND, "pass");
            exchange->counted = m_load.Enter(exchange->address);
            if (!exchange->counted) {
                // Answered before its credentials are looked at or a byte of its body is read.
                Fail(exchange->reply, 503, "Service Unavailable");
                exchange->reply.headers.emplace_back("Retry-After", number::Integer(kBusyRetrySeconds));
                return Send(connection, *exchange, exchange->reply);
            }
            return Begin(connection, *exchange);
        }
        switch (exchange->stage) {
        case Stage::Answered:
            return Send(connection, *exchange, exchange->reply);
        case Stage::Admitted:
            // Called again after the suspension: now the body may come
            // (after 100 Continue when the client waits for it).
            exchange->stage = Stage::ReadingBody;
            return MHD_YES;
        case Stage::ReadingBody:
            if (*uploadSize > 0) {
                // A body without a length, or longer than it said.
                if (exchange->body.size() + *uploadSize > m_options.maxBody) {
                    Log(Printable(exchange->address) + " " + Printable(exchange->path) + "  the body is too large: closed");
                    return MHD_NO;
                }
                exchange->body.append(upload, *uploadSize);
                *uploadSize = 0;
                return MHD_YES;
            }
            return Work(connection, *exchange, [this](Exchange& e) {
                Uploaded(e, e.reply);
                e.stage = Stage::Answered;
            });
        case Stage::Working:
            break;
        }
        return MHD_NO;
    }

    // Runs `job` on a worker with the connection suspended; the connection
    // resumes when it is done.
    MHD_Result Work(MHD_Connection* connection, Exchange& exchange, std::function<void(Exchange&)> job) {
        exchange.stage = Stage::Working;
        MHD_suspend_connection(connection);
        m_workers.Submit([connection, &exchange, job = std::move(job)] {
            job(exchange);
            MHD_resume_connection(connection);
        });
        return MHD_YES;
    }

    MHD_Result Begin(MHD_Connection* connection, Exchange& exchange) {
        Reply& reply = exchange.reply;
        const bool get = exchange.method == "GET", post = exchange.method == "POST";
        const bool tooManyHeaders =
            MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr) > static_cast<int>(kMaxHeaders);
        if (get && (exchange.path == "/import_list" || exchange.path == "/update")) {
            if (tooManyHeaders) Fail(reply, 431, "Too many headers");
            else
                return Work(connection, exchange, [this](Exchange& e) {
                    if (Admit(e, e.reply) == Admission::Admitted) {
                        if (e.path == "/update") Update(e.reply);
                        else ImportList(e.reply);
                    }
                    e.stage = Stage::Answered;
                });
        } else if (post && (exchange.path == "/import" || exchange.path == "/export")) {
            exchange.uploadName = exchange.path == "/import" ? "import" : "export";
            exchange.upload = exchange.path == "/import" ? &Service::Import : &Service::Export;
            const auto length = number::ParseInteger(Value(connection, MHD_HEADER_KIND, "Content-Length"));
            if (tooManyHeaders) Fail(reply, 431, "Too many headers");
            else if (length && *length > 0 && static_cast<unsigned long long>(*length) > m_options.maxBody)
                Fail(reply, 413, "The body is too large");
            else
                return Work(connection, exchange, [this](Exchange& e) {
                    e.stage = Admit(e, e.reply) == Admission::Admitted ? Stage::Admitted : Stage::Answered;
                });
        } else {
            Fail(reply, 404, "Not Found");
        }
        return Send(connection, exchange, reply);
    }

    bool Verify(const std::string& hash, const std::string& password) {
        // Each check takes its own memory; as many at once as there are cores.
        m_hashing.acquire();
        const bool ok = crypto_pwhash_str_verify(hash.c_str(), password.c_str(), password.size()) == 0;
        m_hashing.release();
        return ok;
    }

    Admission Admit(const Exchange& exchange, Reply& res) {
        const std::string& login = exchange.login;
        const std::string& password = exchange.password;
        if (const long long wait = m_throttle.Wait(login, exchange.address); wait > 0) {
            Fail(res, 429, "Too many failed logins");
            res.headers.emplace_back("Retry-After", number::Integer(wait));
            return Admission::Refused;
        }
        const auto accounts = ReadAccounts(m_options.root);
        const auto it = accounts.find(login);
        const bool known = it != accounts.end();
        const std::string& hash = known ? it->second : m_dummyHash;
        // An unknown login is checked on its own, every time, against the dummy hash.
        const bool ok = known ? m_verified.Verified(m_verified.Tag(login, password, hash),
                                                    [&] { return Verify(hash, password); })
                              : (Verify(hash, password), false);
        if (!ok) {
            m_throttle.Failed(login, exchange.address);
            Fail(res, 401, "Unauthorized");
            return Admission::Refused;
        }
        m_throttle.Succeeded(login, exchange.address);
        return Admission::Admitted;
    }

    // A POST service once its body is whole: the archive in it unpacked
    // into a work folder of its own for the service.
    void Uploaded(Exchange& exchange, Reply& res) {
        const std::string work = WorkFolder(exchange.uploadName);
        FolderRemoval removal(work);
        std::error_code ec;
        fs::create_directories(work, ec);
        const std::string folder = work + "/in";
        std::string raw;
        const std::string body = std::move(exchange.body);
        exchange.body.clear();
        if (!Unpack(body, folder, raw, res)) return;
        (this->*exchange.upload)(folder, raw, res);
    }

    std::string WorkFolder(const std::string& prefix) const { return PrivateFolder(m_options.root + "/work", prefix); }

    bool Pack(const std::string& folder, const std::vector<std::string>& names, std::string& archiveBytes) {
        const std::string out = WorkFolder("answer");
        FolderRemoval removal(out);
        std::error_code ec;
        fs::create_directories(out, ec);
        const std::string archive = out + "/answer.7z";
        std::vector<std::string> args = {"a", "-t7z", archive};
        args.insert(args.end(), names.begin(), names.end());
        if (pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), args, folder}) != 0) return false;
        return ReadWholeFile(archive, archiveBytes);
    }

    // The archive inside an upload body, unpacked into `folder` when its
    // listing is within the limits.
    bool Unpack(const std::string& body, const std::string& folder, std::string& rawArchive, Reply& res) {
        XmlError xmlError;
        XmlDoc doc = ParseXmlMemory(body, "upload", {Blanks::Drop, true}, &xmlError);
        if (!doc) {
            Fail(res, 400, "The body is not an XML document", xmlError.ToString());
            return false;
        }
        xmlNodePtr file = FindDescendant(reinterpret_cast<xmlNodePtr>(doc.get()), "FILE");
        if (!file) {
            Fail(res, 400, "The body holds no FILE");
            return false;
        }
        rawArchive = QByteArray::fromBase64(QByteArray::fromStdString(NodeText(file))).toStdString();
        doc.reset();
        const std::string archive = folder + ".7z";
        std::string error;
        if (!WriteFileAtomic(archive, rawArchive, &error)) {
            Fail(res, 500, "The upload could not be kept", error);
            return false;
        }
        struct Removal {
            std::string path;
            ~Removal() {
                std::error_code ignored;
                fs::remove(path, ignored);
            }
        } removal{archive};
        std::vector<ArchiveEntry> entries;
        if (!ListArchive(archive, entries, error)) {
            Fail(res, 400, "The upload is not an archive that can be unpacked", error);
            return false;
        }
        if (static_cast<int>(entries.size()) > m_options.maxEntries || DeclaredSize(entries) > m_options.maxUnpacked) {
            Fail(res, 413, "The archive is too large unpacked",
                 number::Integer(static_cast<long long>(entries.size())) + " entries");
            return false;
        }
        if (!UnpackPrivately(archive, folder, false, entries, error)) {
            Fail(res, 400, "The upload is not an archive that can be unpacked", error);
            return false;
        }
        return true;
    }

    void ImportList(Reply& res) {
        XmlDoc list(xmlNewDoc(BAD_CAST "1.0"));
        xmlNodePtr body = xmlNewDocNode(list.get(), nullptr, BAD_CAST "BODY", nullptr);
        xmlDocSetRootElement(list.get(), body);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_options.root + "/offered", ec)) {
            const std::string code = pub_PATH::CodeFromFileName(e.path().filename().string());
            if (code.empty()) continue;
            XmlDoc doc = ParseXmlFile(e.path().string(), {Blanks::Drop, true});
            xmlNodePtr station = doc ? FindDescendant(reinterpret_cast<xmlNodePtr>(doc.get()), "STATION") : nullptr;
            if (!station) continue;
            // The header of the station, without its subtrees.
            xmlAddChild(body, xmlDocCopyNode(station, list.get(), 2));
        }
        const std::string folder = WorkFolder("list");
        FolderRemoval removal(folder);
        fs::create_directories(folder, ec);
        std::string bytes, archive;
        SerializeDoc(list.get(), "windows-1251", bytes);
        if (!WriteFileAtomic(folder + "/import_list.xml", bytes) || !Pack(folder, {"import_list.xml"}, archive))
            return Fail(res, 500, "Cannot pack the list");
        res.Content(std::move(archive), "application/x-7z-compressed");
    }

    void Import(const std::string& folder, const std::string&, Reply& res) {
        std::error_code ec;
        XmlDoc list = ParseXmlFile(folder + "/import_list.xml", {Blanks::Drop, true});
        if (!list) return Fail(res, 400, "The archive holds no import list");
        std::vector<std::string> names;
        for (xmlNodePtr station : Select(list.get(), "//STATION")) {
            const std::string code = AttrOr(station, "CODE");
            if (!pub_PATH::IsValidStationCode(code)) return Fail(res, 400, "Not a station code", code);
            const std::string name = code + "_TRA.xml";
            if (fs::exists(m_options.root + "/offered/" + name, ec)) names.push_back(name);
        }
        if (names.empty()) return Fail(res, 404, "None of the stations is offered");
        std::string archive;
        if (!Pack(m_options.root + "/offered", names, archive)) return Fail(res, 500, "Cannot pack the stations");
        res.Content(std::move(archive), "application/x-7z-compressed");
    }

    std::shared_ptr<std::mutex> StationLock(const std::string& code) {
        std::lock_guard<std::mutex> lock(m_stationsMutex);
        auto& station = m_stations[code];
        if (!station) station = std::make_shared<std::mutex>();
        return station;
    }

    void Export(const std::string& folder, const std::string& raw, Reply& res) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder, ec)) files.push_back(e.path());
        if (files.size() != 1) return Fail(res, 400, "An export holds one station document");
        const std::string name = files.front().filename().string();
        const std::string code = pub_PATH::CodeFromFileName(name);
        if (code.empty() || name != code + "_TRA.xml" || !fs::is_regular_file(fs::symlink_status(files.front(), ec)))
            return Fail(res, 400, "Not a station document", name);
        std::string why;
        if (!cls_XML::IsStationDocument(files.front().string(), why, code))
            return Fail(res, 400, "Not a station document", name + ": " + why);
        std::string bytes;
        if (!ReadWholeFile(files.front().string(), bytes)) return Fail(res, 500, "The document could not be kept");

        const std::string received = m_options.root + "/received";
        const std::string target = received + "/" + name;
        std::string error;
        const auto station = StationLock(code);
        std::lock_guard<std::mutex> lock(*station);
        fs::create_directories(received + "/previous", ec);
        std::string previous;
        if (fs::exists(target, ec)) {
            if (!ReadWholeFile(target, previous) || !WriteFileAtomic(received + "/previous/" + name, previous, &error))
                return Fail(res, 500, "The document could not be kept", error);
        }
        if (!WriteFileAtomic(target, bytes, &error) ||
            !WriteFileAtomic(received + "/Export " + code + " " + pub_CONV::FileStamp() + ".7z", raw, &error))
            return Fail(res, 500, "The document could not be kept", error);
        res.Content("OK\n", "text/plain");
    }

    void Update(Reply& res) {
        std::string archive;
        if (!ReadWholeFile(m_options.root + "/update/current.7z", archive)) return Fail(res, 404, "No update");
        res.Content(std::move(archive), "application/x-7z-compressed");
    }

    const ServerOptions m_options;
    HeadDeadlines& m_heads;
    Workers m_workers;
    Throttle m_throttle;
    VerifiedLogins m_verified;
    AddressLoad m_load;
    std::counting_semaphore<> m_hashing;
    std::string m_dummyHash;
    std::mutex m_stationsMutex;
    std::map<std::string, std::shared_ptr<std::mutex>> m_stations;
};

// A file descriptor closed when it goes.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// True when every address `host` names is a loopback address.
bool IsLoopback(const addrinfo* addresses) {
    for (const addrinfo* a = addresses; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if ((ntohl(in->sin_addr.s_addr) >> 24) != 127) return false;
        } else if (a->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            if (!IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return false;
        } else {
            return false;
        }
    }
    return addresses != nullptr;
}

// The listening socket, bound by this process alone. SO_REUSEADDR lets a
// restarted server bind while connections of its previous run linger in
// TIME_WAIT; on Linux it never lets a second socket listen on a port that
// one already listens on. SO_REUSEPORT, which would, is never set.
int Listen(const addrinfo* address, int& port, std::string& error) {
    Socket s;
    s.fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (s.fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (address->ai_family == AF_INET6) ::setsockopt(s.fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(s.fd, address->ai_addr, address->ai_addrlen) != 0 || ::listen(s.fd, SOMAXCONN) != 0) {
        error = errno == EADDRINUSE ? "the port is already in use by another program" : std::strerror(errno);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(s.fd, reinterpret_cast<sockaddr*>(&bound), &length);
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    const int fd = s.fd;
    s.fd = -1;
    return fd;
}

}  // namespace

bool AddAccount(const std::string& root, const std::string& login, const std::string& password, std::string& error) {
    if (login.empty() || login.find_first_of("\t\r\n") != std::string::npos) {
        error = "A login must not be empty nor hold a tab or a line break";
        return false;
    }
    if (sodium_init() < 0) {
        error = "libsodium cannot start";
        return false;
    }
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.c_str(), password.size(), kHashOps, kHashMemory) != 0) {
        error = "Not enough memory to hash the password";
        return false;
    }
    auto accounts = ReadAccounts(root);
    accounts[login] = hash;
    std::string out;
    for (const auto& [name, h] : accounts) out += name + "\t" + h + "\n";
    std::error_code ec;
    fs::create_directories(root, ec);
    const std::string path = root + "/accounts.txt";
    // The new file takes the old one's permissions: make them the owner's
    // alone first, and a file that is new is made so by the mask.
    KeepPrivate(path);
    const mode_t mask = ::umask(077);
    const bool written = WriteFileAtomic(path, out, &error);
    ::umask(mask);
    return written;
}

int Serve(const ServerOptions& given) {
    ServerOptions options = given;
    options.root = fs::absolute(options.root).string();

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(options.host.c_str(), nullptr, &hints, &found) != 0 || !found) {
        std::fprintf(stderr, "cannot listen on %s: not an address of this machine\n", options.host.c_str());
        return 1;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    const bool secure = !options.certificate.empty() || !options.privateKey.empty();
    if (!secure && !options.plainHttp && !IsLoopback(addresses.get())) {
        std::fprintf(stderr,
                     "refusing to serve plain HTTP on %s: logins and passwords would cross the network in clear; "
                     "give --certificate and --key, or --plain-http to serve it anyway\n",
                     options.host.c_str());
        return 1;
    }

    std::error_code ec;
    for (const char* sub : {"offered", "received", "update"}) fs::create_directories(options.root + "/" + sub, ec);
    KeepPrivate(options.root + "/accounts.txt");
    // Whatever a killed run left behind in the scratch folder goes.
    fs::remove_all(options.root + "/work", ec);
    fs::create_directories(options.root + "/work", ec);
    if (sodium_init() < 0) {
        std::fprintf(stderr, "libsodium cannot start\n");
        return 1;
    }
    if (!pub_PATH::UseSystemArchiver()) {
        std::fprintf(stderr, "7za not found\n");
        return 1;
    }
    std::string certificate, privateKey;
    if (secure && (!ReadWholeFile(options.certificate, certificate) || !ReadWholeFile(options.privateKey, privateKey) ||
                   certificate.empty() || privateKey.empty())) {
        std::fprintf(stderr, "cannot use the certificate %s with the key %s\n", options.certificate.c_str(),
                     options.privateKey.c_str());
        return 1;
    }

    int port = options.port;
    std::string error;
    auto* address = addresses.get();
    if (address->ai_family == AF_INET) reinterpret_cast<sockaddr_in*>(address->ai_addr)->sin_port = htons(static_cast<uint16_t>(port));
    else reinterpret_cast<sockaddr_in6*>(address->ai_addr)->sin6_port = htons(static_cast<uint16_t>(port));
    Socket listening;
    listening.fd = Listen(address, port, error);
    if (listening.fd < 0) {
        std::fprintf(stderr, "cannot listen on %s:%d: %s\n", options.host.c_str(), options.port, error.c_str());
        return 1;
    }

    HeadDeadlines heads(options.headTimeout);
    Service service(options, heads);
    if (!service.Ready()) {
        std::fprintf(stderr, "not enough memory to hash passwords\n");
        sodium_memzero(privateKey.data(), privateKey.size());
        return 1;
    }
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (secure) flags |= MHD_USE_TLS;
    // The threads that move bytes; the work of the requests runs on the service's workers.
    const unsigned workers = 2;
    MHD_OptionItem tls[] = {
        {MHD_OPTION_HTTPS_MEM_CERT, 0, certificate.data()},
        {MHD_OPTION_HTTPS_MEM_KEY, 0, privateKey.data()},
        {MHD_OPTION_END, 0, nullptr},
    };
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Service::Access, &service,
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listening.fd),
        MHD_OPTION_THREAD_POOL_SIZE, workers,
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max<int>(options.maxConnections, static_cast<int>(workers))),
        // Only a bound against an address hoarding connections: the library
        // closes what is beyond it unanswered, so it stays far above the
        // requests an address has served at once, which are refused with 503.
        MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        static_cast<unsigned>(std::max(options.maxConnectionsPerAddress, options.connectionsPerAddress)),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(options.readTimeout),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(64 * 1024),
        MHD_OPTION_NOTIFY_COMPLETED, &Service::Completed, &service,
        MHD_OPTION_NOTIFY_CONNECTION, &Service::Connection, &service,
        MHD_OPTION_ARRAY, secure ? tls : tls + 2,
        MHD_OPTION_END);
    sodium_memzero(privateKey.data(), privateKey.size());
    if (!daemon) {
        if (secure)
            std::fprintf(stderr, "cannot use the certificate %s with the key %s\n", options.certificate.c_str(),
                         options.privateKey.c_str());
        else
            std::fprintf(stderr, "cannot start serving on %s:%d\n", options.host.c_str(), port);
        return 1;
    }
    // The library closes it when it stops.
    listening.fd = -1;
    const bool v6 = address->ai_family == AF_INET6;
    std::printf("listening on %s://%s%s%s:%d\n", secure ? "https" : "http", v6 ? "[" : "", options.host.c_str(),
                v6 ? "]" : "", port);
    std::fflush(stdout);
    // Serves until the process is ended.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

}  // namespace vandrel::exchange
