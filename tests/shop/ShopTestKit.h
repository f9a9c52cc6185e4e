#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class AlertShow;
class QWidget;
class ShopList;
struct LobbyBackends;

// What the shop pages' tests share, on top of the signed-in set-up of the lobby tests.
namespace ShopTestKit {

// A list reply of `ds` rows, each given as "Name=text;Name=text".
QByteArray rows(const QStringList& cells);

// Taps row `row` of a shop list, as a finger would.
void pick(ShopList* list, int row);

// Answers a question box with its button `caption` ("是" or "否").
void answer(AlertShow* box, const QString& caption);

// Waits until requests started now have reached the web service and come back: the requests
// that the page started before them have then arrived too. For checks that something was NOT
// sent; a request that must come is waited for with QTRY.
void settle(LobbyBackends& env);

// Requests of `method` that reached the web service.
int sent(const LobbyBackends& env, const QByteArray& method);
// Those requests from their "&method=" on: what they asked for, without host and path.
QStringList sentQueries(const LobbyBackends& env, const QByteArray& method);

// Puts a page of the shop closed where the tests look at it, and shows the window.
void place(QWidget* page, LobbyBackends& env);

// What lies at the middle of `widget` in the test window: the widget itself when a player sees
// it there.
QWidget* shownAt(LobbyBackends& env, QWidget* widget);

// Saves what the widget shows as <temp>/quorvel-shop/<name>.png.
void save(QWidget& widget, const QString& name);

} // namespace ShopTestKit
