/*
 * Copies one parsed reply into GlobalObject and the login user. Most user fields come from a
 * single row at Detail/NewDataSet/ds, through a table that pairs each element with a setter; the
 * other values are read from children of the root. The setters announce changes one by one, so a
 * listener can see a record that is only partly updated. A text missing from the reply overwrites
 * the stored one with an empty text.
 */
#include "app/UserDocument.h"

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "platform/XmlElement.h"

namespace {

// An element's text without surrounding white space; a missing element reads as empty.
QString textOf(const XmlElement& parent, const char* name)
{
    const QString text = parent.firstChildElement(QString::fromLatin1(name)).text().trimmed();
    // Turns null into empty, because the User setters treat the two as different values.
    return text.isNull() ? QStringLiteral("") : text;
}

// The `index`-th piece between vertical bars (0 or 1 here); a null text when there is none.
QString barPiece(const QString& text, int index)
{
    // For "A|B|C" index 0 gives "A" and index 1 gives "B". For "A" index 1 gives null, but for
    // "A|" it gives an empty text, since the bar is there.
    qsizetype from = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype bar = text.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            return QString();
        from = bar + 1;
    }
    const qsizetype bar = text.indexOf(QLatin1Char('|'), from);
    return text.mid(from, bar < 0 ? -1 : bar - from);
}

using TextSetter = void (User::*)(const QString&);
using IntSetter = void (User::*)(int);

// The user row's columns in the order they are read; each change announces itself as it lands.
struct Column {
    // Each table row sets exactly one of the two setters and leaves the other null; read tests
    // `text` first and otherwise calls `whole` without a test.
    const char* element;
    TextSetter text;
    IntSetter whole;
};

// The element names are the service's and can differ from the field: Account fills UserName, Mind
// fills HeiMai and Jump fills YanSi.
const Column rowColumns[] = {
    {"Account", &User::setUserName, nullptr},   {"NickName", &User::setNickName, nullptr},
    {"ID", nullptr, &User::setID},              {"Memory", &User::setMemory, nullptr},
    {"Runaway", &User::setRunaway, nullptr},    {"Leader", &User::setLeader, nullptr},
    {"Knife", &User::setKnife, nullptr},        {"Act", &User::setAct, nullptr},
    {"Mind", nullptr, &User::setHeiMai},        {"Jump", nullptr, &User::setYanSi},
    {"Score", &User::setScore, nullptr},        {"Gold", &User::setGold, nullptr},
    {"Fame", &User::setFame, nullptr},          {"Charm", &User::setCharm, nullptr},
    {"Gift", &User::setGift, nullptr},          {"gName", &User::setGName, nullptr},
    {"zcs", &User::setZCS, nullptr},            {"twin", &User::settwin, nullptr},
    {"UserLevel", &User::setUserLevel, nullptr}, {"VIPTime", &User::setVIPTime, nullptr},
};

} // namespace

IdList UserDocument::ids(const QString& text)
{
    auto ids = std::make_shared<QStringList>();
    // "7,12," gives "7", "12" and an empty id, because the text after the last comma counts as a
    // piece too. The pieces are not trimmed.
    for (qsizetype from = 0; ids->size() < MaxIds;) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        ids->append(text.mid(from, comma < 0 ? -1 : comma - from));
        if (comma < 0)
            break;
        from = comma + 1;
    }
    return ids;
}

void UserDocument::read(const XmlElement& root)
{
    // Used below without a test, so a login user must exist before this is called.
    User* user = GlobalObject::LoginUser();
    GlobalObject::setUserKey(textOf(root, "UserKey"));

    const XmlElement row = root.firstChildElement(QStringLiteral("Detail"))
                                .firstChildElement(QStringLiteral("NewDataSet"))
                                .firstChildElement(QStringLiteral("ds"));
    for (const Column& column : rowColumns) {
        const QString text = textOf(row, column.element);
        if (column.text)
            (user->*column.text)(text);
        else
            (user->*column.whole)(Loose::asInt(text));
    }
    // Only the exact text "true" gives true; "True", "1" or a missing element gives false.
    user->setSex(textOf(row, "Sex") == QLatin1String("true"));
    user->setLastLiveTime(textOf(row, "LastLiveTime"));

    // ids builds a new list each time, so both list fields announce a change at every read, even
    // when the ids are the same.
    user->setFriends(UserDocument::ids(textOf(root, "Friends")));
    user->setHeiMingDan(UserDocument::ids(textOf(root, "HeiMingDan")));

    // Only the first two pieces are read: the guild and the partner.
    const QString guild = textOf(root, "GongHui");
    user->setGongHui(barPiece(guild, 0));
    // Without a bar the piece is null, so Wife becomes "no value" here, not the empty text a new
    // record starts with.
    user->setWife(barPiece(guild, 1));

    GlobalObject::setChatServer(textOf(root, "ChatServer"));
    GlobalObject::setDaLaBaServer(textOf(root, "DaLaBaServer"));
    GlobalObject::setZhiDaoServer(textOf(root, "ZhiDaoServer"));
    user->setZDY(Loose::asInt(textOf(root, "ZDY")));
    GlobalObject::setIP(textOf(root, "IP"));
    GlobalObject::setCTK(textOf(root, "CTK"));
}
