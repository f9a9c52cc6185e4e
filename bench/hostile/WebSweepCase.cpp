#include "WebSweepCase.h"

#include <QCoreApplication>

#include "app/Global.h"

WebSweepCase::WebSweepCase(QString method, Build build, Reader reader)
    : ReplyCase(std::move(build), [](const QString&) {})
    , m_method(std::move(method))
{
    m_host.serveTheClient();
    m_read = reader(m_phone.window());
    for (QWidget* screen : m_phone.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        m_phone.show(screen);
    m_phone.settle();
}

qsizetype WebSweepCase::build(qsizetype bytes)
{
    const qsizetype size = ReplyCase::build(bytes);
    QByteArrayList bodies;
    for (const QString& reply : replies())
        bodies << reply.toUtf8();
    m_host.setReplies(bodies);
    return size;
}

void WebSweepCase::feed()
{
    const qsizetype count = replies().size();
    qsizetype handled = 0;
    for (qsizetype i = 0; i < count; ++i)
        Global::GetService1(
            m_method,
            [this, &handled](const QString& reply) {
                m_read(reply);
                ++handled;
            },
            [](const QString& reason) { qFatal("a reply did not come: %s", qPrintable(reason)); },
            {QStringLiteral("n=%1").arg(i)});
    for (qsizetype painted = 0; painted < count;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (handled > painted) {
            m_phone.settle();
            painted = handled;
        }
    }
}
