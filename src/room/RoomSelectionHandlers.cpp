/*
 * Shows and hides the families of choice buttons on the seat tiles, and sends the viewer's choice
 * to the server. The ordinary buttons are decided together through m_seatActions, at most once a
 * turn, while the special families are switched directly on the tiles. The shot and succession
 * families also run a timer: when it fires, the choice of user 0 (nobody) is made and the window
 * closes. A choice made earlier closes the window and stops the timer, so no default follows it.
 */
#include "room/RoomSelectionHandlers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomCodes.h"
#include "room/RoomPanelHandlers.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

namespace {
// With no record of the viewer this is an empty object, so callers can read fields without testing
// the optional first.
QJsonObject viewerOf(const RoomState& state) { return state.UserInfo.value_or(QJsonObject()); }
} // namespace

RoomSelectionHandlers::RoomSelectionHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
    , m_seatActions(this, [this] { decideSeatActions(); })
{
    // Connected once: a window opened again still ends in one default choice.
    connect(m_room.qiangbitimer, &Timer::timer, this, &RoomSelectionHandlers::HideAllBi);
    connect(m_room.jichengtimer, &Timer::timer, this, &RoomSelectionHandlers::HideAllCheng);
    RoomOperations& ops = m_room.operations();
    // This hook only asks for a decision; code that needs the buttons settled at once must call
    // applySeatActions.
    ops.UpdateRoomUserAction = [this] { UpdateRoomUserAction(); };
    ops.ShowAllBi = [this] { ShowAllBi(); };
    ops.ShowAllCheng = [this] { ShowAllCheng(); };
    ops.ShowAllHun = [this] { ShowAllHun(); };
    ops.HideAllHun = [this] { HideAllHun(); };
    ops.ShowAllZhu = [this] { ShowAllZhu(); };
    ops.HideAllZhu = [this] { HideAllZhu(); };
    ops.DoSelectDaiZou = [this](int userId) { DoSelectDaiZou(userId); };
    ops.DoSelectJiCheng = [this](int userId) { DoSelectJiCheng(userId); };
    ops.DoSelectJingZhang = [this](int position, int userId) { DoSelectJingZhang(position, userId); };
    ops.DoSelectZhiChi = [this](int userId, int position) { DoSelectZhiChi(userId, position); };
}

void RoomSelectionHandlers::UpdateRoomUserAction()
{
    m_seatActions.ask();
}

void RoomSelectionHandlers::applySeatActions()
{
    m_seatActions.runDue();
}

void RoomSelectionHandlers::decideSeatActions()
{
    const RoomState& s = m_room.state();
    const QJsonObject room = s.RoomInfo ? s.RoomInfo->columns() : QJsonObject();
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->UpdateAction(room, s.UserInfo, s.hadaction, s.hadvote, s.hadduren, s.hadjiuren);
    // Emitted after the loop, so listeners find the tiles already updated.
    emit seatActionsUpdated();
}

void RoomSelectionHandlers::openWindow(Timer* timer)
{
    RoomOperations::call(m_room.operations().StartCenterTextTimer, 40);
    // Reset comes before start so that a window opened again begins afresh instead of carrying on
    // the earlier count.
    timer->reset();
    timer->start();
}

void RoomSelectionHandlers::ShowAllBi()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->ShowBi();
    openWindow(m_room.qiangbitimer);
    m_room.controls().userpanel->ShowBi(m_room.qiangbitimer);
}

// Closes the window without sending anything, so it serves both a choice made and a window run
// out.
void RoomSelectionHandlers::DoHideAllBi()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->HideBi();
    m_room.controls().userpanel->HideBi();
    // With the timer left running, HideAllBi would later send a second choice, for nobody, after
    // the real one.
    m_room.qiangbitimer->stop();
}

void RoomSelectionHandlers::HideAllBi()
{
    // When this choice goes out, DoSelectDaiZou has already closed the window and the closing
    // below simply runs again.
    DoSelectDaiZou(0);
    // The window is over whether or not the choice of nobody could be sent: no shot button
    // outlives it.
    DoHideAllBi();
}

void RoomSelectionHandlers::ShowAllCheng()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->ShowCheng();
    openWindow(m_room.jichengtimer);
    m_room.controls().userpanel->ShowCheng(m_room.jichengtimer);
}

void RoomSelectionHandlers::DoHideAllCheng()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->HideCheng();
    m_room.controls().userpanel->HideCheng();
    m_room.jichengtimer->stop();
}

void RoomSelectionHandlers::HideAllCheng()
{
    // DoSelectJiCheng returns early for a viewer on auto-play and leaves the window open, hence
    // the explicit closing after it.
    DoSelectJiCheng(0);
    DoHideAllCheng();
}

// No timer goes with this family or with the Hun one, so neither has a default choice;
// DoSelectZhiChi hides them once the player has picked.
void RoomSelectionHandlers::ShowAllZhu()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->ShowZhu();
}

void RoomSelectionHandlers::HideAllZhu()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->HideZhu();
}

void RoomSelectionHandlers::ShowAllHun()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->ShowHun();
}

void RoomSelectionHandlers::HideAllHun()
{
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->HideHun();
}

void RoomSelectionHandlers::ShowAllJing(int x)
{
    // The sheriff's buttons are among those the seats decide: a decision still pending would
    // otherwise hide what is shown here.
    applySeatActions();
    const RoomState& s = m_room.state();
    const QString moon = s.RoomInfo ? s.RoomInfo->LastMoon() : QString();
    const bool male = Loose::asBool(viewerOf(s).value(QStringLiteral("User")).toObject().value(QStringLiteral("Sex")));
    // The viewer's sex decides who may vote under these two moons: with "paoliu" and Sex true no
    // button appears, with "wuhui" and Sex true they do. Under other moons both sexes get them. x
    // does not affect this test; it is handed to the tiles.
    if ((moon == QLatin1String("paoliu") && male) || (moon == QLatin1String("wuhui") && !male))
        return;
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->ShowJing(x);
}

void RoomSelectionHandlers::HideAllJing()
{
    // A decision still pending could bring the buttons back after they are hidden here, so it is
    // taken first.
    applySeatActions();
    for (RoomUser_ShuPing* tile : m_room.seats().tiles())
        tile->HideJing();
}

// True means the player has been told and the caller must stop. The default choices at the end of
// a window pass through here too, so a viewer on auto-play gets the alert when the time runs out.
bool RoomSelectionHandlers::refusedOnAutoPlay()
{
    if (!Loose::asBool(viewerOf(m_room.state()).value(QStringLiteral("TuoGuan"))))
        return false;
    m_room.prompts().alert(QStringLiteral("托管中，无法操作！"));
    return true;
}

void RoomSelectionHandlers::DoSelectDaiZou(int userId)
{
    if (refusedOnAutoPlay())
        return;
    const RoomState& s = m_room.state();
    const QJsonObject viewer = viewerOf(s);
    // The shot belongs to a seated player of identity 8 who is already dead, in a game that has
    // started (Step above 0). A userId of 0 is sent as it is and stands for nobody.
    if (RoomState::identity(viewer) != 8 || RoomState::position(viewer) <= 0 || RoomState::alive(viewer) || !s.RoomInfo ||
        s.RoomInfo->Step() <= 0)
        return;
    m_room.sendCommand(QStringLiteral("LIEREN"), userId);
    DoHideAllBi();
}

void RoomSelectionHandlers::DoSelectJiCheng(int userId)
{
    if (refusedOnAutoPlay())
        return;
    // Being alive is not required: OnLieRen also opens this window for a badge holder who has just
    // died. Without the badge nothing is sent, but the window still closes.
    if (Loose::asBool(viewerOf(m_room.state()).value(QStringLiteral("JingZhang"))))
        m_room.sendCommand(QStringLiteral("JINGZHANG"), userId);
    DoHideAllCheng();
}

void RoomSelectionHandlers::sendVote(const char* command, int targetUserId, int targetPosition)
{
    const RoomState& s = m_room.state();
    // The id is kept as text and sent as a number, while Position is passed on just as the record
    // holds it. User 57 on seat 3 voting for user 80 on seat 5 gives UserID 57, TargetID 80,
    // Position 3 and TargetPosition 5.
    const QJsonObject request{{QStringLiteral("UserID"), Loose::asInt(s.UserID)},
                              {QStringLiteral("TargetID"), targetUserId},
                              {QStringLiteral("Position"), viewerOf(s).value(QStringLiteral("Position"))},
                              {QStringLiteral("TargetPosition"), targetPosition}};
    m_room.sendCommand(QLatin1String(command), QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
}

// Takes the seat first and the user second, the reverse of DoSelectZhiChi; both are int, so
// swapped arguments would compile.
void RoomSelectionHandlers::DoSelectJingZhang(int position, int userId)
{
    if (refusedOnAutoPlay())
        return;
    const RoomState& s = m_room.state();
    const QJsonObject viewer = viewerOf(s);
    // A click that comes after the election state has ended is dropped here, as is one from a dead
    // or unseated viewer.
    if (!s.RoomInfo || s.RoomInfo->Status() != RoomCodes::STATE_JINGZHANG || s.RoomInfo->Step() <= 0 ||
        !RoomState::alive(viewer) || RoomState::position(viewer) <= 0)
        return;
    sendVote("VOTE", userId, position);
    m_room.AddMessage(QStringLiteral("选择[%1]号玩家为警长！").arg(position));
    HideAllJing();
}

void RoomSelectionHandlers::DoSelectZhiChi(int userId, int position)
{
    m_room.sendCommand(QStringLiteral("ZHICHI"), userId);
    // The command has gone out by now; the identity decides just the wording and which buttons to
    // hide. Identity 21 picking seat 4 reads the "主人" line with [4] and hides the Zhu buttons,
    // identity 10 reads the support line and hides the Hun ones.
    const int identity = RoomState::identity(viewerOf(m_room.state()));
    QString line;
    if (identity == 10)
        line = QStringLiteral("您选择了支持[%1]号玩家").arg(position);
    else if (identity == 21 || identity == 34)
        line = QStringLiteral("您选择了[%1]号玩家做自己的主人").arg(position);
    else
        return;
    m_room.AddMessage(line);
    m_room.AddTeamMessage(QStringLiteral("<font color=\"#ffff00\">") + line + QStringLiteral("</font>"));
    if (identity == 10)
        HideAllHun();
    else
        HideAllZhu();
}

void RoomSelectionHandlers::DoSelectShenFen(int identity)
{
    m_room.panels().HideMianBan();
    // UserID goes out as text here, whereas sendVote sends it as a number.
    const QJsonObject request{{QStringLiteral("UserID"), m_room.state().UserID}, {QStringLiteral("SF"), identity}};
    m_room.sendCommand(QStringLiteral("SELECTSF"), QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
}

void RoomSelectionHandlers::BiaoZhuShenFen(int position, int identity)
{
    if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(position))
        tile->BiaoZhuShenFen(identity);
    QList<QJsonObject>& marks = m_room.state().BiaoZhuArray;
    if (identity != 0) {
        marks.append(QJsonObject{{QStringLiteral("pos"), position}, {QStringLiteral("shenfen"), identity}});
        return;
    }
    // Marks are appended without replacing earlier ones, so a seat marked 3 and then 5 has two
    // entries. Identity 0 clears the seat by removing both.
    marks.removeIf([position](const QJsonObject& mark) { return Loose::asInt(mark.value(QStringLiteral("pos"))) == position; });
}
