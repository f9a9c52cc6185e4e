#include "app/AlertSlot.h"

#include "platform/Timer.h"

AlertShow* AlertSlot::notify(const QString& message, const QString& title, const QString& type)
{
    AlertShow* open = box();
    if (!open) {
        m_answer.reset();
        m_lines = {message};
        m_box = Alert::show(message, title, type, nullptr, {}, true);
        return m_box;
    }
    // The same notice again only keeps the box up longer.
    if (m_lines.last() != message) {
        m_lines.append(message);
        if (m_lines.size() > MaxLines)
            m_lines.removeFirst();
        // A burst of notices is laid out once a frame, as it stands then.
        open->setMessageSoon(m_lines.join(QLatin1Char('\n')), AlertShow::FrameMs);
    }
    open->timer()->reset();
    open->timer()->start();
    // What it tells now is new, as a new box's would be: on top of any box opened since.
    open->comeOnTop();
    return open;
}

void AlertSlot::close()
{
    if (AlertShow* open = box())
        open->dismiss();
}

AlertShow* AlertSlot::ask(const QString& message, const QString& title, const QString& type, Alert::Callback callback)
{
    AlertShow* open = box();
    if (open && m_answer && type == m_questionType) {
        // The earlier question goes unanswered, as when its time runs out; the box asks this one.
        *m_answer = std::move(callback);
        m_lines = {message};
        if (open->title() != title)
            open->setTitle(title);
        open->setMessageSoon(message);
        if (Timer* timer = open->timer()) {
            timer->reset();
            timer->start();
        }
        // On top, as a new box would be: a box of another kind opened since (the host's start
        // question over a refresh question) would hide the question the player just asked, and
        // his 是 would land on that other box.
        open->comeOnTop();
        return open;
    }
    if (open)
        open->dismiss();
    m_lines = {message};
    m_questionType = type;
    const auto answer = std::make_shared<Alert::Callback>(std::move(callback));
    m_answer = answer;
    m_box = Alert::show(message, title, type, nullptr,
                        [answer](const AlertEvent& event) {
                            if (*answer)
                                (*answer)(event);
                        },
                        true);
    return m_box;
}
