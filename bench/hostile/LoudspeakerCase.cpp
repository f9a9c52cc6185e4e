/*
 * Plays loudspeaker calls into a ticker or a page placed in the base's window. The constructor
 * makes the view first, then opens the connection, and only then watches for the marker, so the
 * view's own handler has a line before its time is noted. reset() comes last because settling
 * needs the connection that open() sets up.
 */
#include "LoudspeakerCase.h"

#include <malloc.h>

#include "ServiceClients.h"
#include "app/Alert.h"
#include "channels/DaLaBa.h"
#include "channels/MessageTicker.h"

LoudspeakerCase::LoudspeakerCase(Shown shown, Build build)
    : RtmpServiceCase(std::move(build), [](QObject* parent) { return new DaLaBaServerClass(parent); })
{
    if (shown == Shown::Ticker) {
        m_ticker = new MessageTicker(&m_window);
    } else {
        m_loudspeakerPage = new DaLaBa(&m_window);
        m_loudspeakerPage->setGeometry(0, 0, 640, 960);
    }
    m_window.show();

    DaLaBaServerClass::Hooks hooks;
    hooks.alert = [](const QString&) {};
    if (shown == Shown::Invitations) {
        // As the program asks: a yes/no box over the window.
        Alert::setHost(&m_window);
        hooks.ask = ServiceClients::boxHooks().ask;
    }
    GlobalObject::dlbserver()->setHooks(hooks);
    open();
    watchLoudspeakerLines();
    reset();
}

void LoudspeakerCase::open()
{
    openOver(loudspeakerConnection(), QStringLiteral("/dalabaserver"), [](const QByteArray&) {});
    // The connection is fed in memory, so the state has to be reached by the time openOver()
    // returns.
    if (GlobalObject::dlbserver()->state != QLatin1String("Success"))
        qFatal("the loudspeaker channel did not connect");
}

void LoudspeakerCase::reset()
{
    // The ticker's lines cross the screen and are gone; the page is emptied with its button.
    settle(MessageTicker::MoveMs + MessageTicker::FrameMs);
    malloc_trim(0);
}

bool LoudspeakerCase::addMarker()
{
    // Call this after build(), which empties the call the marker is appended to.
    appendMarker(HostileInputs::posting(markerText()));
    return true;
}
