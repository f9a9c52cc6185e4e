#pragma once

#include <functional>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Operations of the room screen that the seats, the voice channel and the game phases provide.
// The room's connection and entry call them by these names; each starts as doing nothing and
// is filled in by the part of the screen that owns it.
struct RoomOperations {
    // The voice channel of a voice room: start with the voice server and the room number; close.
    std::function<void(const QString& server, const QString& roomNumber)> StartConnect;
    std::function<void()> closeVoice;
    // Start (flag 1) or stop (flag 0) speaking into the room's voice, and play or stop another
    // player's voice; the phase handlers never learn whether the link worked.
    std::function<bool(int flag)> Publish;
    std::function<void(int flag, int userId)> Play;
    // The 18 seat tiles draw `roomusers` (after the viewer's own record was found).
    std::function<void()> drawSeats;
    // Empty the 18 seat tiles.
    std::function<void()> ClearAvatar;
    // The player panel closes, with its shot and succession buttons.
    std::function<void()> hidePlayerPanel;
    // Show the new-moon card in force.
    std::function<void()> ShowMoon;
    // Last words of a seat, after the night or the vote (the status is already set).
    std::function<void(const QJsonValue& data)> StartYiYan;
    // Applies the saved font size to the logs.
    std::function<void()> SetZiTi;
    // Every seat tile decides again which action buttons it shows, from the room's phase, the
    // viewer's record and the night and vote flags.
    std::function<void()> UpdateRoomUserAction;
    // The game's short sounds (muted by the user's setting); the large 40-second countdown of
    // the hunter's shot and the sheriff's succession (a second start while it runs is ignored).
    std::function<void(const QString& path)> PlaySound;
    std::function<void(int seconds)> StartCenterTextTimer;
    // The seats' first-night choice buttons (mixed-blood; servant and wild child) and the dying
    // hunter's and sheriff's 40-second windows, which the seat buttons own.
    std::function<void()> ShowAllHun;
    std::function<void()> HideAllHun;
    std::function<void()> ShowAllZhu;
    std::function<void()> HideAllZhu;
    std::function<void()> ShowAllBi;
    std::function<void()> ShowAllCheng;
    // The surrender and self-reveal buttons by the viewer's role, at game start.
    std::function<void()> ShowTouXiang;
    // Run last by Dispose, for what later parts of the screen hold (their timers, panels).
    std::function<void()> onDispose;

    // Taps on the table's buttons whose rules belong to the game flow.
    std::function<void()> btnYes_clickHandler;
    std::function<void()> btnNo_clickHandler;
    std::function<void()> btnStart_clickHandler;
    std::function<void()> btnOutMaster_clickHandler;
    // Both "托管" and "取托" come here.
    std::function<void()> btnTuoGuan_clickHandler;
    std::function<void()> btnTouXiang_clickHandler;
    // "开始试麦" in the side panel's microphone settings.
    std::function<void()> SetMic;

    // What the seat tiles' action buttons ask of the table: the tile's player (`UserID`) and
    // seat; the second seat is the other lover's, 0 for every other action.
    std::function<void(int action, int targetUserId, int targetSeat, int secondSeat)> DoAction;
    std::function<void(int targetUserId, int targetSeat)> DoVote;
    std::function<void(int targetSeat, int targetUserId)> DoSelectJingZhang;
    std::function<void(int targetUserId, int targetSeat)> DoSelectZhiChi;
    std::function<void(int seat)> ZhanWei;
    std::function<void(int targetUserId)> DoSelectDaiZou;
    std::function<void(int targetUserId)> DoSelectJiCheng;
    // Before a game: grab the seat of a player of a lower VIP level (after a question), and
    // remove a player from the table (the host's and the creator's right).
    std::function<void(int targetUserId)> DoQiangWei;
    std::function<void(int targetUserId)> DoKick;

    // The side panel's sub-panels that the player panel and the server's turns open: the two
    // gift pickers and the mark picker for a seat record, a player's speech record under its
    // title, and the thief's card choice for the offered identity code.
    std::function<void(const QJsonObject& user)> ShowGift;
    std::function<void(const QJsonObject& user)> ShowSuperGift;
    std::function<void(const QJsonObject& user)> ShowBiaoJi;
    std::function<void(const QString& title, const QString& text)> ShowUserMessage;
    std::function<void(int offeredIdentity)> ShowSelectShenFen;

    template <typename F, typename... A>
    static void call(const F& f, A&&... args)
    {
        if (f)
            f(std::forward<A>(args)...);
    }
};
