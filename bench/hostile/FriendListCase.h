#pragma once

#include "DataSetCase.h"

class friend_;

// A friend list reply bound by the friend centre (`friend_::GetFriendsBack`) and shown.
class FriendListCase : public DataSetCase {
public:
    FriendListCase();

    // Empty friend rows, about `bytes` of them.
    static QString emptyRows(qsizetype bytes);

private:
    friend_* m_friends;
};
