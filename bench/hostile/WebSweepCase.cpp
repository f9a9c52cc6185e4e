/*
 * Runs a method's replies through the reply reader and paints the window as they are handled. The
 * bodies are encoded in `build`, ahead of `feed`.
 */
#include "WebSweepCase.h"

#include <QCoreApplication>

// The base gets a reader that does nothing, because `m_phone`, on whose window the real one is
// made, does not exist until the base is constructed.
WebSweepCase::WebSweepCase(Build build, Reader reader)
    : ReplyCase(std::move(build), [](const QString&) {})
{
    m_read = reader(m_phone.window());
    for (QWidget* screen : m_phone.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        m_phone.show(screen);
    m_phone.settle();
}

qsizetype WebSweepCase::build(qsizetype bytes)
{
    const qsizetype size = ReplyCase::build(bytes);
    m_bodies.clear();
    for (const QString& reply : replies())
        m_bodies << reply.toUtf8();
    return size;
}

void WebSweepCase::feed()
{
    qsizetype handled = 0;
    // The callbacks refer to the local `handled`, so `feed` must not return until each has run;
    // the loop below ensures that by waiting for one callback per body.
    for (const QByteArray& body : std::as_const(m_bodies))
        m_replyReader.complete(body, [this, &handled](const QString& reply) {
            m_read(reply);
            ++handled;
        });
    for (qsizetype painted = 0; painted < m_bodies.size();) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Replies handled in the same turn share one painting: of three, two in one turn and one
        // in the next make two paintings.
        if (handled > painted) {
            m_phone.settle();
            painted = handled;
        }
    }
}
