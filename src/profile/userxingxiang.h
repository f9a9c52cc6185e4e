#pragma once

#include <QVariantList>
#include <QWidget>

class SkinList;

// The avatar shop tab of the personal centre: the looks on offer for the player's sex as tiles
// with a picture, the price and "购买". The list is asked for on the first visit and again only
// after the player's sex changed, or after the last request failed.
class userxingxiang : public QWidget {
    Q_OBJECT
public:
    // The shop offers tens of looks; each tile is a widget with a picture to fetch, so a reply
    // is read no further than this many.
    static constexpr int MaxTiles = 200;

    explicit userxingxiang(QWidget* parent = nullptr);

    void Show();
    void OnGetBack(const QString& data);

    int sex() const { return m_sex; }
    bool hadload() const { return m_hadload; }
    int lastsex() const { return m_lastsex; }
    // Items as maps {ID: int, SuoLue: text, Gold: int}, in reply order.
    QVariantList xxarr() const { return m_xxarr; }
    SkinList* xingxianglist() const { return m_xingxianglist; }

private:
    void onListFailed(int request);

    int m_sex = 0;
    bool m_hadload = false;
    int m_lastsex = -1;
    int m_request = 0;
    QVariantList m_xxarr;
    SkinList* m_xingxianglist;
};
