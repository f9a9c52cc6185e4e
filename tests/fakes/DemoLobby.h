#pragma once

#include <QByteArray>
#include <QString>

class FakeWebService;

// The lobby's side of the local backend: six demo rooms across the room classes (text and
// voice, open and with a password, wide and narrow level ranges), numbered in a row from a
// first room number and all served by the demo room servers on 127.0.0.1 (port 19820 + room
// number), with their voice on the backend's RTMP address; the entry check, the pass card,
// quick join, the look-up of one room and the newcomer guide's help pages.
class DemoLobby {
public:
    static constexpr int roomCount = 6;
    // The pass cards the demo account holds at the start; each entry with a pass card spends one.
    static constexpr int passCards = 2;

    // `voiceHost` is the host and port the voice rooms name for their voice server.
    DemoLobby(int firstRoom, const QString& voiceHost);

    // Teaches `web` the lobby's methods and help pages.
    void install(FakeWebService& web) const;
    // The room number of the demo room in `place` (1 to roomCount); the third asks for "888".
    int roomNumber(int place) const { return m_firstRoom + place - 1; }
    // The room list of one room class ("" for all), as the web service answers it.
    QByteArray roomList(const QString& roomClass) const;
    // The row of the room with number `id` as DataSet XML with a single `ds` row; "" for a
    // number that is no demo room.
    QByteArray roomRow(int id) const;

private:
    int m_firstRoom;
    QString m_voiceHost;
};
