/*
 * Loads the VIP options into the inherited list and buys the selected one. Show requests the
 * options and OnGetVIPBack takes them; a click sends the user key with the selected entry's ID,
 * and BuyBack reports the outcome in an alert.
 */
#include "shop/buyvip.h"

#include <QPointer>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "shop/ShopList.h"
#include "skins/SkinButton.h"

buyvip::buyvip(QWidget* parent)
    : OptionPane(QStringLiteral("_buyvip_Button1"), QStringLiteral("立即购买"), parent)
{
    QFont font = this->font();
    font.setPixelSize(Size::GetHeight(26));
    setFont(font);
    connect(m_button, &SkinButton::clicked, this, &buyvip::btnPay_clickHandler);
}

void buyvip::Show()
{
    // The reply may come after the pane is destroyed; the QPointer is null by then and the reply
    // is dropped.
    QPointer<buyvip> self(this);
    Global::GetService(QStringLiteral("Pay.GetVIP"), [self](const QString& reply) {
        if (self)
            self->OnGetVIPBack(reply);
    });
}

void buyvip::OnGetVIPBack(const QString& reply)
{
    if (optionlist->applyReply(reply))
        GlobalObject::GetLoginUserInfo();
}

void buyvip::btnPay_clickHandler()
{
    const std::optional<ShopEntry> entry = optionlist->selectedEntry();
    if (!entry) {
        Global::alert(QStringLiteral("请在列表中选择支付选项"));
        return;
    }
    QPointer<buyvip> self(this);
    Global::GetService(
        QStringLiteral("ClientPay.BuyVIP"),
        [self](const QString& reply) {
            if (self)
                self->BuyBack(reply);
        },
        {QStringLiteral("uk=") + ShopList::encoded(GlobalObject::UserKey()), QStringLiteral("id=") + ShopList::encoded(entry->value)});
}

void buyvip::BuyBack(const QString& reply)
{
    // Only the exact text "1" means success; an empty reply or "1" with a trailing space shows the
    // failure text.
    Global::alert(reply == QLatin1String("1") ? QStringLiteral("购买成功") : QStringLiteral("购买失败"));
}
