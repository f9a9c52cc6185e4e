#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

SecretStore::SecretStore(const QString& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
}

void SecretStore::write(const QString& key, const QString& secret, std::function<void(bool ok)> done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text file in place of the store
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* finished) {
        if (done)
            done(finished->error() == QKeychain::NoError);
    });
    job->start();
}

void SecretStore::read(const QString& key, std::function<void(std::optional<QString>)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* finished) {
        auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (done)
            done(reader->error() == QKeychain::NoError ? std::optional<QString>(reader->textData()) : std::nullopt);
    });
    job->start();
}

void SecretStore::remove(const QString& key, std::function<void(bool ok)> done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* finished) {
        if (done)
            done(finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
    });
    job->start();
}
