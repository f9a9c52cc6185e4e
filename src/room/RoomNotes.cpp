/*
 * Picks the viewer's own and the common notes by walking the array backwards, then restores the
 * order sent.
 */
#include "room/RoomNotes.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonObject>

#include "platform/Loose.h"
#include "room/RoomLog.h"
#include "room/roomphone.h"

namespace RoomNotes {

QList<Note> forViewer(const roomphone& room, const QJsonValue& notes)
{
    // Read from the newest back, and no further than the log keeps.
    const QJsonArray all = notes.toArray();
    QList<Note> shown;
    // The limit counts notes kept, not notes passed over. With a limit of 3 and matches at 0, 2, 5
    // and 7, it collects 7, 5, 2, and the reverse below returns 2, 5, 7.
    for (qsizetype i = all.size(); i-- > 0 && shown.size() < RoomLog::MaxLines;) {
        const QJsonObject note = all.at(i).toObject();
        const QJsonValue to = note.value(QStringLiteral("UserID"));
        if (to.isUndefined() || to.isNull())
            continue;
        if (Loose::asText(to) == room.state().UserID)
            shown.append({Loose::asText(note.value(QStringLiteral("Message"))), true});
        else if (Loose::asNumber(to) == 0) // 0 and "0" alike
            shown.append({Loose::asText(note.value(QStringLiteral("Message"))), false});
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

} // namespace RoomNotes
