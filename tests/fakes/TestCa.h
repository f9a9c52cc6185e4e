#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away certificate authority made with openssl when a test (or the local backend)
// starts, and a server certificate it signed for 127.0.0.1 and localhost. Nothing is committed:
// the keys live in a temporary folder for the life of this object.
class TestCa {
public:
    // Makes the authority under `folder` (a fresh temporary folder when empty).
    explicit TestCa(const QString& folder = QString());

    bool ok() const { return m_ok; }
    QString caFile() const { return path("ca.pem"); }
    QString certFile() const { return path("server.pem"); }
    QString keyFile() const { return path("server.key"); }

private:
    QString path(const char* name) const;
    bool run(const QStringList& arguments);

    QTemporaryDir m_temp;
    QString m_folder;
    bool m_ok = false;
};
