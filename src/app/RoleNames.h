#pragma once

#include <QString>

// The names players see for the game's roles, by identity code. The room's role label, its
// logs and the mark picker all read them here. Code 0 is no role and has no name here: the room
// calls it a spectator, the mark picker "no role".
class RoleNames {
public:
    // The name of a role's code; the empty text for 0 and any code without a role.
    static QString name(int code);
};
