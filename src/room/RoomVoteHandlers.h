#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;
class RoomSelectionHandlers;

// The day vote: its opening, the viewer's one vote, the votes the server reports, and the
// result with the seats refreshed, the role shown where the room version reveals it, and the
// hunter's and the sheriff's windows when the vote has put the viewer out.
class RoomVoteHandlers : public QObject {
    Q_OBJECT
public:
    RoomVoteHandlers(roomphone& room, RoomSelectionHandlers& selections);

    void OnVoteBegin();
    void DoVote(int targetUserId, int targetPosition);
    void OnVote(const QJsonValue& data);
    void OnVoteEnd(const QJsonValue& data);

    // Silences the table for a vote-like phase: quick replies and the end-of-speech button go,
    // the public input is emptied and disabled, a voice room stops speaking and playing.
    void quietTable(const QString& sound);

private:
    void announce(const QJsonObject& out);
    void deathPrompts(bool wasAlive);

    roomphone& m_room;
    RoomSelectionHandlers& m_selections;
};
