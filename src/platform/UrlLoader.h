#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

class Transfer;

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
// Transfers go in one of two lanes, each on kept connections: web-service calls and pages never
// wait behind pictures. Pictures run at most `PicturesAtOnce` at a time, with at most
// `PicturesWaiting` waiting; a newer picture pushes out the oldest waiting one, which fails: in a
// flood, the newest request is the one for what the screen shows now.
// Loading again, or destroying the loader, cancels its transfer: nothing of it is delivered, a
// waiting one is never sent, and a running one ends with its reply on its kept connection, or is
// aborted if it has not ended within a couple of seconds.
class UrlLoader : public QObject {
    Q_OBJECT
public:
    enum class Lane { Service, Picture };

    explicit UrlLoader(QObject* parent = nullptr, Lane lane = Lane::Service);
    ~UrlLoader() override;

    void load(const QString& url);
    const UrlResult& result() const { return m_result; }
    // Text of the reply, as the completion handlers read it.
    QString data() const { return m_result.text(); }

    // The largest body accepted; a larger one ends as a failure.
    static constexpr qint64 MaxBodyBytes = 8 * 1024 * 1024;
    static constexpr int PicturesAtOnce = 4;
    // Every seat of a full table, the avatar shop's tiles and the new-moon card, with room to spare.
    static constexpr int PicturesWaiting = 48;
    // An extra PEM file of trusted CAs (the test backends' throw-away CA); empty for none.
    static void setExtraCaFile(const QString& path);
    static QByteArray requestTarget(const QString& url);

    // The same GET for a caller that takes the outcome on the lane's own thread, where it is
    // handed over once unless cancelled first (a picture's bytes go from there straight to its
    // decoder, not through the window's thread).
    static std::shared_ptr<Transfer> startTransfer(Lane lane, const QString& url,
                                                   std::function<void(const UrlResult&)> delivery);
    // Once this returns, the transfer's outcome is not handed over.
    static void cancelTransfer(Lane lane, const std::shared_ptr<Transfer>& transfer);

signals:
    void complete();
    void ioError(const QString& reason);

private:
    void cancel();
    void finish(const UrlResult& result);

    const Lane m_lane;
    std::shared_ptr<Transfer> m_transfer;
    quint64 m_loads = 0; // tells the last load's outcome from those of the loads before it
    UrlResult m_result;
};
