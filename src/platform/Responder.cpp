/*
 * Passes each answer on to its matching handler, and quietly drops it when that handler was left
 * empty.
 */
#include "platform/Responder.h"

Responder::Responder(Handler result, Handler status)
    : m_result(std::move(result))
    , m_status(std::move(status))
{
}

void Responder::onResult(const AmfValue& value) const
{
    if (m_result)
        m_result(value);
}

void Responder::onStatus(const AmfValue& info) const
{
    if (m_status)
        m_status(info);
}
