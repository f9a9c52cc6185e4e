/*
 * Shows the user's figures and takes an item purchase from the selection to the report. Fill
 * writes the labels from the record in memory, then requests the item list and a refresh of the
 * user. A click checks the row, the count and, for two items, a cap taken from the user's counters
 * before it asks; YES hands the captured row and count text to buy, and BuyDaoJuBack turns the
 * reply into an alert.
 */
#include "shop/daoju.h"

#include <limits>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "shop/ShopList.h"
#include "skins/SkinButton.h"

namespace {

// IDs of the two items with a cap, compared in btnPay_clickHandler with the number read from the
// selected entry's value.
constexpr int BlackMicCard = 56;
constexpr int DrownedCard = 57;

} // namespace

daoju::daoju(QWidget* parent)
    : SubPanel(QStringLiteral("道具购买中心"), parent)
{
    // The system panel shows the heading; the page starts with the statistics.
    titleLabel()->hide();
    QFont font = this->font();
    font.setPixelSize(Size::GetHeight(26));
    setFont(font);

    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(buildStatistics());
    column->addWidget(buildBuyRow());
    optionlist = new ShopList(QStringLiteral("ID"), {QStringLiteral("DJName"), QStringLiteral("DJGold")},
                              [](const QStringList& cells) {
                                  // The name "Rose" with the price "5" gives "Rose(价值：5金币)". The
                                  // purchase question shows this same label, so the player sees
                                  // the price again before he confirms.
                                  return cells[0] + QStringLiteral("(价值：") + cells[1] + QStringLiteral("金币)");
                              },
                              this);
    optionlist->setObjectName(QStringLiteral("optionlist"));
    column->addWidget(optionlist, 1);
    connect(this, &SubPanel::shown, this, &daoju::Fill);
}

// Creates the value labels and stores them in their members. It has to run in the constructor,
// because Fill writes to these labels without a null check.
QWidget* daoju::buildStatistics()
{
    daojugroup = new QWidget(this);
    daojugroup->setObjectName(QStringLiteral("daojugroup"));
    auto* rows = new QVBoxLayout(daojugroup);
    rows->setContentsMargins(0, 0, 0, 0);
    // Each pair holds a caption and the address of the member that receives the new label, so one
    // lambda can both lay out a row and set lbgold and its siblings.
    auto addRow = [this, rows](const QList<std::pair<QString, MyLabel**>>& pairs) {
        auto* row = new QHBoxLayout;
        for (const auto& [caption, value] : pairs) {
            auto* name = new MyLabel(daojugroup);
            name->setText(caption);
            row->addWidget(name);
            *value = new MyLabel(daojugroup);
            (*value)->setColor(0xFFFF00);
            (*value)->setFixedWidth(Size::GetHeight(100));
            row->addWidget(*value);
        }
        row->addStretch(1);
        rows->addLayout(row);
    };
    addRow({{QStringLiteral("金币"), &lbgold}, {QStringLiteral("魅力"), &lbcharm}, {QStringLiteral("积分"), &lbscore}});
    addRow({{QStringLiteral("表演"), &lbact}, {QStringLiteral("黑麦"), &lbheimai}, {QStringLiteral("经验"), &lbrunaway}});
    addRow({{QStringLiteral("挡刀"), &lbknife}, {QStringLiteral("淹死"), &lbyansi}});
    addRow({{QStringLiteral("领导"), &lbleader}, {QStringLiteral("畅通卡"), &lbmemory}});
    addRow({{QStringLiteral("畅通卡包月："), &lbCTK}});
    // Has to follow addRow, which creates the label and gives it the common width of 100 that is
    // replaced here.
    lbCTK->setFixedWidth(Size::GetHeight(200));
    return daojugroup;
}

QWidget* daoju::buildBuyRow()
{
    groupbuy = new QWidget(this);
    groupbuy->setObjectName(QStringLiteral("groupbuy"));
    auto* row = new QHBoxLayout(groupbuy);
    row->setContentsMargins(0, 0, 0, 0);
    txtCount = new QLineEdit(QStringLiteral("1"), groupbuy);
    txtCount->setObjectName(QStringLiteral("txtCount"));
    // Keeps other characters from being typed, but lets the empty text and numbers of any length
    // through; readCount deals with those.
    txtCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCount));
    txtCount->setFixedSize(80, Size::GetHeight(50));
    txtCount->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; }"));
    btnPay = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("立即购买"), groupbuy);
    btnPay->setObjectName(QStringLiteral("btnPay"));
    btnPay->setFixedSize(Size::GetHeight(100), Size::GetHeight(59));
    connect(btnPay, &SkinButton::clicked, this, &daoju::btnPay_clickHandler);
    row->addWidget(txtCount, 0, Qt::AlignVCenter);
    row->addWidget(btnPay, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return groupbuy;
}

void daoju::Fill()
{
    // The labels take the record as it stands before the refresh requested at the end of this
    // method.
    const User* user = GlobalObject::LoginUser();
    lbgold->setText(user->Gold());
    lbscore->setText(user->Score());
    lbrunaway->setText(user->Runaway());
    lbcharm->setText(user->Charm());
    lbleader->setText(user->Leader());
    lbact->setText(user->Act());
    lbknife->setText(user->Knife());
    lbmemory->setText(user->Memory());
    lbheimai->setText(QString::number(user->HeiMai()));
    lbyansi->setText(QString::number(user->YanSi()));
    lbCTK->setText(GlobalObject::CTK());
    QPointer<daoju> self(this);
    Global::GetService(QStringLiteral("DaoJu.GetDaoJu"), [self](const QString& reply) {
        if (self)
            self->GetDaoJuBack(reply);
    });
    GlobalObject::GetLoginUserInfo();
}

void daoju::GetDaoJuBack(const QString& reply)
{
    // The result can be ignored: when applyReply refuses a reply, the items listed before stay on
    // sale.
    optionlist->applyReply(reply);
}

int daoju::readCount(const QString& text)
{
    qint64 count = 0;
    for (const QChar ch : text) {
        // The plain range is stricter than QChar::isDigit, which also accepts digits of other
        // scripts; subtracting '0' from those would give a wrong value.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
        // The bound is tested after each digit, so count is at most 2147483647 before this step
        // and 21474836479 after it, which qint64 holds. "007" gives 7, and "2147483648" gives 0 at
        // its last digit.
        count = count * 10 + (ch.unicode() - '0');
        // Past the largest count the service can take: no purchase, rather than a count that
        // wraps round into a small one and slips past the caps.
        if (count > std::numeric_limits<int>::max())
            return 0;
    }
    return int(count);
}

void daoju::btnPay_clickHandler()
{
    const std::optional<ShopEntry> entry = optionlist->selectedEntry();
    if (!entry) {
        Global::alert(QStringLiteral("请在列表中选择要购买的道具"));
        return;
    }
    // The text is kept beside the number: the number serves the checks, the text is what gets
    // sent. "007" is checked as 7 and sent as "007".
    const QString countText = txtCount->text();
    const int count = readCount(countText);
    if (count <= 0) {
        Global::alert(QStringLiteral("请输入正确的购买数量"));
        return;
    }
    const User* user = GlobalObject::LoginUser();
    // The number is used only for the two comparisons below; the purchase sends the entry's value
    // as text.
    const int item = Loose::asInt(entry->value);
    // With a counter of 3, a count of 3 passes and 4 is refused with the alert. With a counter of
    // 0 every count is refused, since count is at least 1 here.
    if (item == BlackMicCard && count > user->HeiMai()) {
        const QString n = QString::number(user->HeiMai());
        Global::alert(QStringLiteral("您的黑麦次数为[") + n + QStringLiteral("]次，最多可购买[") + n
                      + QStringLiteral("]张黑麦清除卡"));
        return;
    }
    // The same rule as above, against the other counter.
    if (item == DrownedCard && count > user->YanSi()) {
        const QString n = QString::number(user->YanSi());
        Global::alert(QStringLiteral("您的淹死次数为[") + n + QStringLiteral("]次，最多可购买[") + n
                      + QStringLiteral("]张淹死清除卡"));
        return;
    }
    // The question stays open without blocking the page: what "是" buys is what was checked
    // and asked about now, whatever the row or the count shows by then.
    QPointer<daoju> self(this);
    // The callback outlives this handler and its locals, so it captures copies of the row and the
    // count text.
    const ShopEntry chosen = *entry;
    Alert::show(QStringLiteral("确定要购买道具[") + chosen.label + QStringLiteral("]吗？"), QStringLiteral("提示"),
                Alert::alertYesOrNo, nullptr, [self, chosen, countText](const AlertEvent& event) {
                    if (self && event.type == Alert::YES)
                        self->buy(chosen, countText);
                });
}

void daoju::buy(const ShopEntry& entry, const QString& count)
{
    QPointer<daoju> self(this);
    // The key and the ID are encoded so that an "&" inside them cannot start another parameter.
    // The count goes as it is, because readCount has accepted nothing but the digits 0 to 9.
    Global::GetService(
        QStringLiteral("ClientDaoJu.BuyDaoJuByCount"),
        [self](const QString& reply) {
            if (self)
                self->BuyDaoJuBack(reply);
        },
        {QStringLiteral("uk=") + ShopList::encoded(GlobalObject::UserKey()), QStringLiteral("DaoJuid=") + ShopList::encoded(entry.value),
         QStringLiteral("count=") + count});
}

void daoju::BuyDaoJuBack(const QString& reply)
{
    if (reply == QLatin1String("ok")) {
        Global::alert(QStringLiteral("道具购买成功！"));
        GlobalObject::GetLoginUserInfo();
    } else if (reply == QLatin1String("nogold")) {
        Global::alert(QStringLiteral("道具购买失败，金币不足！"));
    } else {
        // Any other reply, the empty one included, leaves open whether gold was spent, so the user
        // is reloaded as after "ok". After "nogold" the record is kept.
        Global::alert(QStringLiteral("购买道具出现异常错误！"));
        GlobalObject::GetLoginUserInfo();
    }
}
