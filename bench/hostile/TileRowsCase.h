#pragma once

#include "PhoneWindow.h"
#include "ReplyCase.h"

class userxingxiang;

// An avatar shop reply bound by the shop (`userxingxiang::OnGetBack`) and shown: one turn of the
// event loop, then the window is painted. The reply holds more looks than the shop reads, so
// every run shows a full shop; their pictures go to a host that refuses them.
class TileRowsCase : public ReplyCase {
public:
    TileRowsCase();
    void reset() override;

    // Looks of one price and picture each, about `bytes` of them.
    static QString looks(qsizetype bytes);

private:
    PhoneWindow m_phone;
    userxingxiang* m_shop;
};
