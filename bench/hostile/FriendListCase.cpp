/*
 * Shows the friend screen in the phone window and feeds it replies, reading `m_friends` only when
 * one arrives.
 */
#include "FriendListCase.h"

#include "profile/friend_.h"

FriendListCase::FriendListCase()
    : DataSetCase(emptyRows, [this](const QString& reply) { m_friends->GetFriendsBack(reply); })
{
    m_friends = new friend_(phone().window());
    phone().show(m_friends);
}

QString FriendListCase::emptyRows(qsizetype bytes)
{
    return rows(QStringLiteral("<friendtable/>"), bytes);
}
