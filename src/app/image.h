#pragma once

#include <QString>

class PropertyChangeDispatcher;

// The two room-kind icons of the room list, as picture paths for a QPixmap or an image widget:
// `wenzi` marks a text room, `mai` (a microphone) a voice room.
class image {
public:
    static const QString image_wenzi;
    static const QString image_mai;

    static QString wenzi();
    static void setWenzi(const QString& picture);
    static QString mai();
    static void setMai(const QString& picture);

    // Announces a change of either icon ("wenzi" or "mai", old and new value).
    static PropertyChangeDispatcher* staticEventDispatcher();
};
