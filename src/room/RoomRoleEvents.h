#pragma once

#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

class roomphone;

// The special roles' own events: a werewolf's self-reveal and its refusals, the servant taking
// over the dead master's role, the deaths of the dreamer, the love-fool and the monk, the fooled
// player, and the thief's card choice with the table it leaves.
class RoomRoleEvents : public QObject {
    Q_OBJECT
public:
    explicit RoomRoleEvents(roomphone& room);

    void OnZiBao(const QJsonValue& data);
    void OnZiBaoBack(const QJsonValue& data);
    void OnPuRenJiCheng(const QJsonValue& data);
    void OnMengZhongRenSi(const QJsonValue& data);
    void OnQingChiSi(const QJsonValue& data);
    void OnGaoSengSi(const QJsonValue& data);
    void OnYuRen(const QJsonValue& data);
    void OnYouDaoZei(const QJsonValue& data);
    void OnDaoZeiShenFen(const QJsonValue& data);

private:
    // The seat record whose user ID is `userId`; the last one when several match.
    std::optional<QJsonObject> lastWithUserId(int userId) const;
    // A reveal cuts the speech or the last words short: no countdown, no speaking marks, and in a
    // voice room the speaker stops speaking and the others stop listening.
    void endSpeech(int speaker);

    roomphone& m_room;
};
