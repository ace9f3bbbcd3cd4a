// The reference exchange server of the workstation: the four services of the
// station manager, backed by a folder.
//
//   vandrel-exchange-server --root DIR [--host 127.0.0.1] [--port 8089]
//   vandrel-exchange-server --root DIR --add-user LOGIN PASSWORD
//
// DIR/accounts.txt   "login<TAB>password hash", one account a line
// DIR/offered/       station documents <code>_TRA.xml offered for import
// DIR/received/      exported archives as received, and the documents in them
// DIR/update/current.7z  the program update handed out, when there is one
//
// Every request carries login and pass in its query; a wrong pair gets 401.
// The server listens on 127.0.0.1 unless told otherwise, and prints the
// address it listens on as its first line.
#include "SafeArchive.h"
#include "TextFile.h"
#include "Xml.h"
#include "pub_CONV.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <httplib.h>
#include <sodium.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string g_root;
std::mutex g_mutex;  // one request at a time touches the folder

std::map<std::string, std::string> Accounts() {
    std::map<std::string, std::string> accounts;
    std::string data;
    vandrel::ReadWholeFile(g_root + "/accounts.txt", data);
    std::istringstream in(data);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) accounts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return accounts;
}

bool Authorised(const httplib::Request& req) {
    const auto accounts = Accounts();
    const auto it = accounts.find(req.get_param_value("login"));
    if (it == accounts.end()) return false;
    const std::string pass = req.get_param_value("pass");
    return crypto_pwhash_str_verify(it->second.c_str(), pass.c_str(), pass.size()) == 0;
}

void Fail(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

bool Pack(const std::string& folder, const std::vector<std::string>& names, std::string& archiveBytes) {
    QTemporaryDir out;
    const std::string archive = out.path().toStdString() + "/answer.7z";
    std::vector<std::string> args = {"a", "-t7z", archive};
    args.insert(args.end(), names.begin(), names.end());
    if (pub_SHELL::RunAndWait(pub_SHELL::CommandLine{pub_PATH::ArchiverPath(), args, folder}) != 0) return false;
    return vandrel::ReadWholeFile(archive, archiveBytes);
}

// The archive inside an upload body, unpacked into `folder`.
bool Unpack(const std::string& body, const std::string& folder, std::string& rawArchive, std::string& error) {
    vandrel::XmlError xmlError;
    vandrel::XmlDoc doc = vandrel::ParseXmlMemory(body, "upload", {vandrel::Blanks::Drop, true}, &xmlError);
    if (!doc) {
        error = "The body is not an XML document";
        return false;
    }
    xmlNodePtr file = vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(doc.get()), "FILE");
    if (!file) {
        error = "The body holds no FILE";
        return false;
    }
    rawArchive = QByteArray::fromBase64(QByteArray::fromStdString(vandrel::NodeText(file))).toStdString();
    const std::string archive = folder + ".7z";
    if (!vandrel::WriteFileAtomic(archive, rawArchive, &error)) return false;
    std::vector<vandrel::ArchiveEntry> entries;
    const bool ok = vandrel::UnpackPrivately(archive, folder, false, entries, error);
    fs::remove(archive);
    return ok;
}

void ImportList(const httplib::Request&, httplib::Response& res) {
    vandrel::XmlDoc list(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr body = xmlNewDocNode(list.get(), nullptr, BAD_CAST "BODY", nullptr);
    xmlDocSetRootElement(list.get(), body);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(g_root + "/offered", ec)) {
        const std::string code = pub_PATH::CodeFromFileName(e.path().filename().string());
        if (code.empty()) continue;
        vandrel::XmlDoc doc = vandrel::ParseXmlFile(e.path().string(), {vandrel::Blanks::Drop, true});
        xmlNodePtr station = doc ? vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(doc.get()), "STATION") : nullptr;
        if (!station) continue;
        // The header of the station, without its subtrees.
        xmlAddChild(body, xmlDocCopyNode(station, list.get(), 2));
    }
    QTemporaryDir dir;
    std::string bytes, archive;
    vandrel::SerializeDoc(list.get(), "windows-1251", bytes);
    vandrel::WriteFileAtomic(dir.path().toStdString() + "/import_list.xml", bytes);
    if (!Pack(dir.path().toStdString(), {"import_list.xml"}, archive)) return Fail(res, 500, "Cannot pack the list");
    res.set_content(archive, "application/x-7z-compressed");
}

void Import(const httplib::Request& req, httplib::Response& res) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/in";
    std::string raw, error;
    if (!Unpack(req.body, folder, raw, error)) return Fail(res, 400, error);
    vandrel::XmlDoc list = vandrel::ParseXmlFile(folder + "/import_list.xml", {vandrel::Blanks::Drop, true});
    if (!list) return Fail(res, 400, "The archive holds no import list");
    std::vector<std::string> names;
    for (xmlNodePtr station : vandrel::Select(list.get(), "//STATION")) {
        const std::string code = vandrel::AttrOr(station, "CODE");
        if (!pub_PATH::IsValidStationCode(code)) return Fail(res, 400, "Not a station code: " + code);
        const std::string name = code + "_TRA.xml";
        if (fs::exists(g_root + "/offered/" + name)) names.push_back(name);
    }
    if (names.empty()) return Fail(res, 404, "None of the stations is offered");
    std::string archive;
    if (!Pack(g_root + "/offered", names, archive)) return Fail(res, 500, "Cannot pack the stations");
    res.set_content(archive, "application/x-7z-compressed");
}

void Export(const httplib::Request& req, httplib::Response& res) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/in";
    std::string raw, error;
    if (!Unpack(req.body, folder, raw, error)) return Fail(res, 400, error);
    const std::string received = g_root + "/received";
    fs::create_directories(received);
    const std::string stamp = pub_CONV::FileStamp();
    int stored = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        const std::string code = pub_PATH::CodeFromFileName(name);
        if (code.empty() || name != code + "_TRA.xml" || !e.is_regular_file()) return Fail(res, 400, "Not a station document: " + name);
        fs::copy_file(e.path(), received + "/" + name, fs::copy_options::overwrite_existing);
        ++stored;
    }
    if (stored != 1) return Fail(res, 400, "An export holds one station document");
    vandrel::WriteFileAtomic(received + "/Export " + stamp + ".7z", raw);
    res.set_content("OK\n", "text/plain");
}

void Update(const httplib::Request&, httplib::Response& res) {
    std::string archive;
    if (!vandrel::ReadWholeFile(g_root + "/update/current.7z", archive)) return Fail(res, 404, "No update");
    res.set_content(archive, "application/x-7z-compressed");
}

using Handler = void (*)(const httplib::Request&, httplib::Response&);

httplib::Server::Handler Guarded(Handler handler) {
    return [handler](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!Authorised(req)) return Fail(res, 401, "Unauthorized");
        handler(req, res);
    };
}

int Usage() {
    std::fprintf(stderr,
                 "usage: vandrel-exchange-server --root DIR [--host 127.0.0.1] [--port 8089]\n"
                 "       vandrel-exchange-server --root DIR --add-user LOGIN PASSWORD\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0) return 1;
    std::string host = "127.0.0.1", addUser, addPassword;
    int port = 8089;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) g_root = argv[++i];
        else if (a == "--host" && i + 1 < argc) host = argv[++i];
        else if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (a == "--add-user" && i + 2 < argc) {
            addUser = argv[++i];
            addPassword = argv[++i];
        } else return Usage();
    }
    if (g_root.empty()) return Usage();
    g_root = fs::absolute(g_root).string();
    for (const char* sub : {"offered", "received", "update"}) fs::create_directories(g_root + "/" + sub);

    if (!addUser.empty()) {
        if (addUser.find_first_of("\t\r\n") != std::string::npos) return Usage();
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, addPassword.c_str(), addPassword.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return 1;
        auto accounts = Accounts();
        accounts[addUser] = hash;
        std::string out;
        for (const auto& [login, h] : accounts) out += login + "\t" + h + "\n";
        std::string error;
        if (!vandrel::WriteFileAtomic(g_root + "/accounts.txt", out, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    if (!pub_PATH::UseSystemArchiver()) {
        std::fprintf(stderr, "7za not found\n");
        return 1;
    }

    httplib::Server server;
    server.Get("/import_list", Guarded(&ImportList));
    server.Post("/import", Guarded(&Import));
    server.Post("/export", Guarded(&Export));
    server.Get("/update", Guarded(&Update));
    server.set_payload_max_length(512ull << 20);
    const int bound = port == 0 ? server.bind_to_any_port(host.c_str()) : (server.bind_to_port(host.c_str(), port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("listening on http://%s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
