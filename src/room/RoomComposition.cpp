/*
 * Builds the roster text from a version code and a number of players, keeping nothing between
 * calls. line() turns the code into a number and hands it to one of four builders. Two of them
 * pick a row of role counts by the number of players and make the villagers the remainder, one
 * looks up a finished text for each number of players, and one prints a fixed roster whatever
 * number is seated. The family builder is the fallback for every code the other three do not
 * claim.
 */
#include "room/RoomComposition.h"

#include <array>

#include "platform/Loose.h"

namespace {

// Role counts for one size of table, filled by position in baseCounts(), so the field order must
// match the rows there. The last field has no fixed role: familyLine() prints it under a different
// name for each range of versions.
struct Base {
    int wolf, seer, guard, witch, cupid, chief, hunter, idiot, family;
};

// The limits are tested in rising order, so each row covers the sizes above the previous limit,
// and the last row serves 18 and more. For 14 players the test for 13 fails and the row for up to
// 15 is taken: 4 wolves and six single roles, 10 in all, which leaves 4 villagers.
Base baseCounts(int n)
{
    if (n < 8)
        return {2, 0, 0, 1, 0, 0, 0, 0, 0};
    if (n <= 9)
        return {2, 0, 0, 1, 1, 0, 0, 0, 0};
    if (n <= 11)
        return {3, 1, 0, 1, 1, 0, 0, 0, 0};
    if (n <= 13)
        return {3, 1, 1, 1, 1, 0, 0, 0, 1};
    if (n <= 15)
        return {4, 1, 1, 1, 1, 0, 1, 0, 1};
    if (n == 16)
        return {4, 1, 1, 1, 1, 1, 1, 0, 1};
    if (n == 17)
        return {5, 1, 1, 1, 1, 1, 1, 0, 1};
    return {5, 1, 1, 1, 1, 1, 1, 1, 1};
}

QString num(int value) { return QString::number(value); }

QString yellow(int value) { return QStringLiteral("<font color=\"#FFFF00\">") + num(value) + QStringLiteral("</font>"); }

} // namespace

QString RoomComposition::line(const QString& roomVersion, int players)
{
    // The special codes must be picked out before the fallback: 12 or 20, for example, is also
    // above 8 and would otherwise get the first text of familyLine().
    const int v = Loose::asInt(roomVersion);
    if (v == 12 || v == 13)
        return monkLine(players);
    if (v == 20)
        return versionTwentyLine(players);
    if (v == 30 || v == 40 || v == 50)
        return fixedLine(v);
    return familyLine(v, players);
}

QString RoomComposition::familyLine(int v, int n)
{
    const Base b = baseCounts(n);
    const QString head = QStringLiteral("共 ") + num(n) + QStringLiteral(" 位玩家,");
    // The family count stays out of this sum because only some versions take it from the
    // villagers. With 12 players the sum is 7 and the family count 1: version 9 prints 12 - 7 - 1
    // = 4 villagers, version 6 prints 12 - 7 = 5.
    const int common = b.wolf + b.seer + b.guard + b.witch + b.chief + b.cupid + b.hunter + b.idiot;
    // The version ranges are tested from the top down: above 8, then 6 to 8, then everything
    // lower.
    if (v > 8) {
        return head + QStringLiteral("吹笛者 ") + num(b.family) + QStringLiteral(" 人,狼人 ") + num(b.wolf) +
               QStringLiteral(" 人，先知 ") + num(b.seer) + QStringLiteral(" 人，守护 ") + num(b.guard) +
               QStringLiteral(" 人，女巫 ") + num(b.witch) + QStringLiteral(" 人，爱神 ") + num(b.cupid) +
               QStringLiteral(" 人，村长 ") + num(b.chief) + QStringLiteral(" 人，猎人 ") + num(b.hunter) +
               QStringLiteral(" 人，白痴 ") + num(b.idiot) + QStringLiteral(" 人，村民 ") + num(n - common - b.family) +
               QStringLiteral(" 人");
    }
    if (v >= 6) {
        // The thief chooses among cards, so it is not one of the roles taken from the villagers.
        const int villagers = n - common;
        // baseCounts() gives a family count only from 12 players up. Smaller tables in these
        // versions get the plain line, which does not mention the thief.
        if (b.family != 0) {
            return head + QStringLiteral("共") + num(n) + QStringLiteral("张牌，狼人 ") + num(b.wolf) +
                   QStringLiteral(" 张，先知 ") + num(b.seer) + QStringLiteral(" 张，守护 ") + num(b.guard) +
                   QStringLiteral(" 张，女巫 ") + num(b.witch) + QStringLiteral(" 张，爱神 ") + num(b.cupid) +
                   QStringLiteral(" 张，村长 ") + num(b.chief) + QStringLiteral(" 张，猎人 ") + num(b.hunter) +
                   QStringLiteral(" 张，白痴 ") + num(b.idiot) + QStringLiteral(" 张，村民 ") + num(villagers) +
                   QStringLiteral(" 张，系统将随机抽出一张牌，并加上一张村民牌和一张狼人牌，让盗贼选择！");
        }
        return head + QStringLiteral("狼人 ") + num(b.wolf) + QStringLiteral(" 人，先知 ") + num(b.seer) +
               QStringLiteral(" 人，守护 ") + num(b.guard) + QStringLiteral(" 人，女巫 ") + num(b.witch) +
               QStringLiteral(" 人，爱神 ") + num(b.cupid) + QStringLiteral(" 人，村长 ") + num(b.chief) +
               QStringLiteral(" 人，猎人 ") + num(b.hunter) + QStringLiteral(" 人，白痴 ") + num(b.idiot) +
               QStringLiteral(" 人，村民 ") + num(villagers) + QStringLiteral(" 人");
    }
    return head + QStringLiteral("狼人 ") + num(b.wolf) + QStringLiteral(" 人，先知 ") + num(b.seer) +
           QStringLiteral(" 人，守护 ") + num(b.guard) + QStringLiteral(" 人，女巫 ") + num(b.witch) +
           QStringLiteral(" 人，爱神 ") + num(b.cupid) + QStringLiteral(" 人，村长 ") + num(b.chief) +
           QStringLiteral(" 人，猎人 ") + num(b.hunter) + QStringLiteral(" 人，白痴 ") + num(b.idiot) +
           QStringLiteral(" 人，混血儿 ") + num(b.family) + QStringLiteral(" 人，村民 ") + num(n - common - b.family) +
           QStringLiteral(" 人");
}

// Same method as familyLine(), but with its own table of eleven roles. For 12 players the row adds
// up to 9, so the line ends with 3 villagers.
QString RoomComposition::monkLine(int n)
{
    // werewolf, white-eyed wolf, seer, guard, witch, chief, hunter, idiot, monk, love-fool, dreamer
    using Row = std::array<int, 11>;
    // Left without a value here; the chain below ends in a plain else, so each path assigns a row
    // before it is summed.
    Row r;
    if (n < 8)
        r = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    else if (n == 8)
        r = {2, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0};
    else if (n == 9)
        r = {2, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0};
    else if (n == 10)
        r = {3, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0};
    else if (n == 11)
        r = {3, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0};
    else if (n == 12)
        r = {3, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0};
    else if (n <= 14)
        r = {3, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0};
    else if (n == 15)
        r = {3, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1};
    else if (n == 16)
        r = {3, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    else if (n == 17)
        r = {4, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    else
        r = {4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int others = 0;
    for (int count : r)
        others += count;
    // Names and counts are matched by index alone. A new or moved role needs the same position
    // here and in every row above, and both array sizes must change together.
    static const std::array<const char16_t*, 11> names = {u"狼人", u"白眼狼", u"先知", u"守护", u"女巫", u"村长",
                                                          u"猎人", u"白痴", u"高僧", u"情痴", u"梦中人"};
    QString text = QStringLiteral("共 ") + num(n) + QStringLiteral(" 位玩家,");
    // Roles with a count of 0 are printed too, so the line has the same shape for every size of
    // table.
    for (size_t i = 0; i < names.size(); ++i)
        text += QString::fromUtf16(names[i]) + QLatin1Char(' ') + num(r[i]) + QStringLiteral(" 人，");
    return text + QStringLiteral("村民 ") + num(n - others) + QStringLiteral(" 人");
}

QString RoomComposition::versionTwentyLine(int n)
{
    // Entry i is the text for i + 6 players, without the leading number. The counts are typed into
    // the text and not computed, so a change to one role has to be balanced by hand: the entry for
    // 12 players, index 6, reads 3+1+1+1+1+1+1+3 = 12.
    static const std::array<const char16_t*, 13> lines = {
        u" 位玩家,狼人 2 人，女巫 1 人，白痴 1 人，村民 2 人",
        u" 位玩家,狼人 2 人，女巫 1 人，白痴 1 人，村民 3 人",
        u" 位玩家,狼人 2 人，女巫 1 人，白痴 1 人，仆人 1 人，村民 3 人",
        u" 位玩家,狼人 3 人，女巫 1 人，白痴 1 人，仆人 1 人，村民 3 人",
        u" 位玩家,狼人 3 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，村民 3 人",
        u" 位玩家,狼人 3 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，村民 3 人",
        u" 位玩家,狼人 3 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，村民 3 人",
        u" 位玩家,狼人 3 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，村民 4 人",
        u" 位玩家,狼人 4 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，村民 4 人",
        u" 位玩家,狼人 4 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，猎人 1 人，村民 4 人",
        u" 位玩家,狼人 4 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，猎人 1 人，村长 1 人，村民 4 人",
        u" 位玩家,狼人 4 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，猎人 1 人，村长 1 人，村民 5 人",
        u" 位玩家,狼人 5 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，猎人 1 人，村长 1 人，盗贼 1 人，村民 5 人",
    };
    // Keeps the index within the 13 entries. With 5 players, n - 6 would be -1, and the cast would
    // turn that into a huge index.
    if (n < 6 || n > 18)
        return QString();
    return QStringLiteral("共 ") + num(n) + QString::fromUtf16(lines[static_cast<size_t>(n - 6)]);
}

// Prints a roster that depends on the version only; the number of seated players is not passed in.
// The counts of each list must add up to the total printed in front of them, since nothing
// computes one from the other.
QString RoomComposition::fixedLine(int version)
{
    struct Role {
        const char16_t* name;
        int count;
    };
    QList<Role> roles;
    // The total for versions 30 and 50; only 40 replaces it. For 30 the list gives 4+1+1+1+1+4 =
    // 12.
    int players = 12;
    if (version == 30) {
        roles = {{u"狼人", 4}, {u"女巫", 1}, {u"先知", 1}, {u"村长", 1}, {u"猎人", 1}, {u"村民", 4}};
    } else if (version == 40) {
        players = 18;
        roles = {{u"狼人", 4}, {u"女巫", 1}, {u"先知", 1}, {u"守护", 1}, {u"天使", 1}, {u"熊", 1},
                 {u"仙女", 1}, {u"咒神", 1}, {u"野孩子", 1}, {u"大野狼", 1}, {u"村民", 5}};
    } else {
        roles = {{u"狼人", 3}, {u"女巫", 1}, {u"先知", 1}, {u"天使", 1}, {u"咒神", 1}, {u"野孩子", 1}, {u"村民", 4}};
    }
    QStringList parts;
    for (const Role& role : roles)
        parts << QString::fromUtf16(role.name) + yellow(role.count) + QStringLiteral("人");
    return QStringLiteral("共") + yellow(players) + QStringLiteral("位玩家,") + parts.join(QStringLiteral("，"));
}
