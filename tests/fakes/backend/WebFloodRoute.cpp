#include "WebFloodRoute.h"

#include "FakeWebService.h"
#include "FloodNote.h"

namespace WebFloodRoute {

namespace {

// The web-service method whose reply a kind replaces.
const QHash<QString, QString> Methods = {{"friend-list", "ClientFriend.GetFriends"},
                                         {"lobby", "ClientRoom.GetRoomsByVersion2016"},
                                         {"item-shop", "DaoJu.GetDaoJu"}};
// The paths of the web host whose answers a kind replaces, by their start: every seat's avatar,
// every new-moon card, every tile of the avatar shop, every help page of the guide.
const QHash<QString, QByteArray> Paths = {{"avatar", "/Game/Images/avatar/"},
                                          {"moon-card", "/game/images/newmoon/"},
                                          {"shop-tile", "/game/xingxiang/"},
                                          {"help-page", "/game/help/"}};

} // namespace

bool knows(const QString& kind)
{
    return Methods.contains(kind) || Paths.contains(kind);
}

void install(FakeWebService& web, const QString& kind, const QByteArray& bytes)
{
    if (Methods.contains(kind)) {
        web.setAnswer(Methods.value(kind), [kind, bytes](const FakeRequest&) {
            FloodNote::write(kind, QStringLiteral("starts"));
            return bytes;
        });
        return;
    }
    const QByteArray path = Paths.value(kind);
    const QByteArray type = kind == QLatin1String("help-page") ? "text/html; charset=utf-8" : "image/png";
    web.server().setHandler([demo = web.server().handler(), kind, path, type, bytes](const FakeRequest& request) {
        if (!request.path.startsWith(path))
            return demo(request);
        FloodNote::write(kind, QStringLiteral("starts"));
        return FakeReply{200, bytes, type};
    });
}

} // namespace WebFloodRoute
