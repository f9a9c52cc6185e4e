#pragma once

#include <deque>

#include <QList>
#include <QObject>

#include "app/MessageEvent.h"

class MyLabel;
class QTimer;
class QWidget;
class Timer;

// The message ticker over every screen: loudspeaker lines, private messages to the signed-in
// user and friend-online notices, each moving once from the right edge of the host view to just
// beyond its left edge in 10 s, on the next of the slots that cycle down the view. The host is
// the first view; the ticker listens to the loudspeaker channel (GlobalObject::dlbserver()).
//
// At most MaxMoving lines move at once, each on a label of its own; a new one pushes the oldest
// off and takes its label over, so the ticker never holds more labels than it shows. Lines that
// arrive while all of them move wait as plain text for at most WaitMs, and only the newest
// MaxMoving of those wait: a flood of thousands lays out only what is shown.
class MessageTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int MoveMs = 10000;
    static constexpr int FrameMs = 16;
    static constexpr int NarrowWidth = 400;
    // Far more lines than the slots show apart in the 10 s one moves: a flood of lines pushes
    // the oldest off instead of piling up labels without end.
    static constexpr int MaxMoving = 64;
    // How long lines that arrived while every label moves wait, at most, before they move: a
    // burst that comes in many reads lays out only the newest lines of each wait.
    static constexpr int WaitMs = 100;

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
    // How many lines wait for the event loop to turn before they move.
    int waiting() const { return int(m_waiting.size()); }

    int dlbposemin = 0;
    int dlbjuli = 0;
    int dlbposmax = 0;
    int dlbpos = 0;

private:
    struct Text {
        QString text;
        bool html = false;
        int width = 0;
        quint32 color = 0;
    };
    struct Line {
        MyLabel* label = nullptr;
        qint64 start = 0;
        int xFrom = 0;
        int xTo = 0;
    };

    void showLine(Text text);
    // Sets the waiting lines moving, oldest first.
    void startWaiting();
    void startLine(const Text& text);
    void step();

    QWidget* m_host;
    QList<Line> m_lines;  // oldest first
    std::deque<Text> m_waiting;  // oldest first, at most MaxMoving
    // One frame timer moves every line.
    Timer* m_frame;
    // Real time, like the reads it gathers lines from: the waiting lines move when it fires.
    QTimer* m_start;
};
