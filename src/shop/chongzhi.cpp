/*
 * Switches between two panes that share one area. The constructor hides both; the shown signal
 * then runs Fill, which selects the gold tab and calls its handler, and each handler shows its own
 * pane, has it load and hides the other.
 */
#include "shop/chongzhi.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "shop/buyvip.h"
#include "shop/pay.h"
#include "skins/SkinRadioButton.h"

chongzhi::chongzhi(QWidget* parent)
    : SubPanel(QStringLiteral("充值中心"), parent)
    , _chongzhi_HGroup1(new QWidget(this))
    , rbpay(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("购买金币"), _chongzhi_HGroup1))
    , rbvip(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("购买VIP"), _chongzhi_HGroup1))
    , grouppay(new QButtonGroup(this))
{
    titleLabel()->hide();
    QFont font = this->font();
    font.setPixelSize(Size::GetHeight(26));
    setFont(font);

    _chongzhi_HGroup1->setObjectName(QStringLiteral("_chongzhi_HGroup1"));
    _chongzhi_HGroup1->setFixedHeight(Size::GetHeight(40));
    auto* tabs = new QHBoxLayout(_chongzhi_HGroup1);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(Size::GetHeight(10));
    tabs->setAlignment(Qt::AlignHCenter);
    for (SkinRadioButton* tab : {rbpay, rbvip}) {
        tab->setFixedWidth(Size::GetHeight(120));
        // A QButtonGroup is exclusive by default, so checking one tab unchecks the other.
        grouppay->addButton(tab);
        tabs->addWidget(tab);
    }
    rbpay->setObjectName(QStringLiteral("rbpay"));
    rbvip->setObjectName(QStringLiteral("rbvip"));
    connect(rbpay, &SkinRadioButton::clicked, this, &chongzhi::rbpay_clickHandler);
    connect(rbvip, &SkinRadioButton::clicked, this, &chongzhi::rbvip_clickHandler);

    // The panes lie on top of each other: only the visible one takes the room.
    auto* area = new QWidget(this);
    auto* panes = new QVBoxLayout(area);
    panes->setContentsMargins(0, 0, 0, 0);
    comvip = new buyvip(area);
    compay = new pay(area);
    comvip->setObjectName(QStringLiteral("comvip"));
    compay->setObjectName(QStringLiteral("compay"));
    for (QWidget* pane : {static_cast<QWidget*>(comvip), static_cast<QWidget*>(compay)}) {
        // Hidden until a tab handler picks one; a layout gives a hidden widget no room, so the
        // visible pane gets the whole area.
        pane->hide();
        panes->addWidget(pane, 1);
    }

    // Relies on SubPanel having installed a QVBoxLayout, as static_cast does not check the type.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(Size::GetHeight(20));
    column->addWidget(_chongzhi_HGroup1);
    column->addWidget(area, 1);
    connect(this, &SubPanel::shown, this, &chongzhi::Fill);
}

void chongzhi::Fill()
{
    rbpay->setSelected(true);
    // Called directly because the handler is connected to the tab's click, not to its selection.
    rbpay_clickHandler();
}

void chongzhi::rbpay_clickHandler()
{
    show();
    comvip->hide();
    compay->show();
    compay->Show();
}

void chongzhi::rbvip_clickHandler()
{
    comvip->show();
    // Sends the list request on each click; the rows already there stay until a list reply
    // replaces them.
    comvip->Show();
    compay->hide();
}
