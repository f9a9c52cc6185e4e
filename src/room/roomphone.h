#pragma once

#include <memory>

#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <QWidget>

#include "room/RoomConnection.h"
#include "room/RoomControls.h"
#include "room/RoomDispatcher.h"
#include "room/RoomOperations.h"
#include "room/RoomPrompts.h"
#include "room/RoomState.h"

class RoomArrivalHandlers;
class RoomChatHandlers;
class RoomEntryHandlers;
class RoomGamePhases;
class RoomLayout;
class RoomMicTest;
class RoomPanelHandlers;
class RoomSeatRefresh;
class RoomTurnHandlers;
class RoomVoice;
class RoomLeaveHandlers;
class RoomLog;
class RoomNoticeHandlers;
class RoomRecord;
class RoomSeatHandlers;
class RoomSeatActions;
class RoomTableCommands;
class Timer;

// The room screen: one serves every room. It owns the connection to the room server, the
// table's state and the handlers of the server's commands, grouped by topic; it is entered
// with `Show(room)` and left with `ToHall` (or torn down with `Dispose`).
class roomphone : public QWidget {
    Q_OBJECT
public:
    explicit roomphone(QWidget* parent = nullptr);
    ~roomphone() override;

    // Entry and leaving.
    void Show(const std::shared_ptr<RoomRecord>& room);
    bool ToHall();
    void BackToHall();
    void Dispose();
    void HadInGame();
    void DoRefreshRoom();
    // The back key while the room is on show.
    void OnBackKey();

    // The connection.
    void fooConnect();
    void SendData(const QJsonObject& message);
    void fooCommand(const QString& text);
    // A message with the current counter, written through SendData.
    void sendCommand(const QString& command, const QJsonValue& data);
    void OnCommand(const QString& text);
    int index() const { return m_state.index(); }
    void setIndex(int value) { m_state.setIndex(value); }
    RoomConnection* oSocket() const { return m_socket; }

    // The table's logs and hints.
    void AddMessage(const QString& text);
    void AddTeamMessage(const QString& text);
    void ShowTiShi(const QString& text);
    RoomLog* publicLog() const { return m_publicLog; }
    RoomLog* teamLog() const { return m_teamLog; }
    RoomLog* loversLog() const { return m_loversLog; }

    // The code of the new-moon card the screen shows; announced through `propertyChange`.
    QString LastMoon() const { return m_lastMoon; }
    void setLastMoon(const QString& value);

    QString GetIdentity(int code) const;
    // Finds the viewer's own record among `roomusers`, then lets the seats draw them.
    void RefreshRoomUsers();
    void btnReady_Click();

    RoomState& state() { return m_state; }
    const RoomState& state() const { return m_state; }
    RoomControls& controls() { return m_controls; }
    RoomDispatcher& dispatcher() { return m_dispatcher; }
    RoomOperations& operations() { return m_operations; }
    RoomPrompts& prompts() { return m_prompts; }
    void setPrompts(RoomPrompts prompts) { m_prompts = std::move(prompts); }
    // What the seats' action buttons do, with the server's answers.
    RoomSeatActions& seatActions() { return *m_seatActions; }
    RoomLeaveHandlers& leaving() { return *m_leave; }
    RoomArrivalHandlers& arrivals() { return *m_arrivals; }
    RoomChatHandlers& chat() { return *m_chat; }
    RoomTurnHandlers& turn() { return *m_turn; }
    RoomPanelHandlers& panels() { return *m_panels; }
    RoomSeatRefresh& seats() { return *m_seatRefresh; }
    RoomLayout& layout() { return *m_layout; }
    RoomVoice& voice() { return *m_voice; }
    RoomMicTest& micTest() { return *m_micTest; }
    RoomGamePhases& phases() { return *m_phases; }
    // The table's commands outside a game's course (quick replies, auto-play, seats, gifts,
    // special roles, courtship).
    RoomTableCommands& tableCommands() { return *m_tableCommands; }

    // The timers made with the screen, and those made on demand (null until then).
    Timer* MoonTimer;
    Timer* actiontimer;
    Timer* CenterTextTimer;
    Timer* jichengtimer;
    Timer* qiangbitimer;
    Timer* txtimer = nullptr;
    Timer* centtimer = nullptr;
    Timer* autoexittimer = nullptr;
    // Stops an on-demand timer, lets it go and sets it back to null.
    static void dropTimer(Timer*& timer);

signals:
    // An observable member of the screen took another value. The screen's elements are made
    // once with it and never replaced, so in practice this announces `LastMoon`.
    void propertyChange(const QString& property, const QVariant& oldValue, const QVariant& newValue);
    // The lobby is to be shown (it clears the current room itself).
    void hallRequested();
    // The sign-in screen is to be shown.
    void loginRequested();

private:
    // The buttons whose rules belong to the game flow reach their named operations.
    void wireGameButtons();
    void fooConnected();
    void fooClosed(RoomConnection::CloseReason reason);
    void onMessage(const QByteArray& json);
    void dropSocket();

    RoomState m_state;
    QString m_lastMoon;
    RoomLog* m_publicLog;
    RoomLog* m_teamLog;
    RoomLog* m_loversLog;
    RoomControls m_controls;
    RoomDispatcher m_dispatcher;
    RoomOperations m_operations;
    RoomPrompts m_prompts;
    RoomConnection* m_socket = nullptr;
    RoomSeatActions* m_seatActions;
    std::unique_ptr<RoomEntryHandlers> m_entry;
    std::unique_ptr<RoomLeaveHandlers> m_leave;
    std::unique_ptr<RoomNoticeHandlers> m_notices;
    std::unique_ptr<RoomSeatHandlers> m_seats;
    std::unique_ptr<RoomArrivalHandlers> m_arrivals;
    // QObjects with the screen as parent.
    RoomChatHandlers* m_chat;
    RoomTurnHandlers* m_turn;
    RoomPanelHandlers* m_panels;
    RoomSeatRefresh* m_seatRefresh;
    RoomLayout* m_layout;
    RoomVoice* m_voice;
    RoomMicTest* m_micTest;
    RoomGamePhases* m_phases;
    RoomTableCommands* m_tableCommands;
};
