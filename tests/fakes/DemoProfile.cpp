/*
 * Answers the requests of the personal and friend centres from three sources: constant tables of
 * looks and statistics, the shared DemoAccounts, and one Lists object that belongs to the install.
 * Requests that concern an account carry a user key, which is matched to an index in the account
 * list; user ids are that index plus 10001. The friend, application and blacklist answers share
 * the Lists object, so a change made by one of them shows in the next reply of another. The web
 * service, accounts and closures are tied together in install().
 */
#include "DemoProfile.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QList>
#include <QPainter>

#include "DemoLobby.h"
#include "DemoRegistration.h"
#include "DemoSignIn.h"
#include "FakeWebService.h"

namespace {

// The path is relative to "/game/", and it also serves as the seed for the colour of the generated
// picture.
struct Look {
    int id;
    int sex;
    const char* path;
    int gold;
};

const QList<Look>& allLooks()
{
    static const QList<Look> list = {
        {1, 1, "xingxiang/nan1.png", 100}, {2, 1, "xingxiang/nan2.png", 300}, {3, 1, "xingxiang/nan3.png", 2000},
        {4, 0, "xingxiang/nv1.png", 100},  {5, 0, "xingxiang/nv2.png", 300},  {6, 0, "xingxiang/nv3.png", 2000},
    };
    return list;
}

struct Friend {
    QString id;
    QString userid;
    QString nickname;
    QString state;
    QString roomid;
};

struct Apply {
    QString id;
    QString nickname;
};

// The lists one run of the backend keeps; two friends sit in rooms of `lobby`.
struct Lists {
    // Room numbers are read from the lobby here, once, so these friends sit in rooms that the
    // lobby's own list shows.
    explicit Lists(const DemoLobby& lobby)
        : friends{
              {"1", "10101", "小狼人", "大厅", "0"},
              {"2", "10102", "预言家", "好友私房", QString::number(lobby.roomNumber(3))},
              {"3", "10103", "守卫", "语音标准局", QString::number(lobby.roomNumber(2))},
              {"4", "10104", "猎人", "", "0"},
          }
    {
    }
    QList<Friend> friends;
    QList<Apply> applies = {{"11", "女巫"}, {"12", "白痴"}};
    QList<Friend> blacklist = {{"21", "10201", "捣蛋鬼", "", "0"}};
    // User ids asked to be friends from the player panel.
    QList<QByteArray> applied;
    // Raised before use, so the first new row gets id 101, clear of the fixed row ids above.
    int nextId = 100;
};

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// With withPlace false the state and roomid columns are left out altogether, as the blacklist
// reply does.
QByteArray friendTable(const QList<Friend>& rows, bool withPlace)
{
    QByteArray xml = "<NewDataSet>";
    for (const Friend& f : rows) {
        xml += "<friendtable><id>" + escaped(f.id) + "</id><userid>" + escaped(f.userid) + "</userid><nickname>"
               + escaped(f.nickname) + "</nickname>";
        if (withPlace)
            xml += "<state>" + escaped(f.state) + "</state><roomid>" + escaped(f.roomid) + "</roomid>";
        xml += "</friendtable>";
    }
    return xml + "</NewDataSet>";
}

// Finds the account by recomputing the key of each user id, 10001 for index 0, 10002 for index 1
// and so on, and comparing it with the one sent; -1 when none matches.
int accountIndex(const DemoAccounts& accounts, const QByteArray& key)
{
    for (int i = 0; i < accounts.accounts().size(); ++i)
        if (DemoSignIn::userKey(10001 + i).toUtf8() == key)
            return i;
    return -1;
}

// Edits a copy of the account and stores it after both checks have passed, so a refused request
// changes nothing, not even the fields that were acceptable.
QByteArray updateProfile(DemoAccounts& accounts, const FakeRequest& request)
{
    const int index = accountIndex(accounts, request.query("uk"));
    if (index < 0)
        return "error";
    DemoAccounts::Account account = accounts.accounts().at(index);
    const QString nickName = DemoAccounts::decode(request.query("nn"));
    const QString oldPassword = DemoAccounts::decode(request.query("oldpwd"));
    const QString newPassword = DemoAccounts::decode(request.query("newpwd"));
    // A nickname equal to the current one skips the check, because hasNickName would find this
    // very account and refuse the edit.
    if (!nickName.isEmpty() && nickName != account.nickName && accounts.hasNickName(nickName))
        return "havenick";
    // The old password matters when a new one is given. An empty new password means keep the
    // present one, and the old one is then not compared.
    if (!newPassword.isEmpty() && oldPassword != account.password)
        return "errorpwd";
    if (!nickName.isEmpty())
        account.nickName = nickName;
    if (!newPassword.isEmpty())
        account.password = newPassword;
    // Unlike the name and password, the sex has no "unchanged" value: a request without it stores
    // female.
    account.male = request.query("sex") == "1";
    accounts.update(index, account);
    return "ok";
}

// The id is that of the list row, not the user id. Removing a row that does not exist also answers
// "ok".
QByteArray removeFrom(QList<Friend>& list, const QByteArray& id)
{
    list.removeIf([&id](const Friend& f) { return f.id.toUtf8() == id; });
    return "ok";
}

bool isUserId(const QByteArray& id)
{
    bool ok = false;
    // Converting the number back rejects other spellings of it: "007" parses to 7, and "7" differs
    // from "007". This matters because ids are compared as bytes later, where two spellings would
    // pass for two players.
    return !id.isEmpty() && id.toLongLong(&ok) > 0 && ok && QByteArray::number(id.toLongLong()) == id;
}

bool listed(const QList<Friend>& list, const QByteArray& userId)
{
    // Compares user ids, whereas removeFrom works on row ids.
    return std::any_of(list.begin(), list.end(), [&userId](const Friend& f) { return f.userid.toUtf8() == userId; });
}

// The player panel's friend request and blacklist, by the user id of a player at a table.
void installPanelActions(FakeWebService& web, DemoAccounts& accounts, const std::shared_ptr<Lists>& lists)
{
    // The other player's id, when a signed-in user names somebody else.
    auto target = [&accounts](const FakeRequest& request) -> std::optional<QByteArray> {
        const QByteArray id = request.query("kuserid");
        const int self = DemoSignIn::accountForKey(accounts, request.query("uk"));
        // An unknown key gives a negative index, and 10001 plus the index is the sender's own id,
        // so nobody can befriend or blacklist themselves.
        if (self < 0 || !isUserId(id) || id == QByteArray::number(10001 + self))
            return std::nullopt;
        return id;
    };
    // A repeated request is answered from the applied list. The request stays pending for the
    // whole run, as nothing moves an applied id into the friends.
    web.setAnswer(QStringLiteral("ClientUser.ApplyFriend"), [lists, target](const FakeRequest& request) {
        const std::optional<QByteArray> other = target(request);
        if (!other)
            return QByteArray("error");
        const QByteArray& id = *other;
        if (listed(lists->friends, id))
            return QByteArray("isfriend");
        if (lists->applied.contains(id))
            return QByteArray("hadapply");
        lists->applied.append(id);
        return QByteArray("ok");
    });
    web.setAnswer(QStringLiteral("ClientUser.AddToHeiMingDan"), [lists, target, &accounts](const FakeRequest& request) {
        const std::optional<QByteArray> other = target(request);
        if (!other)
            return QByteArray("error");
        const QByteArray& id = *other;
        if (listed(lists->blacklist, id))
            return QByteArray("had");
        // Players of the backend's accounts by their nickname, the tables' scripted players by id.
        const int account = id.toInt() - 10001;
        // Id 10001 gives index 0, the first account. An id too large for int converts to 0, so the
        // index becomes negative and the generated name is used.
        const QString nick = account >= 0 && account < accounts.accounts().size()
                                 ? accounts.accounts().at(account).nickName
                                 : QStringLiteral("玩家") + QString::fromLatin1(id);
        lists->blacklist.append({QString::number(++lists->nextId), QString::fromLatin1(id), nick, "", "0"});
        return QByteArray("ok");
    });
    web.setAnswer(QStringLiteral("ClientUser.GetHeiMingDan"), [lists](const FakeRequest&) {
        QStringList ids;
        for (const Friend& f : std::as_const(lists->blacklist))
            ids << f.userid;
        return ids.join(QLatin1Char(',')).toUtf8();
    });
}

} // namespace

namespace DemoProfile {

QByteArray statistics()
{
    return "<TongJi><todayjiangli>120</todayjiangli><todayyouxi>3</todayyouxi><benyuejushu>41</benyuejushu>"
           "<benyuetianshu>9</benyuetianshu></TongJi>";
}

QByteArray looks(int sex)
{
    // A value other than 0 or 1 matches no look and gives an empty NewDataSet.
    QByteArray xml = "<NewDataSet>";
    for (const Look& l : allLooks())
        if (l.sex == sex)
            xml += "<ds><id>" + QByteArray::number(l.id) + "</id><suolue>" + l.path + "</suolue><gold>"
                   + QByteArray::number(l.gold) + "</gold></ds>";
    return xml + "</NewDataSet>";
}

QByteArray lookPicture(const QByteArray& name)
{
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Md5);
    // The hash spreads similar names over different colours and repeats the same colour for the
    // same name. Setting bit 0x40 keeps each channel at 64 or more, so the coat never turns black.
    const QColor coat(quint8(hash[0]) | 0x40, quint8(hash[1]) | 0x40, quint8(hash[2]) | 0x40);
    QImage image(114, 264, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF2, 0xD0, 0xA9));
    painter.drawEllipse(QRectF(33, 14, 48, 52));
    painter.setBrush(coat);
    painter.drawRoundedRect(QRectF(22, 70, 70, 110), 18, 18);
    painter.setBrush(coat.darker(150));
    painter.drawRect(QRectF(30, 176, 22, 76));
    painter.drawRect(QRectF(62, 176, 22, 76));
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void install(FakeWebService& web, DemoAccounts& accounts, const DemoLobby& lobby)
{
    web.setReply(QStringLiteral("UserGuanZhu.GetTongJi"), statistics());
    web.setAnswer(QStringLiteral("ClientUser.UpdateUserBase"),
                  [&accounts](const FakeRequest& request) { return updateProfile(accounts, request); });
    web.setAnswer(QStringLiteral("ClientUserXingXiang.Get"),
                  [](const FakeRequest& request) { return looks(request.query("sex") == "1" ? 1 : 0); });
    web.setAnswer(QStringLiteral("ClientUserXingXiang.Buy"), [](const FakeRequest& request) {
        // The price alone decides: the looks for 2000 answer "nogold", those for 100 and 300 "ok".
        // No gold is deducted and no purchase is recorded, so the same look can be bought again.
        for (const Look& l : allLooks())
            if (QByteArray::number(l.id) == request.query("id"))
                return QByteArray(l.gold > 1000 ? "nogold" : "ok");
        return QByteArray("error");
    });
    web.setPictures([](const FakeRequest& request) {
        // The whole path must match a listed look; otherwise the answer is an empty array.
        for (const Look& l : allLooks())
            if (request.path == QByteArray("/game/") + l.path)
                return lookPicture(l.path);
        return QByteArray();
    });

    // Each list answer holds a share of this object, which keeps it alive after install() returns.
    // A second install starts with fresh lists.
    auto lists = std::make_shared<Lists>(lobby);
    web.setAnswer(QStringLiteral("ClientFriend.GetFriends"),
                  [lists](const FakeRequest&) { return friendTable(lists->friends, true); });
    web.setAnswer(QStringLiteral("ClientFriend.GetHeiMingDan"),
                  [lists](const FakeRequest&) { return friendTable(lists->blacklist, false); });
    web.setAnswer(QStringLiteral("ClientFriend.GetApplys"), [lists](const FakeRequest&) {
        QByteArray xml = "<NewDataSet>";
        for (const Apply& a : std::as_const(lists->applies))
            xml += "<ds><ID>" + escaped(a.id) + "</ID><SendNickName>" + escaped(a.nickname) + "</SendNickName></ds>";
        return xml + "</NewDataSet>";
    });
    web.setAnswer(QStringLiteral("ClientFriend.DoApply"), [lists](const FakeRequest& request) {
        const QByteArray id = request.query("id");
        for (qsizetype i = 0; i < lists->applies.size(); ++i) {
            if (lists->applies[i].id.toUtf8() != id)
                continue;
            // An accepted applicant becomes an offline friend.
            if (request.query("type") == "1") {
                // The friend is added before the application is removed, since its nickname is
                // read from that entry. The counter has already risen when the user id is made:
                // the first accepted applicant gets row 101 and user id 10401.
                const QString rowId = QString::number(++lists->nextId);
                lists->friends.append({rowId, QString::number(10300 + lists->nextId), lists->applies[i].nickname, "", "0"});
            }
            // Any type other than "1" is a rejection and just drops the entry. Returning right
            // after the removal keeps the loop from going on with shifted indexes.
            lists->applies.removeAt(i);
            return QByteArray("ok");
        }
        return QByteArray("error");
    });
    web.setAnswer(QStringLiteral("ClientFriend.ShanChu"),
                  [lists](const FakeRequest& request) { return removeFrom(lists->friends, request.query("id")); });
    web.setAnswer(QStringLiteral("ClientFriend.ShanChuHeiMingDan"),
                  [lists](const FakeRequest& request) { return removeFrom(lists->blacklist, request.query("id")); });
    installPanelActions(web, accounts, lists);
}

} // namespace DemoProfile
