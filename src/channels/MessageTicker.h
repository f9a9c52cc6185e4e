#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "app/MessageEvent.h"

class MyLabel;
class QWidget;
class Timer;

// The message ticker over every screen: loudspeaker lines, private messages to the signed-in
// user and friend-online notices, each a label of its own that moves once from the right edge
// of the host view to just beyond its left edge in 10 s, on the next of the slots that cycle
// down the view. The host is the first view; the ticker listens to the loudspeaker channel
// (GlobalObject::dlbserver()). At most MaxMoving lines move at once; a new one pushes the oldest off.
class MessageTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int MoveMs = 10000;
    static constexpr int FrameMs = 16;
    static constexpr int NarrowWidth = 400;
    // Far more lines than the slots show apart in the 10 s one moves: a flood of lines pushes
    // the oldest off instead of piling up labels and timers without end.
    static constexpr int MaxMoving = 64;

    // `subscribe`: listen to the channel's loudspeaker lines and private messages (the host
    // decides from the settings at its creation); friend-online notices always arrive.
    explicit MessageTicker(QWidget* host, bool subscribe = true);

    // Places the slots from the host's height (creation-complete).
    void arrange();

    void OnNewDLBMessage(const MessageEvent& event);
    void OnNewChat(const MessageEvent& event);
    void ShangXian(const QString& name);

    // The labels moving now, oldest first.
    QList<MyLabel*> lines() const;

    int dlbposemin = 0;
    int dlbjuli = 0;
    int dlbposmax = 0;
    int dlbpos = 0;

private:
    struct Line {
        QPointer<MyLabel> label;
        Timer* timer = nullptr;
        qint64 start = 0;
        int xFrom = 0;
        int xTo = 0;
    };

    void showLine(const QString& text, bool html, int width, quint32 color);
    void step(Timer* timer);
    void removeLine(qsizetype index);

    QWidget* m_host;
    QList<Line> m_lines;
};
