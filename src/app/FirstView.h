#pragma once

#include <memory>

#include <QString>

class QWidget;
class RoomRecord;

// What the screens reach of the first view that holds them all: its sign-in steps and their
// sibling screens. Screens get it at construction; the first view `views::main` is the real one
// and tests put a recorder in its place.
class FirstView {
public:
    virtual ~FirstView() = default;

    virtual void LoginSuccess() = 0;
    virtual void LoginOut() = 0;
    virtual void ReLogin() = 0;

    // The screens as widgets, for their visibility.
    virtual QWidget* loginview() const = 0;
    virtual QWidget* homeview() const = 0;
    virtual QWidget* regview() const = 0;
    virtual QWidget* roomview() const = 0;
    virtual QWidget* mianbanview() const = 0;

    // Entering a screen through its own Show.
    virtual void showLogin() = 0;
    virtual void showLobby() = 0;
    virtual void showRegistration() = 0;
    virtual void showRoom(const std::shared_ptr<RoomRecord>& room) = 0;
    // The system panel over the lobby or the room, on the sub-panel named by `key` (empty: the
    // one shown last).
    virtual void showSystemPanel(const QString& key) = 0;
    // Leaves the room for the lobby, unless the room refuses (then false).
    virtual bool leaveRoom() = 0;
};
