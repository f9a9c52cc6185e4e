#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

class roomphone;
class RoomSelectionHandlers;

// The viewer's night action as the table checks and sends it (one a night, the werewolves' and
// the cupid's time windows on the injected clock, the dead village chief, the cupid's pair), the
// server's answer to it with the night flags corrected, a teammate's choice and the cupid's
// lovers as the server tells them, and the gifts sent from the gift panels.
class RoomActionHandlers : public QObject {
    Q_OBJECT
public:
    RoomActionHandlers(roomphone& room, RoomSelectionHandlers& selections);

    static QString GetActionName(int action);

    void DoAction(int action, int targetId, int position, int position1);
    void SendGift(int targetUserId, const QJsonObject& gift);
    void SendSuperGift(int targetUserId, const QJsonObject& gift);
    void OnActionBack(const QJsonValue& data);
    void OnAction(const QJsonValue& data);

private:
    // The kill window of the current night, in whole seconds since it began.
    bool killAllowed(int seconds) const;
    void send(int action, int targetId, int position, int position1);
    void sendGift(const QString& command, int targetUserId, const QJsonObject& gift);

    roomphone& m_room;
    RoomSelectionHandlers& m_selections;
};
