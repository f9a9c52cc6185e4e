#pragma once

#include <QObject>

struct RoomControls;
class QWidget;

// Places the room screen's seven root children whenever the screen changes size: the bottom
// strip and the button bar on the bottom edge, the main column above the bar, the large
// countdown, player panel and new-moon picture where they float, and the side panel inset 5
// pixels from the left, right and top. Only the panel's size and the countdown's top follow the
// screen; everything else is sized once, from `Size`.
class RoomLayout : public QObject {
    Q_OBJECT
public:
    RoomLayout(QWidget* screen, RoomControls& controls);

    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_screen;
    RoomControls& m_controls;
};
