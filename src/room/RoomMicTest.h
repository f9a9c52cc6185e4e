#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The microphone test before a game in a voice room: the request, and the room server's word on who
// tests, who stopped and why a request was refused. One player tests at a time; the others hear the
// tester as they hear a speaker.
class RoomMicTest : public QObject {
    Q_OBJECT
public:
    explicit RoomMicTest(roomphone& room);

    void BeginTestVideo();
    void OnTestVideo(const QJsonValue& data);
    void OnTestVideoEnd(const QJsonValue& data);
    void OnTestVideoError(const QJsonValue& data);

private:
    // The first seat record of that player, or null.
    const QJsonObject* record(int userId) const;
    void markSeat(const QJsonObject& record, bool speaking);
    bool ownId(int userId) const;

    roomphone& m_room;
    // Whether "过麦" was already on show when the request went out (the player's own speech).
    bool m_endShownBeforeRequest = false;
};
