#include "ChannelServiceCase.h"

#include <QCoreApplication>

#include "AppTestKit.h"
#include "RtmpOpening.h"
#include "SweepCalls.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MessageEvent.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/ChatServerClass.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "channels/ZhiDaoServerClass.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "platform/Amf0Reader.h"
#include "platform/NetConnection.h"
#include "platform/Responder.h"
#include "platform/RtmpChunkReader.h"
#include "platform/SharedObject.h"

namespace {

QString markerText()
{
    return QStringLiteral("今晚八点，老地方，三缺一");
}

// The voice connection's marker: a call that waits for an answer, which the connection gives
// whatever the name.
constexpr double MarkerTransaction = 9;

} // namespace

QList<ChannelServiceCase::Service> ChannelServiceCase::services()
{
    return {Service::Loudspeaker, Service::Chat, Service::Guide, Service::Voice};
}

QString ChannelServiceCase::name(Service service)
{
    switch (service) {
    case Service::Loudspeaker:
        return QStringLiteral("loudspeaker");
    case Service::Chat:
        return QStringLiteral("chat");
    case Service::Guide:
        return QStringLiteral("guide");
    case Service::Voice:
        break;
    }
    return QStringLiteral("voice");
}

QStringList ChannelServiceCase::calls(Service service)
{
    switch (service) {
    case Service::Loudspeaker:
        return DaLaBaServerClass::serviceCalls();
    case Service::Chat:
        return ChatServerClass::serviceCalls();
    case Service::Guide:
        return ZhiDaoServerClass::serviceCalls();
    case Service::Voice:
        break;
    }
    // The room opens its voice connection with an empty callee: the server calls nothing.
    return RemoteCallee().methods;
}

ChannelServiceCase::ChannelServiceCase(Service service, Build build)
    : m_service(service)
    , m_build(std::move(build))
{
    AppTestKit::usePhoneLook();
    GlobalObject::setLoudspeakerFactory([](QObject* parent) {
        auto* channel = new DaLaBaServerClass(parent);
        // As the program installs them: every alert, notice and question a box over the window.
        DaLaBaServerClass::Hooks hooks;
        hooks.alert = &Global::alert;
        hooks.notice = [](const QString& message) { Alert::show(message, QString(), QString(), nullptr, {}, true); };
        hooks.ask = [](const QString& message, const QString& title, std::function<void(bool)> answer) -> QObject* {
            return Alert::show(message, title, Alert::alertYesOrNo, nullptr,
                               [answer](const AlertEvent& event) { answer(event.type == Alert::YES); }, true);
        };
        channel->setHooks(hooks);
        return channel;
    });
    GlobalObject::tearDown();
    GlobalObject::setUserKey(QStringLiteral("UK-1"));
    GlobalObject::setIP(QStringLiteral("10.0.0.7"));
    GlobalObject::LoginUser()->setID(42);
    GlobalObject::LoginUser()->setNickName(QStringLiteral("小明"));
    GlobalObject::LoginUser()->setFriends(std::make_shared<QStringList>(QStringList{"7", "9"}));
    GlobalObject::GlobalSO()->setValue("JINLABA", false);
    // Nothing listens there: the pages' own connects fail, and the case opens their connection
    // over a link of its own.
    for (const auto set : {&GlobalObject::setDaLaBaServer, &GlobalObject::setChatServer, &GlobalObject::setZhiDaoServer})
        set(QStringLiteral("127.0.0.1:1"));
    Alert::setHost(&m_window);
    m_window.resize(640, 960);
    switch (service) {
    case Service::Loudspeaker:
        m_loudspeakerPage = new DaLaBa(&m_window);
        m_loudspeakerPage->setGeometry(0, 0, 640, 960);
        m_ticker = new MessageTicker(&m_window);
        QObject::connect(GlobalObject::dlbserver(), &DaLaBaServerClass::newmessage, [this](const MessageEvent& event) {
            noteLine(event.Message.toMap().value(QStringLiteral("msg")).toString());
        });
        break;
    case Service::Chat:
    case Service::Guide:
        m_talkPage = service == Service::Chat ? static_cast<TalkPage*>(new chat(&m_window)) : new zhidao(&m_window);
        m_talkPage->setGeometry(0, 0, 640, 960);
        break;
    case Service::Voice:
        m_connection = new NetConnection(&m_window);
        m_connection->setClient(RemoteCallee());
        break;
    }
    m_window.show();
    open();
    if (m_talkChannel)
        QObject::connect(m_talkChannel, &TalkChannelClient::newmessage,
                         [this](const MessageEvent& event) {
                             noteLine(event.Message.toMap().value(QStringLiteral("text")).toString());
                         });
    reset();
}

ChannelServiceCase::~ChannelServiceCase()
{
    Alert::setHost(nullptr);
    GlobalObject::tearDown();
    GlobalObject::setLoudspeakerFactory(nullptr);
}

void ChannelServiceCase::noteLine(const QString& text)
{
    if (text == markerText())
        m_markerHandled = Clock::now();
}

void ChannelServiceCase::open()
{
    // Connecting gives the connection the client's calls, and the close drops its socket; the
    // connection then runs over a link of the case's, and the service's bytes come in through
    // `receive`.
    QString path = QStringLiteral("/voice");
    if (m_service == Service::Loudspeaker) {
        DaLaBaServerClass* channel = GlobalObject::dlbserver();
        channel->Connect();
        channel->close();
        m_connection = channel->netConnection();
        path = QStringLiteral("/dalabaserver");
    } else if (m_talkPage) {
        m_talkChannel = m_service == Service::Chat
                            ? static_cast<TalkChannelClient*>(static_cast<chat*>(m_talkPage)->zdserver())
                            : static_cast<zhidao*>(m_talkPage)->zdserver();
        m_talkChannel->Connect();
        m_talkChannel->close();
        m_connection = m_talkChannel->netConnection();
        path = m_service == Service::Chat ? QStringLiteral("/chatserver") : QStringLiteral("/zhidaoserver");
    }
    m_connection->connectOver(QStringLiteral("rtmp://127.0.0.1:1") + path, [this](const QByteArray& bytes) {
        // Only the voice marker waits for an answer: the flood's calls never do.
        if (m_service == Service::Voice && bytes.contains("_result"))
            m_markerHandled = Clock::now();
    });
    m_connection->receive(RtmpOpening::handshake());
    m_connection->receive(RtmpOpening::connectAccepted());
    if (!m_connection->connected())
        qFatal("the %s connection did not open", qPrintable(name(m_service)));
}

qsizetype ChannelServiceCase::build(qsizetype bytes)
{
    m_call = {};
    for (qsizetype left = bytes; left > 0; left -= Piece) {
        const HostileInputs::Call piece = m_build(std::min(left, Piece));
        m_call.wire += piece.wire;
        m_call.amf += piece.amf;
    }
    return m_call.amf.size();
}

void ChannelServiceCase::feed()
{
    m_connection->receive(m_call.wire);
    // The connection hands the calls out in slices, a turn of the event loop apart.
    while (m_connection->slicePending())
        QCoreApplication::processEvents();
    // Lines that wait for the ticker's next start, or for the page's next frame.
    while (m_ticker && m_ticker->waiting() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ChannelLog* log = m_loudspeakerPage ? m_loudspeakerPage->txtMessages() : m_talkPage ? m_talkPage->txtMessages() : nullptr;
    while (log && log->waitingLines() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    if (m_ticker)
        m_clock.advance(MessageTicker::MoveMs / 2);
    m_window.repaint();
}

void ChannelServiceCase::reset()
{
    // Input that the readers refuse, or a service's order, closes the connection, as it does in
    // the client: every run starts on a live one.
    if (!m_connection->connected())
        open();
    // The ticker's lines cross the screen and are gone, the boxes have closed by themselves and
    // the pages are emptied with their buttons.
    m_clock.advance(std::max<qint64>(MessageTicker::MoveMs + MessageTicker::FrameMs, 60000));
    if (m_loudspeakerPage)
        m_loudspeakerPage->Clear();
    if (m_talkPage)
        m_talkPage->txtMessages()->clearLines();
    qDeleteAll(m_window.findChildren<AlertShow*>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool ChannelServiceCase::bare()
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

bool ChannelServiceCase::addMarker()
{
    const SweepCalls::Encoding amf3 = SweepCalls::Encoding::Amf3;
    if (m_service == Service::Voice) {
        m_call.wire += SweepCalls::single(QStringLiteral("marker"), {}, amf3, MarkerTransaction).wire;
        return true;
    }
    const AmfValue line = AmfValue::object({{"user", AmfValue::string(QStringLiteral("路人甲"))},
                                            {"text", AmfValue::string(markerText())},
                                            {"type", AmfValue::integer(1)}});
    m_call.wire += SweepCalls::single(QStringLiteral("onposting"), {line}, amf3).wire;
    return true;
}

std::optional<HostileCase::Clock::time_point> ChannelServiceCase::markerHandled() const
{
    return m_markerHandled;
}
