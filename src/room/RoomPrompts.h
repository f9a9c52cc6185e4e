#pragma once

#include <functional>

#include <QString>

// The message boxes the room screen shows. They sit behind functions so the application's own
// message box can be put in and tests can answer them.
struct RoomPrompts {
    // A notice titled "系统提示" that closes by itself after 5 seconds.
    std::function<void(const QString& message)> alert;
    // A notice with the message only (no title), closing by itself.
    std::function<void(const QString& message)> show;
    // A yes/no question that closes by itself after 5 seconds; `answered` runs only for an answer
    // (true for yes), never when the box closed by itself.
    std::function<void(const QString& message, const QString& title, std::function<void(bool yes)> answered)> ask;
    // A question with "是", "否" and "取消" that closes by itself after 5 seconds; `answered` gets
    // the answer's event type (Alert::YES, Alert::NO or Alert::CANCEL) and never runs when the
    // box closed by itself.
    std::function<void(const QString& message, const QString& title, std::function<void(const QString& answer)> answered)>
        askYesNoCancel;
    // Closes the questions on show unanswered (notices stay): they were asked about a room the
    // player is leaving, and a later answer would act on the next room he enters.
    std::function<void()> closeQuestions;

    // The application's message boxes (Global::alert and Alert::show), over the application
    // window like every box without a parent, at most one of each kind on show (AlertSlot): a
    // later notice joins the one on show, a later question takes its place.
    static RoomPrompts standard();
};
