/*
 * Keeps Stationdesk server passwords in the platform keychain through QtKeychain, under one
 * service name built from the installation key. Every operation first calls Available(), which
 * probes the store once and caches the answer. Each read, write or removal then runs one job to
 * its end in a local event loop, so callers get a plain result.
 */
#include "CredentialStore.h"

#include "pub_PATH.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace vandrel {
namespace {

class KeychainStore : public CredentialStore {
public:
    KeychainStore() {
        // Twelve digits: the name under which earlier versions stored it.
        m_service = QStringLiteral("Stationdesk server password ") +
                    QString::fromStdString(pub_PATH::InstallationKey({}, 12));
    }

    bool Available() override {
        if (!m_available) {
            // A read of a name nobody saved tells whether there is a store.
            QKeychain::ReadPasswordJob job(m_service);
            // The job lives on this stack frame, so it must not delete itself once it finishes.
            job.setAutoDelete(false);
            job.setKey(QStringLiteral("probe"));
            Run(job);
            // A missing entry still proves that the store answers. Any other error makes every
            // later call fail at once, without another probe.
            m_available = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
        }
        return *m_available;
    }

    std::optional<std::string> Read(const std::string& login) override {
        if (!Available()) return std::nullopt;
        QKeychain::ReadPasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(QString::fromStdString(login));
        Run(job);
        // A login with no saved password gives nullopt, like any other error.
        if (job.error() != QKeychain::NoError) return std::nullopt;
        return job.textData().toStdString();
    }

    bool Write(const std::string& login, const std::string& password) override {
        if (!Available()) return false;
        QKeychain::WritePasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(QString::fromStdString(login));
        job.setTextData(QString::fromStdString(password));
        Run(job);
        return job.error() == QKeychain::NoError;
    }

    bool Remove(const std::string& login) override {
        if (!Available()) return false;
        QKeychain::DeletePasswordJob job(m_service);
        job.setAutoDelete(false);
        job.setKey(QString::fromStdString(login));
        Run(job);
        // Removing a password that was never saved counts as done.
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }

private:
    static void Run(QKeychain::Job& job) {
        QEventLoop loop;
        bool done = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        job.start();
        // A job that finished inside start() would never quit the loop, so the loop runs only
        // while the job is still pending.
        if (!done) loop.exec();
    }

    QString m_service;
    std::optional<bool> m_available;
};

}  // namespace

std::unique_ptr<CredentialStore> MakePlatformCredentialStore() { return std::make_unique<KeychainStore>(); }

}  // namespace vandrel
