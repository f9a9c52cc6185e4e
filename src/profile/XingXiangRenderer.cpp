#include "profile/XingXiangRenderer.h"

#include <cmath>

#include <QFontMetricsF>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/PropertyChangeDispatcher.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "platform/ImageView.h"
#include "platform/PictureDecoder.h"
#include "platform/UrlLoader.h"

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
    , m_decoder(new PictureDecoder({MaxPictureBytes, MaxPictureSide}, this))
{
    setFixedWidth(Size::GetHeight(130));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_picture->setFixedSize(114, 264);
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
    connect(m_buy, &SmallButton::clicked, this, &XingXiangRenderer::DoBuy);
    connect(m_decoder, &PictureDecoder::decoded, this, [this](const QImage& picture) {
        if (!picture.isNull())
            m_picture->setPixmap(QPixmap::fromImage(picture));
    });
    // The picture follows a change of the web host.
    connect(GlobalObject::staticEventDispatcher(), &PropertyChangeDispatcher::propertyChange, this,
            [this](const QString& name) {
                if (name == QLatin1String("WebHost"))
                    loadPicture();
            });
}

QString XingXiangRenderer::pictureUrl(const QString& suoLue)
{
    QStringList segments;
    for (const QString& segment : suoLue.split(QLatin1Char('/')))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return QStringLiteral("http://") + GlobalObject::WebHost() + QStringLiteral("/game/")
           + segments.join(QLatin1Char('/'));
}

void XingXiangRenderer::setData(const QVariantMap& item)
{
    m_data = item;
    showPrice(QStringLiteral("金币：") + QString::number(item.value(QStringLiteral("Gold")).toInt()));
    loadPicture();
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

void XingXiangRenderer::loadPicture()
{
    if (m_loader)
        m_loader->deleteLater();
    m_decoder->cancel();
    m_picture->setPixmap(QPixmap());
    auto* loader = new UrlLoader(this, UrlLoader::Lane::Picture);
    m_loader = loader;
    connect(loader, &UrlLoader::complete, this, [this, loader] {
        if (loader == m_loader)
            showPicture(loader->result().body);
        loader->deleteLater();
    });
    connect(loader, &UrlLoader::ioError, loader, &QObject::deleteLater);
    loader->load(pictureUrl(m_data.value(QStringLiteral("SuoLue")).toString()));
}

void XingXiangRenderer::showPicture(const QByteArray& bytes)
{
    // Pictures come from outside: decoded off the window's thread and kept at the tile's size;
    // one that is broken or past the limits is left out.
    m_decoder->decode(bytes, m_picture->size(), Qt::IgnoreAspectRatio);
}

void XingXiangRenderer::DoBuy()
{
    const QString question = QStringLiteral("购买选定的形象需要消耗[")
                             + QString::number(m_data.value(QStringLiteral("Gold")).toInt())
                             + QStringLiteral("]点金币，VIP半价，钻石会员免费，确认购买吗？");
    QPointer<XingXiangRenderer> self(this);
    Alert::show(question, QStringLiteral("系统提示"), Alert::alertYesOrNo, parentWidget() ? window() : nullptr,
                [self](const AlertEvent& event) {
                    if (self)
                        self->onAnswer(event);
                },
                true);
}

void XingXiangRenderer::onAnswer(const AlertEvent& event)
{
    if (event.type != Alert::YES)
        return;
    QPointer<XingXiangRenderer> self(this);
    Global::GetService(QStringLiteral("ClientUserXingXiang.Buy"),
                       [self](const QString& reply) { if (self) self->BuyBack(reply); },
                       {QStringLiteral("uk=") + GlobalObject::UserKey(),
                        QStringLiteral("id=") + QString::number(m_data.value(QStringLiteral("ID")).toInt())});
}

void XingXiangRenderer::BuyBack(const QString& data)
{
    if (data == QLatin1String("ok")) {
        Global::alert(QStringLiteral("购买成功！"));
    } else if (data == QLatin1String("nogold")) {
        Global::alert(QStringLiteral("金币不足无法，无法购买形象！"));
    } else {
        Global::alert(data);
        Global::alert(QStringLiteral("购买失败，形象可能不存在！"));
    }
}
