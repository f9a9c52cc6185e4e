#include "app/ReplyReader.h"

#include <utility>

#include "platform/XmlReadAhead.h"

ReplyReader::ReplyReader(Reading reading)
    : m_reading(std::move(reading))
{
    // One thread: replies are read one at a time, in the order they arrived.
    m_thread.setMaxThreadCount(1);
}

ReplyReader::~ReplyReader()
{
    m_thread.clear();
    m_thread.waitForDone();
    // The receiver goes next, and with it whatever the reading handed back too late.
}

std::shared_ptr<const XmlReadAhead> ReplyReader::readAhead(const QByteArray& body)
{
    return std::make_shared<const XmlReadAhead>(QString::fromUtf8(body));
}

void ReplyReader::complete(const QByteArray& body, ReplyHandler onComplete)
{
    if (!onComplete)
        return; // nobody reads it
    m_waiting.push_back({std::move(onComplete), nullptr, QString()});
    m_thread.start([this, body] {
        // Posted from the one thread in the order read, so handed over in that order too.
        QMetaObject::invokeMethod(
            &m_receiver, [this, ahead = m_reading(body)]() mutable { handOver(std::move(ahead)); }, Qt::QueuedConnection);
    });
}

void ReplyReader::fail(const QString& reason, FailureHandler onFailure)
{
    if (!onFailure)
        return;
    m_waiting.push_back({nullptr, std::move(onFailure), reason});
    m_thread.start([this] { QMetaObject::invokeMethod(&m_receiver, [this] { handOver(nullptr); }, Qt::QueuedConnection); });
}

void ReplyReader::handOver(std::shared_ptr<const XmlReadAhead> ahead)
{
    const Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    // Nothing of the reader is touched after the handler: it may drop the reader.
    if (!next.onComplete) {
        next.onFailure(next.reason);
        return;
    }
    {
        const XmlReadAhead::Offer offer(*ahead);
        next.onComplete(ahead->text());
    }
    // A reading holds an element for each of the reply's tags: freed off the window's thread too.
    QThreadPool::globalInstance()->start([done = std::move(ahead)] {});
}
