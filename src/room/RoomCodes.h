#pragma once

#include <QString>

// The code tables of the game as the room server and the seats share them: phases, phase
// durations, night actions and identities.
namespace RoomCodes {

inline constexpr int STATE_ACTION = 1;
inline constexpr int STATE_ACTION_YIYAN = 2;
inline constexpr int STATE_FAYAN = 3;
inline constexpr int STATE_JINGZHANG = 4;
inline constexpr int STATE_VOTE = 5;
inline constexpr int STATE_VOTE_PK = 6; // declared by the server; the client never sets it
inline constexpr int STATE_VOTE_YIYAN = 7;
inline constexpr int STATE_MOON = 8;

inline constexpr int TIME_VIDEO = 45;
inline constexpr int TIME_FAYAN = 90;
inline constexpr int TIME_VOTE = 20;
inline constexpr int TIME_YIYAN = 50;
inline constexpr int TIME_ACTION = 40;
inline constexpr int TIME_JINGZHANG = 20;
inline constexpr int TIME_MOON = 15;

inline constexpr int ACTION_SHAREN = 1;
inline constexpr int ACTION_YANREN = 2;
inline constexpr int ACTION_SHOUHU = 3;
inline constexpr int ACTION_JIUREN = 4;
inline constexpr int ACTION_DUREN = 5;
inline constexpr int ACTION_QINGLV = 6;
inline constexpr int ACTION_CHUIMIAN = 7;
inline constexpr int ACTION_AI = 8;

// The name shown to players for an identity code; an unknown code gives the empty text.
QString GetIdentity(int code);

} // namespace RoomCodes
