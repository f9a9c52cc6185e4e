#pragma once

#include <QStringList>

class QWidget;
class Skin;

// The skins a screen can name for its buttons, radio buttons and check boxes, by class name:
// "MainButton", "MainButton1", the role-action skins ("k_sharen", ..., "zuzhou"), "radiobutton",
// "groupradiobutton", "jizhumima" and "shengliuliang".
class SkinRegistry {
public:
    // A new skin of that class, or none for a name no skin has.
    static Skin* create(const QString& skinClass, QWidget* parent = nullptr);
    static bool contains(const QString& skinClass);
    static QStringList names();
    // The sixteen role-action skins, in name order.
    static QStringList roleActionSkins();
    // Every picture the skins draw, as resource paths.
    static QStringList pictures();
};
