#pragma once

#include <optional>

#include <QJsonObject>

class RoomUser_ShuPing;

// Which action buttons a seat tile offers the viewer: the night action of the viewer's role,
// the lovers' box, the day vote, and the special choices that the room screen opens on all
// seats at once. Only visibility is decided here; taps go through the tile's signals.
namespace SeatActionButtons {

// The night and vote buttons, from scratch. `room` is the room record's columns (`Step`,
// `Status`, `LastMoon`), `viewer` the viewer's own seat record; without either, or for a viewer
// without a seat (a spectator), no button shows.
void UpdateAction(RoomUser_ShuPing& tile, const QJsonObject& room, const std::optional<QJsonObject>& viewer,
                  bool hadAction, bool hadVote, bool hadDuRen, bool hadJiuRen);

// mode 0: every living player; 1: women only (a man's button is hidden); 2: men only.
void ShowJing(RoomUser_ShuPing& tile, int mode);
void ShowHun(RoomUser_ShuPing& tile);
void ShowZhu(RoomUser_ShuPing& tile);
void ShowBi(RoomUser_ShuPing& tile);
void ShowCheng(RoomUser_ShuPing& tile);

} // namespace SeatActionButtons
