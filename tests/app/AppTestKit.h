#pragma once

#include <QString>

#include "SkinTestKit.h"

// What the app tests share: the phone's screen and the application's look, settings kept in a
// throw-away folder, and pictures of widgets to look at.
namespace AppTestKit {

// Sets the design grid for a 640×960 screen and installs the application's look.
void usePhoneLook();

// Makes the default settings current, with the settings store kept in `dataDir`.
void useDataDir(const QString& dataDir);

// Pictures go where the skin tests put theirs: <temp>/quorvel-uikit/<name>.png.
using SkinTestKit::save;

} // namespace AppTestKit
