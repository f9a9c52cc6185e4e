/*
 * Translates an identity code into its display name with one switch, keeping no state.
 */
#include "app/RoleNames.h"

QString RoleNames::name(int code)
{
    switch (code) {
    case 1: return QStringLiteral("狼人");
    case 2: return QStringLiteral("先知");
    case 3: return QStringLiteral("守护");
    case 4: return QStringLiteral("女巫");
    case 5: return QStringLiteral("村民");
    case 6: return QStringLiteral("村长");
    case 7: return QStringLiteral("爱神");
    case 8: return QStringLiteral("猎人");
    case 9: return QStringLiteral("白痴");
    case 10: return QStringLiteral("混血儿");
    case 11: return QStringLiteral("盗贼");
    case 12: return QStringLiteral("吹笛者");
    case 13: return QStringLiteral("高僧");
    case 14: return QStringLiteral("情痴");
    case 15: return QStringLiteral("梦中人");
    case 16: return QStringLiteral("白眼狼");
    case 21: return QStringLiteral("仆人");
    case 30: return QStringLiteral("天使");
    case 31: return QStringLiteral("熊");
    case 32: return QStringLiteral("仙女");
    case 33: return QStringLiteral("咒神");
    case 34: return QStringLiteral("野孩子");
    case 35: return QStringLiteral("大野狼");
    // The codes are not contiguous: 17 to 20 and 22 to 29 land here, as do negative numbers.
    // Callers can test the result with isEmpty() before showing it, since an unmatched code raises
    // no error.
    default: return QString();
    }
}
