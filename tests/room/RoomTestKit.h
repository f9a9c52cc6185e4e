#pragma once
// Shared set-up of the room tests: a signed-in user, a room record pointing at a fake room
// server, seat records and prompts that record what the player would have been told.

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "FakeRoomServer.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "room/RoomLog.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

namespace RoomTestKit {

inline constexpr int viewerId = 10001;

// A fresh sign-in state: user key "K", user 10001, settings in a throw-away folder.
inline void signIn(const QTemporaryDir& dir)
{
    GlobalObject::tearDown();
    Size::setClient(640, 960);
    AppConfig config;
    config.dataDir = dir.path();
    AppConfig::setCurrent(config);
    GlobalObject::setUserKey(QStringLiteral("K"));
    User* user = GlobalObject::LoginUser();
    user->setID(viewerId);
    user->setNickName(QStringLiteral("月下独行"));
    user->setUserLevel(QStringLiteral("0"));
    user->setZCS(QStringLiteral("100"));
}

// A room whose server is `server` on 127.0.0.1: the room number is the port less 19820.
inline std::shared_ptr<RoomRecord> roomFor(const FakeRoomServer& server, const QJsonObject& more = {})
{
    QJsonObject columns{{"ID", QString::number(server.port() - 19820)},
                        {"ServerIP", "127.0.0.1"},
                        {"RoomName", "测试房间"},
                        {"Password", ""},
                        {"AudioType", "0"},
                        {"RoomVersion", "1"},
                        {"Protect", "false"},
                        {"RtID", "1"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        columns.insert(it.key(), it.value());
    return std::make_shared<RoomRecord>(columns);
}

inline QJsonObject seat(int userId, int position, int identity = 0, bool alive = true)
{
    return QJsonObject{{"UserID", userId},     {"Position", position}, {"Identity", identity},
                       {"Alive", alive},       {"TuoGuan", false},     {"IsMaster", false},
                       {"JingZhang", false},   {"HadLeft", false},     {"CH", false},
                       {"User", QJsonObject{{"NickName", QStringLiteral("玩家%1").arg(userId)}, {"Sex", true}}}};
}

inline QJsonObject snapshot(const QJsonArray& users, int step = 0, int status = 0, int currentFayan = 0)
{
    return QJsonObject{{"RoomUsers", users}, {"Step", step},         {"Status", status},
                       {"YesNo", true},      {"LastMoon", ""},       {"CunZhangDead", false},
                       {"StartTime", "2026-12-16 20:00:00"},         {"CurrentFayan", currentFayan}};
}

// Message boxes as the player would have seen them; questions get `answer`.
struct Prompts {
    QStringList alerts;
    QStringList shows;
    QStringList questions;
    bool answer = true;
    bool answerQuestions = true;

    void install(roomphone& room)
    {
        RoomPrompts prompts;
        prompts.alert = [this](const QString& message) { alerts << message; };
        prompts.show = [this](const QString& message) { shows << message; };
        prompts.ask = [this](const QString& message, const QString&, std::function<void(bool)> answered) {
            questions << message;
            if (answerQuestions)
                answered(answer);
        };
        room.setPrompts(prompts);
    }
};

inline int countLine(const RoomLog* log, const QString& line) { return static_cast<int>(log->lines().count(line)); }

inline const QString lostLine = QStringLiteral("检测到无法正常连接到服务器，请点“刷新”按钮重连！");
inline const QString enteringLine = QStringLiteral("正在进入房间，请稍候……");
inline const QString enteredLine = QStringLiteral("<font color=\"ffff00\">成功进入到房间！</font>");

} // namespace RoomTestKit
