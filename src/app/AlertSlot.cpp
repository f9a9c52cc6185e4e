#include "app/AlertSlot.h"

#include "platform/Timer.h"

AlertShow* AlertSlot::notify(const QString& message, const QString& title, const QString& type)
{
    AlertShow* open = box();
    if (!open) {
        m_lines = {message};
        m_box = Alert::show(message, title, type, nullptr, {}, true);
        return m_box;
    }
    // The same notice again only keeps the box up longer.
    if (m_lines.last() != message) {
        m_lines.append(message);
        if (m_lines.size() > MaxLines)
            m_lines.removeFirst();
        // A burst of notices is laid out once, as it stands when the burst is over.
        open->setMessageSoon(m_lines.join(QLatin1Char('\n')));
    }
    open->timer()->reset();
    open->timer()->start();
    return open;
}

AlertShow* AlertSlot::ask(const QString& message, const QString& title, const QString& type, Alert::Callback callback)
{
    if (AlertShow* open = box())
        open->dismiss();
    m_lines = {message};
    m_box = Alert::show(message, title, type, nullptr, std::move(callback), true);
    return m_box;
}
