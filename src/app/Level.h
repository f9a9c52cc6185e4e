#pragma once

#include <QString>

// The player level shown to everybody and used by rooms' entry ranges, from experience points.
class Level {
public:
    static constexpr int base = 50;
    static QString GetLevel(int score);
};
