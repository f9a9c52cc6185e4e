#include "TileRowsCase.h"

#include "app/GlobalObject.h"
#include "profile/userxingxiang.h"

TileRowsCase::TileRowsCase()
    : DataSetCase(looks, [this](const QString& reply) { m_shop->OnGetBack(reply); })
{
    // Nothing listens on the discard port here: every picture fails at once, off the network.
    GlobalObject::setWebHost(QStringLiteral("127.0.0.1:9"));
    m_shop = new userxingxiang(phone().window());
    phone().show(m_shop);
}

QString TileRowsCase::looks(qsizetype bytes)
{
    return rows(QStringLiteral("<ds><id>7</id><suolue>xingxiang/nv1.png</suolue><gold>300</gold></ds>"), bytes);
}
