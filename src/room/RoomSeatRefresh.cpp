/*
 * Keeps the seat tiles in step with the room state and links them to the player panel. A change
 * only asks for a drawing, which runs later or as soon as someone fetches a tile through this
 * class, so fetched tiles are up to date. Names that must stay hidden are replaced in the records
 * at once, without waiting for the drawing. A tile's signal leads to a request that opens the
 * player panel, and the panel's own signals go on to the room's operations.
 */
#include "room/RoomSeatRefresh.h"

#include <QJsonArray>

#include "app/GlobalObject.h"
#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomLog.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"
#include "seats/UserActionPanel_ShuPing.h"

RoomSeatRefresh::RoomSeatRefresh(roomphone& room)
    : QObject(&room)
    , m_room(room)
    , m_drawing(this, [this] { draw(); })
{
    m_room.operations().drawSeats = [this] { drawSeats(); };
    m_room.operations().ClearAvatar = [this] { ClearAvatar(); };
    // The tiles and the player panel must exist by now: the connections are made once, and a tile
    // added later would not be heard.
    for (RoomUser_ShuPing* tile : m_room.controls().players)
        connect(tile, &RoomUser_ShuPing::ShowUserAction, this, &RoomSeatRefresh::ShowUserAction);
    wirePlayerPanel();
}

// The player panel passes every action up to the table, which checks it again and alone talks
// to the room server.
void RoomSeatRefresh::wirePlayerPanel()
{
    UserActionPanel_ShuPing* panel = m_room.controls().userpanel;
    RoomOperations& ops = m_room.operations();
    // Its boxes are the table's, as the screen's prompts stand when one opens.
    roomphone& room = m_room;
    PanelPrompts prompts;
    prompts.alert = [&room](const QString& message) { room.prompts().alert(message); };
    prompts.ask = [&room](const QString& message, const QString& title, std::function<void(bool)> answered) {
        room.prompts().ask(message, title, std::move(answered));
    };
    panel->setPrompts(std::move(prompts));
    ops.hidePlayerPanel = [panel] {
        panel->Hide();
        panel->HideBi();
        panel->HideCheng();
    };
    // The handlers here hold a reference to the operations and pick the function when the signal
    // arrives, so an operation set or replaced after this wiring is still the one called.
    connect(panel, &UserActionPanel_ShuPing::actionRequested, this,
            [&ops](int action, int userId, int seat, int lover) { RoomOperations::call(ops.DoAction, action, userId, seat, lover); });
    connect(panel, &UserActionPanel_ShuPing::voteRequested, this,
            [&ops](int userId, int seat) { RoomOperations::call(ops.DoVote, userId, seat); });
    connect(panel, &UserActionPanel_ShuPing::qiangWeiRequested, this,
            [&ops](int userId) { RoomOperations::call(ops.DoQiangWei, userId); });
    connect(panel, &UserActionPanel_ShuPing::kickRequested, this, [&ops](int userId) { RoomOperations::call(ops.DoKick, userId); });
    connect(panel, &UserActionPanel_ShuPing::daiZouRequested, this,
            [&ops](int userId) { RoomOperations::call(ops.DoSelectDaiZou, userId); });
    connect(panel, &UserActionPanel_ShuPing::jiChengRequested, this,
            [&ops](int userId) { RoomOperations::call(ops.DoSelectJiCheng, userId); });
    connect(panel, &UserActionPanel_ShuPing::giftRequested, this,
            [&ops](const QJsonObject& user) { RoomOperations::call(ops.ShowGift, user); });
    connect(panel, &UserActionPanel_ShuPing::superGiftRequested, this,
            [&ops](const QJsonObject& user) { RoomOperations::call(ops.ShowSuperGift, user); });
    connect(panel, &UserActionPanel_ShuPing::biaoJiRequested, this,
            [&ops](const QJsonObject& user) { RoomOperations::call(ops.ShowBiaoJi, user); });
    connect(panel, &UserActionPanel_ShuPing::userMessageRequested, this,
            [&ops](const QString& title, const QString& text) { RoomOperations::call(ops.ShowUserMessage, title, text); });
}

RoomUser_ShuPing* RoomSeatRefresh::GetPlayerChild(int position)
{
    const auto& players = tiles();
    // Positions count from 1 and the list from 0, so seat 3 is index 2. Position 0, a negative one
    // or one past the last tile gives null, which callers must check.
    if (position < 1 || position > players.size())
        return nullptr;
    return players.at(position - 1);
}

const QList<RoomUser_ShuPing*>& RoomSeatRefresh::tiles()
{
    // The due drawing runs first; otherwise it could later draw over what the caller does to a
    // tile.
    drawPending();
    return m_room.controls().players;
}

QJsonObject RoomSeatRefresh::roomColumns() const
{
    const RoomState& state = m_room.state();
    return state.RoomInfo ? state.RoomInfo->columns() : QJsonObject();
}

RoomSeatRefresh::Seated RoomSeatRefresh::seatedRecords()
{
    // Found in one pass over the room.
    Seated seated = {};
    // The array is indexed by seat number, so slot 0 stays null, as does the slot of an empty
    // seat. When two records claim one seat, the first is kept. The pointers lead into the room's
    // own list and hold only until that list is changed or replaced.
    for (QJsonObject& candidate : m_room.state().roomusers) {
        const int n = RoomState::position(candidate);
        if (n >= 1 && n <= RoomUsers::Seats && !seated[size_t(n)])
            seated[size_t(n)] = &candidate;
    }
    return seated;
}

void RoomSeatRefresh::drawSeats()
{
    // Done now and not left to the drawing, because the records can be read before the drawing
    // runs.
    keepShownNames();
    m_drawing.ask();
}

void RoomSeatRefresh::drawPending()
{
    m_drawing.runDue();
}

void RoomSeatRefresh::draw()
{
    ++m_draws;
    // The room may have changed since the drawing was asked for.
    keepShownNames();
    RoomState& state = m_room.state();
    // Copied after the names were replaced, since that step may also change the viewer's own
    // record.
    const QJsonObject viewer = state.UserInfo.value_or(QJsonObject());
    const QJsonObject room = roomColumns();
    const int step = state.RoomInfo ? state.RoomInfo->Step() : 0;
    const Seated seated = seatedRecords();
    // Taken straight from the controls: tiles() would ask for a due drawing from inside the
    // drawing itself.
    const QList<RoomUser_ShuPing*>& players = m_room.controls().players;
    for (int n = 1; n <= RoomUsers::Seats; ++n) {
        RoomUser_ShuPing* tile = players.at(n - 1);
        QJsonObject* record = seated[size_t(n)];
        if (!record) {
            tile->Hide(step);
            continue;
        }
        // Each occupied tile starts from 0, because the steps below may give it no identity at all
        // and one set for an earlier drawing would remain. The viewer's own identity or a fellow
        // werewolf's comes next, and the entries of BiaoZhuArray last. An entry with pos 3 and
        // shenfen 5, for instance, sets 5 on seat 3 after the other calls.
        tile->BiaoZhuShenFen(0);
        tile->Show(*record, viewer, room);
        if (RoomState::userId(*record) == state.UserID)
            tile->BiaoZhuShenFen(RoomState::identity(*record));
        else if (RoomState::identity(*record) == 1 && RoomState::identity(viewer) == 1)
            tile->BiaoZhuShenFen(1); // werewolves see each other
        for (const QJsonObject& mark : state.BiaoZhuArray) {
            if (Loose::asInt(mark.value(QStringLiteral("pos"))) == n)
                tile->BiaoZhuShenFen(Loose::asInt(mark.value(QStringLiteral("shenfen"))));
        }
    }
}

// In a room that hides its players the tile names the player after the seat; the room's own
// record (and the viewer's, when it is that seat) must say the same at once, or the player panel
// and the result lines would give the real name away.
void RoomSeatRefresh::keepShownNames()
{
    RoomState& state = m_room.state();
    const QJsonObject room = roomColumns();
    if (!RoomUser_ShuPing::hidesPlayers(room))
        return;
    const Seated seated = seatedRecords();
    for (int n = 1; n <= RoomUsers::Seats; ++n) {
        QJsonObject* record = seated[size_t(n)];
        if (!record)
            continue;
        const QJsonValue shown = RoomUser_ShuPing::shownSeat(*record, n).value(QStringLiteral("User"));
        // A record that already carries the shown User needs no writing, which is the usual case
        // when the drawing repeats the check.
        if (shown == record->value(QStringLiteral("User")))
            continue;
        record->insert(QStringLiteral("User"), shown);
        // The viewer's record is a separate object, so it is changed as well, but only when the
        // user IDs match.
        if (state.UserInfo && RoomState::userId(*state.UserInfo) == RoomState::userId(*record))
            state.UserInfo->insert(QStringLiteral("User"), shown);
    }
}

void RoomSeatRefresh::endSpeeches()
{
    for (RoomUser_ShuPing* tile : m_room.controls().players)
        tile->FaYanEnd();
}

void RoomSeatRefresh::ClearAvatar()
{
    // Nothing is left to draw: a drawing still due would only hide the tiles again.
    m_drawing.drop();
    const int step = m_room.state().RoomInfo ? m_room.state().RoomInfo->Step() : 0;
    for (RoomUser_ShuPing* tile : m_room.controls().players)
        tile->Hide(step);
}

void RoomSeatRefresh::ShowUserAction(int position, const std::optional<QJsonObject>& user)
{
    const RoomState& state = m_room.state();
    const int step = state.RoomInfo ? state.RoomInfo->Step() : 0;
    const QJsonObject viewer = state.UserInfo.value_or(QJsonObject());
    if (!user) {
        // An empty seat opens the panel only before the game starts and only for a viewer whose
        // UserLevel is not 0. At step 0 a viewer of level 2 gets it; at step 1, or with level 0,
        // nothing happens.
        if (step >= 1)
            return;
        if (Loose::asInt(viewer.value(QStringLiteral("User")).toObject().value(QStringLiteral("UserLevel"))) == 0)
            return;
    }
    QJsonObject request;
    // For an empty seat the key is still present, with null as its value.
    request.insert(QStringLiteral("UserInfo"), user ? QJsonValue(*user) : QJsonValue());
    request.insert(QStringLiteral("RoomInfo"), roomColumns());
    request.insert(QStringLiteral("Position"), position);
    request.insert(QStringLiteral("ActionUser"), viewer);
    const Timer* timer = m_room.actiontimer;
    // The counts are passed on only while the countdown has something left. With 30 repeats and 12
    // done the panel gets 12 and 30; with all 30 done, or the timer stopped, it gets 0 and 0.
    const bool counting = timer->running() && timer->repeatCount() - timer->currentCount() > 0;
    request.insert(QStringLiteral("CurrentCount"), counting ? timer->currentCount() : 0);
    request.insert(QStringLiteral("RepeatCount"), counting ? timer->repeatCount() : 0);
    request.insert(QStringLiteral("UserMessages"), user ? speechRecord(position) : QJsonArray());
    // Sent before the panel's Show, so directly connected listeners have the request before the
    // panel handles it.
    emit playerPanelRequested(request);
    m_room.controls().userpanel->Show(request);
}

QJsonArray RoomSeatRefresh::speechRecord(int position) const
{
    // Newest first until the record is full, then back in the order they were said.
    QList<QJsonValue> newestFirst;
    qsizetype size = -1;  // the first line needs no break before it
    const QJsonArray& messages = m_room.state().usermessages;
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const QJsonObject said = messages.at(i).toObject();
        if (Loose::asInt(said.value(QStringLiteral("CurrentFayan"))) != position)
            continue;
        const QJsonValue text = said.value(QStringLiteral("MSG"));
        // Counts the length of the joined text, one break between lines. Lines of 4 and 6
        // characters give -1 + 1 + 4 = 4, then 4 + 1 + 6 = 11.
        size += 1 + text.toString().size();
        // The line that would pass the limit is left out whole, and so is everything older, which
        // keeps the record free of gaps. If the newest line alone is too long, the record is
        // empty.
        if (size > RoomLog::MaxRecordChars)
            break;
        newestFirst.append(text);
    }
    QJsonArray lines;
    for (auto text = newestFirst.crbegin(); text != newestFirst.crend(); ++text)
        lines.append(*text);
    return lines;
}
