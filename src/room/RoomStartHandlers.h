#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The start of a game: the host's question, the server's refusal, and `START`, which puts the
// table into the state of a fresh game, shows the viewer's role, writes the composition line
// and announces the rascal and the suitor.
class RoomStartHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomStartHandlers(roomphone& room);

    void btnStart_clickHandler();
    void OnStartError();
    void OnStart(const QJsonValue& data);

private:
    // One application of the data; throws when the data cannot be applied.
    void applyStart(const QJsonValue& data);
    void announceSideParts();

    roomphone& m_room;
};
