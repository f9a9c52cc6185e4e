#include "RoomSweepCase.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QJsonDocument>

#include "RoomSweep.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "room/ChatLogView.h"
#include "room/RoomConnection.h"
#include "room/RoomControls.h"
#include "room/RoomFrameCodec.h"
#include "room/RoomPrompts.h"

using namespace RoomTestKit;

namespace {

const QString markerText = QStringLiteral("都到齐了吗？开始吧");

} // namespace

RoomSweepCase::RoomSweepCase(RoomDispatcher::Command command, RoomCommandShapes::Shape shape)
    : m_command(command)
    , m_shape(shape)
{
    if (!m_screen.open())
        qFatal("the fake room server could not listen");
    roomphone& room = *m_screen.room;
    room.resize(640, 960);
    // Sounds and the new-moon card are not what is measured.
    room.operations().PlaySound = [](const QString&) {};
    room.operations().ShowMoon = [] {};
    room.setPrompts(RoomPrompts::standard());
    const auto left = [this] { m_left = Clock::now(); };
    QObject::connect(&room, &roomphone::hallRequested, left);
    QObject::connect(&room, &roomphone::loginRequested, left);
    enter();
}

RoomSweepCase::~RoomSweepCase()
{
    m_screen.close();
}

void RoomSweepCase::enter()
{
    m_screen.room->publicLog()->clear();
    if (!m_screen.enter(snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)})))
        qFatal("the room was not entered");
    m_screen.room->show();
    QCoreApplication::processEvents();
    watchLink();
}

// The marker is noted on the room's present link, after the room screen's own handler has run.
void RoomSweepCase::watchLink()
{
    RoomConnection* link = m_screen.room->oSocket();
    if (!link || link == m_watched)
        return;
    m_watched = link;
    QObject::connect(link, &RoomConnection::messageReceived, [this](const QByteArray& json) {
        if (!m_marker.frames.isEmpty() && json.size() == m_marker.jsonBytes && json.contains(markerText.toUtf8()))
            m_markerHandled = Clock::now();
    });
}

qsizetype RoomSweepCase::build(qsizetype bytes)
{
    // The table as every run starts from.
    const QByteArray table = FakeRoomServer::frame("READY", QJsonArray{seat(20001, 1), seat(viewerId, 0)});
    m_frames = {};
    for (qsizetype left = bytes; left > 0; left -= Piece) {
        const HostileInputs::Frames piece = RoomSweep::frames(m_command, m_shape, std::min(left, Piece));
        m_frames.wire += table;
        m_frames.frames += piece.frames;
        m_frames.wire += piece.wire;
        m_frames.jsonBytes += piece.jsonBytes;
    }
    return m_frames.jsonBytes;
}

void RoomSweepCase::feed()
{
    // The server's bytes go straight to the reader; the socket stays idle. A command that sends
    // the player out drops the link on the way.
    const QPointer<RoomConnection> link = m_screen.room->oSocket();
    if (!link)
        return;
    link->receive(m_frames.wire);
    while (link && link->slicePending())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Lines out of sight would be measured in later turns; all of them count here.
    m_screen.room->controls().txtpmessage->contentHeight();
    m_screen.room->window()->repaint();
}

void RoomSweepCase::reset()
{
    // Whatever is on show goes, as if its 5 seconds had passed.
    for (AlertShow* box : m_screen.room->window()->findChildren<AlertShow*>())
        delete box;
    if (!m_screen.room->oSocket() || !m_screen.room->isVisible())
        enter();
    m_screen.room->publicLog()->clear();
    m_screen.room->teamLog()->clear();
    QCoreApplication::processEvents();
}

bool RoomSweepCase::bare()
{
    QByteArray out(Global::MaxInflatedBytes, Qt::Uninitialized);
    for (const QByteArray& frame : std::as_const(m_frames.frames)) {
        uLongf size = uLongf(out.size());
        // The body without its extra last byte.
        const auto* body = reinterpret_cast<const Bytef*>(frame.constData()) + RoomFrameCodec::LengthDigits;
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, body,
                       uLong(frame.size() - RoomFrameCodec::LengthDigits - 1)) != Z_OK ||
            !QJsonDocument::fromJson(QByteArray::fromRawData(out.constData(), qsizetype(size))).isObject())
            return false;
    }
    return true;
}

bool RoomSweepCase::addMarker()
{
    if (m_marker.frames.isEmpty())
        m_marker = HostileInputs::publicMessage(markerText);
    m_frames.wire += m_marker.wire;
    return true;
}

std::optional<HostileCase::Clock::time_point> RoomSweepCase::markerHandled() const
{
    if (m_left && (!m_markerHandled || *m_left > *m_markerHandled))
        return m_left;
    return m_markerHandled;
}
