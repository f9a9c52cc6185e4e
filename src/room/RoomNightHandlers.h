#pragma once

#include <QJsonValue>
#include <QObject>

class Timer;
class roomphone;

// Nightfall and dawn, and the clocks and small services every phase uses: the first night's
// countdown overlay (cupid, werewolves, witch), the large 40-second countdown, the game sounds
// and the seats' action buttons.
class RoomNightHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomNightHandlers(roomphone& room);

    void OnActionBegin(const QJsonValue& data);
    void OnActionEnd(const QJsonValue& data);

    // One sub-phase of the night overlay; `onComplete` ends it (by default the overlay hides).
    using Completion = void (RoomNightHandlers::*)();
    void ShowTimer(const QString& title, int seconds, Completion onComplete = nullptr);
    void OnGroupTimer();
    void OnGroupTimerComplete();
    void AiShenComplete();
    void QuorvelComplete();
    void NvWuComplete();

    void StartCenterTextTimer(int seconds);
    void OnCenterTextTimer();
    void OnCenterTextTimerend();

    void PlaySound(const QString& path);
    void UpdateRoomUserAction();

private:
    // The overlay's timer that just ended lets go of its handlers and is dropped.
    void endSubPhase();
    bool voiceRoom() const;
    void takeSeats(const QJsonArray& users);

    roomphone& m_room;
};
