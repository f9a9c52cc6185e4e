#include "LoudspeakerCase.h"

#include <malloc.h>

#include <QCoreApplication>

#include "AppTestKit.h"
#include "RtmpOpening.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/MessageEvent.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "platform/Amf0Reader.h"
#include "platform/NetConnection.h"
#include "platform/RtmpChunkReader.h"
#include "platform/SharedObject.h"

namespace {

QString markerText()
{
    return QStringLiteral("今晚八点，老地方，三缺一");
}

} // namespace

LoudspeakerCase::LoudspeakerCase(Shown shown, Build build)
    : m_shown(shown)
    , m_build(std::move(build))
{
    AppTestKit::usePhoneLook();
    GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
    GlobalObject::tearDown();
    GlobalObject::setUserKey(QStringLiteral("UK-1"));
    GlobalObject::setIP(QStringLiteral("10.0.0.7"));
    GlobalObject::LoginUser()->setID(42);
    GlobalObject::LoginUser()->setNickName(QStringLiteral("小明"));
    GlobalObject::GlobalSO()->setValue("JINLABA", false);
    GlobalObject::setDaLaBaServer(QStringLiteral("127.0.0.1:1"));
    m_window.resize(640, 960);
    if (shown == Shown::Ticker) {
        m_ticker = new MessageTicker(&m_window);
    } else {
        m_page = new DaLaBa(&m_window);
        m_page->setGeometry(0, 0, 640, 960);
    }
    m_window.show();

    DaLaBaServerClass* channel = GlobalObject::dlbserver();
    DaLaBaServerClass::Hooks hooks;
    hooks.alert = [](const QString&) {};
    if (shown == Shown::Invitations) {
        // As the program asks: a yes/no box over the window.
        Alert::setHost(&m_window);
        hooks.ask = [](const QString& message, const QString& title, std::function<void(bool)> answer) -> QObject* {
            return Alert::show(message, title, Alert::alertYesOrNo, nullptr,
                        [answer](const AlertEvent& event) { answer(event.type == Alert::YES); }, true);
        };
    }
    channel->setHooks(hooks);
    open();
    // Connected after the ticker's or the page's own, so this runs once they have.
    QObject::connect(channel, &DaLaBaServerClass::newmessage, [this](const MessageEvent& event) {
        if (event.Message.toMap().value(QStringLiteral("msg")).toString() == markerText())
            m_markerHandled = Clock::now();
    });
    reset();
}

LoudspeakerCase::~LoudspeakerCase()
{
    GlobalObject::tearDown();
    GlobalObject::setLoudspeakerFactory(nullptr);
}

qsizetype LoudspeakerCase::build(qsizetype bytes)
{
    m_call = {};
    for (qsizetype left = bytes; left > 0; left -= Piece) {
        const HostileInputs::Call piece = m_build(std::min(left, Piece));
        m_call.wire += piece.wire;
        m_call.amf += piece.amf;
    }
    return m_call.amf.size();
}

void LoudspeakerCase::feed()
{
    m_connection->receive(m_call.wire);
    // The connection hands the calls out in slices, a turn of the event loop apart.
    while (m_connection->slicePending())
        QCoreApplication::processEvents();
    // Lines that wait for the ticker's next start, or for the page's next frame.
    while (m_ticker && m_ticker->waiting() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (m_page && m_page->txtMessages()->waitingLines() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    if (m_shown == Shown::Ticker)
        m_clock.advance(MessageTicker::MoveMs / 2);
    m_window.repaint();
}

void LoudspeakerCase::open()
{
    // Connecting gives the connection the channel's calls, and the ordered close drops its socket
    // without a retry; the connection then runs over a link of the bench's, and the service's
    // bytes come in through `receive`.
    DaLaBaServerClass* channel = GlobalObject::dlbserver();
    channel->Connect();
    channel->close();
    m_connection = channel->netConnection();
    m_connection->connectOver(QStringLiteral("rtmp://127.0.0.1:1/dalabaserver"), [](const QByteArray&) {});
    m_connection->receive(RtmpOpening::handshake());
    m_connection->receive(RtmpOpening::connectAccepted());
    if (channel->state != QLatin1String("Success"))
        qFatal("the loudspeaker channel did not connect");
}

void LoudspeakerCase::reset()
{
    // Input that the readers refuse closes the connection, as it does in the client: every run
    // starts on a live one.
    if (!m_connection->connected())
        open();
    // The ticker's lines cross the screen and are gone; the page is emptied with its button.
    m_clock.advance(MessageTicker::MoveMs + MessageTicker::FrameMs);
    if (m_page)
        m_page->Clear();
    qDeleteAll(m_window.findChildren<AlertShow*>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
}

bool LoudspeakerCase::bare()
{
    // The chunk stream reassembled and each command's values read, as the connection does.
    RtmpChunkReader reader;
    reader.feed(m_call.wire);
    bool read = true;
    while (const auto message = reader.next()) {
        const QByteArrayView body = QByteArrayView(message->payload).sliced(message->typeId == RtmpMessage::CommandAmf3);
        read = Amf0Reader::decodeAll(body).has_value() && read;
    }
    return read && !reader.failed();
}

bool LoudspeakerCase::addMarker()
{
    m_call.wire += HostileInputs::posting(markerText()).wire;
    return true;
}

std::optional<HostileCase::Clock::time_point> LoudspeakerCase::markerHandled() const
{
    return m_markerHandled;
}
