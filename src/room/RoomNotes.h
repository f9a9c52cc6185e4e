#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

class roomphone;

// The notes of a result (the dawn, a vote, a shot) meant for the viewer, in the order sent: those
// whose `UserID` is the viewer's (`mine`) and those whose `UserID` is 0 (for everybody). Notes
// for other players are left out, and so is a note without a `UserID` (or with null): compared
// the server's loose way, a missing value equals neither a user ID nor 0. Each note shown is at
// least one line of the public log, so only the newest RoomLog::MaxLines of them are read and
// built: a result of any length costs what the log keeps.
namespace RoomNotes {

struct Note {
    QString message;
    bool mine;
};
QList<Note> forViewer(const roomphone& room, const QJsonValue& notes);

} // namespace RoomNotes
