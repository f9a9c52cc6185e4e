#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

class roomphone;

// The table's coloured lines as the vote, sheriff, shot and night-action handlers write them.
namespace RoomChoiceLines {

QString red(const QString& text);
QString yellow(const QString& text);

// The notes of a result meant for the viewer: those carrying the viewer's user ID (`mine`) or
// 0 (for everybody), in the order sent; notes for other players are left out.
struct Note {
    QString message;
    bool mine;
};
QList<Note> notesFor(const roomphone& room, const QJsonValue& notes);

} // namespace RoomChoiceLines
