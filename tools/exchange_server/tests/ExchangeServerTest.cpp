// The reference exchange server under the loads a railway's network brings:
// the real server process on 127.0.0.1, spoken to over plain sockets so that
// a test can hold a connection half-sent. Clients that must be told apart
// connect from other loopback addresses (127.0.0.2 and on).
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vtest::ReadFile;

namespace {

const std::string kLogin = "station-322805";
const std::string kPassword = "Pa55 word&x";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Encoded(const std::string& s) { return QByteArray::fromStdString(s).toPercentEncoding().toStdString(); }

std::string Query(const std::string& login, const std::string& password) {
    return "?login=" + Encoded(login) + "&pass=" + Encoded(password);
}

// A connection to the server over a plain socket, from the loopback address
// `from`; closed when it goes.
class Connection {
public:
    explicit Connection(int port, const char* from = "127.0.0.1") {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &source.sin_addr);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        // A server that stops reading fails the test instead of hanging it.
        timeval timeout{20, 0};
        if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    }
    ~Connection() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Everything the server sends until it closes, or until `timeout`.
    std::string ReadAll(double timeout = 60) {
        std::string in;
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
        char buffer[65536];
        while (Clock::now() < end) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, static_cast<std::size_t>(n));
        }
        return in;
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

struct Answer {
    int status = 0;
    std::string head;
    std::string body;
};

Answer Parse(const std::string& raw) {
    Answer a;
    const auto end = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return a;
    a.status = std::stoi(raw.substr(9, 3));
    a.head = raw.substr(0, end);
    a.body = raw.substr(end + 4);
    return a;
}

std::string Header(const Answer& a, const std::string& name) {
    const auto at = a.head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const auto from = at + name.size() + 4;
    return a.head.substr(from, a.head.find("\r\n", from) - from);
}

std::string Get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

std::string PostHead(const std::string& target, std::size_t length) {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

// The manager's upload body around a file.
std::string UploadBody(const std::string& fileBytes) {
    return "<?xml version=\"1.0\" ?><root xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><FILE dt:dt=\"bin.base64\">" +
           QByteArray::fromStdString(fileBytes).toBase64().toStdString() + "</FILE></root>";
}

long long ResidentKiB(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

unsigned long long FolderBytes(const std::string& folder) {
    unsigned long long total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) total += it->file_size(sizeError);
    }
    return total;
}

class ExchangeServer : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::string(VANDREL_BINARY_DIR) + "/exchange-server-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root + "/offered");
        for (const char* code : {"322805", "322905"})
            fs::copy_file(vtest::InstallationDir() + "/Data/" + code + "_TRA.xml", root + "/offered/" + code + "_TRA.xml");
        ASSERT_EQ(AddUser(kLogin, kPassword).exitCode, 0);
        ASSERT_EQ(AddUser("second", "second password").exitCode, 0);
    }
    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(5000);
        }
        const std::string log = server.readAllStandardError().toStdString();
        EXPECT_EQ(log.find(kPassword), std::string::npos) << "the log shows a password";
        EXPECT_EQ(log.find(Encoded(kPassword)), std::string::npos) << "the log shows a password";
        fs::remove_all(root);
    }
    static QString Q(const std::string& s) { return QString::fromStdString(s); }
    static std::string From(int n) { return "127.0.0." + std::to_string(n); }
    static QString Exe() { return Q(std::string(VANDREL_BINARY_DIR) + "/bin/vandrel-exchange-server"); }
    // An account added as an administrator pipes its password in.
    vtest::ToolRun AddUser(const std::string& login, const std::string& password, const QStringList& extra = {}) {
        return vtest::RunTool(Exe(), QStringList{"--root", Q(root), "--add-user", Q(login)} + extra, {}, 60000,
                              password + "\n");
    }

    void Start(QStringList extra = {}) {
        server.start(Exe(), QStringList{"--root", Q(root), "--port", "0"} + extra);
        ASSERT_TRUE(server.waitForReadyRead(20000));
        const std::string line = server.readLine().trimmed().toStdString();
        ASSERT_EQ(line.rfind("listening on http://127.0.0.1:", 0), 0u) << line;
        port = std::stoi(line.substr(line.rfind(':') + 1));
    }
    Answer Request(const std::string& bytes, const char* from = "127.0.0.1") {
        Connection c(port, from);
        c.Send(bytes);
        return Parse(c.ReadAll());
    }
    // The station document packed as the manager exports it.
    std::string ExportBody(const std::string& name, const std::string& documentBytes) {
        const std::string folder = root + "/client " + std::to_string(++m_packed);
        fs::create_directories(folder);
        vtest::WriteFile(folder + "/" + name, documentBytes);
        EXPECT_EQ(QProcess::execute(VANDREL_ARCHIVER, {"a", "-t7z", Q(folder + "/out.7z"), Q(folder + "/" + name)}), 0);
        return UploadBody(ReadFile(folder + "/out.7z"));
    }
    std::string Export(const std::string& body) { return PostHead("/export" + Query(kLogin, kPassword), body.size()) + body; }

    std::string root;
    QProcess server;
    int port = 0;

private:
    int m_packed = 0;
};

}  // namespace

// A body is refused on its headers: without credentials, or too large, the
// server answers and closes while the client is still sending, and never
// holds the body in memory.
TEST_F(ExchangeServer, AnUploadIsRefusedBeforeItsBodyIsRead) {
    struct Case {
        const char* what;
        QStringList options;
        std::string query;
        int status;
    };
    const unsigned long long kUpload = 400ull << 20;
    for (const Case& c : {Case{"no valid credentials", {"--max-body", "1073741824"}, Query(kLogin, "wrong"), 401},
                          Case{"larger than allowed", {}, Query(kLogin, kPassword), 413}}) {
        SCOPED_TRACE(c.what);
        Start(c.options);
        Connection upload(port);
        ASSERT_TRUE(upload.Send(PostHead("/export" + c.query, kUpload)));
        std::string answer;
        std::thread reader([&] { answer = upload.ReadAll(60); });
        const std::string chunk(1 << 20, 'A');
        unsigned long long sent = 0;
        while (sent < kUpload && upload.Send(chunk)) sent += chunk.size();
        const long long rss = ResidentKiB(server.processId());
        reader.join();
        EXPECT_LT(sent, kUpload / 4) << "the server read the body";
        EXPECT_GT(rss, 0);
        EXPECT_LT(rss, 64 * 1024) << "KiB resident";
        // The answer may be lost to the reset of the unread body; when it came, it says why.
        if (!answer.empty()) {
            EXPECT_EQ(Parse(answer).status, c.status) << answer;
        }
        // The server goes on serving.
        EXPECT_EQ(Request(Get("/import_list" + Query(kLogin, kPassword))).status, 200);
        server.kill();
        server.waitForFinished(5000);
    }
}

// Connections that dribble their headers cost the server nothing it needs:
// one address holds only so many open, the rest are closed at once, and each
// must send its whole head within the deadline however it trickles.
TEST_F(ExchangeServer, SlowHeaderConnectionsDoNotDelayALegitimateRequest) {
    Start({"--head-timeout", "2"});
    const std::string legitimate = Get("/import_list" + Query(kLogin, kPassword));
    std::vector<double> alone;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        ASSERT_EQ(Request(legitimate).status, 200);
        alone.push_back(Seconds(Clock::now() - t0));
    }
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < 500; ++i) {
        slow.push_back(std::make_unique<Connection>(port, "127.0.0.2"));
        slow.back()->Send("GET /import_list HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    std::thread dribbler([&] {
        while (!stop) {
            for (auto& c : slow) c->Send("X");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // One more that trickles from an address of its own: cut at its deadline.
    Connection trickle(port, "127.0.0.3");
    ASSERT_TRUE(trickle.Send("GET /import_list HTTP/1.1\r\n"));
    const auto trickleStart = Clock::now();
    std::future<double> cut = std::async(std::launch::async, [&] {
        while (Clock::now() - trickleStart < std::chrono::seconds(15) && trickle.Send("X-A: b\r\n"))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return Seconds(Clock::now() - trickleStart);
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<double> crowded;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        Connection c(port);
        c.Send(legitimate);
        const Answer a = Parse(c.ReadAll(15));
        crowded.push_back(Seconds(Clock::now() - t0));
        EXPECT_EQ(a.status, 200);
    }
    EXPECT_LT(cut.get(), 6.0) << "seconds until a trickling head was cut";
    stop = true;
    dribbler.join();
    EXPECT_LT(Median(crowded) - Median(alone), 1.0) << "seconds of delay";
}

// Fifty stations exporting at once are all being served at the same
// moment: each is told to go on with its body (100 Continue) while none of
// them has sent it yet.
TEST_F(ExchangeServer, FiftyClientsAreServedAtOnce) {
    // The clients wait for one another here, longer than a body may stay silent.
    Start({"--read-timeout", "120"});
    const std::string document = ReadFile(vtest::InstallationDir() + "/Data/322805_TRA.xml");
    const std::string body = ExportBody("322805_TRA.xml", document);
    std::string head = PostHead("/export" + Query(kLogin, kPassword), body.size());
    head.insert(head.size() - 2, "Expect: 100-continue\r\n");
    const int kClients = 50;
    std::atomic<int> waiting{0};
    std::vector<std::future<int>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::async(std::launch::async, [&, i] {
            Connection c(port, From(10 + i).c_str());
            c.Send(head);
            std::string interim;
            char ch;
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            while (interim.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline) {
                pollfd p{c.fd(), POLLIN, 0};
                if (::poll(&p, 1, 100) > 0 && ::recv(c.fd(), &ch, 1, 0) == 1) interim += ch;
            }
            if (interim.rfind("HTTP/1.1 100", 0) != 0) return -1;
            ++waiting;
            while (waiting < kClients && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waiting < kClients) return -2;
            c.Send(body);
            return Parse(c.ReadAll(120)).status;
        }));
    std::vector<int> statuses;
    for (auto& f : clients) statuses.push_back(f.get());
    EXPECT_EQ(statuses, std::vector<int>(kClients, 200)) << "-1: not served, -2: others not served at the same time";
    // The writes of one station met, one after another.
    EXPECT_EQ(ReadFile(root + "/received/322805_TRA.xml"), document);
    EXPECT_EQ(ReadFile(root + "/received/previous/322805_TRA.xml"), document);
}

// An unknown login and a known one with a wrong password get the same answer
// after the same work.
TEST_F(ExchangeServer, UnknownLoginAndWrongPasswordAreIndistinguishable) {
    Start({"--login-failures", "1000", "--address-failures", "1000"});
    std::vector<double> unknown, wrong;
    Answer unknownAnswer, wrongAnswer;
    for (int i = 0; i < 9; ++i) {
        for (const bool known : {false, true}) {
            const auto t0 = Clock::now();
            const Answer a = Request(Get("/import_list" + Query(known ? kLogin : "nobody" + std::to_string(i), "guess")));
            (known ? wrong : unknown).push_back(Seconds(Clock::now() - t0));
            (known ? wrongAnswer : unknownAnswer) = a;
        }
    }
    EXPECT_EQ(unknownAnswer.status, 401);
    EXPECT_EQ(wrongAnswer.status, unknownAnswer.status);
    EXPECT_EQ(wrongAnswer.body, unknownAnswer.body);
    auto withoutDate = [](std::string head) {
        const auto date = head.find("\r\nDate: ");
        return date == std::string::npos ? head : head.erase(date, head.find("\r\n", date + 2) - date);
    };
    EXPECT_EQ(withoutDate(wrongAnswer.head), withoutDate(unknownAnswer.head));
    const double a = Median(unknown), b = Median(wrong);
    EXPECT_LT(std::abs(a - b), std::max(0.05, 0.5 * std::max(a, b))) << "median seconds: unknown " << a << ", wrong " << b;
}

// Guessing slows down the login from the address that guesses, and an
// address that guesses at many logins, but never a station that logs in
// from elsewhere or has logged in from there before: five failures here
// (forty seconds of window, long enough for the checks on a busy machine).
// A ceiling over the whole server makes the addresses that failed wait.
TEST_F(ExchangeServer, RepeatedFailuresSlowTheGuesserOnly) {
    Start({"--login-failures", "5", "--address-failures", "8", "--failure-window", "40"});
    auto status = [&](const std::string& login, const std::string& password, int from, Answer* answer = nullptr) {
        const Answer a = Request(Get("/import_list" + Query(login, password)), From(from).c_str());
        if (answer) *answer = a;
        return a.status;
    };
    EXPECT_EQ(status("second", "second password", 2), 200);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(status(kLogin, "guess", 2), 401);
    Answer refused;
    EXPECT_EQ(status(kLogin, "guess", 2, &refused), 429);
    const int retry = std::stoi("0" + Header(refused, "Retry-After"));
    EXPECT_GE(retry, 1);
    EXPECT_LE(retry, 40);
    // The guesser's right password is not looked at; the station's own address is answered.
    EXPECT_EQ(status(kLogin, kPassword, 2), 429);
    EXPECT_EQ(status(kLogin, kPassword, 1), 200);
    // Guessing at other logins: the address's new logins wait, not the one it used before.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(status("nobody" + std::to_string(i), "guess", 2), 401);
    EXPECT_EQ(status("nobody9", "guess", 2), 429);
    EXPECT_EQ(status("second", "second password", 2), 200);
    std::this_thread::sleep_for(std::chrono::seconds(retry) + std::chrono::milliseconds(300));
    EXPECT_EQ(status(kLogin, kPassword, 2), 200);

    // Past the ceiling of the whole server the addresses that failed wait; the others do not.
    server.kill();
    server.waitForFinished(5000);
    Start({"--total-failures", "3", "--failure-window", "600"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(status("nobody" + std::to_string(i), "guess", 3 + i % 2), 401);
    EXPECT_EQ(status("second", "second password", 3), 429);
    EXPECT_EQ(status("second", "second password", 4), 429);
    EXPECT_EQ(status("second", "second password", 5), 200);
}

// A station's later requests do not pay for the password hash again: fifty
// stations asking ten times each take at most twice the time of fifty
// verifications one after another, measured in the same run.
TEST_F(ExchangeServer, AuthenticationIsPaidOncePerStation) {
    Start({"--login-failures", "1000", "--address-failures", "1000", "--total-failures", "1000"});
    const int kStations = 50, kRequests = 10;
    // Fifty accounts with the same password hash: each costs one verification.
    std::string accounts = ReadFile(root + "/accounts.txt");
    const std::string hash = accounts.substr(accounts.find(kLogin + "\t") + kLogin.size() + 1);
    for (int i = 0; i < kStations; ++i) accounts += "station-" + std::to_string(i) + "\t" + hash.substr(0, hash.find('\n') + 1);
    vtest::WriteFile(root + "/accounts.txt", accounts);
    // No update waits: every admitted request is answered 404 at once.
    auto t0 = Clock::now();
    for (int i = 0; i < kStations; ++i)
        ASSERT_EQ(Request(Get("/update" + Query("unknown-" + std::to_string(i), kPassword))).status, 401);
    const double oneAfterAnother = Seconds(Clock::now() - t0);
    t0 = Clock::now();
    std::vector<std::future<std::vector<int>>> stations;
    for (int i = 0; i < kStations; ++i)
        stations.push_back(std::async(std::launch::async, [&, i] {
            std::vector<int> statuses;
            for (int r = 0; r < kRequests; ++r)
                statuses.push_back(Request(Get("/update" + Query("station-" + std::to_string(i), kPassword)), From(10 + i).c_str()).status);
            return statuses;
        }));
    for (auto& s : stations) EXPECT_EQ(s.get(), std::vector<int>(kRequests, 404));
    const double crowded = Seconds(Clock::now() - t0);
    EXPECT_LE(crowded, 2 * oneAfterAnother) << "seconds: " << kStations << " verifications " << oneAfterAnother << ", "
                                            << kStations * kRequests << " requests " << crowded;
    // A wrong password is never taken for the remembered right one.
    EXPECT_EQ(Request(Get("/update" + Query("station-0", "guess")), "127.0.0.10").status, 401);
}

// An archive that would unpack far beyond the limit is refused from its
// listing: nothing of it is ever written out.
TEST_F(ExchangeServer, AnArchiveBombIsRefusedWithNothingUnpacked) {
    Start({"--max-unpacked", "1048576"});
    const std::string body = ExportBody("322805_TRA.xml", std::string(64u << 20, ' '));
    ASSERT_LT(body.size(), 1u << 20);
    std::atomic<bool> done{false};
    unsigned long long largest = 0;
    std::thread watcher([&] {
        while (!done) {
            largest = std::max(largest, FolderBytes(root + "/work"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const Answer a = Request(Export(body));
    done = true;
    watcher.join();
    EXPECT_EQ(a.status, 413);
    EXPECT_LT(largest, 1u << 20) << "bytes in the server's scratch folder";
    EXPECT_FALSE(fs::exists(root + "/received/322805_TRA.xml"));
    EXPECT_TRUE(fs::is_empty(root + "/work"));
}

// Only a station document of the code its name claims is kept; the version
// it replaces stays beside it; refusals never show the server's folders.
TEST_F(ExchangeServer, AnExportKeepsOnlyAStationDocumentAndThePreviousVersion) {
    Start();
    const std::string station = ReadFile(vtest::InstallationDir() + "/Data/322805_TRA.xml");
    const std::string other = ReadFile(vtest::InstallationDir() + "/Data/322905_TRA.xml");
    struct Case {
        const char* what;
        std::string body;
    };
    for (const Case& c : {Case{"not XML", ExportBody("322805_TRA.xml", "not a document")},
                          Case{"another station's document", ExportBody("322805_TRA.xml", other)},
                          Case{"XML without a station", ExportBody("322805_TRA.xml", "<?xml version=\"1.0\"?><HEAD/>")},
                          Case{"not a station's file name", ExportBody("notes.xml", station)},
                          Case{"a body that is no upload", "<root/>"},
                          Case{"an upload that is no archive", UploadBody("7z? no")}}) {
        SCOPED_TRACE(c.what);
        const Answer a = Request(Export(c.body));
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.body.find(root), std::string::npos) << a.body;
        EXPECT_EQ(a.body.find("/work"), std::string::npos) << a.body;
        EXPECT_FALSE(fs::exists(root + "/received/322805_TRA.xml"));
    }
    ASSERT_EQ(Request(Export(ExportBody("322805_TRA.xml", station))).status, 200);
    EXPECT_FALSE(fs::exists(root + "/received/previous/322805_TRA.xml"));
    std::string changed = station;
    changed.replace(changed.rfind("</"), 0, "<!-- changed -->");
    ASSERT_EQ(Request(Export(ExportBody("322805_TRA.xml", changed))).status, 200);
    EXPECT_EQ(ReadFile(root + "/received/322805_TRA.xml"), changed);
    EXPECT_EQ(ReadFile(root + "/received/previous/322805_TRA.xml"), station);
    EXPECT_TRUE(fs::is_empty(root + "/work"));
}

// A server that cannot serve what it was told ends at once and says why.
TEST_F(ExchangeServer, WrongStartOptionsEndTheServer) {
    const std::string tls = root + "/tls", other = root + "/other";
    const QString script = Q(vtest::SourceDir() + "/scripts/demo-certificate.sh");
    ASSERT_EQ(QProcess::execute("bash", {script, Q(tls)}), 0);
    ASSERT_EQ(QProcess::execute("bash", {script, Q(other)}), 0);
    struct Case {
        QStringList options;
        int exitCode;
    };
    for (const Case& c : {Case{{"--certificate", Q(tls + "/server.pem")}, 2},
                          Case{{"--certificate", Q(tls + "/server.pem"), "--key", Q(other + "/server.key")}, 1},
                          Case{{"--certificate", Q(tls + "/missing.pem"), "--key", Q(tls + "/server.key")}, 1},
                          Case{{"--port", "70000"}, 2},
                          Case{{"--host", "0.0.0.0"}, 1},
                          Case{{"--max-body", "many"}, 2}}) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        QProcess p;
        p.start(Exe(), QStringList{"--root", Q(root), "--port", "0"} + c.options);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), c.exitCode);
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}

// Only one server listens on a port: a second one ends with a reason, and
// the first goes on answering alone.
TEST_F(ExchangeServer, ASecondServerOnAUsedPortDoesNotStart) {
    Start();
    QProcess second;
    second.start(Exe(), {"--root", Q(root), "--port", QString::number(port)});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_NE(second.readAllStandardError().indexOf("in use"), -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Request(Get("/import_list" + Query(kLogin, kPassword))).status, 200);
}

// The password hashes are readable by the server's own user alone, also
// when the file was left open to others.
TEST_F(ExchangeServer, AccountsAreTheOwnersAlone) {
    const std::string accounts = root + "/accounts.txt";
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(accounts).permissions() & fs::perms::all, ownerOnly);
    fs::permissions(accounts, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(AddUser("third", "third password").exitCode, 0);
    EXPECT_EQ(fs::status(accounts).permissions() & fs::perms::all, ownerOnly);
}

// A password never goes on the command line, where the process list and the
// shell's history show it: it comes as one line of standard input, and one
// given after the login is refused with a word on how to give it.
TEST_F(ExchangeServer, APasswordIsTakenFromStandardInputOnly) {
    const std::string accounts = ReadFile(root + "/accounts.txt");
    struct Case {
        const char* what;
        QStringList extra;
        std::string input;
        int exitCode;
        const char* says;
    };
    for (const Case& c : {Case{"on the command line", {"third password"}, "", 2, "standard input"},
                          Case{"on the command line and in the input", {"third password"}, "third password\n", 2,
                               "standard input"},
                          Case{"no input at all", {}, "", 1, "no password"},
                          Case{"an empty line", {}, "\n", 1, "no password"}}) {
        SCOPED_TRACE(c.what);
        const vtest::ToolRun run =
            vtest::RunTool(Exe(), QStringList{"--root", Q(root), "--add-user", "third"} + c.extra, {}, 60000, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(root + "/accounts.txt"), accounts) << "the accounts changed";
    }
    // Blanks inside and a line ending of another system are the password's and the line's.
    ASSERT_EQ(AddUser("third", "third  pass word\r").exitCode, 0);
    Start();
    EXPECT_EQ(Request(Get("/import_list" + Query("third", "third  pass word"))).status, 200);
    EXPECT_EQ(Request(Get("/import_list" + Query("third", "third  pass word\r"))).status, 401);
}

// At a terminal the password is asked for twice and never shown; two that
// differ change nothing.
TEST_F(ExchangeServer, APasswordTypedAtTheTerminalIsNotShown) {
    const std::string accounts = ReadFile(root + "/accounts.txt");
    const std::string exe = Exe().toStdString();
    // What the terminal showed, and the exit code (-1: did not end in time).
    auto typeAt = [&](const std::vector<std::string>& lines) {
        int terminal = -1;
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            ::execl(exe.c_str(), exe.c_str(), "--root", root.c_str(), "--add-user", "fourth", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string shown;
        char buffer[4096];
        auto readFor = [&](const std::string& until, int seconds) {
            for (const auto end = Clock::now() + std::chrono::seconds(seconds);
                 shown.find(until) == std::string::npos && Clock::now() < end;) {
                pollfd p{terminal, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0) continue;
                const ssize_t n = ::read(terminal, buffer, sizeof buffer);
                if (n <= 0) break;
                shown.append(buffer, static_cast<std::size_t>(n));
            }
        };
        std::size_t prompts = 0;
        for (const std::string& line : lines) {
            readFor(prompts == 0 ? "Password of fourth: " : "again: ", 30);
            ++prompts;
            const std::string typed = line + "\n";
            EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        }
        int status = 0;
        pid_t ended = 0;
        for (const auto end = Clock::now() + std::chrono::seconds(60); ended == 0 && Clock::now() < end;) {
            readFor("\x01", 0);  // keep the terminal drained
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        readFor("\x01", 1);
        ::close(terminal);
        return std::make_pair(shown, ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    };
    const auto [differ, differCode] = typeAt({"fourth secret", "fourth secreT"});
    EXPECT_EQ(differCode, 1) << differ;
    EXPECT_NE(differ.find("differ"), std::string::npos) << differ;
    EXPECT_EQ(ReadFile(root + "/accounts.txt"), accounts);

    const auto [same, sameCode] = typeAt({"fourth secret", "fourth secret"});
    EXPECT_EQ(sameCode, 0) << same;
    EXPECT_NE(same.find("again: "), std::string::npos) << same;
    EXPECT_EQ(same.find("secret"), std::string::npos) << "the terminal showed the password: " << same;
    Start();
    EXPECT_EQ(Request(Get("/import_list" + Query("fourth", "fourth secret"))).status, 200);
}

// One address is served only so many requests at once (a railway's stations
// behind one router share it): the next is told to come back (503 with
// Retry-After) before its password or body is looked at, other addresses are
// served meanwhile, and the address is served again as soon as a request of
// its own has ended.
TEST_F(ExchangeServer, AnAddressBeyondItsShareIsToldToComeBack) {
    // The held export waits for its body longer than a body may usually stay silent.
    Start({"--connections-per-address", "1", "--read-timeout", "120"});
    const std::string body = ExportBody("322805_TRA.xml", ReadFile(vtest::InstallationDir() + "/Data/322805_TRA.xml"));
    std::string head = PostHead("/export" + Query(kLogin, kPassword), body.size());
    head.insert(head.size() - 2, "Expect: 100-continue\r\n");
    // An export admitted and told to go on holds the address's one place until its body has come.
    Connection held(port);
    ASSERT_TRUE(held.Send(head));
    std::string interim;
    char ch;
    for (const auto deadline = Clock::now() + std::chrono::seconds(30);
         interim.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline;) {
        pollfd p{held.fd(), POLLIN, 0};
        if (::poll(&p, 1, 100) > 0 && ::recv(held.fd(), &ch, 1, 0) == 1) interim += ch;
    }
    ASSERT_EQ(interim.rfind("HTTP/1.1 100", 0), 0u) << interim;

    for (const std::string& request : {Get("/import_list" + Query(kLogin, kPassword)),
                                       Get("/import_list" + Query(kLogin, "wrong")), head}) {
        SCOPED_TRACE(request.substr(0, request.find('?')));
        const Answer busy = Request(request);
        EXPECT_EQ(busy.status, 503);
        const std::string retry = Header(busy, "Retry-After");
        ASSERT_FALSE(retry.empty());
        EXPECT_GE(std::stoi(retry), 1);
        EXPECT_LE(std::stoi(retry), 10);
    }
    EXPECT_EQ(Request(Get("/import_list" + Query(kLogin, kPassword)), "127.0.0.2").status, 200);

    ASSERT_TRUE(held.Send(body));
    EXPECT_EQ(Parse(held.ReadAll()).status, 200);
    EXPECT_EQ(Request(Get("/import_list" + Query(kLogin, kPassword))).status, 200);
}
