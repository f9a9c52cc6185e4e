#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The outcome of one HTTP(S) GET: the body on success, a reason on failure. Never both.
struct UrlResult {
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString error;

    QString text() const { return QString::fromUtf8(body); }
};

// One HTTP(S) GET. The request target goes out exactly as built: only bytes that cannot stand in
// a request line (space, controls, non-ASCII) are percent-encoded; everything else, "%uXXXX"
// escapes included, is sent untouched. TLS is always verified, against the system's CAs plus the
// optional extra CA file. Redirects are followed up to 5 hops, never into a loop and never from
// HTTPS to plain HTTP; any of those ends as a failure. The transfer runs off the UI thread and ends in exactly one of
// `complete` or `ioError`, delivered on the thread that owns the loader.
class UrlLoader : public QObject {
    Q_OBJECT
public:
    explicit UrlLoader(QObject* parent = nullptr);

    void load(const QString& url);
    const UrlResult& result() const { return m_result; }
    // Text of the reply, as the completion handlers read it.
    QString data() const { return m_result.text(); }

    // The largest body accepted; a larger one ends as a failure.
    static constexpr qint64 MaxBodyBytes = 8 * 1024 * 1024;
    // An extra PEM file of trusted CAs (the test backends' throw-away CA); empty for none.
    static void setExtraCaFile(const QString& path);
    static QByteArray requestTarget(const QString& url);

signals:
    void complete();
    void ioError(const QString& reason);

private:
    void finish(const UrlResult& result);
    UrlResult m_result;
};
