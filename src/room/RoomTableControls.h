#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The table's own controls that belong to no role: the quick replies YES and NO with the host's
// switch over them, auto-play ("托管" / "取托") with its four starts per game, and the seated
// players' vote to remove the host of a protected room.
class RoomTableControls : public QObject {
    Q_OBJECT
public:
    explicit RoomTableControls(roomphone& room);

    void btnYes_clickHandler();
    void btnNo_clickHandler();
    void OnYesNo(const QJsonValue& data);

    void btnTuoGuan_clickHandler();
    void OnTuoGuan(const QJsonValue& data);

    void btnOutMaster_clickHandler();
    void OnOutMaster(const QJsonValue& data);
    void OnKickMaster(const QJsonValue& data);

private:
    void quickReply(bool yes);
    // The viewer's auto-play flag, in the viewer's record and in the seat list it was read from,
    // so that the next redraw of the seats keeps it.
    void setOwnTuoGuan(bool on);

    roomphone& m_room;
};
