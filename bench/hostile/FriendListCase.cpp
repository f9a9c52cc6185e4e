#include "FriendListCase.h"

#include "profile/friend_.h"

FriendListCase::FriendListCase()
    : ReplyCase(emptyRows,
                [this](const QString& reply) {
                    m_friends->GetFriendsBack(reply);
                    m_phone.settle();
                })
{
    m_friends = new friend_(m_phone.window());
    m_phone.show(m_friends);
}

QString FriendListCase::emptyRows(qsizetype bytes)
{
    const QString row = QStringLiteral("<friendtable/>");
    return QStringLiteral("<NewDataSet>") + row.repeated(std::max<qsizetype>(1, bytes / row.size()))
           + QStringLiteral("</NewDataSet>");
}

void FriendListCase::reset()
{
    m_friends->GetFriendsBack(QStringLiteral("<NewDataSet/>"));
    m_phone.settle();
}
