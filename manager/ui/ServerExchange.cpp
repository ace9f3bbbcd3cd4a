#include "ServerExchange.h"

#include "ExchangeFiles.h"
#include "Number.h"
#include "UpdatePackage.h"
#include "cls_XMLHTTP_FileTransfer.h"
#include "frm_IMPORT.h"
#include "frm_LOGIN.h"
#include "frm_TRANSFER.h"
#include "pub_CONV.h"
#include "pub_INI.h"
#include "ReasonMessages.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"


#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace manager {

ServerExchange::ServerExchange(QWidget* window, std::unique_ptr<CredentialStore> store, QObject* parent)
    : QObject(parent), m_window(window), m_store(std::move(store)) {}

ServerExchange::~ServerExchange() = default;

bool ServerExchange::Pack(const std::string& file, const std::string& archive) {
    const int exitCode = pub_SHELL::PackArchive(file, archive);
    if (exitCode == 0) return true;
    // Told by the main window's message whichever window is open above it.
    pub_LANG::Present(pub_LANG::LookupMessage(pub_LANG::FormNode("frm_MAIN"), 10, file,
                                              "7za: " + std::to_string(exitCode)));
    return false;
}

bool ServerExchange::Login() {
    frm_LOGIN window(*m_store, m_window);
    // A password typed earlier in this run serves again without being saved.
    window.Remember(m_login, m_password);
    if (window.exec() != QDialog::Accepted) return false;
    m_login = window.LoginName();
    m_password = window.Password();
    return true;
}

ServerExchange::Outcome ServerExchange::Transfer(int mode, const std::string& path, const std::string& source,
                                                 const std::string& destination, UnpackJob* unpack) {
    cls_XMLHTTP_FileTransfer transfer;
    transfer.BaseUrl = pub_INI::GetIni("Stationdesk", "Url");
    transfer.Url = path;
    transfer.Login = m_login;
    transfer.Password = m_password;
    transfer.SrcFilePath = source;
    transfer.DestFilePath = destination;
    // A relative file is one of the installation.
    const std::string caFile = pub_INI::GetIni("Stationdesk", "CaFile");
    transfer.CaFile = caFile.empty() || std::filesystem::path(caFile).is_absolute()
                          ? caFile
                          : pub_PATH::InstalledFile(pub_PATH::BasePath() + caFile);
    // What a server may send is bounded: MaxAnswerMB of the settings, 256 MB
    // when unset.
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const auto mb = vandrel::number::ParseInteger(pub_INI::GetIni("Stationdesk", "MaxAnswerMB"));
    transfer.MaxAnswerBytes = (mb && *mb > 0 && *mb < (INT64_MAX / kMegabyte) ? *mb : 256) * kMegabyte;
    // A server that stops sending, or sends a byte now and then, is given up:
    // IdleTimeoutSeconds (60) without a byte, or less than MinBytesPerSecond
    // (256) over MinRateSeconds (60); 0 switches either off.
    auto setting = [](const char* key, long fallback) {
        const auto v = vandrel::number::ParseInteger(pub_INI::GetIni("Stationdesk", key));
        return v && *v >= 0 && *v <= 86400 * 7 ? static_cast<long>(*v) : fallback;
    };
    transfer.IdleTimeoutSeconds = static_cast<int>(setting("IdleTimeoutSeconds", 60));
    transfer.MinBytesPerSecond = setting("MinBytesPerSecond", 256);
    transfer.MinRateSeconds = static_cast<int>(setting("MinRateSeconds", 60));
    // The login and password go in the request: over plain HTTP only to this
    // machine, unless the administrator has decided otherwise.
    transfer.AllowPlainHttp = pub_INI::GetIni("Stationdesk", "AllowPlainHttp") == "1";
    frm_TRANSFER window(transfer, mode, m_window, unpack);
    window.exec();
    if (window.Succeeded()) return Outcome::Succeeded;
    return unpack && unpack->Finished() && !window.Cancelled() ? Outcome::Refused : Outcome::Failed;
}

void ServerExchange::Import() {
    if (!Login()) return;
    const std::string tmp = pub_PATH::TmpPath();
    const std::string archive = tmp + "ImportList " + pub_CONV::FileStamp() + ".7z";
    const std::string listPath = tmp + "import_list.xml";
    UnpackJob unpack([&](vandrel::UnpackWatch& watch, std::string& error) {
        return TakeImportList(archive, listPath, error, &watch);
    });
    const Outcome got = Transfer(1, pub_INI::GetIni("Stationdesk", "UrlImportList"), "", archive, &unpack);
    std::string error = unpack.Error();
    // A list that cannot be read (or carries a document type) is told, not
    // shown as an empty window.
    ImportList readable;
    if (got != Outcome::Succeeded || !readable.Load(listPath, error)) {
        // What was refused does not wait in Tmp/ for the launcher's next start.
        std::remove(archive.c_str());
        std::remove(listPath.c_str());
        if (got != Outcome::Failed) pub_LANG::ShowReason(8, error);
        return;
    }
    frm_IMPORT window(listPath, [&](const std::vector<std::string>& ticked) {
        const std::string stamp = pub_CONV::FileStamp();
        const std::string forServer = tmp + "ImportListForServer " + stamp + ".7z";
        const std::string answer = tmp + "Import " + stamp + ".7z";
        if (!Pack(listPath, forServer)) return false;
        std::vector<std::string> installed;
        UnpackJob install([&](vandrel::UnpackWatch& watch, std::string& why) {
            return InstallStations(answer, pub_PATH::DataPath(), tmp, ticked, installed, why, &watch);
        });
        const Outcome got = Transfer(2, pub_INI::GetIni("Stationdesk", "UrlImport"), forServer, answer, &install);
        if (got != Outcome::Succeeded) {
            std::remove(answer.c_str());
            // Of the import window, which is open.
            if (got == Outcome::Refused) pub_LANG::ShowReason(2, install.Error());
            return false;
        }
        emit StationsInstalled();
        return true;
    }, m_window);
    window.exec();
}

void ServerExchange::Export(const std::string& code, const std::string& nodeText) {
    if (pub_LANG::ShowMessage(2, nodeText) != pub_LANG::kYes) return;
    if (!Login()) return;
    const std::string archive = pub_PATH::TmpPath() + "Export " + pub_CONV::FileStamp() + ".7z";
    // The document goes as it is on disk, whatever its lock flag says.
    if (!Pack(pub_PATH::StationFilePath(code), archive)) return;
    if (Transfer(2, pub_INI::GetIni("Stationdesk", "UrlExport"), archive, "") != Outcome::Succeeded) return;
    pub_LANG::ShowMessage(3, nodeText);
}

void ServerExchange::Update() {
    if (!Login()) return;
    const std::string archive = pub_PATH::TmpPath() + "Update " + pub_CONV::FileStamp() + ".7z";
    // Checked as it arrives, so that what would be refused at the next start
    // is refused now and never announced.
    const std::string base = pub_PATH::BasePath();
    UnpackJob check([&](vandrel::UnpackWatch& watch, std::string& refused) {
        return vandrel::update::Check(archive, base, base + vandrel::update::kPublicKeyFile, refused, &watch);
    });
    const Outcome got = Transfer(1, pub_INI::GetIni("Stationdesk", "UrlUpdate"), "", archive, &check);
    if (got != Outcome::Succeeded) {
        std::remove(archive.c_str());
        if (got == Outcome::Refused) pub_LANG::ShowReason(7, check.Error());
        return;
    }
    pub_INI::SetIni("Stationdesk", "UpdateFile", archive);
    pub_LANG::ShowMessage(13);
}

}  // namespace manager
