/*
 * Wraps text in font colour tags and filters a result's notes down to what the viewer may read.
 * The wrappers insert their text as it stands, so anything a player typed has to be escaped before
 * it gets here.
 */
#include "room/RoomChoiceLines.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/Loose.h"
#include "room/roomphone.h"

namespace RoomChoiceLines {

QString red(const QString& text) { return QStringLiteral("<font color=\"#ff0000\">") + text + QStringLiteral("</font>"); }
QString yellow(const QString& text) { return QStringLiteral("<font color=\"#ffff00\">") + text + QStringLiteral("</font>"); }

QList<Note> notesFor(const roomphone& room, const QJsonValue& notes)
{
    QList<Note> shown;
    // A value that is not an array gives an empty one, so the result is then an empty list.
    for (const QJsonValue& value : notes.toArray()) {
        const QJsonObject note = value.toObject();
        const QString to = Loose::asText(note.value(QStringLiteral("UserID")));
        const QString message = Loose::asText(note.value(QStringLiteral("Message")));
        if (to == room.state().UserID)
            shown.append({message, true});
        else if (Loose::asInt(note.value(QStringLiteral("UserID"))) == 0)
            shown.append({message, false});
    }
    return shown;
}

} // namespace RoomChoiceLines
