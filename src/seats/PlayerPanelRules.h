#pragma once

#include <QJsonObject>

class Timer;

// Which of the player panel's seat buttons a viewer is offered when the panel opens on a seat:
// before a game the seat grab and the kick, during one the mark and the speech record, at night
// the action of the viewer's role, in the vote the vote, and the hunter's shot and the
// sheriff's successor while their windows run. Decided once per opening; nothing follows the
// game afterwards.
namespace PlayerPanelRules {

struct Offer {
    bool BiaoJi = false;
    bool JiLu = false;
    bool QiangWei = false;
    bool Kick = false;
    bool Sha = false;
    bool Yan = false;
    bool Shou = false;
    bool DuJiu = false; // the witch's two potions
    bool QingLv = false;
    bool ChuiMian = false;
    bool Ai = false;
    bool Vote = false;
    bool Cheng = false;
    bool Bi = false;
};

// `user` is the tapped seat's record, `room` the room record's columns, `actionUser` the
// viewer's own record (empty for a viewer without a seat). The timers may be null: the phase
// countdown, the successor's and the shot's windows; only whether they run (and the countdown's
// ticks) is read.
Offer offer(const QJsonObject& user, const QJsonObject& room, const QJsonObject& actionUser, const Timer* actiontimer,
            const Timer* jichengtimer, const Timer* qiangbitimer);

} // namespace PlayerPanelRules
