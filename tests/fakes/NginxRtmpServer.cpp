/*
 * Runs a real nginx with its RTMP module as a child process on loopback. start() finds a port,
 * writes a configuration into m_dir, launches nginx and returns true once the port accepts a
 * connection. After a failed start the process object may still exist; stop(), which the
 * destructor also calls, ends and deletes it. Call stop() before starting again, as m_process
 * holds one process.
 */
#include "NginxRtmpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

NginxRtmpServer::NginxRtmpServer(QObject* parent)
    : QObject(parent)
{
}

NginxRtmpServer::~NginxRtmpServer()
{
    stop();
}

QString NginxRtmpServer::nginxBinary()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (!found.isEmpty())
        return found;
    // /usr/sbin is often not in an ordinary user's PATH, so it is tried separately.
    return QFile::exists(QStringLiteral("/usr/sbin/nginx")) ? QStringLiteral("/usr/sbin/nginx") : QString();
}

QString NginxRtmpServer::moduleFile()
{
    for (const char* path : {"/usr/lib/nginx/modules/ngx_rtmp_module.so", "/usr/share/nginx/modules/ngx_rtmp_module.so"})
        if (QFile::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    return QString();
}

bool NginxRtmpServer::available()
{
    return !nginxBinary().isEmpty() && !moduleFile().isEmpty();
}

QString NginxRtmpServer::errorLog() const
{
    QFile file(m_dir.filePath(QStringLiteral("error.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool NginxRtmpServer::start(const QStringList& applications, int timeoutMs)
{
    if (!available() || !m_dir.isValid())
        return false;
    {
        // Listening without a port makes the system choose a free one. The inner scope closes the
        // probe before nginx has to bind the same port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost))
            return false;
        m_port = probe.serverPort();
    }
    QString apps;
    for (const QString& app : applications)
        apps += QStringLiteral("    application %1 {\n      live on;\n    }\n").arg(app);
    // With the daemon and master process off, nginx stays the very process that QProcess started,
    // so its state can be watched and stop() reaches it. The first arg() fills %1 and %2 together,
    // then the port goes into %3 and the application blocks into %4.
    const QString conf = QStringLiteral(
                             "daemon off;\nmaster_process off;\nworker_processes 1;\npid %1/nginx.pid;\n"
                             "error_log %1/error.log info;\nload_module %2;\n"
                             "events {\n  worker_connections 64;\n}\n"
                             "rtmp {\n  server {\n    listen 127.0.0.1:%3;\n    chunk_size 4096;\n%4  }\n}\n")
                             .arg(m_dir.path(), moduleFile())
                             .arg(m_port)
                             .arg(apps);
    QFile file(m_dir.filePath(QStringLiteral("nginx.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(conf.toUtf8());
    file.close();

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(nginxBinary(), {QStringLiteral("-p"), m_dir.path(), QStringLiteral("-e"),
                                     m_dir.filePath(QStringLiteral("error.log")), QStringLiteral("-c"), file.fileName()});
    if (!m_process->waitForStarted(timeoutMs))
        return false;
    // The deadline starts after the launch wait, so start() can take roughly twice timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // An nginx that has already exited, for instance over its configuration, ends the wait at
        // once.
        if (m_process->state() != QProcess::Running)
            return false;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        // A running process may not be listening yet; only an accepted connection proves it is.
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void NginxRtmpServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // A polite end gets three seconds before the kill, which gets three more, so stop() blocks
        // for about six seconds at most.
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    delete m_process;
    m_process = nullptr;
}
