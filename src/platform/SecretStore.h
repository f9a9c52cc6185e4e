#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

namespace QKeychain {
class Job;
}

// The platform's protected credential store (Secret Service on Linux). Every operation is
// asynchronous and reports once, in the order the operations were asked for (a read after a
// write sees the write); where no store can be reached, reads find nothing and writes report
// failure, so the caller simply does not remember.
class SecretStore : public QObject {
    Q_OBJECT
public:
    explicit SecretStore(const QString& service, QObject* parent = nullptr);
    ~SecretStore() override;

    void write(const QString& key, const QString& secret, std::function<void(bool ok)> done = {});
    void read(const QString& key, std::function<void(std::optional<QString>)> done);
    void remove(const QString& key, std::function<void(bool ok)> done = {});

private:
    // Runs `job` once the jobs before it have finished; `finished` reports it.
    void enqueue(QKeychain::Job* job, std::function<void(QKeychain::Job*)> finished);
    void startNext();

    QString m_service;
    QList<QKeychain::Job*> m_queue;
    bool m_busy = false;
};
