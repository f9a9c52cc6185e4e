/*
 * Computes the geometry of the room screen's main widgets from its current width and height. The
 * constructor makes this object an event filter on the screen and places everything once, so the
 * controls must already exist; each later resize or show of the screen runs place again.
 */
#include "room/RoomLayout.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

#include "app/Size.h"
#include "room/RoomControls.h"

RoomLayout::RoomLayout(QWidget* screen, RoomControls& controls)
    : QObject(screen)
    , m_screen(screen)
    , m_controls(controls)
{
    screen->installEventFilter(this);
    place();
}

bool RoomLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    // The event is passed on, not swallowed, so the screen still handles it itself.
    return QObject::eventFilter(watched, event);
}

void RoomLayout::place()
{
    const int w = m_screen->width();
    const int h = m_screen->height();
    RoomControls& c = m_controls;
    c._roomphone_Rect1->setGeometry(0, h - Size::GetWidth(65), w, Size::GetWidth(65));
    c._roomphone_VGroup1->setGeometry(0, 0, w, h - Size::GetWidth(62));
    c._roomphone_Group6->setGeometry(0, h - Size::GetWidth(60), w, Size::GetWidth(60));
    // The large countdown: 180 device pixels above the middle, whatever the scale.
    const QSize timer = c.txtTimer1->sizeHint();
    // With a height of 800 the top is 400 - 180 = 220. The label gets at least 200 by 120 pixels,
    // however small its text.
    c.txtTimer1->setGeometry(Size::GetHeight(200), int(h * 0.5 - 180), std::max(timer.width(), 200), std::max(timer.height(), 120));
    c.userpanel->setGeometry(Size::GetWidth(125), Size::GetWidth(200), w - Size::GetWidth(250), h - Size::GetHeight(400));
    c.imgMoon->setGeometry(Size::GetWidth(125), Size::GetWidth(180), Size::GetWidth(250), Size::GetWidth(353));
    c.groupmianban->setGeometry(5, 5, w - 10, h - 5 - Size::GetHeight(62));
}
