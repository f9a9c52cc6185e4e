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
        const QJsonValue to = note.value(QStringLiteral("UserID"));
        if (to.isUndefined() || to.isNull())
            continue;
        const QString message = Loose::asText(note.value(QStringLiteral("Message")));
        if (Loose::asText(to) == room.state().UserID)
            shown.append({message, true});
        else if (Loose::asNumber(to) == 0) // 0 and "0" alike
            shown.append({message, false});
    }
    return shown;
}

} // namespace RoomNotes
