/*
 * Fetches a list of gifts from a service method, shows them as rows and emits the chosen gift with
 * the target's user id. Show stores the target and sends the request; the reply fills two parallel
 * lists, the visible entries and the full records, which must keep the same order because the
 * selected row number indexes the records. Confirming checks the user's gold against the price
 * before the signal goes out. Nothing is deducted or sent from here.
 */
#include "shop/GiftPicker.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/SidePanelColumn.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "shop/ShopList.h"
#include "shop/ShopRows.h"
#include "skins/SkinButton.h"

// Each pair holds the record's key, then the row's element. Together with the text keys this order
// fixes the cell positions, so a new key added to either list reaches both the reading and the
// record building.
const QList<std::pair<QString, QString>> GiftPicker::IntKeys = {
    {QStringLiteral("ID"), QStringLiteral("ID")},
    {QStringLiteral("Point"), QStringLiteral("Point")},
    {QStringLiteral("Charm"), QStringLiteral("Charm")},
    {QStringLiteral("Frame"), QStringLiteral("Frame")},
    // The record's key is lower case, the row's element capitalised.
    {QStringLiteral("gift"), QStringLiteral("Gift")},
    {QStringLiteral("TargetCharm"), QStringLiteral("TargetCharm")},
    {QStringLiteral("TargetFrame"), QStringLiteral("TargetFrame")},
    {QStringLiteral("TargetGift"), QStringLiteral("TargetGift")},
};

const QList<std::pair<QString, QString>> GiftPicker::TextKeys = {
    {QStringLiteral("File"), QStringLiteral("File")},
    {QStringLiteral("GiftName"), QStringLiteral("GiftName")},
    {QStringLiteral("Logo"), QStringLiteral("Logo")},
};

namespace {
// Numbers come first, then texts, the same order in which recordOf consumes the cells. With the
// present keys "Point" is cell 1 and "GiftName" is cell 9.
QStringList rowColumns()
{
    QStringList columns;
    for (const auto& key : GiftPicker::IntKeys)
        columns.append(key.second);
    for (const auto& key : GiftPicker::TextKeys)
        columns.append(key.second);
    return columns;
}
} // namespace

GiftPicker::GiftPicker(const QString& titleTail, const QString& method, const QString& buttonId, QWidget* parent)
    : QWidget(parent)
    , m_titleTail(titleTail)
    , m_method(method)
{
    const auto [column, title] = SidePanelColumn::build(this);
    txttitle = title;
    // Seat numbers of one or two digits: the title takes the page's width, not its first text's.
    txttitle->setMinimumWidth(Size::GetWidth(400));
    // The rows are built from whole records below, so the list's own columns are never read.
    listcom = new ShopList(QStringLiteral("ID"), {}, [](const QStringList&) { return QString(); }, this);
    listcom->setObjectName(QStringLiteral("listcom"));
    QFont rows = listcom->font();
    rows.setPixelSize(Size::GetHeight(26));
    listcom->setFont(rows);
    column->addWidget(listcom, 1);
    sendButton = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("立即赠送"), this);
    sendButton->setObjectName(buttonId);
    sendButton->setFixedSize(Size::GetHeight(100), Size::GetHeight(59));
    column->addWidget(sendButton, 0, Qt::AlignLeft);
    connect(sendButton, &SkinButton::clicked, this, &GiftPicker::btnConfirm_clickHandler);
}

void GiftPicker::Show(const QJsonObject& target)
{
    TargetUser = target;
    txttitle->setText(QStringLiteral("给[") + Loose::asText(target.value(QStringLiteral("Position"))) + m_titleTail);
    // The reply may arrive after the picker is destroyed; the guarded pointer is then null and the
    // reply is ignored.
    QPointer<GiftPicker> self(this);
    Global::GetService(m_method, [self](const QString& reply) {
        if (self)
            self->GetGiftsBack(reply);
    });
}

QJsonObject GiftPicker::recordOf(const QStringList& cells)
{
    QJsonObject record;
    qsizetype i = 0;
    // One running index crosses both loops, so they must stay in this order. value() gives an
    // empty string for a cell past the end of a short row.
    for (const auto& key : IntKeys)
        record.insert(key.first, Loose::asInt(cells.value(i++)));
    for (const auto& key : TextKeys)
        record.insert(key.first, cells.value(i++));
    return record;
}

void GiftPicker::GetGiftsBack(const QString& reply)
{
    static const QStringList columns = rowColumns();
    const std::optional<QList<QStringList>> rows = ShopRows::read(reply, columns);
    // A reply that cannot be read leaves the previous gifts and entries in place.
    if (!rows)
        return;
    const qsizetype point = columns.indexOf(QStringLiteral("Point"));
    const qsizetype name = columns.indexOf(QStringLiteral("GiftName"));
    const qsizetype id = columns.indexOf(QStringLiteral("ID"));
    QList<ShopEntry> entries;
    QList<QJsonObject> records;
    for (const QStringList& cells : *rows) {
        // The row text shows the row's own texts: nothing between "[" and "金币]" for a gift
        // without a price, while its record holds 0.
        entries.append({cells.value(name) + QStringLiteral("[") + cells.value(point) + QStringLiteral("金币]"),
                        cells.value(id)});
        records.append(recordOf(cells));
    }
    // Both lists are replaced together from the same rows; an empty result clears both.
    gifts = records;
    listcom->setEntries(entries);
}

void GiftPicker::btnConfirm_clickHandler()
{
    const int row = listcom->currentRow();
    // A list can have a current row without a selected one, so both are checked. The upper bound
    // keeps the index inside the records.
    if (listcom->selectedItems().isEmpty() || row < 0 || row >= gifts.size())
        return;
    SendGift(gifts.at(row));
}

void GiftPicker::SendGift(const QJsonObject& gift)
{
    const int gold = Loose::asInt(GlobalObject::LoginUser()->Gold());
    // Gold equal to the price is enough: with a price of 50, 50 passes and 49 brings the alert. A
    // gift without a price counts as 0.
    if (gold < Loose::asInt(gift.value(QStringLiteral("Point")))) {
        Global::alert(QStringLiteral("金币不足，无法赠送礼物"));
        return;
    }
    // Stored before the signal, so a receiver can already read the choice from the picker. Without
    // a target the user id is 0.
    selectgift = gift;
    const int userId = TargetUser ? Loose::asInt(TargetUser->value(QStringLiteral("UserID"))) : 0;
    emit giftChosen(userId, gift);
}
