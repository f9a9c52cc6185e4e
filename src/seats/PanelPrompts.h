#pragma once

#include <functional>

#include <QString>

// The message boxes of the player panel. The room screen hands in its own, so the panel's
// refusals and questions open like every other box of the table; a panel on its own opens the
// application's boxes.
struct PanelPrompts {
    // A notice titled "系统提示" that closes by itself.
    std::function<void(const QString& message)> alert;
    // A yes/no question that closes by itself; `answered` runs only for an answer (true for
    // yes), never when the box closed by itself.
    std::function<void(const QString& message, const QString& title, std::function<void(bool yes)> answered)> ask;

    // The application's boxes (Global::alert and Alert::show), over the application window.
    static PanelPrompts standard();
};
