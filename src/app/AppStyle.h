#pragma once

#include <QString>

class QWidget;

// The application's look, installed once at start-up: the embedded font registered as the family
// the screens ask for, "myFontFamily"; the look of each kind of control (white text on no
// background in text inputs, normal weight in text areas, the font everywhere); and the skins
// scaled by the design grid with MyLabel as their label. Controls that set their own style or
// skin keep it.
class AppStyle {
public:
    static const QString FontFile;

    // Installs everything the first time; later calls only change the window that message boxes
    // without a parent open over (when one is given). Returns whether the font was found.
    static bool install(QWidget* applicationWindow = nullptr);
    // The typeface behind "myFontFamily", empty before installation or without the font.
    static QString fontFamily();
};
