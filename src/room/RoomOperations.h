#pragma once

#include <functional>

#include <QJsonValue>
#include <QString>

// Operations of the room screen that the seats, the voice channel and the game phases provide.
// The room's connection and entry call them by these names; each starts as doing nothing and
// is filled in by the part of the screen that owns it.
struct RoomOperations {
    // The voice channel of a voice room: start with the voice server and the room number; close.
    std::function<void(const QString& server, const QString& roomNumber)> StartConnect;
    std::function<void()> closeVoice;
    // The 18 seat tiles draw `roomusers` (after the viewer's own record was found).
    std::function<void()> drawSeats;
    // Empty the 18 seat tiles.
    std::function<void()> ClearAvatar;
    // The player panel closes, with its shot and succession buttons.
    std::function<void()> hidePlayerPanel;
    // Show the new-moon card in force.
    std::function<void()> ShowMoon;
    // Last words of a seat, after the night or the vote (the status is already set).
    std::function<void(const QJsonValue& data)> StartYiYan;
    // Applies the saved font size to the logs.
    std::function<void()> SetZiTi;
    // Run last by Dispose, for what later parts of the screen hold (their timers, panels).
    std::function<void()> onDispose;

    template <typename F, typename... A>
    static void call(const F& f, A&&... args)
    {
        if (f)
            f(std::forward<A>(args)...);
    }
};
