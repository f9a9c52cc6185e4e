/*
 * Drives a service's RTMP connection from bytes in memory and waits until what they cause is on
 * the screen. A derived case opens the connection with openOver() and sets the ticker or page;
 * build() then gathers the calls, feed() passes them through and paints, and settle() restores a
 * live connection and an empty view. The marker's bytes go behind the built calls, and the time
 * its text comes out is kept. The window, the clock and the view pointers are shared with the
 * derived cases.
 */
#include "RtmpServiceCase.h"

#include <QCoreApplication>

#include "AppTestKit.h"
#include "RtmpOpening.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/MessageEvent.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "channels/TalkPage.h"
#include "platform/Amf0Reader.h"
#include "platform/NetConnection.h"
#include "platform/RtmpChunkReader.h"
#include "platform/SharedObject.h"

RtmpServiceCase::RtmpServiceCase(Build build, GlobalObject::LoudspeakerFactory loudspeakers)
    : m_build(std::move(build))
{
    AppTestKit::usePhoneLook();
    GlobalObject::setLoudspeakerFactory(std::move(loudspeakers));
    // The user's details are set after the tear-down, so nothing kept from an earlier case
    // replaces them.
    GlobalObject::tearDown();
    GlobalObject::setUserKey(QStringLiteral("UK-1"));
    GlobalObject::setIP(QStringLiteral("10.0.0.7"));
    GlobalObject::LoginUser()->setID(42);
    GlobalObject::LoginUser()->setNickName(QStringLiteral("小明"));
    GlobalObject::GlobalSO()->setValue("JINLABA", false);
    for (const auto set : {&GlobalObject::setDaLaBaServer, &GlobalObject::setChatServer, &GlobalObject::setZhiDaoServer})
        set(QStringLiteral("127.0.0.1:1"));
    m_window.resize(640, 960);
}

RtmpServiceCase::~RtmpServiceCase()
{
    // A case may have made m_window the host of alerts, so the host is cleared before the window
    // is destroyed.
    Alert::setHost(nullptr);
    GlobalObject::tearDown();
    GlobalObject::setLoudspeakerFactory(nullptr);
}

QString RtmpServiceCase::markerText()
{
    return QStringLiteral("今晚八点，老地方，三缺一");
}

void RtmpServiceCase::openOver(NetConnection* connection, const QString& path,
                               std::function<void(const QByteArray&)> sent)
{
    m_connection = connection;
    m_connection->connectOver(QStringLiteral("rtmp://127.0.0.1:1") + path, std::move(sent));
    // RTMP allows no command before the handshake, so these two answers keep this order.
    m_connection->receive(RtmpOpening::handshake());
    m_connection->receive(RtmpOpening::connectAccepted());
}

NetConnection* RtmpServiceCase::loudspeakerConnection()
{
    DaLaBaServerClass* channel = GlobalObject::dlbserver();
    channel->Connect();
    // The channel's own attempt is closed before its connection is handed out, for openOver() to
    // start it again without a socket.
    channel->close();
    return channel->netConnection();
}

void RtmpServiceCase::watchLoudspeakerLines()
{
    // Connected after the ticker's or the page's own, so this runs once they have.
    QObject::connect(GlobalObject::dlbserver(), &DaLaBaServerClass::newmessage, [this](const MessageEvent& event) {
        // A message without this entry gives an empty text, which does not match the marker.
        noteLine(event.Message.toMap().value(QStringLiteral("msg")).toString());
    });
}

void RtmpServiceCase::noteLine(const QString& text)
{
    // The whole text has to match; a longer line that contains the marker does not count.
    if (text == markerText())
        noteMarker();
}

void RtmpServiceCase::noteMarker()
{
    // The time stays until the next marker, as settle() does not clear it.
    m_markerHandled = Clock::now();
}

void RtmpServiceCase::appendMarker(const HostileInputs::Call& call)
{
    m_call.wire += call.wire;
}

qsizetype RtmpServiceCase::build(qsizetype bytes)
{
    m_call = {};
    inPieces(bytes, [this](qsizetype size) {
        const HostileInputs::Call piece = m_build(size);
        m_call.wire += piece.wire;
        m_call.amf += piece.amf;
    });
    // Counts the AMF values alone, without chunk headers or the marker.
    return m_call.amf.size();
}

void RtmpServiceCase::feed()
{
    m_connection->receive(m_call.wire);
    // The connection hands the calls out in slices, a turn of the event loop apart.
    while (m_connection->slicePending())
        QCoreApplication::processEvents();
    // Lines that wait for the ticker's next start, or for the page's next frame.
    while (m_ticker && m_ticker->waiting() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // With neither page the log is null and the wait below is skipped.
    ChannelLog* log = m_loudspeakerPage ? m_loudspeakerPage->txtMessages() : m_talkPage ? m_talkPage->txtMessages() : nullptr;
    while (log && log->waitingLines() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    // Half the crossing time puts the lines in mid-screen, so the repaint has them to draw.
    if (m_ticker)
        m_clock.advance(MessageTicker::MoveMs / 2);
    m_window.repaint();
}

void RtmpServiceCase::settle(qint64 settleMs)
{
    // Input that the readers refuse, or a service's order, closes the connection, as it does in
    // the client: every run starts on a live one.
    if (!m_connection->connected())
        open();
    m_clock.advance(settleMs);
    if (m_loudspeakerPage)
        m_loudspeakerPage->Clear();
    if (m_talkPage)
        m_talkPage->txtMessages()->clearLines();
    qDeleteAll(m_window.findChildren<AlertShow*>());
    // processEvents() alone can leave objects given to deleteLater() in the queue, so their
    // deletion is sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool RtmpServiceCase::bare()
{
    // The chunk stream reassembled and each command's values read, as the connection does.
    RtmpChunkReader reader;
    reader.feed(m_call.wire);
    bool read = true;
    while (const auto message = reader.next()) {
        // An AMF3 command has one extra byte before its AMF0 values; the comparison gives 1 for it
        // and 0 otherwise, which is the number of bytes to drop.
        const QByteArrayView body = QByteArrayView(message->payload).sliced(message->typeId == RtmpMessage::CommandAmf3);
        // Decoding stands left of &&, so later messages are read even after one fails.
        read = Amf0Reader::decodeAll(body).has_value() && read;
    }
    // The loop ends the same way at the end of the bytes and on a broken stream; failed() tells
    // them apart.
    return read && !reader.failed();
}

std::optional<HostileCase::Clock::time_point> RtmpServiceCase::markerHandled() const
{
    return m_markerHandled;
}
