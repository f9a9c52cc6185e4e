#pragma once

#include <QVariantList>
#include <QWidget>

struct AlertEvent;
class XingXiangListModel;
class XingXiangTileDelegate;
class XingXiangTileView;

// The avatar shop tab of the personal centre: the looks on offer for the player's sex as tiles
// with a picture, the price and "购买", which asks before it buys. The list is asked for on the
// first visit and again only after the player's sex changed, or after the last request failed.
class userxingxiang : public QWidget {
    Q_OBJECT
public:
    // The shop offers tens of looks: a reply is read no further than this many. Tiles are
    // painted, and their pictures fetched, only while in sight.
    static constexpr int MaxTiles = 200;

    explicit userxingxiang(QWidget* parent = nullptr);

    void Show();
    void OnGetBack(const QString& data);
    // Asks whether to buy the look at `index` of the list, and buys it on yes.
    void DoBuy(int index);
    void BuyBack(const QString& data);

    int sex() const { return m_sex; }
    bool hadload() const { return m_hadload; }
    int lastsex() const { return m_lastsex; }
    // Items as maps {ID: int, SuoLue: text, Gold: int}, in reply order.
    QVariantList xxarr() const { return m_xxarr; }
    XingXiangTileView* xingxianglist() const { return m_xingxianglist; }
    XingXiangListModel* looks() const { return m_looks; }
    XingXiangTileDelegate* tiles() const { return m_tiles; }

private:
    void onListFailed(int request);
    void onAnswer(const AlertEvent& event, const QVariantMap& item);

    int m_sex = 0;
    bool m_hadload = false;
    int m_lastsex = -1;
    int m_request = 0;
    QVariantList m_xxarr;
    XingXiangListModel* m_looks;
    XingXiangTileDelegate* m_tiles;
    XingXiangTileView* m_xingxianglist;
};
