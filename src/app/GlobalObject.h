#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "platform/XmlDocument.h"

class DaLaBaServerClass;
class PropertyChangeDispatcher;
class QObject;
class RoomRecord;
class SharedObject;
class User;

// The sign-in state every screen shares: who is signed in, the key that proves it, the hosts of
// the real-time channels, the settings store, the one loudspeaker client and the current room.
// Set up on first use from the configuration; `tearDown` drops it (tests).
class GlobalObject {
public:
    // Observable: changes are announced on staticEventDispatcher().
    static QString WebHost();
    static void setWebHost(const QString& host);
    static QString CTK();
    static void setCTK(const QString& value);
    static User* LoginUser();

    static QString UserKey();
    // "uk=" and the user key as every request made for the user carries it (encoded as a value
    // from a reply).
    static QString ukParameter();
    static void setUserKey(const QString& key);
    static QString TuiJianMa();
    static SharedObject* GlobalSO();
    static QString ChatServer();
    static void setChatServer(const QString& host);
    static QString DaLaBaServer();
    static void setDaLaBaServer(const QString& host);
    static QString ZhiDaoServer();
    static void setZhiDaoServer(const QString& host);
    static QString IP();
    static void setIP(const QString& ip);
    static bool AcceptYaoQing() { return true; }
    static DaLaBaServerClass* dlbserver();
    static std::shared_ptr<RoomRecord> CurrentRoom();
    static void setCurrentRoom(const std::shared_ptr<RoomRecord>& room);

    static PropertyChangeDispatcher* staticEventDispatcher();

    // Reads a user document into the state. A text that is not well-formed XML changes nothing
    // and gives false.
    static bool UpdateUserInfo(const QString& text);
    // The same for a document already read.
    static void UpdateUserInfo(const XmlDocument& document);
    // The reply, read once, when it is a well-formed document with a user key and a user row:
    // the only replies a sign-in or a refresh may apply; nothing otherwise.
    static std::optional<XmlDocument> userDocument(const QString& text);
    static void GetLoginUserInfo();
    // Applies a refresh reply; anything but a user document is ignored, so a status word or an
    // error page never blanks the user key. Every refresh path hands its reply here.
    static void GetLoginUserInfoBack(const QString& reply);

    // How the one loudspeaker client is made; the shell installs it before first use, since the
    // client lives in a subsystem that itself builds on this one.
    using LoudspeakerFactory = std::function<DaLaBaServerClass*(QObject* parent)>;
    static void setLoudspeakerFactory(LoudspeakerFactory factory);
    static void tearDown();
};
