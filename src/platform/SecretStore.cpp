#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

SecretStore::SecretStore(const QString& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
}

void SecretStore::write(const QString& key, const QString& secret, std::function<void(bool ok)> done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    enqueue(job, [done](QKeychain::Job* finished) {
        if (done)
            done(finished->error() == QKeychain::NoError);
    });
}

void SecretStore::read(const QString& key, std::function<void(std::optional<QString>)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    enqueue(job, [done](QKeychain::Job* finished) {
        auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        if (done)
            done(reader->error() == QKeychain::NoError ? std::optional<QString>(reader->textData()) : std::nullopt);
    });
}

void SecretStore::remove(const QString& key, std::function<void(bool ok)> done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    enqueue(job, [done](QKeychain::Job* finished) {
        if (done)
            done(finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
    });
}

SecretStore::~SecretStore()
{
    // Jobs not started yet can go; the running one must finish in the store's own time (the
    // store's reply would reach a deleted job) and deletes itself then, reporting to nobody.
    qDeleteAll(m_queue);
}

void SecretStore::enqueue(QKeychain::Job* job, std::function<void(QKeychain::Job*)> finished)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text file in place of the store
    connect(job, &QKeychain::Job::finished, this, [this, finished](QKeychain::Job* done) {
        finished(done);
        m_busy = false;
        startNext();
    });
    m_queue.append(job);
    startNext();
}

void SecretStore::startNext()
{
    if (m_busy || m_queue.isEmpty())
        return;
    m_busy = true;
    m_queue.takeFirst()->start();
}
