#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

// nginx with its RTMP module as a real voice server: started on a free loopback port with a
// configuration in a temporary folder, one live application per name given, stopped with the
// object. `available` says whether nginx and the module are installed at all.
class NginxRtmpServer : public QObject {
    Q_OBJECT
public:
    explicit NginxRtmpServer(QObject* parent = nullptr);
    ~NginxRtmpServer() override;

    static QString nginxBinary();
    static QString moduleFile();
    static bool available();

    // Starts and waits until the port accepts connections (at most `timeoutMs`).
    bool start(const QStringList& applications, int timeoutMs = 10000);
    void stop();
    quint16 port() const { return m_port; }
    QString errorLog() const;

private:
    QTemporaryDir m_dir;
    QProcess* m_process = nullptr;
    quint16 m_port = 0;
};
