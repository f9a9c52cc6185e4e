/*
 * Counts the growing thresholds a score exceeds: 50 points stay at level 1, 51 reach 2.
 */
#include "app/Level.h"

QString Level::GetLevel(int score)
{
    int level = 1;
    long long step = base;
    while (static_cast<double>(score) / static_cast<double>(step) > 1) {
        ++level;
        if (step < 1001)
            step *= 2;
        else
            step += level > 54 ? 5000 : 1000;
    }
    return QString::number(level);
}
