#include "FriendListCase.h"

#include <QApplication>

#include "AppTestKit.h"
#include "profile/friend_.h"

FriendListCase::FriendListCase()
    : ReplyCase(emptyRows,
                [this](const QString& reply) {
                    m_friends->GetFriendsBack(reply);
                    settle();
                })
{
    AppTestKit::usePhoneLook();
    m_window.resize(640, 960);
    m_friends = new friend_(&m_window);
    m_friends->setGeometry(0, 0, 640, 960);
    m_window.show();
    settle();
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
    settle();
}

void FriendListCase::settle()
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    m_window.repaint();
}
