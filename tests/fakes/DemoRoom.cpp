#include "DemoRoom.h"

#include "DemoData.h"
#include "FakeRoomServer.h"

namespace {

QJsonObject seat(int userId, int position, const QString& nick, bool male, bool master)
{
    QJsonObject profile{{"NickName", nick}, {"Sex", male}, {"UserLevel", 0}, {"LastLiveTime", "0"},
                        {"Score", 120}, {"ZCS", "40"}, {"twin", "20"}};
    return QJsonObject{{"UserID", userId}, {"Position", position}, {"Identity", 0}, {"Alive", true},
                       {"TuoGuan", false}, {"IsMaster", master}, {"JingZhang", false}, {"HadLeft", false},
                       {"DiSanFang", false}, {"CH", false}, {"TX", false}, {"QA", false}, {"User", profile}};
}

const int viewerId = 10001;

} // namespace

DemoRoom::DemoRoom(int roomId, const QString& password, QObject* parent)
    : QObject(parent)
    , m_server(new FakeRoomServer(this))
    , m_roomId(roomId)
    , m_password(password)
{
    m_server->on("INROOM", [this](const FakeRoomFrame& frame) { inRoom(frame); });
    m_server->on("READY", [this](const FakeRoomFrame&) { ready(); });
    m_server->on("QILI", [this](const FakeRoomFrame&) { standUp(); });
    m_server->on("PUBLICMESSAGE", [this](const FakeRoomFrame& frame) { chat(frame); });
    m_server->on("TESTVIDEO", [this](const FakeRoomFrame&) { startTest(); });
    m_server->on("TESTVIDEOEND", [this](const FakeRoomFrame&) { endTest(); });
    m_server->on("CLOSE", [this](const FakeRoomFrame&) { leave(); });
    connect(m_server, &FakeRoomServer::clientDisconnected, this, &DemoRoom::leave);
}

bool DemoRoom::start() { return m_server->start(static_cast<quint16>(19820 + m_roomId)); }

QJsonObject DemoRoom::viewer() const
{
    return seat(viewerId, m_viewerPosition, QStringLiteral("月下独行"), true, false);
}

QJsonArray DemoRoom::users() const
{
    QJsonArray list{seat(20001, 1, QStringLiteral("青衫客"), true, true), seat(20002, 2, QStringLiteral("小桃红"), false, false),
                    seat(20003, 5, QStringLiteral("老猎人"), true, false)};
    if (m_viewerIn)
        list.append(viewer());
    return list;
}

void DemoRoom::inRoom(const FakeRoomFrame& frame)
{
    const QString data = frame.message.value("data").toString();
    const qsizetype bar = data.indexOf('|');
    if (bar < 0 || data.left(bar) != QLatin1String(DemoData::userKey)) {
        m_server->send("INROOM", QStringLiteral("NOUSER"));
        return;
    }
    if (data.mid(bar + 1) != m_password) {
        m_server->send("INROOM", QStringLiteral("ERRORPWD"));
        return;
    }
    m_viewerIn = true;
    const QJsonObject snapshot{{"RoomUsers", users()}, {"Step", 0},   {"Status", 0},
                               {"YesNo", true},        {"LastMoon", ""}, {"CunZhangDead", false},
                               {"StartTime", ""},      {"CurrentFayan", 0}};
    m_server->send("INROOM", snapshot);
}

void DemoRoom::ready()
{
    if (m_viewerPosition == 0) {
        for (int position = 1; position <= 18 && m_viewerPosition == 0; ++position) {
            if (position != 1 && position != 2 && position != 5)
                m_viewerPosition = position;
        }
    }
    m_server->send("READY", users());
}

void DemoRoom::standUp()
{
    m_viewerPosition = 0;
    m_server->send("QILI", users());
}

void DemoRoom::chat(const FakeRoomFrame& frame)
{
    const QJsonObject message{{"MSG", frame.message.value("data").toString()}, {"SendUser", viewer()}};
    m_server->send("PUBLICMESSAGE", message);
}

void DemoRoom::leave()
{
    m_viewerIn = false;
    m_viewerPosition = 0;
    m_testing = false;
}

// One tester at a time, and the only client is the viewer: the tester is whoever is connected,
// whatever id the request names.
void DemoRoom::startTest()
{
    m_testing = true;
    m_server->send("TESTVIDEO", QString::number(viewerId));
}

void DemoRoom::endTest()
{
    if (!m_testing)
        return;
    m_testing = false;
    m_server->send("TESTVIDEOEND", QString::number(viewerId));
}
