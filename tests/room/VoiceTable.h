#pragma once
// A room screen at a table of the fake room server whose voice server is `voice`: the fake RTMP
// service (which can hold, reject or drop a connection) unless a test points the room elsewhere.

#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include "FakeRtmpServer.h"
#include "RoomScreenFixture.h"
#include "platform/Microphone.h"
#include "platform/NetConnection.h"
#include "room/RoomPanelHandlers.h"
#include "room/RoomVoice.h"
#include "seats/GameAudio.h"

namespace VoiceTable {

using namespace RoomScreenFixture;

inline const QString connectedLine = QStringLiteral("成功连接到语音服务器");

struct VoiceRoomTable : RoomScreenFixture::Table {
    FakeRtmpServer voice;
    QStringList voiceAlerts;

    VoiceRoomTable()
    {
        voice.listen();
        GameAudio::setAlert([this](const QString& m) { voiceAlerts << m; });
    }
    ~VoiceRoomTable()
    {
        // The link is static: it goes before the servers and the screen it reports to.
        GameAudio::tearDown();
        Microphone::clearTestSources();
    }

    QString roomNumber() const { return QString::number(server->port() - 19820); }
    QJsonObject voiceRoom(quint16 voicePort = 0) const
    {
        return {{"AudioType", "1"},
            {"FMSServer", QStringLiteral("127.0.0.1:%1").arg(voicePort ? voicePort : voice.port())}};
    }
    bool enterVoice(const QJsonObject& snap, quint16 voicePort = 0) { return enter(snap, voiceRoom(voicePort)); }
    bool voiceConnected()
    {
        return QTest::qWaitFor([this] { return countLine(room->publicLog(), connectedLine) >= 1; }, 10000);
    }
};

} // namespace VoiceTable
