/*
 * Turns one raw JSON message from the server into one handler call. A fixed table ties each
 * command name to a handler name and says whether the handler receives data. Handlers are stored
 * by command name, so installing by handler name first looks up the commands that use it.
 * Dispatching checks the parse, then the table, then the installed handlers, and the outcome tells
 * the caller at which stage a message stopped.
 */
#include "room/RoomDispatcher.h"

#include <exception>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "platform/Loose.h"

Q_LOGGING_CATEGORY(lcRoomDispatch, "quorvel.room.dispatch")

const QList<RoomDispatcher::Command>& RoomDispatcher::commands()
{
    // Each row holds the server's command, the handler name and whether "data" is passed on.
    // ACTIONYIYAN and VOTEYIYAN share StartYiYan, so handler names are not unique, but command
    // names must be.
    static const QList<Command> table = {
        {"INROOM", "InRoomBack", true},
        {"TESTVIDEO", "OnTestVideo", true},
        {"TESTVIDEOERROR", "OnTestVideoError", true},
        {"TESTVIDEOEND", "OnTestVideoEnd", true},
        {"READY", "OnReadyBack", true},
        {"QILI", "OnQiLiBack", true},
        {"READYERROR", "OnReadyError", true},
        {"USERCOME", "OnUserCome", true},
        {"USERLEFT", "OnUserLeft", true},
        {"PUBLICMESSAGE", "OnPublicMessage", true},
        {"KICK", "OnKick", true},
        {"DROP", "OnDrop", true},
        {"OUTMASTER", "OnOutMaster", true},
        {"KICKMASTER", "OnKickMaster", true},
        {"QIANGWEI", "OnQiangWei", true},
        {"TEAMMESSAGE", "OnTeamMessage", true},
        {"QINGLVMESSAGE", "OnQingLvMessage", true},
        {"START", "OnStart", true},
        {"STARTERROR", "OnStartError", false},
        {"ACTION", "OnAction", true},
        {"ACTION_BACK", "OnActionBack", true},
        {"ACTIONBEGIN", "OnActionBegin", true},
        {"ACTIONEND", "OnActionEnd", true},
        {"FAYANBEGIN", "OnFaYanBegin", true},
        {"VOTE", "OnVote", true},
        {"JINGZHANGBEGIN", "OnJingZhangBegin", false},
        {"JINGZHANGEND", "OnJingZhangEnd", true},
        {"VOTEBEGIN", "OnVoteBegin", false},
        {"VOTEEND", "OnVoteEnd", true},
        {"GAMEEND", "OnGameEnd", true},
        {"JINGZHANG", "OnJingZhang", true},
        {"LIEREN", "OnLieRen", true},
        {"TOUXIANG", "OnTouXiang", true},
        {"HHTOUXIANG", "OnHHTouXiang", true},
        {"ALLTOUXIANG", "OnAllTouXiang", true},
        {"GIFT", "OnGift", true},
        {"GIFTRESULT", "OnGiftResult", true},
        {"ACTIONYIYAN", "StartYiYan", true},
        {"VOTEYIYAN", "StartYiYan", true},
        {"TUOGUAN", "OnTuoGuan", true},
        {"AUTOOUT", "OnAutoOut", true},
        {"YESNO", "OnYesNo", true},
        {"TIAOXI", "OnTiaoXi", true},
        {"TIAOXILOSE", "OnTiaoXiLose", true},
        {"QIUAI", "OnQiuAi", true},
        {"QIUAILOSE", "OnQiuAiLose", true},
        {"QIUAIJUJUE", "OnQiuAiJuJue", true},
        {"QIUAIJIESHOU", "OnQiuAiJieShou", true},
        {"YOUDAOZEI", "OnYouDaoZei", true},
        {"DZSF", "OnDaoZeiShenFen", true},
        {"YUREN", "OnYuRen", true},
        {"KOUFEN", "OnKouFen", true},
        {"GAOSENGSI", "OnGaoSengSi", true},
        {"QINGCHISI", "OnQingChiSi", true},
        {"MENGZHONGRENSI", "OnMengZhongRenSi", true},
        {"JICHENG", "OnPuRenJiCheng", true},
        {"ZIBAO_BACK", "OnZiBaoBack", true},
        {"ZIBAO", "OnZiBao", true},
    };
    return table;
}

namespace {

// Maps a command name to its row in the table, for example READY to 4. It is built on first use
// and spares a scan of the table for each message. A repeated name would keep only its last row.
const QHash<QString, int>& positions()
{
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> names;
        const QList<RoomDispatcher::Command>& table = RoomDispatcher::commands();
        for (int i = 0; i < table.size(); ++i)
            names.insert(QString::fromLatin1(table[i].name), i);
        return names;
    }();
    return byName;
}

} // namespace

void RoomDispatcher::setCommandHandler(const QString& command, Handler handler)
{
    // A name outside the table is dropped without notice. Installing a second handler for a known
    // command replaces the first.
    if (positions().contains(command))
        m_handlers.insert(command, std::move(handler));
}

void RoomDispatcher::setHandler(const QString& handlerName, const Handler& handler)
{
    // The loop does not stop at the first match, because several commands may name the same
    // handler. Each of them stores its own copy.
    for (const Command& command : commands()) {
        if (handlerName == QLatin1String(command.handler))
            m_handlers.insert(QString::fromLatin1(command.name), handler);
    }
}

RoomDispatcher::Outcome RoomDispatcher::dispatch(const QByteArray& json, QString* command) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON that is not an object, such as an array, is rejected too. `command` is left
    // untouched in this case.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Outcome::BadMessage;
    const QJsonObject message = document.object();
    const QString name = Loose::asText(message.value(QStringLiteral("command")));
    if (command)
        *command = name;
    // A name the table lacks gives Ignored, while a listed name with no installed handler gives
    // NotHandledYet, so the two cases stay distinguishable.
    const auto at = positions().constFind(name);
    if (at == positions().constEnd())
        return Outcome::Ignored;
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.constEnd())
        return Outcome::NotHandledYet;
    // A command that takes data but arrives without it hands its handler an undefined value. The
    // commands marked false get a null value even if the server sent data.
    const bool takesData = commands().at(*at).takesData;
    // A throwing handler is logged and reported as BadMessage, so its exception does not reach the
    // caller. Whatever the handler changed before throwing stays changed, and exceptions not
    // derived from std::exception still pass through.
    try {
        (*handler)(takesData ? message.value(QStringLiteral("data")) : QJsonValue());
    } catch (const std::exception& e) {
        qCWarning(lcRoomDispatch) << "handler of" << name << "failed:" << e.what();
        return Outcome::BadMessage;
    }
    return Outcome::Dispatched;
}
