/*
 * Runs the table through a night: OnActionBegin locks public typing, advances the step and starts
 * the clocks, and OnActionEnd takes in the dawn's results, seats, notes and card. On the first
 * night ShowTimer drives a chain of overlay countdowns in which the completion handler of one
 * sub-phase starts the next, all through the shared m_room.centtimer. Both handlers need a room
 * record and do nothing without one. The large countdown is separate and uses CenterTextTimer.
 * Sounds and that countdown are also offered to the rest of the screen through RoomOperations.
 */
#include "room/RoomNightHandlers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Clock.h"
#include "platform/Loose.h"
#include "platform/SharedObject.h"
#include "platform/SoundEffect.h"
#include "platform/Timer.h"
#include "room/RoomCodes.h"
#include "room/RoomLines.h"
#include "room/RoomNotes.h"
#include "room/RoomGamePhases.h"
#include "room/RoomMoonCard.h"
#include "room/RoomRecord.h"
#include "room/RoomTurnHandlers.h"
#include "room/roomphone.h"
#include "skins/ServerMarkup.h"

RoomNightHandlers::RoomNightHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomOperations& ops = m_room.operations();
    ops.PlaySound = [this](const QString& path) { PlaySound(path); };
    ops.StartCenterTextTimer = [this](int seconds) { StartCenterTextTimer(seconds); };
    RoomDispatcher& dispatcher = m_room.dispatcher();
    dispatcher.setHandler(QStringLiteral("OnActionBegin"), [this](const QJsonValue& data) { OnActionBegin(data); });
    dispatcher.setHandler(QStringLiteral("OnActionEnd"), [this](const QJsonValue& data) { OnActionEnd(data); });
}

bool RoomNightHandlers::voiceRoom() const
{
    const RoomRecord* room = m_room.state().RoomInfo.get();
    return room && room->AudioType() == QLatin1String("1");
}

void RoomNightHandlers::takeSeats(const QJsonArray& users)
{
    RoomState& state = m_room.state();
    // The list is replaced first, since the refresh and the action buttons after it work from the
    // new records.
    state.roomusers.assign(users, state.UserID);
    m_room.RefreshRoomUsers();
    UpdateRoomUserAction();
}

void RoomNightHandlers::OnActionBegin(const QJsonValue& data)
{
    RoomState& state = m_room.state();
    RoomControls& c = m_room.controls();
    RoomRecord* room = state.RoomInfo.get();
    if (!room)
        return;
    if (voiceRoom()) {
        RoomOperations::call(m_room.operations().Play, 0, 0);
        RoomOperations::call(m_room.operations().Publish, 0);
    }
    // Only a viewer on tab 0, the public channel, loses the input field and any half-typed text;
    // on the other tabs typing goes on through the night.
    if (c.selectedTab() == 0) {
        c.txtmessage->setEnabled(false);
        c.btnSend->setEnabled(false);
        c.txtmessage->clear();
    }
    // A new night gives the viewer his action back, except under the two cards tested below:
    // "paoliu" marks it as used when Sex() is true, "wuhui" when it is false.
    state.hadaction = false;
    const QString card = room->LastMoon();
    const bool male = GlobalObject::LoginUser()->Sex();
    if ((card == QLatin1String("paoliu") && male) || (card == QLatin1String("wuhui") && !male))
        state.hadaction = true;
    // Under "shenjing" the viewer's changed role comes with every refresh of the seats from the
    // server's records, once per record, so nothing more is applied here.
    room->setStep(room->Step() + 1);
    // Step has just been raised, so a room at step 0 announces day 1 and takes the first-night
    // branch at the bottom, while later nights leave early with a plain 30-second timer.
    const QString day = QStringLiteral("第 ") + QString::number(room->Step()) + QStringLiteral(" 天");
    m_room.AddMessage(day);
    m_room.AddTeamMessage(RoomLines::yellow(day));
    room->setStatus(RoomCodes::STATE_ACTION);
    PlaySound(QStringLiteral("sounds/tianhei.mp3"));
    m_room.AddMessage(RoomLines::red(QStringLiteral("天黑了，请大家都出来活动吧！")));
    if (!data.isNull() && !data.isUndefined() && !Loose::asText(data).isEmpty() && data.isArray())
        takeSeats(data.toArray());
    if (room->Step() != 1) {
        state.actiontime = Clock::now();
        m_room.turn().StartTimer(30);
        m_room.AddMessage(QStringLiteral("友情提示：活动开始，最后10秒狼人不能杀人！"));
        return;
    }
    const int identity = state.UserInfo ? RoomState::identity(*state.UserInfo) : 0;
    if (identity == 21 || identity == 34)
        RoomOperations::call(m_room.operations().ShowAllZhu);
    state.actiontime = Clock::now();
    const QString version = room->RoomVersion();
    // The turn timer equals the sum of the overlay's sub-phases: 20 + 30 + 10 = 60 seconds when
    // the chain starts at AiShenComplete's phase, 30 + 10 = 40 when it starts with the werewolves.
    // A changed sub-phase length has to be changed in this total too.
    if (version == QLatin1String("3") || version == QLatin1String("4") || version == QLatin1String("5")) {
        m_room.turn().StartTimer(60);
        ShowTimer(QStringLiteral("爱神活动时间"), 20, &RoomNightHandlers::AiShenComplete);
    } else {
        m_room.turn().StartTimer(40);
        ShowTimer(QStringLiteral("狼人活动时间"), 30, &RoomNightHandlers::QuorvelComplete);
    }
}

void RoomNightHandlers::OnActionEnd(const QJsonValue& data)
{
    RoomState& state = m_room.state();
    RoomRecord* room = state.RoomInfo.get();
    if (!room)
        return;
    state.hadaction = true;
    m_room.AddMessage(QStringLiteral("天亮了，活动时间结束！"));
    // Without its data the dawn cannot go further; what was done stays done.
    if (!data.isObject())
        return;
    const QJsonObject dawn = data.toObject();
    // The room record is brought up to date before takeSeats, so that the refresh of the seats and
    // buttons finds the new card and flags.
    room->setCunZhangDead(Loose::asBool(dawn.value(QStringLiteral("CunZhangDead"))));
    room->setLastMoon(Loose::asText(dawn.value(QStringLiteral("Moon"))));
    const QString card = room->LastMoon();
    if (card != QLatin1String("yuren"))
        state.beiyu = false;
    if (card == QLatin1String("fenshou")) {
        room->setValue(QStringLiteral("QLUser1"), 0);
        room->setValue(QStringLiteral("QLUser2"), 0);
    }
    // Taken before takeSeats brings in the new records; the death check below compares the viewer
    // before and after the dawn.
    const bool wasAlive = state.UserInfo && RoomState::alive(*state.UserInfo);
    const QJsonValue users = dawn.value(QStringLiteral("RoomUsers"));
    if (!users.isArray())
        return;
    takeSeats(users.toArray());
    const QJsonValue notesValue = dawn.value(QStringLiteral("Notes"));
    if (!notesValue.isArray())
        return;
    const QJsonArray notes = notesValue.toArray();
    const QJsonObject own = state.UserInfo.value_or(QJsonObject());
    if (wasAlive && !RoomState::alive(own)) {
        if (RoomState::identity(own) == 8) {
            // The note's text is the only sign of poisoning used here, so it must match to the
            // letter: for seat 5 it is "5号玩家被毒害了！". With such a note, or with CunZhangDead set,
            // the dying player gets no shot.
            const QString poisoned = QString::number(RoomState::position(own)) + QStringLiteral("号玩家被毒害了！");
            bool wasPoisoned = false;
            for (const QJsonValue& note : notes)
                wasPoisoned = wasPoisoned || Loose::asText(note.toObject().value(QStringLiteral("Message"))) == poisoned;
            if (!wasPoisoned && !room->CunZhangDead()) {
                m_room.AddMessage(QStringLiteral("请在四十秒内点击“枪毙”按钮，选择要带走的玩家"));
                RoomOperations::call(m_room.operations().ShowAllBi);
            }
        }
        // Independent of the shot above: a player of identity 8 who also holds JingZhang gets both
        // prompts.
        if (Loose::asBool(own.value(QStringLiteral("JingZhang")))) {
            m_room.AddMessage(QStringLiteral("请在四十秒内点击“继承”按钮，选择警长继承人"));
            RoomOperations::call(m_room.operations().ShowAllCheng);
        }
    }
    if (card != QLatin1String("shenjing"))
        m_room.controls().lbIdentity->setText(m_room.GetIdentity(RoomState::identity(own)));
    // Every note shown goes to the public log in red; the viewer's own ones are repeated in yellow
    // in the team log.
    for (const RoomNotes::Note& note : RoomNotes::forViewer(m_room, notesValue)) {
        const QString message = ServerMarkup::filter(note.message);
        m_room.AddMessage(RoomLines::red(message));
        if (note.mine)
            m_room.AddTeamMessage(RoomLines::yellow(message));
    }
    // Comes after the notes so that the card's line follows them in the log. announce also moves
    // the room to STATE_MOON; without a card the status is left alone here.
    if (!card.isEmpty())
        m_room.phases().moon().announce();
    const int identity = RoomState::identity(own);
    if (identity == 10)
        RoomOperations::call(m_room.operations().HideAllHun);
    else if (identity == 21 || identity == 34)
        RoomOperations::call(m_room.operations().HideAllZhu);
}

void RoomNightHandlers::ShowTimer(const QString& title, int seconds, Completion onComplete)
{
    RoomControls& c = m_room.controls();
    c.groupTimer->show();
    c.groupTimer->raise();
    c.labeltitle->setText(title);
    c.labeltimer->setText(QString::number(seconds));
    // An earlier sub-phase's timer that still runs goes on by itself; one that ended goes now.
    if (m_room.centtimer && !m_room.centtimer->running())
        roomphone::dropTimer(m_room.centtimer);
    m_room.centtimer = new Timer(1000, seconds, &m_room);
    Timer* timer = m_room.centtimer;
    connect(timer, &Timer::timer, this, &RoomNightHandlers::OnGroupTimer);
    const Completion done = onComplete ? onComplete : &RoomNightHandlers::OnGroupTimerComplete;
    // Passing this as the context lets endSubPhase's disconnect(this) remove the lambda together
    // with the tick handler.
    connect(timer, &Timer::timerComplete, this, [this, done] { (this->*done)(); });
    timer->start();
}

void RoomNightHandlers::OnGroupTimer()
{
    // The count is read from the timer that ticked, not from centtimer, which a later ShowTimer
    // may have replaced. Of 30 seconds, 18 are shown after 12 ticks.
    const auto* timer = qobject_cast<Timer*>(sender());
    if (timer)
        m_room.controls().labeltimer->setText(QString::number(timer->repeatCount() - timer->currentCount()));
}

void RoomNightHandlers::OnGroupTimerComplete() { m_room.controls().groupTimer->hide(); }

void RoomNightHandlers::endSubPhase()
{
    m_room.controls().groupTimer->hide();
    if (m_room.centtimer)
        m_room.centtimer->disconnect(this);
}

void RoomNightHandlers::AiShenComplete()
{
    // The ended timer is cut off before ShowTimer puts a new one into centtimer; the other way
    // round, endSubPhase would hide the new overlay and silence its timer.
    endSubPhase();
    ShowTimer(QStringLiteral("狼人活动时间"), 30, &RoomNightHandlers::QuorvelComplete);
}

void RoomNightHandlers::QuorvelComplete()
{
    endSubPhase();
    ShowTimer(QStringLiteral("女巫活动时间"), 10, &RoomNightHandlers::NvWuComplete);
}

void RoomNightHandlers::NvWuComplete() { endSubPhase(); }

void RoomNightHandlers::StartCenterTextTimer(int seconds)
{
    Timer* timer = m_room.CenterTextTimer;
    if (timer->running())
        return;
    m_room.controls().txtTimer1->setText(QString::number(seconds));
    m_room.controls().txtTimer1->show();
    m_room.controls().txtTimer1->raise();
    // CenterTextTimer is reused for every countdown, so the old connections go first; otherwise
    // each start would add another pair of handlers. The reset clears the earlier count, so that
    // the label starts from the full number of seconds.
    timer->disconnect(this);
    timer->reset();
    timer->setRepeatCount(seconds);
    connect(timer, &Timer::timer, this, &RoomNightHandlers::OnCenterTextTimer);
    connect(timer, &Timer::timerComplete, this, &RoomNightHandlers::OnCenterTextTimerend);
    timer->start();
}

void RoomNightHandlers::OnCenterTextTimer()
{
    const Timer* timer = m_room.CenterTextTimer;
    m_room.controls().txtTimer1->setText(QString::number(timer->repeatCount() - timer->currentCount()));
}

void RoomNightHandlers::OnCenterTextTimerend()
{
    m_room.controls().txtTimer1->hide();
    Timer* timer = m_room.CenterTextTimer;
    if (timer->running()) {
        timer->stop();
        timer->reset();
        timer->disconnect(this);
    }
}

void RoomNightHandlers::PlaySound(const QString& path)
{
    // Only a stored boolean true mutes. A missing setting, a number 1 or the text "true" is not
    // equal to it, and the sound plays.
    if (GlobalObject::GlobalSO()->value(QStringLiteral("XiTongJingYin")) == QJsonValue(true))
        return;
    SoundEffect::play(path);
}

void RoomNightHandlers::UpdateRoomUserAction() { RoomOperations::call(m_room.operations().UpdateRoomUserAction); }
