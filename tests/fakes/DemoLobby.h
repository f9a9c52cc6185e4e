#pragma once

#include <QByteArray>
#include <QString>

class FakeWebService;

// The lobby's side of the local backend: six demo rooms across the room classes (text and
// voice, open and with a password, wide and narrow level ranges), all served by the demo room
// servers on 127.0.0.1 (port 19820 + room id); the entry check, the pass card, quick join and
// the newcomer guide's help pages.
namespace DemoLobby {
// Teaches `web` the lobby's methods and help pages.
void install(FakeWebService& web);
// The room list of one room class ("" for all), as the web service answers it.
QByteArray roomList(const QString& roomClass);
// One room row, as DataSet XML with a single `ds` row.
QByteArray roomRow(int id);
// The pass cards the demo account holds at the start; each entry with a pass card spends one.
inline constexpr int passCards = 2;
} // namespace DemoLobby
