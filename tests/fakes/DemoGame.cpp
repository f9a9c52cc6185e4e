/*
 * Builds a fixed game script as a list of commands with their data and pauses, fitted to the seat
 * the viewer holds. identityOf, userIdOf and nickOf answer for one seat, players turns them into
 * the full table, and beats puts tables, notes and speaking turns in order. Nothing changes after
 * construction and nothing is random, so the same viewer gets the same script each time.
 */
#include "DemoGame.h"

namespace {

// Indexed by seat minus one, like identities below, so both need one entry for each of the Players
// seats.
const char16_t* const nicks[] = {u"青衫客", u"小桃红", u"老猎人", u"夜归人", u"白衣卿", u"铁面生",
                                 u"花间酒", u"山中雪", u"醉清风", u"半城烟", u"听雨轩", u"踏歌行"};
// Version "4" with twelve players: three werewolves, seer, guard, witch, cupid, mixed-blood and
// four villagers, the viewer one of them.
constexpr int identities[] = {1, 2, 4, 5, 3, 1, 7, 5, 1, 10, 5, 5};

QJsonObject note(int userId, const QString& message) { return QJsonObject{{"UserID", userId}, {"Message", message}}; }

} // namespace

DemoGame::DemoGame(int viewerId, int viewerSeat, const QString& viewerNick)
    : m_viewerId(viewerId)
    , m_viewerSeat(viewerSeat)
    , m_viewerNick(viewerNick)
{
}

QJsonObject DemoGame::seat(int userId, int position, const QString& nick, bool male, int identity, bool alive)
{
    // ZCS, twin and LastLiveTime are sent as strings, while Score and UserLevel are numbers.
    QJsonObject profile{{"NickName", nick},   {"Sex", male},      {"UserLevel", 0}, {"LastLiveTime", "0"},
                        {"Score", 120},       {"ZCS", "40"},      {"twin", "20"},   {"UserID", userId}};
    return QJsonObject{{"UserID", userId},   {"Position", position}, {"Identity", identity}, {"Alive", alive},
                       {"TuoGuan", false},   {"IsMaster", false},    {"JingZhang", false},   {"HadLeft", false},
                       {"DiSanFang", false}, {"CH", false},          {"TX", 0},              {"QA", 0},
                       {"User", profile}};
}

int DemoGame::identityOf(int position) const
{
    // The viewer is always a villager; the villager seat the viewer took goes to the viewer's seat.
    if (position == m_viewerSeat)
        return 5;
    // Seat 4 is a villager in the table, so swapping it with the viewer's seat keeps the count of
    // each role. With the viewer on seat 1, seat 4 gets identities[0], a werewolf, and there are
    // still three. The viewer's seat must be 1 to 12, or this index leaves the table.
    if (position == 4)
        return identities[m_viewerSeat - 1];
    return identities[position - 1];
}

// Other players get 20001 to 20012, so a viewer id in that range could match another player's.
int DemoGame::userIdOf(int position) const { return position == m_viewerSeat ? m_viewerId : 20000 + position; }

QString DemoGame::nickOf(int position) const
{
    return position == m_viewerSeat ? m_viewerNick : QString::fromUtf16(nicks[position - 1]);
}

QJsonArray DemoGame::players(const QList<int>& deadSeats) const
{
    // The dead stay in the list with Alive false, so it holds twelve records in seat order whoever
    // died.
    QJsonArray list;
    for (int position = 1; position <= Players; ++position) {
        QJsonObject record = seat(userIdOf(position), position, nickOf(position), position % 2 == 1,
                                  identityOf(position), !deadSeats.contains(position));
        if (position == 7 && position != m_viewerSeat)
            record.insert("TX", 1); // the rascal of this game
        list.append(record);
    }
    return list;
}

QList<DemoGame::Beat> DemoGame::beats() const
{
    // Both deaths avoid the viewer, who therefore lives to the end: seats 8 and 2 die, or 11 in
    // place of 8 and 5 in place of 2 when the viewer sits there. The two can't coincide.
    const int victim = m_viewerSeat == 8 ? 11 : 8;
    const int second = m_viewerSeat == 2 ? 5 : 2;
    QList<Beat> script;
    script << Beat{"START", players(), 3000};
    script << Beat{"ACTIONBEGIN", players(), 20000};
    script << Beat{"ACTIONEND",
                   QJsonObject{{"CunZhangDead", false},
                               {"Moon", ""},
                               {"RoomUsers", players({victim})},
                               {"Notes", QJsonArray{note(0, QStringLiteral("昨晚<font color=\"#ffff00\">[%1]号玩家</font>死了").arg(victim)),
                                                    note(m_viewerId, QStringLiteral("平安夜过去了，你仍然活着"))}}},
                   3000};
    script << Beat{"ACTIONYIYAN", QJsonObject{{"Position", victim}, {"UserID", userIdOf(victim)}}, 5000};
    for (int offset = 1; offset < Players; ++offset) {
        // Goes round the table from the seat after the victim and leaves the victim out. For
        // victim 8, offset 1 gives 9, offset 4 gives 12, offset 5 wraps to 1 and offset 11 ends at
        // 7.
        const int position = (victim + offset - 1) % Players + 1;
        const bool own = position == m_viewerSeat;
        script << Beat{"FAYANBEGIN", QJsonObject{{"Position", position}, {"UserID", userIdOf(position)}}, own ? 30000 : 3000, own};
    }
    script << Beat{"ACTIONBEGIN", players({victim}), 15000};
    script << Beat{"ACTIONEND",
                   QJsonObject{{"CunZhangDead", false},
                               {"Moon", "ziwo"},
                               {"RoomUsers", players({victim, second})},
                               {"Notes", QJsonArray{note(0, QStringLiteral("昨晚<font color=\"#ffff00\">[%1]号玩家</font>死了").arg(second))}}},
                   16000};
    // Seat 3 is never one of the two dead, so its player can still speak.
    script << Beat{"FAYANBEGIN", QJsonObject{{"Position", 3}, {"UserID", userIdOf(3)}}, 3000};
    QStringList wolves;
    QStringList named;
    // Read from identityOf and not from the table, because the viewer's seat can move a werewolf:
    // seats 1, 6 and 9 normally, but 4, 6 and 9 with the viewer on seat 1.
    for (int position = 1; position <= Players; ++position) {
        if (identityOf(position) == 1) {
            wolves << QString::number(position);
            named << QStringLiteral("[%1]号").arg(position);
        }
    }
    script << Beat{"ALLTOUXIANG", wolves.join(QLatin1Char(',')), 3000};
    script << Beat{"GAMEEND",
                   QJsonObject{{"Messages", QJsonArray{QStringLiteral("<font color=\"#ff0000\">狼人玩家集体投降，好人胜利！</font>"),
                                                       QStringLiteral("本局狼人：") + named.join(QStringLiteral("、")) +
                                                           QStringLiteral(" &amp; 好人阵营获得积分")}}},
                   0};
    return script;
}
