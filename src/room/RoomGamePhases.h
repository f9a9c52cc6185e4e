#pragma once

#include <QObject>

class RoomEndHandlers;
class RoomMoonCard;
class RoomNightHandlers;
class RoomSpeechHandlers;
class RoomStartHandlers;
class RoomSurrenderHandlers;
class roomphone;

// The handlers of one game's course at the table, from the start through nights, dawns and
// their new-moon cards, speeches and surrender to the end and the reset. Each topic installs
// its commands and operations on the room screen when it is made.
class RoomGamePhases : public QObject {
    Q_OBJECT
public:
    explicit RoomGamePhases(roomphone& room);

    RoomStartHandlers& start() const { return *m_start; }
    RoomNightHandlers& night() const { return *m_night; }
    RoomMoonCard& moon() const { return *m_moon; }
    RoomSpeechHandlers& speech() const { return *m_speech; }
    RoomSurrenderHandlers& surrender() const { return *m_surrender; }
    RoomEndHandlers& end() const { return *m_end; }

private:
    // QObjects with the room screen as parent.
    RoomStartHandlers* m_start;
    RoomMoonCard* m_moon;
    RoomNightHandlers* m_night;
    RoomSpeechHandlers* m_speech;
    RoomSurrenderHandlers* m_surrender;
    RoomEndHandlers* m_end;
};
