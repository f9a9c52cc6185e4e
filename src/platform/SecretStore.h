#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

// The platform's protected credential store (Secret Service on Linux). Every operation is
// asynchronous and reports once; where no store can be reached, reads find nothing and writes
// report failure, so the caller simply does not remember.
class SecretStore : public QObject {
    Q_OBJECT
public:
    explicit SecretStore(const QString& service, QObject* parent = nullptr);

    void write(const QString& key, const QString& secret, std::function<void(bool ok)> done = {});
    void read(const QString& key, std::function<void(std::optional<QString>)> done);
    void remove(const QString& key, std::function<void(bool ok)> done = {});

private:
    QString m_service;
};
