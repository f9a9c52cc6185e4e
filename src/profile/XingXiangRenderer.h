#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

struct AlertEvent;
class ImageView;
class MyLabel;
class PictureDecoder;
class SmallButton;
class UrlLoader;

// One tile of the avatar shop: the look's picture from the web host, its price and "购买",
// which asks before it buys. A tile always works on the item it holds at the moment of use.
class XingXiangRenderer : public QWidget {
    Q_OBJECT
public:
    explicit XingXiangRenderer(QWidget* parent = nullptr);

    QVariantMap data() const { return m_data; }
    void setData(const QVariantMap& item);

    void DoBuy();
    void BuyBack(const QString& data);

    // The picture's address: the look's path below "/game/", each segment percent-encoded, so a
    // path from a reply can name nothing but a file below that folder's address.
    static QString pictureUrl(const QString& suoLue);
    static constexpr qint64 MaxPictureBytes = 1024 * 1024;
    static constexpr int MaxPictureSide = 2048;

    ImageView* picture() const { return m_picture; }
    MyLabel* price() const { return m_price; }
    SmallButton* buyButton() const { return m_buy; }

private:
    void showPrice(const QString& text);
    void loadPicture();
    void showPicture(const QByteArray& bytes);
    void onAnswer(const AlertEvent& event);

    QVariantMap m_data;
    ImageView* m_picture;
    MyLabel* m_price;
    SmallButton* m_buy;
    int m_priceFontSize;
    QPointer<UrlLoader> m_loader;
    PictureDecoder* m_decoder;
};
