#pragma once

#include <QObject>
#include <QString>

class DaLaBaServerClass;

// Invitations to a game room between friends, over the loudspeaker channel: sending one from
// the room the user sits in, asking the user about one that came, and entering the room of one
// the user accepted. A child of its channel, whose connection, hooks and client it uses.
class FriendInvitations : public QObject {
    Q_OBJECT
public:
    explicit FriendInvitations(DaLaBaServerClass* channel);

    void invite(int friendId, const QString& friendNick);
    void received(const QString& inviterNick, const QString& roomXml);
    void accept(const QString& roomXml);

private:
    void enterFetchedRoom(const QString& reply, const QString& password);

    DaLaBaServerClass* m_channel;
};
