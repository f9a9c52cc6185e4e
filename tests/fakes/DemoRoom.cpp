#include "DemoRoom.h"

#include <QTimer>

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

} // namespace

DemoRoom::DemoRoom(int roomId, const QString& password, QObject* parent)
    : QObject(parent)
    , m_server(new FakeRoomServer(this))
    , m_roomId(roomId)
    , m_password(password)
    , m_beatTimer(new QTimer(this))
{
    m_beatTimer->setSingleShot(true);
    connect(m_beatTimer, &QTimer::timeout, this, &DemoRoom::nextBeat);
    m_server->on("START", [this](const FakeRoomFrame&) { startGame(); });
    m_server->on("FAYANEND", [this](const FakeRoomFrame&) { endOwnTurn(); });
    m_server->on("HEIMAI", [this](const FakeRoomFrame&) { endOwnTurn(); });
    m_server->on("INROOM", [this](const FakeRoomFrame& frame) { inRoom(frame); });
    m_server->on("READY", [this](const FakeRoomFrame&) { ready(); });
    m_server->on("QILI", [this](const FakeRoomFrame&) { standUp(); });
    m_server->on("PUBLICMESSAGE", [this](const FakeRoomFrame& frame) { chat(frame); });
    m_server->on("CLOSE", [this](const FakeRoomFrame&) {
        stopGame();
        m_viewerIn = false;
        m_viewerPosition = 0;
    });
    connect(m_server, &FakeRoomServer::clientDisconnected, this, [this] {
        stopGame();
        m_viewerIn = false;
        m_viewerPosition = 0;
    });
}

bool DemoRoom::start() { return m_server->start(static_cast<quint16>(19820 + m_roomId)); }

QJsonObject DemoRoom::viewer() const
{
    // A seated viewer hosts the demo table, so the "开始" button is theirs.
    return seat(10001, m_viewerPosition, QStringLiteral("月下独行"), true, m_viewerPosition > 0);
}

QJsonArray DemoRoom::users() const
{
    QJsonArray list{seat(20001, 1, QStringLiteral("青衫客"), true, m_viewerPosition == 0), seat(20002, 2, QStringLiteral("小桃红"), false, false),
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

void DemoRoom::startGame()
{
    if (m_viewerPosition == 0 || !m_beats.isEmpty() || m_waitingForViewer) {
        m_server->send("STARTERROR", QJsonValue());
        return;
    }
    m_beats = DemoGame(10001, m_viewerPosition, QStringLiteral("月下独行")).beats();
    nextBeat();
}

void DemoRoom::nextBeat()
{
    m_waitingForViewer = false;
    if (m_beats.isEmpty())
        return;
    const DemoGame::Beat beat = m_beats.takeFirst();
    m_server->send(beat.command, beat.data);
    if (m_beats.isEmpty()) {
        // The game is over: the viewer is a spectator again, as every client's reset makes them.
        m_viewerPosition = 0;
        return;
    }
    m_waitingForViewer = beat.ownTurn;
    m_beatTimer->start(static_cast<int>(beat.pauseMs * m_timeScale));
}

void DemoRoom::endOwnTurn()
{
    if (m_waitingForViewer)
        m_beatTimer->start(static_cast<int>(1000 * m_timeScale));
}

void DemoRoom::stopGame()
{
    m_beatTimer->stop();
    m_beats.clear();
    m_waitingForViewer = false;
}
