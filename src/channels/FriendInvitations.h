#pragma once

#include <deque>

#include <QObject>
#include <QString>

class DaLaBaServerClass;

// Invitations to a game room between friends, over the loudspeaker channel: sending one from
// the room the user sits in, asking the user about one that came, and entering the room of one
// the user accepted. A child of its channel, whose connection, hooks and client it uses.
//
// Any player may send invitations, as many as they like: one question is on show at a time, the
// others wait for it to close, at most MaxWaiting of them (past it the oldest is dropped), and a
// sender has at most one invitation on show or waiting (a later one replaces the one waiting).
class FriendInvitations : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxWaiting = 8;
    // A nickname is a few characters; a longer one is cut before it goes into the question.
    static constexpr qsizetype MaxNick = 64;

    explicit FriendInvitations(DaLaBaServerClass* channel);

    void invite(int friendId, const QString& friendNick);
    void received(const QString& inviterNick, const QString& roomXml);
    void accept(const QString& roomXml);

private:
    struct Invitation {
        QString inviter;
        QString roomXml;
        QString roomName;
    };

    // Asks about the next waiting invitation, unless a question is on show.
    void askNext();
    void enterFetchedRoom(const QString& reply, const QString& password);

    DaLaBaServerClass* m_channel;
    std::deque<Invitation> m_waiting;  // oldest first
    // The box of the question on show, until it is destroyed, and who sent that invitation.
    QObject* m_box = nullptr;
    QString m_askedInviter;
};
