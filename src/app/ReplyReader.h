#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "app/Global.h"

class XmlReadAhead;

// The web service's replies, read off the window's thread: a body is decoded and read as XML
// (XmlReadAhead) on a thread of the reader's own, and its handler then runs on the window's
// thread with that reading offered to the parses it makes, so a megabyte of reply costs the
// window a walk over its elements, not a read of its characters. Whatever the handlers are
// handed reaches them in the order it was handed over, as the replies and failures arrived:
// failures wait their turn behind the replies before them. Dropping the reader waits for the
// reading in progress and drops everything not yet handed back.
class ReplyReader {
public:
    // What is made of a body on the reader's thread.
    using Reading = std::function<std::shared_ptr<const XmlReadAhead>(const QByteArray& body)>;

    explicit ReplyReader(Reading reading = readAhead);
    ~ReplyReader();
    ReplyReader(const ReplyReader&) = delete;
    ReplyReader& operator=(const ReplyReader&) = delete;

    // On the window's thread, as a reply arrives; a reply or failure without a handler is
    // dropped at once.
    void complete(const QByteArray& body, ReplyHandler onComplete);
    // On the window's thread, as a failure arrives.
    void fail(const QString& reason, FailureHandler onFailure);

    // The body as UTF-8 text, read as XML.
    static std::shared_ptr<const XmlReadAhead> readAhead(const QByteArray& body);

private:
    // A handler waiting for its turn; the handlers stay on the window's thread.
    struct Waiting {
        ReplyHandler onComplete;
        FailureHandler onFailure;
        QString reason;
    };
    // On the window's thread: the next waiting handler gets what was read for it (a failure's,
    // nothing).
    void handOver(std::shared_ptr<const XmlReadAhead> ahead);

    const Reading m_reading;
    std::deque<Waiting> m_waiting; // in the order handed over
    // Lives on the window's thread: what the readings are handed back to. Declared before the
    // thread so that it outlives the reading in progress.
    QObject m_receiver;
    QThreadPool m_thread;
};
