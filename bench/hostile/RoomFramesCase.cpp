#include "RoomFramesCase.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QJsonDocument>

#include "app/AlertShow.h"
#include "app/Global.h"
#include "room/ChatLogView.h"
#include "room/RoomConnection.h"
#include "room/RoomControls.h"
#include "room/RoomFrameCodec.h"

using namespace RoomTestKit;

namespace {

const QString markerText = QStringLiteral("都到齐了吗？开始吧");

} // namespace

RoomFramesCase::RoomFramesCase(Build build)
    : m_build(std::move(build))
{
    if (!m_screen.open())
        qFatal("the fake room server could not listen");
    m_screen.room->resize(640, 960);
    // Sounds and the new-moon card are not what is measured.
    m_screen.room->operations().PlaySound = [](const QString&) {};
    m_screen.room->operations().ShowMoon = [] {};
    enter();
}

RoomFramesCase::~RoomFramesCase()
{
    m_screen.close();
}

void RoomFramesCase::enter()
{
    // The entry is known by its line in the public log, which has to count it alone.
    m_screen.room->publicLog()->clear();
    if (!m_screen.enter(snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)})))
        qFatal("the room was not entered");
    m_screen.room->show();
    QCoreApplication::processEvents();
    watchLink();
}

// The marker is noted on the room's present link, after the room screen's own handler has run;
// nothing listens before there is a marker.
void RoomFramesCase::watchLink()
{
    RoomConnection* link = m_screen.room->oSocket();
    if (m_marker.frames.isEmpty() || !link || link == m_watched)
        return;
    m_watched = link;
    QObject::connect(link, &RoomConnection::messageReceived, [this](const QByteArray& json) {
        if (json.size() == m_marker.jsonBytes && json.contains(markerText.toUtf8()))
            m_markerHandled = Clock::now();
    });
}

void RoomFramesCase::closeBoxes()
{
    for (AlertShow* box : m_screen.room->window()->findChildren<AlertShow*>())
        delete box;
}

qsizetype RoomFramesCase::build(qsizetype bytes)
{
    m_frames = {};
    inPieces(bytes, [this](qsizetype size) {
        const HostileInputs::Frames piece = m_build(size);
        m_frames.frames += piece.frames;
        m_frames.wire += piece.wire;
        m_frames.jsonBytes += piece.jsonBytes;
    });
    return m_frames.jsonBytes;
}

void RoomFramesCase::feed()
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
    m_screen.room->repaint();
}

void RoomFramesCase::reset()
{
    m_screen.room->publicLog()->clear();
    QCoreApplication::processEvents();
}

bool RoomFramesCase::bare()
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

bool RoomFramesCase::addMarker()
{
    if (m_marker.frames.isEmpty())
        m_marker = HostileInputs::publicMessage(markerText);
    watchLink();
    m_frames.wire += m_marker.wire;
    return true;
}

std::optional<HostileCase::Clock::time_point> RoomFramesCase::markerHandled() const
{
    return m_markerHandled;
}
