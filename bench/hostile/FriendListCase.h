#pragma once


#include "PhoneWindow.h"
#include "ReplyCase.h"

class friend_;

// A friend list reply bound by the friend centre (`friend_::GetFriendsBack`) and shown: one turn
// of the event loop, then the window is painted.
class FriendListCase : public ReplyCase {
public:
    FriendListCase();
    void reset() override;

    // Empty friend rows, about `bytes` of them.
    static QString emptyRows(qsizetype bytes);

private:
    PhoneWindow m_phone;
    friend_* m_friends;
};
