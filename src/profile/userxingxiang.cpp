#include "profile/userxingxiang.h"

#include <QHBoxLayout>
#include <QPointer>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "profile/XingXiangRenderer.h"
#include "profile/XmlRows.h"
#include "skins/SkinList.h"

userxingxiang::userxingxiang(QWidget* parent)
    : QWidget(parent)
    , m_xingxianglist(new SkinList(QStringLiteral("xingxiangliebiao"), this))
{
    setObjectName(QStringLiteral("comxingxiang"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignHCenter);
    m_xingxianglist->setObjectName(QStringLiteral("xingxianglist"));
    m_xingxianglist->setFixedWidth(Size::GetHeight(450));
    // The scroll area fills the group it scrolls; the tiles stand on the panel itself.
    m_xingxianglist->widget()->setAutoFillBackground(false);
    m_xingxianglist->setItemRenderer([](const QVariant& item, QWidget* parent) -> QWidget* {
        auto* tile = new XingXiangRenderer(parent);
        tile->setData(item.toMap());
        return tile;
    });
    row->addWidget(m_xingxianglist);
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
    m_xingxianglist->setDataProvider(m_xxarr);
}
