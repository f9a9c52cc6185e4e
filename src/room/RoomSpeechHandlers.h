#pragma once

#include <optional>

#include <QJsonValue>
#include <QObject>

class RoomRecord;
class roomphone;

// The day's speaking turns and last words: the speaker's mark, the seat's spoken number, the
// countdown, who may type in the public channel, the "过麦" button, and in a voice room who
// speaks and whom the others hear.
class RoomSpeechHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomSpeechHandlers(roomphone& room);

    void OnFaYanBegin(const QJsonValue& data);
    // Last words; the dispatcher has set the status (after the night or after the vote) first.
    void StartYiYan(const QJsonValue& data);

private:
    // Who speaks: the seat and the user of a turn's data.
    struct Turn {
        RoomRecord& room;
        int position;
        int userId;
    };
    // The turn a command opens; none without a room or without a data object.
    std::optional<Turn> turnOf(const QJsonValue& data) const;
    bool voiceRoom() const;
    void setInput(bool enabled);

    roomphone& m_room;
};
