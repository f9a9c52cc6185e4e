#pragma once

#include "DataSetCase.h"

class userxingxiang;

// An avatar shop reply bound by the shop (`userxingxiang::OnGetBack`) and shown. The reply holds
// more looks than the shop reads, so every run shows a full shop; their pictures go to a host
// that refuses them.
class TileRowsCase : public DataSetCase {
public:
    TileRowsCase();

    // Looks of one price and picture each, about `bytes` of them.
    static QString looks(qsizetype bytes);

private:
    userxingxiang* m_shop;
};
