#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

class roomphone;

// Chat at the table: the public, team and lovers' channels. What players typed (messages and
// nicknames) is escaped before it enters a line; the client's own fixed lines carry colours.
class RoomChatHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomChatHandlers(roomphone& room);

    static QString GetUserColor(int position);

    void AddQLMessage(const QString& text);
    void SendTeamMessage();
    void SendPublicMessage();
    void SendQingLvMessage();
    void OnPublicMessage(const QJsonValue& data);
    void OnTeamMessage(const QJsonValue& data);
    void OnQingLvMessage(const QJsonValue& data);
    // Asks, then empties the channel of the tab selected when the answer comes. The clear
    // button always passes 1; the channel argument is not used.
    void btnClear_clickHandler(int channel);

private:
    // A line arrived in a log: the hint when its tab is not the one shown.
    void hintFor(int tab, const QString& hint);

    roomphone& m_room;
};
