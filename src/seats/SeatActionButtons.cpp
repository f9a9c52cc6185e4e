/*
 * Decides which of a seat tile's buttons are visible, from the seat's record, the viewer and the
 * room. UpdateAction has offeredButtons build the list of widgets to offer, with nightButtons
 * choosing by role at night, and then makes the tile match that list. The Show functions for the
 * special choices bypass the list and change one button each. ShowJing has to run after
 * UpdateAction, which hides btnJing on each call.
 */
#include "seats/SeatActionButtons.h"

#include <QLineEdit>
#include <QVarLengthArray>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "seats/RoomUser_ShuPing.h"
#include "skins/SkinButton.h"

namespace {

using Tile = RoomUser_ShuPing;

bool livingPlayer(const Tile& tile)
{
    return tile.userinfo() && Loose::asBool(tile.userinfo()->value(QStringLiteral("Alive")));
}

// Reads the seat's record without checking it, so callers must first know the seat is taken; here
// they establish that through livingPlayer.
bool playerIsMale(const Tile& tile)
{
    return Loose::asBool(tile.userinfo()->value(QStringLiteral("User")).toObject().value(QStringLiteral("Sex")));
}

bool playerIsViewer(const Tile& tile)
{
    return Loose::asText(tile.userinfo()->value(QStringLiteral("UserID"))) ==
           QString::number(GlobalObject::LoginUser()->ID());
}

using Offered = QVarLengthArray<QWidget*, 2>;

// The night buttons the viewer's role offers on a living player's seat.
Offered nightButtons(Tile& tile, const QJsonObject& viewer, int identity, int step, bool hadDuRen, bool hadJiuRen)
{
    Offered offered;
    switch (identity) {
    case 1:
    case 16:
    case 35:
        offered << tile.btnSha;
        break;
    case 33:
        offered << tile.btnZuZhou;
        break;
    case 2:
        offered << tile.btnYan;
        break;
    case 3:
        offered << tile.btnShou;
        break;
    // The one role that can get two buttons, hence the list's inline capacity of 2. The flags
    // count separately: with hadDuRen true and hadJiuRen false only btnJiu is offered, with both
    // true nothing.
    case 4:
        if (!hadDuRen)
            offered << tile.btnDu;
        if (!hadJiuRen)
            offered << tile.btnJiu;
        break;
    case 10:
        if (Loose::asBool(viewer.value(QStringLiteral("DiSanFang"))))
            offered << tile.btnSha;
        break;
    case 12:
        offered << tile.btnChuiMian;
        break;
    case 14:
        offered << tile.btnAi;
        break;
    case 7:
        if (step == 1)
            offered << tile.boxlian;
        break;
    default:
        break;
    }
    return offered;
}

Offered offeredButtons(Tile& tile, const QJsonObject& room, const std::optional<QJsonObject>& viewer, bool hadAction,
                       bool hadVote, bool hadDuRen, bool hadJiuRen)
{
    // An empty list is a full answer, not a skipped update: UpdateAction then hides everything it
    // manages.
    if (!tile.userinfo() || room.isEmpty() || !viewer)
        return {};
    const QJsonObject& own = *viewer;
    // Someone watching from outside the seats acts on nobody, whatever the record says.
    if (Loose::asInt(own.value(QStringLiteral("Position"))) <= 0)
        return {};
    const int step = Loose::asInt(room.value(QStringLiteral("Step")));
    const int status = Loose::asInt(room.value(QStringLiteral("Status")));
    const bool bothAlive = Loose::asBool(own.value(QStringLiteral("Alive"))) && livingPlayer(tile);
    if (step > 0 && status == Tile::STATE_ACTION && !hadAction) {
        if (!bothAlive)
            return {};
        return nightButtons(tile, own, Loose::asInt(own.value(QStringLiteral("Identity"))), step, hadDuRen, hadJiuRen);
    }
    if (step <= 0 || status != Tile::STATE_VOTE || hadVote || !bothAlive)
        return {};
    // "paoliu" leaves the vote only between two women, "wuhui" only between two men, so a male
    // viewer facing a woman's seat gets no button under either. Other values restrict nothing. The
    // viewer's sex comes from the login, not from the seat record.
    const QString moon = Loose::asText(room.value(QStringLiteral("LastMoon")));
    const bool viewerMale = GlobalObject::LoginUser()->Sex();
    if ((moon == QLatin1String("paoliu") && (viewerMale || playerIsMale(tile))) ||
        (moon == QLatin1String("wuhui") && (!viewerMale || !playerIsMale(tile))))
        return {};
    return {tile.btnVote};
}

} // namespace

namespace SeatActionButtons {

void UpdateAction(Tile& tile, const QJsonObject& room, const std::optional<QJsonObject>& viewer, bool hadAction,
                  bool hadVote, bool hadDuRen, bool hadJiuRen)
{
    const Offered offered = offeredButtons(tile, room, viewer, hadAction, hadVote, hadDuRen, hadJiuRen);
    // Each button is set once, to what it ends as: a shown button hidden and shown again lays the
    // seat's column out twice for nothing, and a flood of frames would do so with every frame.
    for (QWidget* b : std::initializer_list<QWidget*>{tile.btnAi, tile.btnSha, tile.btnDu, tile.btnYan, tile.btnShou,
                                                      tile.btnVote, tile.btnJiu, tile.btnChuiMian, tile.btnZuZhou,
                                                      tile.btnJing, tile.boxlian})
        b->setVisible(offered.contains(b));
}

// An empty or dead seat, or another mode, leaves the button as it was rather than hiding it.
void ShowJing(Tile& tile, int mode)
{
    if (!livingPlayer(tile))
        return;
    if (mode == 0)
        tile.btnJing->show();
    else if (mode == 1)
        tile.btnJing->setVisible(!playerIsMale(tile));
    else if (mode == 2)
        tile.btnJing->setVisible(playerIsMale(tile));
}

void ShowHun(Tile& tile)
{
    // The living test must come first, since playerIsViewer reads the record unchecked.
    if (livingPlayer(tile) && !playerIsViewer(tile))
        tile.btnHun->show();
}

void ShowZhu(Tile& tile)
{
    if (livingPlayer(tile) && !playerIsViewer(tile))
        tile.btnZhu->show();
}

// Unlike ShowHun and ShowZhu, this includes the viewer's own seat, as does ShowCheng.
void ShowBi(Tile& tile)
{
    if (livingPlayer(tile))
        tile.btnBi->show();
}

void ShowCheng(Tile& tile)
{
    if (livingPlayer(tile))
        tile.btnCheng->show();
}

} // namespace SeatActionButtons
