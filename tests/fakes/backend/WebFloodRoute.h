#pragma once

#include <QByteArray>
#include <QString>

class FakeWebService;

// What a hostile web service or web host sends in place of the demo's own: the reply of a
// web-service method ("friend-list", "lobby", "item-shop"), the bytes of a picture ("avatar" for every seat,
// "moon-card" for every new-moon card, "shop-tile" for every tile of the avatar shop) or the
// guide's help pages ("help-page"). Each answer is noted when it goes out.
namespace WebFloodRoute {
bool knows(const QString& kind);
void install(FakeWebService& web, const QString& kind, const QByteArray& bytes);
}
