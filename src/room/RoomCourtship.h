#pragma once

#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

class roomphone;

// The playful side parts the server hands out at a game's start: the suitor courts a player,
// who may accept or refuse, and the rascal flirts with one. The server decides everything; the
// table sends the requests and the answer and writes each outcome, in the first person for the
// player concerned and in the third person for everybody else.
class RoomCourtship : public QObject {
    Q_OBJECT
public:
    explicit RoomCourtship(roomphone& room);

    // Requests on the seat record of the player courted or flirted with.
    void QiuAi(const QJsonObject& user);
    void TiaoXi(const QJsonObject& user);

    void OnQiuAi(const QJsonValue& data);
    void OnQiuAiJieShou(const QJsonValue& data);
    void OnQiuAiJuJue(const QJsonValue& data);
    void OnQiuAiLose(const QJsonValue& data);
    void OnTiaoXi(const QJsonValue& data);
    void OnTiaoXiLose(const QJsonValue& data);

private:
    // The pair of a command: the actor's and the target's names (escaped for a line), when the
    // seat list holds them, and whether the viewer is the actor or the target.
    struct Pair {
        std::optional<QString> actor;
        std::optional<QString> target;
        // The actor's name as written, for a message box, which shows plain text.
        QString actorPlain;
        bool viewerActs = false;
        bool viewerTargeted = false;
    };
    Pair pairOf(const QJsonObject& data) const;
    void request(const QString& command, const QJsonObject& user, const QString& line);
    void bothChannels(const QString& line);

    roomphone& m_room;
};
