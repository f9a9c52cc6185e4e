#include "seats/PlayerPanelRules.h"

#include "platform/Loose.h"
#include "platform/Timer.h"

namespace {

constexpr int STATE_ACTION = 1;
constexpr int STATE_VOTE = 5;
// The cupid links the lovers on the first night, during the first 25 ticks of its countdown.
constexpr int LoversTicks = 25;

QJsonValue field(const QJsonObject& record, const char* name) { return record.value(QLatin1String(name)); }
QJsonValue profile(const QJsonObject& record, const char* name)
{
    return record.value(QLatin1String("User")).toObject().value(QLatin1String(name));
}
bool runs(const Timer* timer) { return timer && timer->running(); }

void beforeGame(PlayerPanelRules::Offer& offer, const QJsonObject& user, const QJsonObject& room,
                const QJsonObject& actionUser)
{
    const bool unprotected = Loose::asText(field(room, "Protect")).toLower() == QLatin1String("false");
    const bool stranger = Loose::asText(field(user, "UserID")) != Loose::asText(field(actionUser, "UserID"));
    if (unprotected && stranger) {
        if (Loose::asNumber(profile(actionUser, "UserLevel")) > Loose::asNumber(profile(user, "UserLevel")))
            offer.QiangWei = true;
        if (Loose::asBool(field(actionUser, "IsMaster")) && Loose::asNumber(profile(user, "UserLevel")) == 0)
            offer.Kick = true;
    }
    // The room's creator may remove anybody, protected room or not. A record from the lobby's
    // list carries no creator, and a viewer without a seat has no id to match.
    const QString creator = Loose::asText(field(room, "CreateID"));
    if (!creator.isEmpty() && creator == Loose::asText(field(actionUser, "UserID")))
        offer.Kick = true;
}

void atNight(PlayerPanelRules::Offer& offer, const QJsonObject& room, const QJsonObject& actionUser,
             const Timer* actiontimer)
{
    const bool chiefAlive = !Loose::asBool(field(room, "CunZhangDead"));
    switch (Loose::asInt(field(actionUser, "Identity"))) {
    case 1:  // werewolf
    case 16: // white-eyed wolf
        offer.Sha = true;
        break;
    case 10: // mixed-blood, once it plays for the third side
        offer.Sha = Loose::asBool(field(actionUser, "DiSanFang"));
        break;
    case 2:
        offer.Yan = chiefAlive;
        break;
    case 3:
        offer.Shou = chiefAlive;
        break;
    case 4:
        offer.DuJiu = chiefAlive;
        break;
    case 7:
        offer.QingLv = Loose::asNumber(field(room, "Step")) == 1 && actiontimer->currentCount() <= LoversTicks;
        break;
    case 12:
        offer.ChuiMian = true;
        break;
    case 14:
        offer.Ai = true;
        break;
    default:
        break;
    }
}

} // namespace

namespace PlayerPanelRules {

Offer offer(const QJsonObject& user, const QJsonObject& room, const QJsonObject& actionUser, const Timer* actiontimer,
            const Timer* jichengtimer, const Timer* qiangbitimer)
{
    Offer offer;
    const double step = Loose::asNumber(field(room, "Step"));
    const bool inGame = step > 0;
    const bool userAlive = Loose::asBool(field(user, "Alive"));
    if (inGame) {
        offer.BiaoJi = true;
        offer.JiLu = true;
    } else if (step <= 0) {
        beforeGame(offer, user, room, actionUser);
    }
    if (runs(actiontimer) && inGame) {
        const int status = Loose::asInt(field(room, "Status"));
        if (status == STATE_ACTION && Loose::asBool(field(actionUser, "Alive")) && userAlive)
            atNight(offer, room, actionUser, actiontimer);
        else if (status == STATE_VOTE && userAlive)
            offer.Vote = true; // whether the viewer may vote is the vote's own test
    }
    offer.Cheng = runs(jichengtimer) && userAlive;
    offer.Bi = runs(qiangbitimer) && userAlive;
    return offer;
}

} // namespace PlayerPanelRules
