/*
 * Plays the server side of one demo table for a single viewer. Incoming commands are routed to
 * handlers that change the seats or the game and answer with freshly built JSON. The viewer enters
 * with INROOM, takes a seat, and START then loads a script of beats that a single-shot timer sends
 * one by one. A viewer position of 0 means standing, while a seated viewer is the host. Ports may
 * be reserved beforehand by freeNumbers, in which case start() takes over the held socket, and
 * leave() restores the opening state for the next visit.
 */
#include "DemoRoom.h"

#include <QHash>
#include <QJsonDocument>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DemoData.h"
#include "DemoRegistration.h"
#include "DemoSignIn.h"
#include "FakeRoomServer.h"

namespace {

// The room screen reaches a room on this port plus its number.
constexpr int portBase = 19820;

// The ports `freeNumbers` holds for rooms not started yet, by port: each a socket bound on
// loopback without SO_REUSEADDR and not listening, so no other program can bind the port and a
// connection to it is refused as to a free one. A room started there listens on that socket.
QHash<int, int>& heldPorts()
{
    static QHash<int, int> held;
    return held;
}

// A socket bound to `port` on loopback (0: one the system picks), or -1 when it is taken.
int holdPort(int port)
{
    // Close-on-exec keeps child processes from inheriting the socket, which would hold the port
    // beyond this program's own close.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<quint16>(port));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Needed because the system chose the port. A failure gives 0, which freeNumbers rejects along
// with every port up to portBase.
int boundPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Builds one player record in the form shared by the seat lists and events; position 0 stands for
// a player without a seat.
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
    // One shot at a time, since each beat brings its own pause and nextBeat starts the timer
    // again.
    m_beatTimer->setSingleShot(true);
    connect(m_beatTimer, &QTimer::timeout, this, &DemoRoom::nextBeat);
    m_server->on("START", [this](const FakeRoomFrame&) { startGame(); });
    m_server->on("FAYANEND", [this](const FakeRoomFrame&) { endOwnTurn(); });
    m_server->on("HEIMAI", [this](const FakeRoomFrame&) { endOwnTurn(); });
    m_server->on("INROOM", [this](const FakeRoomFrame& frame) { inRoom(frame); });
    m_server->on("READY", [this](const FakeRoomFrame&) { ready(); });
    m_server->on("QILI", [this](const FakeRoomFrame&) { standUp(); });
    m_server->on("ZHANWEI", [this](const FakeRoomFrame& frame) { takeSeat(frame); });
    m_server->on("KICK", [this](const FakeRoomFrame& frame) { kick(frame); });
    m_server->on("QIANGWEI", [this](const FakeRoomFrame& frame) { grabSeat(frame); });
    m_server->on("TUOGUAN", [this](const FakeRoomFrame& frame) { autoPlay(frame); });
    m_server->on("PUBLICMESSAGE", [this](const FakeRoomFrame& frame) { chat(frame); });
    m_server->on("GIFT", [this](const FakeRoomFrame& frame) { gift(frame, false); });
    m_server->on("SUPERGIFT", [this](const FakeRoomFrame& frame) { gift(frame, true); });
    m_server->on("TESTVIDEO", [this](const FakeRoomFrame&) { startTest(); });
    m_server->on("TESTVIDEOEND", [this](const FakeRoomFrame&) { endTest(); });
    m_server->on("CLOSE", [this](const FakeRoomFrame&) { leave(); });
    // CLOSE may be followed by the disconnect, so leave() can run twice; it sets fixed values and
    // is harmless to repeat.
    connect(m_server, &FakeRoomServer::clientDisconnected, this, &DemoRoom::leave);
    seatGuests();
}

void DemoRoom::seatGuests()
{
    // Replaces the whole list, which brings back kicked guests and undoes seat swaps.
    m_guests = {{20001, 1, QStringLiteral("青衫客"), true}, {20002, 2, QStringLiteral("小桃红"), false},
                {20003, 5, QStringLiteral("老猎人"), true}};
}

bool DemoRoom::seatTaken(int position) const
{
    if (position == m_viewerPosition)
        return true;
    for (const Guest& guest : m_guests) {
        if (guest.position == position)
            return true;
    }
    return false;
}

bool DemoRoom::start()
{
    const int port = portBase + m_roomId;
    // Taking the entry out of the table moves ownership of the socket here: the server adopts it
    // or it is closed below. Without a reservation the result is 0 and the port is opened in the
    // normal way.
    const int held = heldPorts().take(port);
    if (held > 0) {
        // The held socket has merely been bound so far, so it must start listening before the
        // server gets it. If either step fails, closing it frees the port for the attempt that
        // follows.
        if (::listen(held, SOMAXCONN) == 0 && m_server->setSocketDescriptor(held))
            return true;
        ::close(held);
    }
    return m_server->start(static_cast<quint16>(port));
}

QString DemoRoom::startError() const
{
    return QStringLiteral("demo room %1 cannot listen on port %2: %3")
        .arg(m_roomId)
        .arg(portBase + m_roomId)
        .arg(m_server->errorString());
}

int DemoRoom::freeNumbers(int count)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The system picks a free port for the first room; the ports after it are taken by
        // binding them too, and the whole row is tried again when one of them is not free.
        QList<int> row{holdPort(0)};
        if (row.first() < 0)
            return 0;
        const int first = boundPort(row.first());
        // The numbers must be positive and the last port must exist. With six rooms and a first
        // port of 40000, the row is 40000 to 40005 and the returned number is 20180.
        bool taken = first <= portBase || first + count - 1 > 65535;
        for (int port = first + 1; !taken && port < first + count; ++port) {
            row << holdPort(port);
            taken = row.last() < 0;
        }
        if (taken) {
            // Every socket of the failed row is released before the next try; the entry that could
            // not be bound is -1 and is skipped.
            for (const int fd : row)
                if (fd >= 0)
                    ::close(fd);
            continue;
        }
        // The sockets stay open in the table until a room with that number starts, which keeps the
        // ports reserved in between.
        for (int i = 0; i < count; ++i)
            heldPorts().insert(first + i, row.at(i));
        return first - portBase;
    }
    // Twenty rows failed. Zero cannot be mistaken for a room number, as an accepted first port
    // lies above portBase.
    return 0;
}

QJsonObject DemoRoom::viewer() const
{
    // A seated viewer hosts the demo table, so the "开始" button is theirs.
    return seat(m_viewerId, m_viewerPosition, m_viewerNick, m_viewerMale, m_viewerPosition > 0);
}

QJsonArray DemoRoom::users() const
{
    // The first guest hosts the table until the viewer sits down.
    QJsonArray list;
    // The list is empty just for the first guest, so at most one guest is host, and none while the
    // viewer is seated.
    for (const Guest& guest : m_guests)
        list.append(seat(guest.userId, guest.position, guest.nick, guest.male, m_viewerPosition == 0 && list.isEmpty()));
    if (m_viewerIn)
        list.append(viewer());
    return list;
}

void DemoRoom::inRoom(const FakeRoomFrame& frame)
{
    const QString data = frame.message.value("data").toString();
    // The data is the user key, a bar and the password. Splitting at the first bar lets the
    // password contain further bars.
    const qsizetype bar = data.indexOf('|');
    const QByteArray key = bar < 0 ? QByteArray() : data.left(bar).toUtf8();
    // Without an account list, the fixed demo key is the one key accepted, and it stands for
    // account 0.
    const int account = m_accounts ? DemoSignIn::accountForKey(*m_accounts, key) : (key == DemoData::userKey ? 0 : -1);
    if (account < 0) {
        m_server->send("INROOM", QStringLiteral("NOUSER"));
        return;
    }
    // Account 0 is filled in from constants because there may be no account list to read. Any
    // higher index can come from the list alone, so the other branch may use the pointer.
    if (account == 0) {
        m_viewerId = 10001;
        m_viewerNick = QStringLiteral("月下独行");
        m_viewerMale = true;
    } else {
        const DemoAccounts::Account& a = m_accounts->accounts().at(account);
        m_viewerId = 10001 + account;
        m_viewerNick = a.nickName;
        m_viewerMale = a.male;
    }
    if (data.mid(bar + 1) != m_password) {
        m_server->send("INROOM", QStringLiteral("ERRORPWD"));
        return;
    }
    // Must be set before the snapshot is built, since users() leaves the viewer out until then.
    m_viewerIn = true;
    const QJsonObject snapshot{{"RoomUsers", users()}, {"Step", 0},   {"Status", 0},
                               {"YesNo", true},        {"LastMoon", ""}, {"CunZhangDead", false},
                               {"StartTime", ""},      {"CurrentFayan", 0}};
    m_server->send("INROOM", snapshot);
}

void DemoRoom::ready()
{
    if (m_viewerPosition == 0) {
        // Takes the lowest free seat: with the guests on 1, 2 and 5, the viewer gets 3. A viewer
        // who already sits keeps the seat and is just sent the list.
        for (int position = 1; position <= 18 && m_viewerPosition == 0; ++position) {
            if (!seatTaken(position))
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

void DemoRoom::takeSeat(const FakeRoomFrame& frame)
{
    // The seat is the second field of the data; a missing or unreadable one becomes 0 and is
    // refused as out of range.
    const int position = frame.message.value("data").toString().section('|', 1, 1).toInt();
    // The scripted game seats twelve.
    if (gameRuns() || position < 1 || position > DemoGame::Players || seatTaken(position)) {
        m_server->send("READY", QStringLiteral("NOPOS"));
        return;
    }
    m_viewerPosition = position;
    m_server->send("READY", users());
}

// The seated viewer hosts the table, so a kick before a game always goes through.
void DemoRoom::kick(const FakeRoomFrame& frame)
{
    const int userId = frame.message.value("data").toInt();
    if (gameRuns() || m_viewerPosition == 0)
        return;
    for (qsizetype i = 0; i < m_guests.size(); ++i) {
        if (m_guests[i].userId != userId)
            continue;
        // The guest leaves the list before the messages are built, so the RoomUsers sent with
        // USERLEFT no longer include them.
        const Guest guest = m_guests.takeAt(i);
        m_server->send("KICK", QJsonObject{{"UserID", guest.userId}, {"User", QJsonObject{{"NickName", guest.nick}}}});
        m_server->send("USERLEFT", QJsonObject{{"UserID", guest.userId}, {"RoomUsers", users()}});
        return;
    }
}

// The viewer takes the guest's seat; the guest gets the viewer's old one, or stands.
void DemoRoom::grabSeat(const FakeRoomFrame& frame)
{
    const int userId = frame.message.value("data").toInt();
    if (gameRuns())
        return;
    for (Guest& guest : m_guests) {
        // A standing guest has no seat to take, and swapping would make the viewer stand up.
        if (guest.userId != userId || guest.position == 0)
            continue;
        // Both records are made before the swap and show the old seats, while RoomUsers is built
        // after it and shows the new ones. A viewer on 3 who grabs seat 2 leaves that guest on 3;
        // a standing viewer leaves them on 0.
        const QJsonObject grabber = viewer();
        const QJsonObject target = seat(guest.userId, guest.position, guest.nick, guest.male, false);
        std::swap(m_viewerPosition, guest.position);
        m_server->send("QIANGWEI", QJsonObject{{"SendUser", grabber}, {"TargetUser", target}, {"RoomUsers", users()}});
        return;
    }
}

void DemoRoom::autoPlay(const FakeRoomFrame& frame)
{
    // The switch is echoed for a seated viewer during a game; at other times it gets no answer.
    if (!gameRuns() || m_viewerPosition == 0)
        return;
    m_server->send("TUOGUAN", QJsonObject{{"Position", m_viewerPosition}, {"TuoGuan", frame.message.value("data").toBool()}});
}

void DemoRoom::chat(const FakeRoomFrame& frame)
{
    const QJsonObject message{{"MSG", frame.message.value("data").toString()}, {"SendUser", viewer()}};
    m_server->send("PUBLICMESSAGE", message);
}

void DemoRoom::gift(const FakeRoomFrame& frame, bool premium)
{
    // The data is JSON text inside a string. Text that does not parse gives an empty object, and
    // the target id is then 0.
    const QJsonObject request = QJsonDocument::fromJson(frame.message.value("data").toString().toUtf8()).object();
    const bool playing = !m_beats.isEmpty() || m_waitingForViewer;
    // Refused before anything is announced, so no GIFT message goes out during a game for a
    // premium gift.
    if (premium && playing) {
        m_server->send("GIFTRESULT", QStringLiteral("-1"));
        return;
    }
    const int target = request.value("TargetUser").toInt();
    // During a game the receiver is looked up among the script's players, who are not the guests
    // seated in the room.
    const QJsonArray table = playing ? DemoGame(m_viewerId, m_viewerPosition, m_viewerNick).players() : users();
    // Stands in when the id is not at the table: no seat, and the id itself as the nickname.
    QJsonObject receiver{{"UserID", target}, {"Position", 0}, {"User", QJsonObject{{"NickName", QString::number(target)}}}};
    for (const QJsonValue& record : table) {
        if (record.toObject().value("UserID").toInt() == target)
            receiver = record.toObject();
    }
    m_server->send("GIFT", QJsonObject{{"SendUser", viewer()}, {"TargetUser", receiver}, {"Gift", request.value("Gift")}});
    m_server->send("GIFTRESULT", QStringLiteral("1|") + QString::number(target));
}

void DemoRoom::leave()
{
    // Stopping first keeps a pending beat from reaching whoever connects next.
    stopGame();
    m_viewerIn = false;
    m_viewerPosition = 0;
    m_testing = false;
    seatGuests();
}

// One tester at a time, and the only client is the viewer: the tester is whoever is connected,
// whatever id the request names.
void DemoRoom::startTest()
{
    m_testing = true;
    m_server->send("TESTVIDEO", QString::number(m_viewerId));
}

void DemoRoom::endTest()
{
    // An end without a running test is ignored, so a repeated request gets one answer.
    if (!m_testing)
        return;
    m_testing = false;
    m_server->send("TESTVIDEOEND", QString::number(m_viewerId));
}

void DemoRoom::startGame()
{
    // Starting needs a seated viewer and no game under way. A second START would otherwise replace
    // the remaining beats in mid-game.
    if (m_viewerPosition == 0 || !m_beats.isEmpty() || m_waitingForViewer) {
        m_server->send("STARTERROR", QJsonValue());
        return;
    }
    // The whole script is made now from the viewer's current id, seat and nickname, which is why
    // seat changes are refused while it runs. The first beat goes out at once.
    m_beats = DemoGame(m_viewerId, m_viewerPosition, m_viewerNick).beats();
    nextBeat();
}

void DemoRoom::nextBeat()
{
    // Cleared first, because the timer also gets here when the viewer lets the turn run out; the
    // game moves on either way.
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
    // The pause is the time until the next beat, and on the viewer's own turn also the longest
    // they may take. At a time scale of 0.5, a pause of 4000 lasts 2000 milliseconds.
    m_waitingForViewer = beat.ownTurn;
    m_beatTimer->start(static_cast<int>(beat.pauseMs * m_timeScale));
}

void DemoRoom::endOwnTurn()
{
    // Restarting the running timer replaces what is left of the turn by one scaled second. Outside
    // the viewer's turn the command changes nothing, so it cannot hurry the script.
    if (m_waitingForViewer)
        m_beatTimer->start(static_cast<int>(1000 * m_timeScale));
}

void DemoRoom::stopGame()
{
    // With the timer stopped and the beats gone, a later START finds no game running and can begin
    // anew.
    m_beatTimer->stop();
    m_beats.clear();
    m_waitingForViewer = false;
}
