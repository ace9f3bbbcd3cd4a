#include "ExchangeServer.h"

#include "Number.h"
#include "SafeArchive.h"
#include "TextFile.h"
#include "Xml.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <httplib.h>
#include <sodium.h>

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace vandrel::exchange {
namespace {

const unsigned long long kHashOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const std::size_t kHashMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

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

// Failed logins per login and per address within a sliding window.
class Throttle {
public:
    Throttle(int loginLimit, int addressLimit, int windowSeconds)
        : m_loginLimit(loginLimit), m_addressLimit(addressLimit), m_window(std::chrono::seconds(windowSeconds)) {}

    // Seconds to wait before this login from this address is looked at
    // again; 0 when it may be looked at now.
    long long Wait(const std::string& login, const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = Clock::now();
        return std::max(WaitIn(m_byLogin, login, m_loginLimit, now), WaitIn(m_byAddress, address, m_addressLimit, now));
    }
    void Failed(const std::string& login, const std::string& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = Clock::now();
        m_byLogin[login].push_back(now);
        m_byAddress[address].push_back(now);
        if (m_byLogin.size() + m_byAddress.size() > 100000) {
            Sweep(m_byLogin, now);
            Sweep(m_byAddress, now);
        }
    }
    void Succeeded(const std::string& login) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_byLogin.erase(login);
    }

private:
    using Failures = std::map<std::string, std::deque<Clock::time_point>>;
    void Prune(std::deque<Clock::time_point>& times, Clock::time_point now) const {
        while (!times.empty() && now - times.front() >= m_window) times.pop_front();
    }
    void Sweep(Failures& failures, Clock::time_point now) const {
        for (auto it = failures.begin(); it != failures.end();) {
            Prune(it->second, now);
            it = it->second.empty() ? failures.erase(it) : std::next(it);
        }
    }
    long long WaitIn(Failures& failures, const std::string& key, int limit, Clock::time_point now) const {
        const auto it = failures.find(key);
        if (it == failures.end()) return 0;
        Prune(it->second, now);
        if (it->second.empty()) {
            failures.erase(it);
            return 0;
        }
        if (static_cast<int>(it->second.size()) < limit) return 0;
        // Free again when the oldest failure that still counts leaves the window.
        const auto free = it->second[it->second.size() - limit] + m_window;
        return std::chrono::ceil<std::chrono::seconds>(free - now).count();
    }

    const int m_loginLimit;
    const int m_addressLimit;
    const Clock::duration m_window;
    std::mutex m_mutex;
    Failures m_byLogin;
    Failures m_byAddress;
};

enum class Admission { Admitted, Refused };

class Service {
public:
    explicit Service(const ServerOptions& options)
        : m_options(options),
          m_throttle(options.loginFailures, options.addressFailures, options.failureWindow),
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

    void Install(httplib::Server& server) {
        server.Get("/import_list", [this](const httplib::Request& req, httplib::Response& res) {
            if (Admit(req, res) == Admission::Admitted) ImportList(res);
        });
        server.Get("/update", [this](const httplib::Request& req, httplib::Response& res) {
            if (Admit(req, res) == Admission::Admitted) Update(res);
        });
        server.Post("/import", Upload("import", &Service::Import));
        server.Post("/export", Upload("export", &Service::Export));
        // Runs before anything of the body is read.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.headers.size() > 64) return Handled(res, 431, "Too many headers");
            const auto length = number::ParseInteger(req.get_header_value("Content-Length"));
            if (length && *length > 0 && static_cast<unsigned long long>(*length) > m_options.maxBody)
                return Handled(res, 413, "The body is too large");
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Fail(res, 500, "Internal error");
        });
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            Log(Printable(req.remote_addr) + " " + Printable(req.method) + " " + Printable(req.path) + " login=" +
                Printable(req.get_param_value("login")) + " " + number::Integer(res.status) + " " +
                number::Integer(static_cast<long long>(res.body.size())));
        });
        server.set_payload_max_length(m_options.maxBody);
        server.set_read_timeout(m_options.readTimeout, 0);
        server.set_write_timeout(m_options.readTimeout, 0);
        server.set_keep_alive_timeout(m_options.idleTimeout);
        server.set_keep_alive_max_count(20);
        const int workers = std::max(1, m_options.workers);
        server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
    }

private:
    static void Fail(httplib::Response& res, int status, const std::string& text) {
        res.status = status;
        // What was not read of a refused body must not be taken for the next request.
        res.set_header("Connection", "close");
        res.set_content(text + "\n", "text/plain; charset=utf-8");
    }
    static httplib::Server::HandlerResponse Handled(httplib::Response& res, int status, const std::string& text) {
        Fail(res, status, text);
        return httplib::Server::HandlerResponse::Handled;
    }
    // The reason in the log, for whoever runs the server; the client gets `text`.
    static void Fail(httplib::Response& res, int status, const std::string& text, const std::string& detail) {
        Log("  " + text + ": " + Printable(detail, 400));
        Fail(res, status, text);
    }

    bool Verify(const std::string& hash, const std::string& password) {
        // Each check takes its own memory; as many at once as there are cores.
        m_hashing.acquire();
        const bool ok = crypto_pwhash_str_verify(hash.c_str(), password.c_str(), password.size()) == 0;
        m_hashing.release();
        return ok;
    }

    Admission Admit(const httplib::Request& req, httplib::Response& res) {
        const std::string login = req.get_param_value("login");
        const std::string password = req.get_param_value("pass");
        if (const long long wait = m_throttle.Wait(login, req.remote_addr); wait > 0) {
            Fail(res, 429, "Too many failed logins");
            res.set_header("Retry-After", number::Integer(wait));
            return Admission::Refused;
        }
        const auto accounts = ReadAccounts(m_options.root);
        const auto it = accounts.find(login);
        const bool known = it != accounts.end();
        const bool ok = Verify(known ? it->second : m_dummyHash, password) && known;
        if (!ok) {
            m_throttle.Failed(login, req.remote_addr);
            Fail(res, 401, "Unauthorized");
            return Admission::Refused;
        }
        m_throttle.Succeeded(login);
        return Admission::Admitted;
    }

    // A POST service: the credentials first, then the body, then the archive
    // in it unpacked into a work folder of its own for `handle`.
    using UploadHandler = void (Service::*)(const std::string& folder, const std::string& rawArchive, httplib::Response&);
    httplib::Server::HandlerWithContentReader Upload(const char* name, UploadHandler handle) {
        return [this, name, handle](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            std::string body;
            if (Admit(req, res) != Admission::Admitted || !ReadBody(reader, body, res)) return;
            const std::string work = WorkFolder(name);
            FolderRemoval removal(work);
            std::error_code ec;
            fs::create_directories(work, ec);
            const std::string folder = work + "/in";
            std::string raw;
            if (!Unpack(body, folder, raw, res)) return;
            body.clear();
            (this->*handle)(folder, raw, res);
        };
    }

    bool ReadBody(const httplib::ContentReader& reader, std::string& body, httplib::Response& res) {
        bool tooLarge = false;
        const bool read = reader([&](const char* data, std::size_t length) {
            if (body.size() + length > m_options.maxBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge) Fail(res, 413, "The body is too large");
        else if (!read) Fail(res, 400, "The body could not be read");
        return read && !tooLarge;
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
    bool Unpack(const std::string& body, const std::string& folder, std::string& rawArchive, httplib::Response& res) {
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

    void ImportList(httplib::Response& res) {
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
        res.set_content(archive, "application/x-7z-compressed");
    }

    void Import(const std::string& folder, const std::string&, httplib::Response& res) {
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
        res.set_content(archive, "application/x-7z-compressed");
    }

    std::shared_ptr<std::mutex> StationLock(const std::string& code) {
        std::lock_guard<std::mutex> lock(m_stationsMutex);
        auto& station = m_stations[code];
        if (!station) station = std::make_shared<std::mutex>();
        return station;
    }

    void Export(const std::string& folder, const std::string& raw, httplib::Response& res) {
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
        res.set_content("OK\n", "text/plain");
    }

    void Update(httplib::Response& res) {
        std::string archive;
        if (!ReadWholeFile(m_options.root + "/update/current.7z", archive)) return Fail(res, 404, "No update");
        res.set_content(archive, "application/x-7z-compressed");
    }

    const ServerOptions m_options;
    Throttle m_throttle;
    std::counting_semaphore<> m_hashing;
    std::string m_dummyHash;
    std::mutex m_stationsMutex;
    std::map<std::string, std::shared_ptr<std::mutex>> m_stations;
};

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
    return WriteFileAtomic(root + "/accounts.txt", out, &error);
}

int Serve(const ServerOptions& given) {
    ServerOptions options = given;
    options.root = fs::absolute(options.root).string();
    std::error_code ec;
    for (const char* sub : {"offered", "received", "update"}) fs::create_directories(options.root + "/" + sub, ec);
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
    const bool secure = !options.certificate.empty() || !options.privateKey.empty();
    std::unique_ptr<httplib::Server> server;
    if (secure) {
        auto tls = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.privateKey.c_str());
        if (!tls->is_valid()) {
            std::fprintf(stderr, "cannot use the certificate %s with the key %s\n", options.certificate.c_str(),
                         options.privateKey.c_str());
            return 1;
        }
        server = std::move(tls);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    Service service(options);
    if (!service.Ready()) {
        std::fprintf(stderr, "not enough memory to hash passwords\n");
        return 1;
    }
    service.Install(*server);
    const int bound = options.port == 0 ? server->bind_to_any_port(options.host.c_str())
                                        : (server->bind_to_port(options.host.c_str(), options.port) ? options.port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("listening on %s://%s:%d\n", secure ? "https" : "http", options.host.c_str(), bound);
    std::fflush(stdout);
    return server->listen_after_bind() ? 0 : 1;
}

}  // namespace vandrel::exchange
