#pragma once

#include <QObject>

class roomphone;

// The phase countdown and the speaking turn: the seconds left in the information bar, the end of
// the own speech, last words or microphone test, and the silence penalty of text rooms (a speaker
// who lets 30 seconds pass without writing is reported and loses the turn).
class RoomTurnHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomTurnHandlers(roomphone& room);

    // Restarts the one countdown of the current phase with `seconds` ticks of one second.
    void StartTimer(int seconds);
    void OnTimer();
    void OnTimerStop();
    void EndFaYan();
    void HeiMai();

private:
    bool ownTurn(bool lastWords) const;
    bool voiceRoom() const;

    roomphone& m_room;
};
