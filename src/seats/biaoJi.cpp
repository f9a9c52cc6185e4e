/*
 * Builds one radio button per row of a role table and reports the tapped role's code for the seat
 * last given to Show. The code doubles as the button's id in the group, so the table, the version
 * lists and the emitted identity share one numbering. The constructor creates the buttons once;
 * Show only changes which of them are hidden. A tap runs from the group through the click handler
 * to groups_changeHandler, which stores the mark, emits it and then asks for closing.
 */
#include "seats/biaoJi.h"

#include <QButtonGroup>
#include <QHash>
#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/RoleNames.h"
#include "app/SidePanelColumn.h"
#include "app/Size.h"
#include "platform/Loose.h"
#include "skins/SkinRadioButton.h"
#include "skins/TileLayout.h"

namespace {

// Codes must be unique and never -1: QButtonGroup takes -1 as a request to assign an id itself,
// and the handler reports it for an empty selection.
struct Role {
    const char* id; // empty for the five roles every room has
    int code;
};

// In tile order. The thief (11) is never marked; 0 stands for "no role".
const Role roles[] = {
    {"", 1},
    {"", 2},
    {"rbshouhu", 3},
    {"", 4},
    {"", 5},
    {"rbcunzhang", 6},
    {"rbaishen", 7},
    {"rblieren", 8},
    {"rbbaichi", 9},
    {"rbhunxueer", 10},
    {"rbchuidizhe", 12},
    {"rbgaoseng", 13},
    {"rbqingchi", 14},
    {"rbmengzhongren", 15},
    {"rbbaiyanlang", 16},
    {"rbpuren", 21},
    {"rbtianshi", 30},
    {"rbxiong", 31},
    {"rbxiannv", 32},
    {"rbzhoushen", 33},
    {"rbyehaizi", 34},
    {"rbdayelang", 35},
    {"", 0},
};

QString label(int code) { return code == 0 ? QStringLiteral("无身份") : RoleNames::name(code); }

// The further roles each room version offers; any other version offers none.
QList<int> versionRoles(const QString& version)
{
    // A code listed here needs a table row with an id. Show dereferences the button it looks up,
    // and only rows with an id are hidden again for the next room.
    if (version == QLatin1String("3") || version == QLatin1String("4") || version == QLatin1String("5"))
        return {3, 6, 7, 8, 9, 10};
    if (version == QLatin1String("12"))
        return {3, 6, 8, 9, 13, 14, 15, 16};
    if (version == QLatin1String("20"))
        return {3, 6, 8, 9, 12, 21};
    if (version == QLatin1String("30"))
        return {6, 8};
    if (version == QLatin1String("40"))
        return {3, 30, 31, 32, 33, 34, 35};
    if (version == QLatin1String("50"))
        return {30, 33, 34};
    return {};
}

} // namespace

biaoJi::biaoJi(QWidget* parent)
    : QWidget(parent)
    , groups(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("combiaoji"));
    groups->setObjectName(QStringLiteral("groups"));
    const auto [column, title] = SidePanelColumn::build(this);
    txttitle = title;
    txttitle->setFixedWidth(Size::GetWidth(400));

    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("roletile"));
    auto* tiles = new TileLayout(Size::GetHeight(40), Size::GetHeight(40), tile);
    QHash<QString, SkinRadioButton*> byId;
    for (const Role& role : roles) {
        auto* button = new SkinRadioButton(QStringLiteral("radiobutton"), label(role.code), tile);
        button->setMinimumHeight(Size::GetHeight(50));
        groups->addButton(button, role.code);
        tiles->addWidget(button);
        // Optional roles start hidden and wait for Show; rows with an empty id skip this block and
        // so stay on offer in every room.
        if (role.id[0] != '\0') {
            button->setObjectName(QLatin1String(role.id));
            button->hide();
            byId.insert(QLatin1String(role.id), button);
            m_optional.append(button);
        }
    }
    column->addWidget(tile, 1);
    // value() yields null for an unknown key, so a spelling that differs from the table leaves the
    // member null without any error.
    rbshouhu = byId.value(QStringLiteral("rbshouhu"));
    rbcunzhang = byId.value(QStringLiteral("rbcunzhang"));
    rbaishen = byId.value(QStringLiteral("rbaishen"));
    rblieren = byId.value(QStringLiteral("rblieren"));
    rbbaichi = byId.value(QStringLiteral("rbbaichi"));
    rbhunxueer = byId.value(QStringLiteral("rbhunxueer"));
    rbchuidizhe = byId.value(QStringLiteral("rbchuidizhe"));
    rbgaoseng = byId.value(QStringLiteral("rbgaoseng"));
    rbqingchi = byId.value(QStringLiteral("rbqingchi"));
    rbmengzhongren = byId.value(QStringLiteral("rbmengzhongren"));
    rbbaiyanlang = byId.value(QStringLiteral("rbbaiyanlang"));
    rbpuren = byId.value(QStringLiteral("rbpuren"));
    rbtianshi = byId.value(QStringLiteral("rbtianshi"));
    rbxiong = byId.value(QStringLiteral("rbxiong"));
    rbxiannv = byId.value(QStringLiteral("rbxiannv"));
    rbzhoushen = byId.value(QStringLiteral("rbzhoushen"));
    rbyehaizi = byId.value(QStringLiteral("rbyehaizi"));
    rbdayelang = byId.value(QStringLiteral("rbdayelang"));

    // Every tap applies the choice, also a tap on the role that is selected already: it marks
    // the seat targeted now. A change of selection comes only from a tap, so one slot does both.
    connect(groups, &QButtonGroup::idClicked, this, &biaoJi::radiobutton1_clickHandler);
}

void biaoJi::Show(const QJsonObject& target, const QString& roomversion)
{
    TargetUser = target;
    // Hiding first clears what the previous room showed. Going from version "12" to "30" hides its
    // eight extras and brings back 6 and 8, which leaves 1, 2, 4, 5, 6, 8 and 0.
    for (SkinRadioButton* button : m_optional)
        button->hide();
    for (int code : versionRoles(roomversion))
        choice(code)->show();
    txttitle->setText(QStringLiteral("为[") + Loose::asText(target.value(QStringLiteral("Position"))) +
                      QStringLiteral("]号玩家标记身份！"));
}

void biaoJi::groups_changeHandler()
{
    // Code 0 is a real choice, so the test is on the checked button and not on the code.
    const int identity = groups->checkedButton() ? groups->checkedId() : -1;
    ReturnObect.insert(QStringLiteral("Identity"), identity);
    // Before the first Show there is no target, and the position falls back to 0.
    const int position = TargetUser ? Loose::asInt(TargetUser->value(QStringLiteral("Position"))) : 0;
    ReturnObect.insert(QStringLiteral("Position"), position);
    emit BiaoZhuShenFen(position, identity);
    emit closePanelRequested();
}

void biaoJi::radiobutton1_clickHandler() { groups_changeHandler(); }

SkinRadioButton* biaoJi::choice(int code) const
{
    // The cast holds because the constructor adds nothing but SkinRadioButton objects to the
    // group.
    return static_cast<SkinRadioButton*>(groups->button(code));
}

QList<int> biaoJi::shownCodes() const
{
    QList<int> codes;
    // isHidden() reflects the button's own state; isVisible() would be false for all of them while
    // the panel itself is off screen.
    for (QAbstractButton* button : groups->buttons())
        if (!button->isHidden())
            codes.append(groups->id(button));
    return codes;
}
