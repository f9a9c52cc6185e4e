#include "profile/userxingxiang.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>

#include "app/Alert.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/PropertyChangeDispatcher.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "profile/XingXiangListModel.h"
#include "profile/XingXiangTileDelegate.h"
#include "profile/XingXiangTileView.h"
#include "profile/XmlRows.h"

userxingxiang::userxingxiang(QWidget* parent)
    : QWidget(parent)
    , m_looks(new XingXiangListModel(this))
    , m_tiles(new XingXiangTileDelegate(m_looks, this))
    , m_xingxianglist(new XingXiangTileView(m_tiles, this))
{
    setObjectName(QStringLiteral("comxingxiang"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignHCenter);
    m_xingxianglist->setObjectName(QStringLiteral("xingxianglist"));
    m_xingxianglist->setFixedWidth(Size::GetHeight(450));
    m_xingxianglist->setModel(m_looks);
    connect(m_xingxianglist, &XingXiangTileView::buyClick, this, &userxingxiang::DoBuy);
    row->addWidget(m_xingxianglist);
    // A picture still on its way for a tile scrolled out of sight is no longer wanted: a fling
    // through the list must not queue the pictures of every tile it passed.
    connect(m_xingxianglist->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const auto [first, last] = m_xingxianglist->tilesInSight();
        m_looks->keepFetching(first, last);
    });
    // The pictures follow a change of the web host.
    connect(GlobalObject::staticEventDispatcher(), &PropertyChangeDispatcher::propertyChange, this,
            [this](const QString& name) {
                if (name == QLatin1String("WebHost"))
                    m_looks->reloadPictures();
            });
}

void userxingxiang::Show()
{
    m_sex = GlobalObject::LoginUser()->Sex() ? 1 : 0;
    if (m_hadload && m_sex == m_lastsex)
        return;
    const int request = ++m_request;
    QPointer<userxingxiang> self(this);
    Global::GetService1(
        QStringLiteral("ClientUserXingXiang.Get"), [self](const QString& reply) { if (self) self->OnGetBack(reply); },
        [self, request](const QString&) { if (self) self->onListFailed(request); },
        {QStringLiteral("uk=") + GlobalObject::UserKey(), QStringLiteral("sex=") + QString::number(m_sex)});
    m_hadload = true;
    m_lastsex = m_sex;
}

void userxingxiang::onListFailed(int request)
{
    // A request that never answered must not leave the shop empty for the rest of the run: the
    // next visit asks again. An older request failing after a newer one was sent changes nothing.
    if (request == m_request)
        m_hadload = false;
}

void userxingxiang::OnGetBack(const QString& data)
{
    if (data.isEmpty())
        return;
    QList<XmlRows::Row> rows;
    // A bare word holds no rows and empties the list; broken markup changes nothing.
    if (data.contains(QLatin1Char('<'))) {
        const auto parsed = XmlRows::rows(data, QStringLiteral("ds"), MaxTiles);
        if (!parsed)
            return;
        rows = *parsed;
    }
    m_xxarr.clear();
    for (const XmlRows::Row& row : rows) {
        m_xxarr << QVariantMap{{QStringLiteral("ID"), Loose::asInt(XmlRows::cell(row, QStringLiteral("id")))},
                               {QStringLiteral("SuoLue"), XmlRows::cell(row, QStringLiteral("suolue"))},
                               {QStringLiteral("Gold"), Loose::asInt(XmlRows::cell(row, QStringLiteral("gold")))}};
    }
    m_looks->setItems(m_xxarr);
}

void userxingxiang::DoBuy(int index)
{
    // The answer buys the look asked about, whatever list has come since.
    const QVariantMap item = m_looks->item(index);
    const QString question = QStringLiteral("购买选定的形象需要消耗[")
                             + QString::number(item.value(QStringLiteral("Gold")).toInt())
                             + QStringLiteral("]点金币，VIP半价，钻石会员免费，确认购买吗？");
    QPointer<userxingxiang> self(this);
    Alert::show(question, QStringLiteral("系统提示"), Alert::alertYesOrNo, window(),
                [self, item](const AlertEvent& event) {
                    if (self)
                        self->onAnswer(event, item);
                },
                true);
}

void userxingxiang::onAnswer(const AlertEvent& event, const QVariantMap& item)
{
    if (event.type != Alert::YES)
        return;
    QPointer<userxingxiang> self(this);
    Global::GetService(QStringLiteral("ClientUserXingXiang.Buy"),
                       [self](const QString& reply) { if (self) self->BuyBack(reply); },
                       {QStringLiteral("uk=") + GlobalObject::UserKey(),
                        QStringLiteral("id=") + QString::number(item.value(QStringLiteral("ID")).toInt())});
}

void userxingxiang::BuyBack(const QString& data)
{
    if (data == QLatin1String("ok")) {
        Global::alert(QStringLiteral("购买成功！"));
    } else if (data == QLatin1String("nogold")) {
        Global::alert(QStringLiteral("金币不足无法，无法购买形象！"));
    } else {
        Global::alert(data);
        Global::alert(QStringLiteral("购买失败，形象可能不存在！"));
    }
}
