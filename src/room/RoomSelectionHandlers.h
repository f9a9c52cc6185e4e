#pragma once

#include <QObject>

#include "platform/OncePerTurn.h"

class Timer;
class roomphone;

// The seats' action buttons as the table drives them: every seat's night and vote buttons at
// once, the families of special buttons (shot, succession, sheriff vote, support, master), the
// two 40-second windows with their default choice of nobody, the one-off choices they lead to,
// the thief's card and the viewer's own role marks on the seats.
class RoomSelectionHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomSelectionHandlers(roomphone& room);

    // Asks every seat to decide again which action buttons it shows. The seats decide once a
    // turn of the event loop, from the state the last frame of the turn left: a flood of frames
    // that each ask costs one decision per turn, not one per frame.
    void UpdateRoomUserAction();
    // The decision asked for in this turn, taken now (nothing when none is pending).
    void applySeatActions();

    void ShowAllBi();
    void DoHideAllBi();
    void HideAllBi();
    void ShowAllCheng();
    void DoHideAllCheng();
    void HideAllCheng();
    void ShowAllZhu();
    void HideAllZhu();
    void ShowAllHun();
    void HideAllHun();
    // x: 0 every living player, 1 women only ("paoliu"), 2 men only ("wuhui").
    void ShowAllJing(int x);
    void HideAllJing();

    void DoSelectDaiZou(int userId);
    void DoSelectJiCheng(int userId);
    void DoSelectJingZhang(int position, int userId);
    void DoSelectZhiChi(int userId, int position);
    void DoSelectShenFen(int identity);
    void BiaoZhuShenFen(int position, int identity);

signals:
    // The seats have decided their action buttons again.
    void seatActionsUpdated();

private:
    // Starts a 40-second window on `timer` with the large countdown.
    void openWindow(Timer* timer);
    bool refusedOnAutoPlay();
    void sendVote(const char* command, int targetUserId, int targetPosition);
    void decideSeatActions();

    roomphone& m_room;
    OncePerTurn m_seatActions;
};
