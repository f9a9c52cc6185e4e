#include "shop/pay.h"

#include <QPointer>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Browser.h"
#include "shop/ShopList.h"
#include "skins/SkinButton.h"

pay::pay(QWidget* parent)
    : OptionPane(QStringLiteral("_pay_Button1"), QStringLiteral("立即充值"), parent)
{
    connect(m_button, &SkinButton::clicked, this, &pay::btnPay_clickHandler);
}

void pay::Show()
{
    QPointer<pay> self(this);
    Global::GetService(QStringLiteral("Pay.GetPoint"), [self](const QString& reply) {
        if (self)
            self->OnGetPointBack(reply);
    });
}

void pay::OnGetPointBack(const QString& reply)
{
    optionlist->applyReply(reply);
}

void pay::btnPay_clickHandler()
{
    const std::optional<ShopEntry> entry = optionlist->selectedEntry();
    if (!entry) {
        Global::alert(QStringLiteral("请在列表中选择支付选项"));
        return;
    }
    // The option's ID comes from the service: encoded, it can only ever be the one value of
    // `id`, never another key or a fragment of the page's address.
    Browser::open(QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/aliwap/pay.aspx?id=")
                  + ShopList::encoded(entry->value) + QStringLiteral("&userid=")
                  + QString::number(GlobalObject::LoginUser()->ID()));
}
