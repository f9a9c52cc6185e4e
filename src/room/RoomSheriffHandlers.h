#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;
class RoomSelectionHandlers;
class RoomVoteHandlers;

// The sheriff: the election's opening with the candidate buttons the new-moon card allows, its
// result with the badge, and a successor named by a dying sheriff. Also the hunter's shot as
// the server applies it (`LIEREN`), which may pass the badge on as well.
class RoomSheriffHandlers : public QObject {
    Q_OBJECT
public:
    RoomSheriffHandlers(roomphone& room, RoomSelectionHandlers& selections, RoomVoteHandlers& votes);

    void OnJingZhangBegin();
    void OnJingZhangEnd(const QJsonValue& data);
    void OnJingZhang(const QJsonValue& data);
    void OnLieRen(const QJsonValue& data);

private:
    void successorPrompt();
    // The seat shows out, its records are marked dead; true when it is the viewer's seat.
    void markDead(int position);

    roomphone& m_room;
    RoomSelectionHandlers& m_selections;
    RoomVoteHandlers& m_votes;
};
