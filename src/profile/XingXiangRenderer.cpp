#include "profile/XingXiangRenderer.h"

#include <cmath>

#include <QFontMetricsF>
#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "platform/ImageView.h"
#include "profile/XingXiangListModel.h"

namespace {

// The price label sets its text this far in from each side.
constexpr int PriceInset = 2;

QFont priceFont(int pixels)
{
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

XingXiangRenderer::XingXiangRenderer(QWidget* parent)
    : QWidget(parent)
    , m_picture(new ImageView(this))
    , m_price(new MyLabel(this))
    , m_buy(new SmallButton(QStringLiteral("购买"), this))
{
    setFixedWidth(Size::GetHeight(130));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_picture->setFixedSize(XingXiangListModel::pictureSize());
    m_picture->setScale(ImageView::Scale::Stretch);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_price->setColor(0xFFFFFF);
    m_price->setTextAlign(QStringLiteral("center"));
    // A price drawn smaller keeps the label's height, so the buttons of a row stay in line.
    m_priceFontSize = m_price->fontSize();
    m_price->setFixedSize(Size::GetHeight(114), int(std::ceil(QFontMetricsF(priceFont(m_priceFontSize)).height())));
    column->addWidget(m_price, 0, Qt::AlignHCenter);
    m_buy->setFixedSize(Size::GetHeight(114), Size::GetHeight(50));
    column->addWidget(m_buy, 0, Qt::AlignHCenter);
}

void XingXiangRenderer::setData(const QVariantMap& item)
{
    m_data = item;
    showPrice(QStringLiteral("金币：") + QString::number(item.value(QStringLiteral("Gold")).toInt()));
}

void XingXiangRenderer::setPicture(const QPixmap& picture)
{
    m_picture->setPixmap(picture);
}

void XingXiangRenderer::showPrice(const QString& text)
{
    // The label is narrower than a long price in its own size: such a price is drawn smaller, as
    // large as still fits, rather than losing its last digits at the tile's edge.
    const double room = m_price->width() - 2 * PriceInset;
    int pixels = m_priceFontSize;
    while (pixels > 1 && QFontMetricsF(priceFont(pixels)).horizontalAdvance(text) > room)
        --pixels;
    m_price->setFontSize(pixels);
    m_price->setText(text);
}
