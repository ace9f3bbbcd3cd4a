// The three server operations of the manager: import of station documents,
// export of the selected one, and the download of a program update. Each
// starts with the login window and moves its files only as 7z archives in
// Tmp/. What an operation changes in the installation it tells by a signal;
// it never reaches into the window that started it.
#pragma once

#include "CredentialStore.h"
#include "UnpackJob.h"

#include <QObject>

#include <memory>
#include <string>

class QWidget;

namespace manager {

class ServerExchange : public QObject {
    Q_OBJECT
public:
    // `window`: the owner of the login, transfer and import windows, which
    // must outlive the exchange.
    ServerExchange(QWidget* window, std::unique_ptr<CredentialStore> store, QObject* parent = nullptr);
    ~ServerExchange() override;

    bool Login();
    void Import();
    void Export(const std::string& code, const std::string& nodeText);
    void Update();

    CredentialStore& Store() { return *m_store; }

signals:
    // Imported station documents are in Data/, while the import window is
    // still open (it closes once this returns).
    void StationsInstalled();

private:
    enum class Outcome {
        Succeeded,
        Failed,   // told by the transfer window, or cancelled
        Refused,  // the unpacking refused the answer: its reason is the job's Error()
    };
    // Runs one request in the transfer window and then, when given, the
    // unpacking of its answer while the window stays open.
    Outcome Transfer(int mode, const std::string& path, const std::string& source, const std::string& destination,
                     UnpackJob* unpack = nullptr);
    // Packs `file` into `archive`; false after a message when the archiver failed.
    bool Pack(const std::string& file, const std::string& archive);

    QWidget* m_window;
    std::unique_ptr<CredentialStore> m_store;
    std::string m_login;
    std::string m_password;  // for this run only, saved or not
};

}  // namespace manager
