/*
 * Connects the courting and flirting commands to the lines shown in the room. The constructor
 * registers one handler per incoming command with the room's dispatcher, while QiuAi and TiaoXi
 * send requests that name the sender as "S" and the chosen player as "T". Each incoming handler
 * passes its data through pairOf, which matches both ids against the current seat list, and then
 * picks the wording by whether the viewer is the actor. Nothing is kept between commands, so a
 * prompt carries its own copy of the ids until it is answered.
 */
#include "room/RoomCourtship.h"

#include <QJsonDocument>

#include "platform/Loose.h"
#include "room/roomphone.h"

namespace {

// Compact output has no spaces or line breaks, for example {"S":5,"T":9}.
QString jsonText(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

// User ids are compared loosely: a number and its decimal text name the same player.
bool sameUser(const QJsonValue& a, const QJsonValue& b)
{
    // Two missing ids give the same text, so without this test a command lacking "T" would match a
    // seat record lacking "UserID".
    if (a.isNull() || a.isUndefined() || b.isNull() || b.isUndefined())
        return false;
    return Loose::asText(a) == Loose::asText(b);
}

// Escaped because these names go into log lines: a nick such as <b> arrives there as &lt;b&gt; and
// cannot act as markup.
QString nickOf(const QJsonObject& record) { return RoomState::nickName(record).toHtmlEscaped(); }

} // namespace

// The room is the QObject parent and so deletes this object. The handlers capture `this` and must
// not be called after that.
RoomCourtship::RoomCourtship(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    // The dispatcher silently installs nothing for a handler name that its table lacks, so these
    // strings must match the table exactly.
    d.setHandler(QStringLiteral("OnQiuAi"), [this](const QJsonValue& v) { OnQiuAi(v); });
    d.setHandler(QStringLiteral("OnQiuAiJieShou"), [this](const QJsonValue& v) { OnQiuAiJieShou(v); });
    d.setHandler(QStringLiteral("OnQiuAiJuJue"), [this](const QJsonValue& v) { OnQiuAiJuJue(v); });
    d.setHandler(QStringLiteral("OnQiuAiLose"), [this](const QJsonValue& v) { OnQiuAiLose(v); });
    d.setHandler(QStringLiteral("OnTiaoXi"), [this](const QJsonValue& v) { OnTiaoXi(v); });
    d.setHandler(QStringLiteral("OnTiaoXiLose"), [this](const QJsonValue& v) { OnTiaoXiLose(v); });
}

// Resolves both ids in one pass over the seats. A name stays empty when no seat record has that
// id, and callers must test it before dereferencing.
RoomCourtship::Pair RoomCourtship::pairOf(const QJsonObject& data) const
{
    const QJsonValue actor = data.value(QStringLiteral("S"));
    const QJsonValue target = data.value(QStringLiteral("T"));
    Pair pair;
    for (const QJsonObject& record : m_room.state().roomusers) {
        const QJsonValue id = record.value(QStringLiteral("UserID"));
        if (sameUser(id, actor)) {
            pair.actor = nickOf(record);
            pair.actorPlain = RoomState::nickName(record);
        }
        // A separate test rather than an else, so a pair naming the same player twice fills both
        // names. There is no early exit, and a later record with the same id overwrites an earlier
        // one.
        if (sameUser(id, target))
            pair.target = nickOf(record);
    }
    // The viewer flags come from the ids alone, so they can be true even when the seat list no
    // longer holds that player.
    const QJsonValue viewer(m_room.state().UserID);
    pair.viewerActs = sameUser(actor, viewer);
    pair.viewerTargeted = sameUser(target, viewer);
    return pair;
}

void RoomCourtship::bothChannels(const QString& line)
{
    m_room.AddMessage(line);
    m_room.AddTeamMessage(line);
}

// Writes the line at once, without waiting for the server. A later refusal or failure therefore
// adds a second line instead of replacing this one.
void RoomCourtship::request(const QString& command, const QJsonObject& user, const QString& line)
{
    const QJsonObject pair{{QStringLiteral("S"), m_room.state().UserID}, {QStringLiteral("T"), user.value(QStringLiteral("UserID"))}};
    m_room.sendCommand(command, jsonText(pair));
    bothChannels(line);
}

void RoomCourtship::QiuAi(const QJsonObject& user)
{
    request(QStringLiteral("QIUAI"), user, QStringLiteral("向[") + nickOf(user) + QStringLiteral("]发出了求爱信息！"));
}

void RoomCourtship::TiaoXi(const QJsonObject& user)
{
    request(QStringLiteral("TIAOXI"), user, QStringLiteral(" 调戏了") + nickOf(user) + QLatin1Char(' '));
}

void RoomCourtship::OnQiuAi(const QJsonValue& data)
{
    const QJsonObject request = data.toObject();
    const Pair pair = pairOf(request);
    // Both names are needed for the public line, and the prompt is skipped along with it when
    // either is unknown.
    if (!pair.actor || !pair.target)
        return;
    m_room.AddMessage(QLatin1Char('[') + *pair.actor + QStringLiteral("]正在向[") + *pair.target +
                      QStringLiteral("]求爱，大家一起大声的说：NO NO NO NO NO ！"));
    if (!pair.viewerTargeted)
        return;
    // The answer names the same pair, each id as the server wrote it.
    QJsonObject answer;
    for (const char* name : {"S", "T"}) {
        const QString key = QLatin1String(name);
        if (request.contains(key))
            answer.insert(key, request.value(key));
    }
    // The callback holds `answer` by value because the locals of this function may be gone when
    // the player decides. Yes sends QIUAIJIESHOU and no sends QIUAIJUJUE, both with the same pair.
    m_room.prompts().ask(QLatin1Char('[') + pair.actorPlain + QStringLiteral("]向你求爱！请问是您接受他（她）的求爱吗？"),
                         QStringLiteral("接受求爱"), [this, answer](bool yes) {
                             m_room.sendCommand(yes ? QStringLiteral("QIUAIJIESHOU") : QStringLiteral("QIUAIJUJUE"),
                                                jsonText(answer));
                         });
}

void RoomCourtship::OnQiuAiJieShou(const QJsonValue& data)
{
    const Pair pair = pairOf(data.toObject());
    if (!pair.actor || !pair.target)
        return;
    // "S" is still the suitor in the reply. The suitor reads it in both channels, while everybody
    // else, including the player who accepted, gets the third-person line in the public log only.
    if (pair.viewerActs)
        bothChannels(QLatin1Char('[') + *pair.target + QStringLiteral("]接受了你的求爱请求，丫魅力挺大啊！！！ "));
    else
        m_room.AddMessage(QLatin1Char('[') + *pair.target + QStringLiteral("]接受了[") + *pair.actor +
                          QStringLiteral("]的求爱，大家一起羡慕妒忌恨[") + *pair.actor + QStringLiteral("]吧！ "));
}

void RoomCourtship::OnQiuAiJuJue(const QJsonValue& data)
{
    const Pair pair = pairOf(data.toObject());
    if (!pair.actor || !pair.target)
        return;
    if (pair.viewerActs)
        bothChannels(QLatin1Char('[') + *pair.target +
                     QStringLiteral("]拒绝了你的求爱请求，你还得再打扮打扮啊，失败是成功他妈！！！ "));
    else
        m_room.AddMessage(QLatin1Char('[') + *pair.target + QStringLiteral("]拒绝了[") + *pair.actor +
                          QStringLiteral("]的求爱，大家一起帮[") + *pair.actor + QStringLiteral("]打扮打扮吧！ "));
}

void RoomCourtship::OnQiuAiLose(const QJsonValue& data)
{
    const Pair pair = pairOf(data.toObject());
    // A failed request concerns the suitor alone, so other viewers write nothing. The suitor's own
    // name is not used and may be missing.
    if (pair.viewerActs && pair.target)
        bothChannels(QStringLiteral("向[") + *pair.target +
                     QStringLiteral("]求爱失败，可能今天已经向别人求爱过，或者你不是求爱者！ "));
}

void RoomCourtship::OnTiaoXi(const QJsonValue& data)
{
    const Pair pair = pairOf(data.toObject());
    if (!pair.target)
        return;
    // The actor's name is needed only for the third-person line, so the actor still sees the
    // success when their own seat record is absent.
    if (pair.viewerActs)
        bothChannels(QStringLiteral("成功调戏了[") + *pair.target + QStringLiteral("] "));
    else if (pair.actor)
        m_room.AddMessage(QLatin1Char('[') + *pair.actor + QStringLiteral("]成功调戏了[") + *pair.target + QStringLiteral("] "));
}

void RoomCourtship::OnTiaoXiLose(const QJsonValue& data)
{
    const Pair pair = pairOf(data.toObject());
    if (pair.viewerActs && pair.target)
        bothChannels(QStringLiteral("调戏[") + *pair.target + QStringLiteral("]失败，可能今天已经调戏过别人，或者你不是流氓！ "));
}
