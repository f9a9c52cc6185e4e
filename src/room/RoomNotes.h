#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

class roomphone;

// The notes of a result (a vote, a shot) meant for the viewer: those carrying the viewer's user
// ID (`mine`) or 0 (for everybody), in the order sent; notes for other players are left out.
namespace RoomNotes {

struct Note {
    QString message;
    bool mine;
};
QList<Note> forViewer(const roomphone& room, const QJsonValue& notes);
// Whether a note's `UserID` addresses everybody: it equals 0 under the server's loose rules, so
// "0" and 0 do, while a note without a `UserID` (or with null) is meant for nobody.
bool forEverybody(const QJsonValue& userId);

} // namespace RoomNotes
