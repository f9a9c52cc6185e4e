#pragma once

#include <QString>

// The line that tells the table how many players a game has and which roles are in play,
// worked out from the number of seated players and the room's version code. The roles are dealt
// by the server; this is only what the players read. Empty when the version has no line for
// that many players.
class RoomComposition {
public:
    static QString line(const QString& roomVersion, int players);

private:
    static QString monkLine(int n);
    static QString versionTwentyLine(int n);
    static QString fixedLine(int version);
    static QString familyLine(int version, int n);
};
