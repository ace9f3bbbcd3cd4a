#include "CredentialStore.h"

#include "pub_PATH.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace manager {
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
            // One that does not answer in time counts as none for the rest
            // of the run, so that the login window never waits on it.
            const Outcome probe = Run(new QKeychain::ReadPasswordJob(m_service), QStringLiteral("probe"));
            m_available = probe.done && (probe.error == QKeychain::NoError || probe.error == QKeychain::EntryNotFound);
        }
        return *m_available;
    }

    std::optional<std::string> Read(const std::string& login) override {
        if (!Available()) return std::nullopt;
        const Outcome read = Run(new QKeychain::ReadPasswordJob(m_service), QString::fromStdString(login));
        if (!read.done || read.error != QKeychain::NoError) return std::nullopt;
        return read.text.toStdString();
    }

    bool Write(const std::string& login, const std::string& password) override {
        if (!Available()) return false;
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setTextData(QString::fromStdString(password));
        const Outcome written = Run(job, QString::fromStdString(login));
        return written.done && written.error == QKeychain::NoError;
    }

    bool Remove(const std::string& login) override {
        if (!Available()) return false;
        const Outcome removed = Run(new QKeychain::DeletePasswordJob(m_service), QString::fromStdString(login));
        return removed.done && (removed.error == QKeychain::NoError || removed.error == QKeychain::EntryNotFound);
    }

private:
    struct Outcome {
        bool done = false;  // false: the store did not answer in time
        QKeychain::Error error = QKeychain::OtherError;
        QString text;  // of a read
    };

    // Runs `job` (which deletes itself once it has finished) for `key`, and
    // waits a few seconds at most: a keyring waiting for a prompt nobody
    // sees, or a bus that does not answer, is given up on. A job given up on
    // finishes, if ever, on its own.
    static Outcome Run(QKeychain::Job* job, const QString& key) {
        job->setAutoDelete(true);
        job->setKey(key);
        Outcome outcome;
        QEventLoop loop;
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
            outcome.done = true;
            outcome.error = finished->error();
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished)) outcome.text = read->textData();
            loop.quit();
        });
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        job->start();
        if (!outcome.done) loop.exec();
        // The connection goes with the loop: a job that finishes later
        // touches nothing of this call.
        return outcome;
    }
    static constexpr int kAnswerMs = 5000;

    QString m_service;
    std::optional<bool> m_available;
};

}  // namespace

std::unique_ptr<CredentialStore> MakePlatformCredentialStore() { return std::make_unique<KeychainStore>(); }

}  // namespace manager
