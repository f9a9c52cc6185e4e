#pragma once

#include <QVariantMap>
#include <QWidget>

class ImageView;
class MyLabel;
class SmallButton;

// The look of one tile of the avatar shop: the look's picture, its price and "购买". The shop's
// delegate keeps one, never shown, and draws it for each tile in sight with that tile's item and
// picture; a tap on the drawn "购买" is the shop's to handle.
class XingXiangRenderer : public QWidget {
    Q_OBJECT
public:
    explicit XingXiangRenderer(QWidget* parent = nullptr);

    QVariantMap data() const { return m_data; }
    void setData(const QVariantMap& item);
    // A null picture leaves the tile's picture empty.
    void setPicture(const QPixmap& picture);

    ImageView* picture() const { return m_picture; }
    MyLabel* price() const { return m_price; }
    SmallButton* buyButton() const { return m_buy; }

private:
    void showPrice(const QString& text);

    QVariantMap m_data;
    ImageView* m_picture;
    MyLabel* m_price;
    SmallButton* m_buy;
    int m_priceFontSize;
};
