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
    return text.isNull() ? QStringLiteral("") : text;
}

IdList splitIds(const QString& text)
{
    return std::make_shared<QStringList>(text.split(QLatin1Char(',')));
}

using TextSetter = void (User::*)(const QString&);
using IntSetter = void (User::*)(int);

// The user row's columns in the order they are read; each change announces itself as it lands.
struct Column {
    const char* element;
    TextSetter text;
    IntSetter whole;
};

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

void UserDocument::read(const XmlElement& root)
{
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
    user->setSex(textOf(row, "Sex") == QLatin1String("true"));
    user->setLastLiveTime(textOf(row, "LastLiveTime"));

    user->setFriends(splitIds(textOf(root, "Friends")));
    user->setHeiMingDan(splitIds(textOf(root, "HeiMingDan")));

    const QStringList guild = textOf(root, "GongHui").split(QLatin1Char('|'));
    user->setGongHui(guild.value(0));
    user->setWife(guild.size() > 1 ? guild[1] : QString());

    GlobalObject::setChatServer(textOf(root, "ChatServer"));
    GlobalObject::setDaLaBaServer(textOf(root, "DaLaBaServer"));
    GlobalObject::setZhiDaoServer(textOf(root, "ZhiDaoServer"));
    user->setZDY(Loose::asInt(textOf(root, "ZDY")));
    GlobalObject::setIP(textOf(root, "IP"));
    GlobalObject::setCTK(textOf(root, "CTK"));
}
