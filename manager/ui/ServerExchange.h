// The three server operations of the manager: import of station documents,
// export of the selected one, and the download of a program update. Each
// starts with the login window and moves its files only as 7z archives in
// Tmp/.
#pragma once

#include "CredentialStore.h"

#include <memory>
#include <string>

class frm_MAIN;
class QWidget;

class ServerExchange {
public:
    ServerExchange(frm_MAIN& main, std::unique_ptr<vandrel::CredentialStore> store);
    ~ServerExchange();

    bool Login();
    void Import();
    void Export(const std::string& code, const std::string& nodeText);
    void Update();

    vandrel::CredentialStore& Store() { return *m_store; }

private:
    // Runs one request in the transfer window; true when it succeeded.
    bool Transfer(int mode, const std::string& path, const std::string& source, const std::string& destination);
    // Packs `file` into `archive`; false after a message when the archiver failed.
    bool Pack(const std::string& file, const std::string& archive);

    frm_MAIN& m_main;
    std::unique_ptr<vandrel::CredentialStore> m_store;
    std::string m_login;
    std::string m_password;  // for this run only, saved or not
};
