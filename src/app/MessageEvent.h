#pragma once

#include <QString>
#include <QVariant>

// What a real-time channel hands to the screens: a type ("newmessage", "newchat", …) and the
// channel's own payload.
struct MessageEvent {
    MessageEvent(const QString& type, const QVariant& message, bool bubbles = false, bool cancelable = false)
        : type(type), Message(message), bubbles(bubbles), cancelable(cancelable)
    {
    }

    QString type;
    QVariant Message;
    bool bubbles;
    bool cancelable;
};
