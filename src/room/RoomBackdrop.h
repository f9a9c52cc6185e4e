#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A filled rectangle with a thin border and optional rounded corners, drawn behind a group of
// the room screen. It takes no taps.
class RoomBackdrop : public QWidget {
    Q_OBJECT
public:
    RoomBackdrop(QWidget* parent, QColor fill, QColor stroke, int weight, int radius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_stroke;
    int m_weight;
    int m_radius;
    // The shape as drawn at the present size.
    QPixmap m_drawn;
};
