/*
 * Runs the openssl program to write a CA and a server certificate signed by it into one folder,
 * entirely from the constructor. Success is recorded only after the last command, so an unwritable
 * folder or a failed step leaves the object not ok.
 */
#include "TestCa.h"

#include <QDir>
#include <QFile>
#include <QProcess>

TestCa::TestCa(const QString& folder)
    : m_folder(folder.isEmpty() ? m_temp.path() : folder)
{
    QDir().mkpath(m_folder);
    QFile extensions(path("server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return;
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    extensions.close();
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The signing reads the request, the CA pair and the extensions, so it comes last, and &&
    // stops at the first failure.
    m_ok = run(QStringList{"req", "-x509"} + ec
               + QStringList{"-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "30", "-subj",
                             "/CN=quorvel throw-away test CA"})
        && run(QStringList{"req"} + ec
               + QStringList{"-keyout", path("server.key"), "-out", path("server.csr"), "-subj", "/CN=127.0.0.1"})
        && run({"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                "-CAcreateserial", "-out", path("server.pem"), "-days", "30", "-extfile", path("server.ext")});
}

QString TestCa::path(const char* name) const
{
    return QDir(m_folder).filePath(QString::fromLatin1(name));
}

bool TestCa::run(const QStringList& arguments)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is false when openssl cannot start or runs past 30 seconds.
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}
