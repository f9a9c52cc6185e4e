#pragma once

#include <QTemporaryDir>

#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/SharedObject.h"

// What the channel targets start from: user 42 signed in on a phone-sized client, the
// loudspeaker channel made as the program makes it, and settings in a folder of their own. No
// host takes a connection: the channels' bytes come only from the fuzzer.
inline void signInForChannels()
{
    static QTemporaryDir dir;
    AppConfig config;
    config.dataDir = dir.path();
    config.webHost = QStringLiteral("127.0.0.1:1");
    config.downloadHost = QStringLiteral("127.0.0.1:1");
    AppConfig::setCurrent(config);
    Size::setClient(640, 960);
    GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
    GlobalObject::LoginUser()->setID(42);
    GlobalObject::LoginUser()->setNickName(QStringLiteral("小明"));
    GlobalObject::GlobalSO()->setValue("JINLABA", false);
}
