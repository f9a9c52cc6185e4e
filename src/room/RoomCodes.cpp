#include "room/RoomCodes.h"

#include "app/RoleNames.h"

namespace RoomCodes {

QString GetIdentity(int code)
{
    // A seat without a role is a spectator's.
    if (code == 0)
        return QStringLiteral("旁观者");
    return RoleNames::name(code);
}

} // namespace RoomCodes
