/*
 * Takes a lucky draw from the question to its result. A click asks, YES leads to startDraw, which
 * locks the button and sends the request; a reply goes to OnStartBack, a failed request to the
 * second callback, and both finish in backToIdle. Apart from that, a timer runs UpdateInfo while
 * the page is shown, so balances changed by GetLoginUserInfo reach the labels at a later tick.
 */
#include "shop/choujiang.h"

#include <iterator>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "platform/BusyIndicator.h"
#include "platform/Timer.h"
#include "shop/ShopList.h"

const QString choujiang::FailureText =
    QStringLiteral("抽奖失败，可能是网络出现问题，请关闭游戏从新进入游戏试下！");

namespace {

MyLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new MyLabel(parent);
    label->setText(text);
    return label;
}

// Makes the label of a changing value. The font size is scaled in here, so callers pass it
// unscaled.
MyLabel* redValue(int fontSize, QWidget* parent)
{
    auto* label = new MyLabel(parent);
    label->setColor(0xFF0000);
    label->setFontSize(Size::GetHeight(fontSize));
    return label;
}

} // namespace

choujiang::choujiang(QWidget* parent)
    : SubPanel(QStringLiteral("幸运抽奖"), parent)
    , timer(new Timer(2000, 0, this))
    , test(new MyLabel(this))
    , btnChouJiang(new SmallButton(QStringLiteral("启动幸运抽奖机"), this))
    , busy(new BusyIndicator(this))
{
    titleLabel()->hide();
    // Relies on SubPanel having installed a QVBoxLayout, as static_cast does not check the type.
    auto* column = static_cast<QVBoxLayout*>(layout());

    test->setObjectName(QStringLiteral("test"));
    test->setColor(0xFFFFFF);
    test->setMultiline(true);
    test->setFixedWidth(Size::GetHeight(500));
    test->setText(QStringLiteral("友情提示：每次启动心跳机需要消耗10个礼物券或者5个金币。优先使用礼物券抽奖，当礼物券不足10个"
                                 "的时候，将使用金币抽奖。"));
    column->addWidget(test);

    auto* balances = new QHBoxLayout;
    lbgift = redValue(22, this);
    lbgold = redValue(22, this);
    // Room for a balance that grows past the one it first showed.
    lbgift->setMinimumWidth(Size::GetHeight(120));
    lbgold->setMinimumWidth(Size::GetHeight(120));
    lbgift->setObjectName(QStringLiteral("lbgift"));
    lbgold->setObjectName(QStringLiteral("lbgold"));
    balances->addWidget(caption(QStringLiteral("礼物券："), this));
    balances->addWidget(lbgift);
    balances->addWidget(caption(QStringLiteral("金币："), this));
    balances->addWidget(lbgold);
    balances->addStretch(1);
    column->addLayout(balances);

    auto* drawRow = new QHBoxLayout;
    btnChouJiang->setObjectName(QStringLiteral("btnChouJiang"));
    btnChouJiang->setColor(0x000000);
    btnChouJiang->setFixedSize(Size::GetHeight(200), Size::GetHeight(50));
    // Hidden, the indicator gives up its room in the row.
    busy->hide();
    drawRow->addWidget(btnChouJiang);
    drawRow->addWidget(busy);
    drawRow->addStretch(1);
    column->addLayout(drawRow);

    auto* resultRow = new QWidget(this);
    resultRow->setFixedHeight(60);
    auto* result = new QHBoxLayout(resultRow);
    result->setContentsMargins(0, 0, 0, 0);
    lbResult = redValue(26, resultRow);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    // The failure text is longer than one line of the page: it wraps within the row.
    lbResult->setMultiline(true);
    result->addWidget(caption(QStringLiteral("抽奖结果："), resultRow), 0, Qt::AlignVCenter);
    result->addWidget(lbResult, 1, Qt::AlignVCenter);
    column->addWidget(resultRow);
    column->addStretch(1);

    // The timer is started and stopped through the shown and hidden signals below, not here, so a
    // page that was built but not opened does no copying.
    connect(timer, &Timer::timer, this, &choujiang::UpdateInfo);
    connect(btnChouJiang, &SmallButton::clicked, this, &choujiang::btnChouJiang_clickHandler);
    connect(this, &SubPanel::shown, this, &choujiang::Fill);
    connect(this, &SubPanel::hidden, this, &choujiang::Leave);
}

void choujiang::Fill()
{
    // Fills the labels at once; left to the timer alone, they would stay blank or old until its
    // first tick.
    UpdateInfo();
    timer->start();
}

void choujiang::Leave()
{
    // Stops only the copying of balances. A draw still under way goes on, and its reply sets the
    // result and frees the button while the page is hidden.
    timer->stop();
}

void choujiang::UpdateInfo()
{
    // Copies from the record held in memory and sends no request, which keeps it cheap enough for
    // a short timer.
    lbgift->setText(GlobalObject::LoginUser()->Gift());
    lbgold->setText(GlobalObject::LoginUser()->Gold());
}

void choujiang::btnChouJiang_clickHandler()
{
    // The answer comes through a callback, by which time the page may be gone; the guard then
    // drops it. An answer other than YES changes nothing.
    QPointer<choujiang> self(this);
    Alert::show(QStringLiteral("确定要抽奖，抽奖一次将扣除5个金币或10个礼物券，优先使用礼物券"), QStringLiteral("提示"),
                Alert::alertYesOrNo, nullptr, [self](const AlertEvent& event) {
                    if (self && event.type == Alert::YES)
                        self->startDraw();
                });
}

void choujiang::startDraw()
{
    // Switched off before the request goes out, so that a click during the wait cannot ask for a
    // second draw and a second fee. Every way out of the wait has to reach backToIdle, or the
    // button stays off.
    btnChouJiang->setEnabled(false);
    busy->show();
    // Cleared so that the result of the previous draw is not taken for this one's.
    lbResult->setText(QString());
    QPointer<choujiang> self(this);
    Global::GetService1(
        QStringLiteral("ClientChouJiang.Start2016"),
        [self](const QString& reply) {
            if (self)
                self->OnStartBack(reply);
        },
        // Without an answer the draw would wait for ever with the button off: it ends here, and
        // the user's record stays as it was, since nothing says the draw was taken.
        [self](const QString&) {
            if (!self)
                return;
            self->lbResult->setText(FailureText);
            self->backToIdle();
        },
        {QStringLiteral("uk=") + ShopList::encoded(GlobalObject::UserKey())});
}

void choujiang::OnStartBack(const QString& reply)
{
    // This reply brings no prize, so the record is not reloaded and the result stays empty.
    if (reply == QLatin1String("nogold")) {
        Global::alert(QStringLiteral("金币不足5个而且礼物券不足10个，无法启动幸运心跳机！"));
    } else {
        // Runs for unknown codes as well: the fee may have been taken even where the result shows
        // the failure text.
        GlobalObject::GetLoginUserInfo();
        lbResult->setText(resultText(reply));
    }
    // Shared by both branches, so a refused draw frees the button too.
    backToIdle();
}

void choujiang::backToIdle()
{
    busy->hide();
    btnChouJiang->setEnabled(true);
}

QString choujiang::resultText(const QString& code)
{
    // The position in this table is the code, so a line inserted or removed in the middle would
    // give every later code the wrong text. Equal texts at several positions are separate codes
    // and must not be merged.
    static const char* const texts[] = {
        "奖：挡刀值+1",   "罚：挡刀-5",   "奖：魅力值+10", "罚：领导力-2", "奖：领导力+1",
        "奖：魅力+100",   "奖：挡刀值+1", "奖：魅力+50",   "奖：领导力+1", "奖：魅力+100",
        "奖：表演+1",     "奖：表演+5",   "奖：领导力+20，挡刀+20，表演+20 ",
        "奖：表演+1",     "奖：表演+1",   "奖：魅力+200",  "奖：领导力+5", "奖：魅力+200",
        "奖：挡刀+5",     "奖：魅力+400", "奖：领导力+1",  "罚：表演-5",   "奖：魅力+100",
        "罚：魅力-100",   "奖：挡刀+1",
    };
    // Compares text with text instead of parsing a number: "12" gives texts[12], while "012",
    // "+12", "25" and the empty text match no index and fall through to the failure text.
    for (int i = 0; i < int(std::size(texts)); ++i)
        if (code == QString::number(i))
            return QString::fromUtf8(texts[i]);
    return FailureText;
}
