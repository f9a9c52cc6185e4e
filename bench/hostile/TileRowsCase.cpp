#include "TileRowsCase.h"

#include "app/GlobalObject.h"
#include "profile/userxingxiang.h"

TileRowsCase::TileRowsCase()
    : ReplyCase(looks,
                [this](const QString& reply) {
                    m_shop->OnGetBack(reply);
                    m_phone.settle();
                })
{
    // Nothing listens on the discard port here: every picture fails at once, off the network.
    GlobalObject::setWebHost(QStringLiteral("127.0.0.1:9"));
    m_shop = new userxingxiang(m_phone.window());
    m_phone.show(m_shop);
}

QString TileRowsCase::looks(qsizetype bytes)
{
    const QString row = QStringLiteral("<ds><id>7</id><suolue>xingxiang/nv1.png</suolue><gold>300</gold></ds>");
    return QStringLiteral("<NewDataSet>") + row.repeated(std::max<qsizetype>(1, bytes / row.size()))
           + QStringLiteral("</NewDataSet>");
}

void TileRowsCase::reset()
{
    m_shop->OnGetBack(QStringLiteral("<NewDataSet/>"));
    m_phone.settle();
}
