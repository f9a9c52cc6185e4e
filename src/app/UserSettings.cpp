/*
 * Reads and writes the switches straight in the shared store, with nothing cached here, so a
 * change counts at the next read. The plain readers only look, while the two refusal readers go
 * through a helper that may write first.
 */
#include "app/UserSettings.h"

#include <QJsonValue>

#include "app/GlobalObject.h"
#include "platform/SharedObject.h"

const QString UserSettings::KeyYinShen = QStringLiteral("YinShen");
const QString UserSettings::KeyXiTongJingYin = QStringLiteral("XiTongJingYin");
const QString UserSettings::KeyYuYinJingYin = QStringLiteral("YuYinJingYin");
const QString UserSettings::KeyJuJueYaoQing = QStringLiteral("JuJueYaoQing");
const QString UserSettings::KeyJINLABA = QStringLiteral("JINLABA");
const QString UserSettings::KeyJINSHANGXIAN = QStringLiteral("JINSHANGXIAN");

namespace {

bool refusal(const QString& key)
{
    // Tests isSet and not isOn, so a stored false, the user's own choice, survives. An absent
    // switch becomes true and reads as on.
    if (!UserSettings::isSet(key))
        UserSettings::set(key, true);
    return UserSettings::isOn(key);
}

} // namespace

bool UserSettings::isOn(const QString& key)
{
    // "Equals true" as the runtime compares: the Boolean true, or the number 1.
    const QJsonValue value = GlobalObject::GlobalSO()->value(key);
    if (value.isBool())
        return value.toBool();
    // The number 2 or the text "true" does not count as on.
    return value.isDouble() && value.toDouble() == 1.0;
}

bool UserSettings::isSet(const QString& key)
{
    const QJsonValue value = GlobalObject::GlobalSO()->value(key);
    // A stored null counts as absent, so a refusal reader replaces it with true.
    return !value.isUndefined() && !value.isNull();
}

void UserSettings::set(const QString& key, bool on)
{
    GlobalObject::GlobalSO()->setValue(key, on);
}

bool UserSettings::YuYinJingYin() { return isOn(KeyYuYinJingYin); }
bool UserSettings::JuJueYaoQing() { return isOn(KeyJuJueYaoQing); }
bool UserSettings::JINLABA() { return refusal(KeyJINLABA); }
bool UserSettings::JINSHANGXIAN() { return refusal(KeyJINSHANGXIAN); }
