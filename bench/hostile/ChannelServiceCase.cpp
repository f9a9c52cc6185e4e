/*
 * Plays a flood of one RTMP service's calls against real client objects, with either a page or a
 * bare voice connection receiving them. The constructor builds the receiver first, because
 * `open()` takes its connection from it, and `open()` in turn sets the talk channel that the
 * constructor then listens to. A marker counts as handled along one of two paths: a shown line
 * whose text reaches `noteLine()`, or, for voice, a reply that the connection sends back.
 */
#include "ChannelServiceCase.h"

#include <algorithm>
#include <memory>

#include "SweepCalls.h"
#include "app/Alert.h"
#include "app/MessageEvent.h"
#include "app/User.h"
#include "channels/DaLaBa.h"
#include "channels/MessageTicker.h"
#include "channels/TalkChannelClient.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "platform/NetConnection.h"
#include "platform/Responder.h"

namespace {

// The voice connection's marker: a call that waits for an answer, which the connection gives
// whatever the name.
constexpr double MarkerTransaction = 9;

} // namespace

ChannelServiceCase::ChannelServiceCase(Service service, Build build)
    : RtmpServiceCase(std::move(build), &ServiceClients::loudspeakerWithBoxes)
    , m_service(service)
{
    GlobalObject::LoginUser()->setFriends(std::make_shared<QStringList>(QStringList{"7", "9"}));
    Alert::setHost(&m_window);
    switch (service) {
    case Service::Loudspeaker:
        m_loudspeakerPage = new DaLaBa(&m_window);
        m_loudspeakerPage->setGeometry(0, 0, 640, 960);
        m_ticker = new MessageTicker(&m_window);
        watchLoudspeakerLines();
        break;
    case Service::Chat:
    case Service::Guide:
        // The cast gives both branches one type, since pointers to two sibling classes have no
        // common type of their own.
        m_talkPage = service == Service::Chat ? static_cast<TalkPage*>(new chat(&m_window)) : new zhidao(&m_window);
        m_talkPage->setGeometry(0, 0, 640, 960);
        break;
    case Service::Voice:
        m_voice = new NetConnection(&m_window);
        m_voice->setClient(RemoteCallee());
        break;
    }
    m_window.show();
    open();
    // `open()` sets the channel for chat and guide only; the loudspeaker's lines are already
    // watched from the switch above, and voice shows none.
    if (m_talkChannel)
        QObject::connect(m_talkChannel, &TalkChannelClient::newmessage, [this](const MessageEvent& event) {
            noteLine(event.Message.toMap().value(QStringLiteral("text")).toString());
        });
    reset();
}

void ChannelServiceCase::open()
{
    // Only the voice marker waits for an answer: the flood's calls never do.
    const auto answered = [this](const QByteArray& bytes) {
        // The reply is recognised by its command name alone, so the transaction number is not
        // compared.
        if (m_service == Service::Voice && bytes.contains("_result"))
            noteMarker();
    };
    if (m_service == Service::Loudspeaker) {
        openOver(loudspeakerConnection(), QStringLiteral("/dalabaserver"), answered);
    } else if (m_talkPage) {
        m_talkChannel = m_service == Service::Chat
                            ? static_cast<TalkChannelClient*>(static_cast<chat*>(m_talkPage)->zdserver())
                            : static_cast<zhidao*>(m_talkPage)->zdserver();
        m_talkChannel->Connect();
        m_talkChannel->close();
        openOver(m_talkChannel->netConnection(),
                 m_service == Service::Chat ? QStringLiteral("/chatserver") : QStringLiteral("/zhidaoserver"), answered);
    } else {
        openOver(m_voice, QStringLiteral("/voice"), answered);
    }
    // Without a connection the flood would reach no handler and the timings would mean nothing, so
    // the process ends here.
    if (!connection()->connected())
        qFatal("the %s connection did not open", qPrintable(ServiceClients::name(m_service)));
}

// Settles for at least 60,000 ms, or longer if a ticker line needs more than that to cross plus
// one frame.
void ChannelServiceCase::reset()
{
    // The ticker's lines cross the screen and are gone, the boxes have closed by themselves and
    // the pages are emptied with their buttons.
    settle(std::max<qint64>(MessageTicker::MoveMs + MessageTicker::FrameMs, 60000));
}

bool ChannelServiceCase::addMarker()
{
    const SweepCalls::Encoding amf3 = SweepCalls::Encoding::Amf3;
    // A non-zero transaction number asks for an answer, and that answer is what `open()` looks
    // for.
    if (m_service == Service::Voice) {
        appendMarker(SweepCalls::single(QStringLiteral("marker"), {}, amf3, MarkerTransaction));
        return true;
    }
    // The text field carries the marker's text, the same field the `newmessage` handler reads.
    const AmfValue line = AmfValue::object({{"user", AmfValue::string(QStringLiteral("路人甲"))},
                                            {"text", AmfValue::string(markerText())},
                                            {"type", AmfValue::integer(1)}});
    appendMarker(SweepCalls::single(QStringLiteral("onposting"), {line}, amf3));
    return true;
}
