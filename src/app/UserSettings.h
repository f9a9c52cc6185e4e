#pragma once

#include <QString>

// The user's six switches of the settings page, read through these readers by the parts that act
// on them. "YinShen" is stored and shown by the settings page only, and the room's sound player
// tests "XiTongJingYin" with isOn. A switch is
// on only when the store holds true; absent or any other value leaves the feature working. The
// two refusal switches of the message ticker are the exception: whoever reads them first stores
// true when they are absent, so a fresh installation refuses loudspeaker lines and friend-online
// notices until the user clears the box.
class UserSettings {
public:
    static const QString KeyYinShen;
    static const QString KeyXiTongJingYin;
    static const QString KeyYuYinJingYin;
    static const QString KeyJuJueYaoQing;
    static const QString KeyJINLABA;
    static const QString KeyJINSHANGXIAN;

    // Neither play other players' voice nor publish the microphone.
    static bool YuYinJingYin();
    // Drop invitations into rooms without a word.
    static bool JuJueYaoQing();
    // Refuse loudspeaker lines; stores true first when absent.
    static bool JINLABA();
    // Refuse friend-online notices; stores true first when absent.
    static bool JINSHANGXIAN();

    // Whether the store holds true under `key` (nothing is written).
    static bool isOn(const QString& key);
    // Whether the store holds anything other than null under `key`.
    static bool isSet(const QString& key);
    static void set(const QString& key, bool on);
};
