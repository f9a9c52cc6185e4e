#pragma once

#include <QPoint>
#include <QRect>

class homephone;
class roomitem_shuping;

// The lobby's room rows as a player meets them: the row painted at a place of the list, its
// box on the lobby, and a finger's tap on it.
struct LobbyRows {
    // The row as the list paints it now (its room, width and selected state).
    static roomitem_shuping shown(const homephone* lobby, int row);
    // The row's box in the lobby's coordinates.
    static QRect box(const homephone* lobby, int row);
    // Scrolls the row into sight and taps it at `at` (row coordinates; its middle by default).
    static void tap(homephone* lobby, int row, QPoint at = QPoint(-1, -1));
};
