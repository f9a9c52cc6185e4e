/*
 * Finds a room row by its number in the list's model, then has the delegate lay it out, maps its
 * box to the lobby, or sends mouse events to the list's viewport.
 */
#include "LobbyRows.h"

#include <QtTest>

#include "lobby/RoomRowDelegate.h"
#include "lobby/homephone.h"
#include "lobby/roomitem_shuping.h"
#include "skins/SkinListView.h"

namespace {

QModelIndex indexOf(const homephone* lobby, int row)
{
    return lobby->roomgroup()->model()->index(row, 0);
}

} // namespace

roomitem_shuping LobbyRows::shown(const homephone* lobby, int row)
{
    QStyleOptionViewItem option;
    option.rect = lobby->roomgroup()->visualRect(indexOf(lobby, row));
    // The delegate learns of the selection from the style option, so it is copied from the list.
    if (lobby->roomgroup()->selectedIndex() == row)
        option.state |= QStyle::State_Selected;
    return lobby->roomRenderer()->row(option, indexOf(lobby, row));
}

QRect LobbyRows::box(const homephone* lobby, int row)
{
    const QRect inList = lobby->roomgroup()->visualRect(indexOf(lobby, row));
    return {lobby->roomgroup()->viewport()->mapTo(lobby, inList.topLeft()), inList.size()};
}

void LobbyRows::tap(homephone* lobby, int row, QPoint at)
{
    SkinListView* list = lobby->roomgroup();
    // Scrolling moves the row within the viewport, so its box is read afterwards.
    list->scrollTo(indexOf(lobby, row));
    const QRect inList = list->visualRect(indexOf(lobby, row));
    // A negative x means the middle: in a row 600 by 90, that is (300, 45).
    const QPoint point = inList.topLeft() + (at.x() < 0 ? QPoint(inList.width() / 2, inList.height() / 2) : at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
}
