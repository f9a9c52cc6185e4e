/*
 * Turns a static table of rooms into DataSet XML, either filtered by room class or as a single row
 * looked up by number. The table knows places alone; the room number comes from the lobby object
 * and is passed to rowXml beside the row. install() connects these builders to the web service's
 * methods and adds fixed replies, a pass card counter and generated help pages.
 */
#include "DemoLobby.h"

#include <QStringList>

#include "FakeWebService.h"

namespace {

struct DemoRoomRow {
    int place; // 1 to DemoLobby::roomCount, in the order of the room numbers
    const char* name;
    const char* version;
    const char* audioType;
    int low;
    int high;
    int maxUser;
    int online;
    int step;
    const char* password;
    // Room classes (besides "", all rooms) that list it.
    QStringList classes;
};

const QList<DemoRoomRow>& demoRooms()
{
    // Built on first use and shared by every lobby object, which works because nothing in a row
    // depends on the first room number or the voice host.
    static const QList<DemoRoomRow> rooms = {
        {1, "新手文字房", "3", "0", 1, 20, 12, 3, 0, "", {"wenzi", "xinshou", "miansha"}},
        {2, "语音标准局", "5", "1", 1, 99, 12, 3, 0, "", {"yuyin", "biaozhun"}},
        {3, "好友私房", "7", "0", 1, 99, 9, 3, 0, "888", {"wenzi", "sifang", "xinyue"}},
        {4, "高手对决", "8", "1", 10, 99, 12, 3, 2, "", {"yuyin", "wuxian", "tucheng"}},
        {5, "狂欢夜", "40", "1", 1, 50, 18, 3, 0, "", {"yuyin", "kuanghuan", "bianyi"}},
        {6, "欢简遗言", "4", "0", 3, 30, 12, 3, 1, "", {"wenzi", "huanjian"}},
    };
    return rooms;
}

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray rowXml(const DemoRoomRow& r, int id, const QString& voiceHost)
{
    QByteArray x = "<ds>";
    // The value is inserted as it stands, so free text has to go through escaped() first; numbers
    // and fixed words need no escaping.
    auto cell = [&x](const char* name, const QByteArray& value) {
        x += '<';
        x += name;
        x += '>';
        x += value;
        x += "</";
        x += name;
        x += '>';
    };
    cell("ID", QByteArray::number(id));
    cell("RoomVersion", r.version);
    cell("RoomName", escaped(QString::fromUtf8(r.name)));
    cell("InSLevel", QByteArray::number(r.low));
    cell("InBLevel", QByteArray::number(r.high));
    cell("MaxUser", QByteArray::number(r.maxUser));
    cell("ServerName", "demo");
    cell("ServerIP", "127.0.0.1");
    cell("RoomIndex", QByteArray::number(id));
    cell("RoomServer", "demo");
    cell("RtID", "2");
    cell("OnlineCount", QByteArray::number(r.online));
    cell("Step", QByteArray::number(r.step));
    cell("Password", escaped(QString::fromUtf8(r.password)));
    cell("DueTime", "2030-01-01 00:00:00");
    cell("RtTypeName", "demo");
    cell("BetBeiShu", "0");
    cell("Bet", "0");
    cell("BetLimit", "0");
    cell("Protect", "false");
    cell("FMSServer", escaped(voiceHost));
    cell("AudioType", r.audioType);
    cell("MasterID", "0");
    cell("MasterName", "");
    cell("CreateID", "0");
    cell("price", "0");
    cell("Hide", "false");
    x += "</ds>";
    return x;
}

} // namespace

DemoLobby::DemoLobby(int firstRoom, const QString& voiceHost)
    : m_firstRoom(firstRoom)
    , m_voiceHost(voiceHost)
{
}

QByteArray DemoLobby::roomList(const QString& roomClass) const
{
    QByteArray xml = "<NewDataSet>";
    for (const DemoRoomRow& r : demoRooms()) {
        // An empty class lists the whole table; "yuyin" picks places 2, 4 and 5. An unknown class
        // leaves an empty NewDataSet.
        if (roomClass.isEmpty() || r.classes.contains(roomClass))
            xml += rowXml(r, roomNumber(r.place), m_voiceHost);
    }
    return xml + "</NewDataSet>";
}

QByteArray DemoLobby::roomRow(int id) const
{
    // With a first room of 500, the places have the numbers 500 to 505: 502 finds place 3, while
    // 506 matches nothing and gives an empty array.
    for (const DemoRoomRow& r : demoRooms()) {
        if (roomNumber(r.place) == id)
            return "<NewDataSet>" + rowXml(r, id, m_voiceHost) + "</NewDataSet>";
    }
    return {};
}

void DemoLobby::install(FakeWebService& web) const
{
    // The closure holds its own copy of the lobby, so the DemoLobby object may be destroyed after
    // install().
    web.setAnswer(QStringLiteral("ClientRoom.GetRoomsByVersion2016"), [lobby = *this](const FakeRequest& request) {
        return lobby.roomList(QString::fromLatin1(request.query("v")));
    });
    web.setAnswer(QStringLiteral("ClientRoom.GetRoomInfo"), [lobby = *this](const FakeRequest& request) {
        return lobby.roomRow(request.query("roomid").toInt());
    });
    // No blacklist on the demo server.
    web.setReply(QStringLiteral("ClientUser.CheckInRoom"), "1");
    // The count lives inside the closure, hence mutable. It is lowered before it is sent, so with
    // two cards the replies run "1", "0" and then "-1" from there on.
    web.setAnswer(QStringLiteral("ClientUserGrade.GetChangTong"), [left = passCards](const FakeRequest&) mutable {
        return left > 0 ? QByteArray::number(--left) : QByteArray("-1");
    });
    // Quick join puts the player into the open voice room.
    web.setReply(QStringLiteral("ClientRoom.AutoJoin"), roomRow(roomNumber(2)));

    const QList<std::pair<QByteArray, QString>> pages = {
        {"main", "新手指南"},    {"jingjian", "精简版"}, {"huanjian", "欢简版"}, {"biaozhun", "标准版"},
        {"xinyue", "新月版"},    {"yiyan", "遗言版"},    {"tucheng", "屠边版"},  {"bianyi", "变异版"},
        {"kuanghuan", "狂欢版"}, {"shuju", "数据道具"},  {"gonghui", "公会说明"}, {"vip", "VIP特权"},
        {"dengji", "等级升级"},  {"mianfei", "金币奖励"},
    };
    for (const auto& [key, title] : pages) {
        const QByteArray body = "<html><body><h2><font color=\"#FFCC00\">" + title.toUtf8()
                                + "</font></h2><p>这里是" + title.toUtf8()
                                + "的说明。本地演示服务器的帮助页面。</p></body></html>";
        // The body is captured by value because the loop's variables are gone when the page is
        // requested.
        web.setPage("/game/help/" + key + ".html", [body](const FakeRequest&) { return body; });
    }
}
