/*
 * Many asks share one queued call through a flag; a call that finds it cleared does nothing.
 */
#include "platform/OncePerTurn.h"

#include <QMetaObject>
#include <QObject>

OncePerTurn::OncePerTurn(QObject* context, std::function<void()> work)
    : m_context(context)
    , m_work(std::move(work))
{
}

void OncePerTurn::ask()
{
    if (m_due)
        return;
    m_due = true;
    QMetaObject::invokeMethod(m_context, [this] { runDue(); }, Qt::QueuedConnection);
}

void OncePerTurn::runDue()
{
    if (!m_due)
        return;
    // Cleared first, so work that asks again is queued anew.
    m_due = false;
    m_work();
}
