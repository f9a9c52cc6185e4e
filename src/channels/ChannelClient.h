#pragma once

#include <functional>
#include <span>

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/AmfValue.h"

class NetConnection;

// What the loudspeaker, chat and guide clients share: one RTMP connection reused for every
// connect, the status word and its sentence, the attempt under way, the ordered-close mark,
// the alert for sending while down, and the names through which the service may call in.
class ChannelClient : public QObject {
    Q_OBJECT
public:
    // The sentences of `GetResult` and the tail of the alert for sending while down.
    struct Texts {
        const char* closed;
        const char* rejected;
        const char* failed;
        const char* notYet;
        const char* sendTail;
    };
    using Dispatch = std::function<void(const QString& name, const AmfList& args)>;

    // The most text the lines of one list call (the administrators' ban lists) come to: a real
    // list is a few thousand short entries, far below it.
    static constexpr qsizetype MaxListText = 1024 * 1024;
    // The most lines one list call puts on a page: what a channel page keeps. An earlier entry
    // would be pushed off the page by the later ones before anyone saw it, so it is not built.
    static constexpr qsizetype MaxListLines = 1000;

    ChannelClient(const QString& path, const Texts& texts, QObject* parent);

    // null until the first status, then "Success", "Rejected", "Failed" or "Closed".
    QString state;

    bool Connected() const;
    QString GetResult() const;
    NetConnection* netConnection() const { return m_connection; }
    // Where alerts go; a plain message box unless a test or the shell says otherwise.
    void setAlert(std::function<void(const QString&)> alert) { m_alert = std::move(alert); }
    // A box closes by itself after this long: an alert whose text was shown within it is not
    // opened again, so a service that repeats calls that alert stacks no boxes.
    static constexpr qint64 AlertShownMs = 5000;
    void alert(const QString& message);
    // Whether an attempt is under way (cleared only by a status of the connection).
    bool connecting() const { return m_iscon; }

    // The clock time of a line: hours, minutes and seconds without leading zeros (9:5:7).
    static QString timeText();
    // "The wait in whole seconds" of a pace result: pace - trunc(code / 1000).
    static int waitSeconds(int code, int pace);
    // A rejection's reason: the text of `info.application.message`, or "" when there is none.
    static QString rejectionReason(const AmfValue& info);

protected:
    // Only `names` reach `dispatch`; the service can call nothing else.
    void setServiceCalls(const QStringList& names, Dispatch dispatch);
    // Connects to "rtmp://" + host + path with the arguments, unless an attempt is under way or
    // the host is empty.
    void connectTo(const QString& host, const AmfList& arguments);
    // Closes by order: the mark is set first, so the "Closed" that follows knows it.
    void closeByOrder();
    // Sending while down alerts "由于" + the state's sentence + the tail; true when up.
    bool upOrAlert();
    // `line` cut to the `left` characters a list call may still build, which it spends; the cut
    // keeps whole characters, and a line that is cut spends what is left.
    static QString listLine(const QString& line, qsizetype& left);
    // The entries of a list call that become lines: the last MaxListLines of them.
    static std::span<const AmfValue> listedEntries(const AmfValue& list);
    // One status after the common handling: `code` is the status word it set.
    virtual void statusChanged(const QString& word, const AmfValue& info) = 0;

    bool m_zhudongclose = false;

private:
    void OnConnect(const AmfValue& info);

    NetConnection* m_connection;
    QString m_path;
    Texts m_texts;
    QString m_server;
    bool m_iscon = false;
    QStringList m_calls;
    Dispatch m_dispatch;
    std::function<void(const QString&)> m_alert;
    // The texts of the boxes opened within AlertShownMs, with when: a few of the client's own
    // fixed texts at most.
    QHash<QString, qint64> m_alertsShown;
};
