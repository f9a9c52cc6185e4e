#include "room/RoomNotes.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/Loose.h"
#include "room/roomphone.h"

namespace RoomNotes {

QList<Note> forViewer(const roomphone& room, const QJsonValue& notes)
{
    QList<Note> shown;
    for (const QJsonValue& value : notes.toArray()) {
        const QJsonObject note = value.toObject();
        const QString to = Loose::asText(note.value(QStringLiteral("UserID")));
        const QString message = Loose::asText(note.value(QStringLiteral("Message")));
        if (to == room.state().UserID)
            shown.append({message, true});
        else if (forEverybody(note.value(QStringLiteral("UserID"))))
            shown.append({message, false});
    }
    return shown;
}

bool forEverybody(const QJsonValue& userId)
{
    if (userId.isUndefined() || userId.isNull())
        return false;
    return Loose::asNumber(userId) == 0;
}

} // namespace RoomNotes
