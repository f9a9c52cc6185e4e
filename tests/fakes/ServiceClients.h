#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "channels/ChatServerClass.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/ZhiDaoServerClass.h"
#include "platform/Responder.h"

// The RTMP services whose every call the service call sweeps (its test and its bench) send, and
// their clients as the program makes them.
namespace ServiceClients {

enum class Service { Loudspeaker, Chat, Guide, Voice };

inline QList<Service> services()
{
    return {Service::Loudspeaker, Service::Chat, Service::Guide, Service::Voice};
}

inline QString name(Service service)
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

// The names the service may call: its client's own list, as its connection is given it.
inline QStringList calls(Service service)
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

// The loudspeaker channel's hooks as the program installs them: every alert, notice and
// question a box over the window.
inline DaLaBaServerClass::Hooks boxHooks()
{
    DaLaBaServerClass::Hooks hooks;
    hooks.alert = &Global::alert;
    hooks.notice = [](const QString& message) { Alert::show(message, QString(), QString(), nullptr, {}, true); };
    hooks.ask = [](const QString& message, const QString& title, std::function<void(bool)> answer) -> QObject* {
        return Alert::show(message, title, Alert::alertYesOrNo, nullptr,
                           [answer](const AlertEvent& event) { answer(event.type == Alert::YES); }, true);
    };
    return hooks;
}

// The loudspeaker channel as the program makes it, with its boxes.
inline DaLaBaServerClass* loudspeakerWithBoxes(QObject* parent)
{
    auto* channel = new DaLaBaServerClass(parent);
    channel->setHooks(boxHooks());
    return channel;
}

} // namespace ServiceClients
