#include "profile/friend_.h"

friend_::friend_(QWidget* parent)
    : SubPanel(QStringLiteral("好友管理中心"), parent)
{
}

void friend_::Show(const std::shared_ptr<RoomRecord>& room)
{
    m_roominfo = room;
    SubPanel::Show();
}
