#include "seats/SeatActionButtons.h"

#include <QLineEdit>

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

bool playerIsMale(const Tile& tile)
{
    return Loose::asBool(tile.userinfo()->value(QStringLiteral("User")).toObject().value(QStringLiteral("Sex")));
}

bool playerIsViewer(const Tile& tile)
{
    return Loose::asText(tile.userinfo()->value(QStringLiteral("UserID"))) ==
           QString::number(GlobalObject::LoginUser()->ID());
}

void showNightButton(Tile& tile, const QJsonObject& viewer, int identity, int step, bool hadDuRen, bool hadJiuRen)
{
    switch (identity) {
    case 1:
    case 16:
    case 35:
        tile.btnSha->show();
        break;
    case 33:
        tile.btnZuZhou->show();
        break;
    case 2:
        tile.btnYan->show();
        break;
    case 3:
        tile.btnShou->show();
        break;
    case 4:
        tile.btnDu->setVisible(!hadDuRen);
        tile.btnJiu->setVisible(!hadJiuRen);
        break;
    case 10:
        tile.btnSha->setVisible(Loose::asBool(viewer.value(QStringLiteral("DiSanFang"))));
        break;
    case 12:
        tile.btnChuiMian->show();
        break;
    case 14:
        tile.btnAi->show();
        break;
    case 7:
        tile.boxlian->setVisible(step == 1);
        break;
    default:
        break;
    }
}

} // namespace

namespace SeatActionButtons {

void UpdateAction(Tile& tile, const QJsonObject& room, const std::optional<QJsonObject>& viewer, bool hadAction,
                  bool hadVote, bool hadDuRen, bool hadJiuRen)
{
    const int step = Loose::asInt(room.value(QStringLiteral("Step")));
    const int status = Loose::asInt(room.value(QStringLiteral("Status")));
    const QJsonObject own = viewer.value_or(QJsonObject());
    const int identity = Loose::asInt(own.value(QStringLiteral("Identity")));
    const bool viewerAlive = Loose::asBool(own.value(QStringLiteral("Alive")));
    for (QWidget* b : std::initializer_list<QWidget*>{tile.btnAi, tile.btnSha, tile.btnDu, tile.btnYan, tile.btnShou,
                                                      tile.btnVote, tile.btnJiu, tile.btnChuiMian, tile.btnZuZhou,
                                                      tile.btnJing, tile.boxlian})
        b->hide();
    if (!tile.userinfo() || room.isEmpty() || !viewer)
        return;
    // Someone watching from outside the seats acts on nobody, whatever the record says.
    if (Loose::asInt(own.value(QStringLiteral("Position"))) <= 0)
        return;
    const bool bothAlive = viewerAlive && livingPlayer(tile);
    if (step > 0 && status == Tile::STATE_ACTION && !hadAction) {
        if (bothAlive)
            showNightButton(tile, own, identity, step, hadDuRen, hadJiuRen);
        return;
    }
    if (step > 0 && status == Tile::STATE_VOTE && !hadVote && bothAlive) {
        const QString moon = Loose::asText(room.value(QStringLiteral("LastMoon")));
        const bool viewerMale = GlobalObject::LoginUser()->Sex();
        if (moon == QLatin1String("paoliu"))
            tile.btnVote->setVisible(!viewerMale && !playerIsMale(tile));
        else if (moon == QLatin1String("wuhui"))
            tile.btnVote->setVisible(viewerMale && playerIsMale(tile));
        else
            tile.btnVote->show();
    }
}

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
    if (livingPlayer(tile) && !playerIsViewer(tile))
        tile.btnHun->show();
}

void ShowZhu(Tile& tile)
{
    if (livingPlayer(tile) && !playerIsViewer(tile))
        tile.btnZhu->show();
}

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
