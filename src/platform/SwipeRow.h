#pragma once

#include <QPoint>
#include <QScrollArea>

class QAbstractButton;

// A row that scrolls sideways as on a phone: a drag moves it (a drag that started on a button
// does not tap it), a vertical wheel moves it too (mice have no horizontal wheel), and a small
// arrow at either edge says that more of the row lies past it (a tap on the arrow turns a page).
class SwipeRow : public QScrollArea {
    Q_OBJECT
public:
    explicit SwipeRow(QWidget* parent = nullptr);

    // Takes the row's content; its buttons are watched for drags.
    void setRow(QWidget* row);
    // How far a press must move before it counts as a drag, in pixels.
    static constexpr int DragThreshold = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watch(QObject* object);
    void updateCues();
    bool scrollBy(int pixels);

    QWidget* m_leftCue;
    QWidget* m_rightCue;
    QPoint m_pressAt;
    int m_pressValue = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};
