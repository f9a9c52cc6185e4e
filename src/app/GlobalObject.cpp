/*
 * Keeps the sign-in state in one State object, created the first time any accessor reaches
 * state(), so installing the loudspeaker factory must come before that call. Most accessors simply
 * read or write a field of it, while setWebHost and setCTK also announce a real change through the
 * dispatcher. User replies take another path: the text is parsed, checked for the shape of a user
 * document, and handed to UserDocument::read.
 */
#include "app/GlobalObject.h"

#include <QObject>

#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/PropertyChangeDispatcher.h"
#include "app/User.h"
#include "app/UserDocument.h"
#include "platform/LazyInstance.h"
#include "platform/SharedObject.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

namespace {

GlobalObject::LoudspeakerFactory& loudspeakerFactory()
{
    // Held outside State, because State's constructor calls it; it also stays installed when
    // tearDown drops the state.
    static GlobalObject::LoudspeakerFactory factory;
    return factory;
}

// Everything the facade holds, made in the order the sign-in state is set up.
struct State {
    // Members initialise in declaration order, so owner exists before the objects parented to it.
    // With no factory installed, dlbserver stays null for the life of this State.
    State()
        : webHost(AppConfig::current().webHost)
        , loginUser(new User(&owner))
        , settings(new SharedObject(QStringLiteral("userinfo"), AppConfig::current().dataDir, &owner))
        , dlbserver(loudspeakerFactory() ? loudspeakerFactory()(&owner) : nullptr)
        , dispatcher(new PropertyChangeDispatcher(&owner))
    {
    }

    // Declared first, hence destroyed last; it deletes its children, so the raw pointers below
    // must not be deleted separately.
    QObject owner;
    QString webHost;
    User* loginUser;
    SharedObject* settings;
    DaLaBaServerClass* dlbserver;
    PropertyChangeDispatcher* dispatcher;
    QString userKey;
    QString chatServer;
    QString dalabaServer;
    QString zhidaoServer;
    QString ip;
    QString ctk;
    std::shared_ptr<RoomRecord> currentRoom;
};

State& state() { return LazyInstance<State>::get(); }

void announce(const char* name, const QString& oldValue, const QString& newValue)
{
    emit state().dispatcher->propertyChange(QString::fromLatin1(name), oldValue, newValue);
}

} // namespace

QString GlobalObject::WebHost() { return state().webHost; }
QString GlobalObject::CTK() { return state().ctk; }
User* GlobalObject::LoginUser() { return state().loginUser; }
QString GlobalObject::UserKey() { return state().userKey; }
// A key "a&b" goes out as "uk=a%26b", so it cannot start a second parameter.
QString GlobalObject::ukParameter() { return QStringLiteral("uk=") + Global::ReplyValue(UserKey()); }
void GlobalObject::setUserKey(const QString& key) { state().userKey = key; }
QString GlobalObject::TuiJianMa() { return QString(); }
SharedObject* GlobalObject::GlobalSO() { return state().settings; }
QString GlobalObject::ChatServer() { return state().chatServer; }
void GlobalObject::setChatServer(const QString& host) { state().chatServer = host; }
QString GlobalObject::DaLaBaServer() { return state().dalabaServer; }
void GlobalObject::setDaLaBaServer(const QString& host) { state().dalabaServer = host; }
QString GlobalObject::ZhiDaoServer() { return state().zhidaoServer; }
void GlobalObject::setZhiDaoServer(const QString& host) { state().zhidaoServer = host; }
QString GlobalObject::IP() { return state().ip; }
void GlobalObject::setIP(const QString& ip) { state().ip = ip; }
DaLaBaServerClass* GlobalObject::dlbserver() { return state().dlbserver; }
std::shared_ptr<RoomRecord> GlobalObject::CurrentRoom() { return state().currentRoom; }
void GlobalObject::setCurrentRoom(const std::shared_ptr<RoomRecord>& room) { state().currentRoom = room; }
PropertyChangeDispatcher* GlobalObject::staticEventDispatcher() { return state().dispatcher; }

void GlobalObject::setWebHost(const QString& host)
{
    const QString old = state().webHost;
    if (old == host)
        return;
    // Stored before the announcement, so a directly connected receiver that calls WebHost() reads
    // the new host. Setting an equal host returns earlier and emits nothing.
    state().webHost = host;
    announce("WebHost", old, host);
}

void GlobalObject::setCTK(const QString& value)
{
    const QString old = state().ctk;
    if (old == value)
        return;
    state().ctk = value;
    announce("CTK", old, value);
}

bool GlobalObject::UpdateUserInfo(const QString& text)
{
    const std::optional<XmlDocument> doc = XmlDocument::parse(text);
    if (!doc)
        return false;
    UpdateUserInfo(*doc);
    return true;
}

void GlobalObject::UpdateUserInfo(const XmlDocument& document)
{
    UserDocument::read(document.root());
}

std::optional<XmlDocument> GlobalObject::userDocument(const QString& text)
{
    std::optional<XmlDocument> doc = XmlDocument::parse(text);
    if (!doc)
        return std::nullopt;
    // Requires UserKey directly under the root and a row at Detail/NewDataSet/ds. Presence of the
    // elements decides, not their text.
    const XmlElement root = doc->root();
    const bool user = !root.firstChildElement(QStringLiteral("UserKey")).isNull()
        && !root.firstChildElement(QStringLiteral("Detail"))
                .firstChildElement(QStringLiteral("NewDataSet"))
                .firstChildElement(QStringLiteral("ds"))
                .isNull();
    // The move hands over the parsed document instead of copying it.
    return user ? std::move(doc) : std::nullopt;
}

void GlobalObject::GetLoginUserInfo()
{
    // Returns before the reply arrives; a failed request calls nothing, leaving the state as it
    // was.
    Global::GetService(QStringLiteral("ClientUser.GetLoginUserInfo_New"), &GlobalObject::GetLoginUserInfoBack,
                       {ukParameter()});
}

void GlobalObject::GetLoginUserInfoBack(const QString& reply)
{
    if (const std::optional<XmlDocument> doc = userDocument(reply))
        UpdateUserInfo(*doc);
}

void GlobalObject::setLoudspeakerFactory(LoudspeakerFactory factory)
{
    loudspeakerFactory() = std::move(factory);
}

void GlobalObject::tearDown()
{
    // Pointers obtained earlier from LoginUser(), GlobalSO() and the like are invalid afterwards;
    // the next accessor builds a fresh State from the current configuration.
    LazyInstance<State>::reset();
}
