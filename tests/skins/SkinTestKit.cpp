#include "SkinTestKit.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "platform/LineWrap.h"
#include "platform/ShownText.h"
#include "skins/Skin.h"
#include "skins/TextLabel.h"

namespace SkinTestKit {

void useScreen(double width, double height)
{
    Skin::setScale([width, height](double v) {
        const double product = width / height >= 0.6666666666666666 ? (height / 960) * v : (width / 640) * v;
        return int(std::trunc(product));
    });
}

std::unique_ptr<QWidget> showWindow(const QString& background)
{
    useScreen(640, 960);
    auto window = std::make_unique<QWidget>();
    window->resize(640, 400);
    window->setStyleSheet(QStringLiteral("background: %1;").arg(background));
    window->show();
    return window;
}

void fill(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void save(QWidget& widget, const QString& name)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("quorvel-uikit"));
    QDir().mkpath(dir);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

int pixelsNear(const QImage& image, const QColor& color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) < tolerance && qAbs(c.green() - color.green()) < tolerance
                && qAbs(c.blue() - color.blue()) < tolerance)
                ++count;
        }
    return count;
}

QString laidText(const TextLabel& label)
{
    const QTextDocument* document = label.shownDocument();
    return document ? LineWrap::rows(*document).join(QString()) : QString();
}

bool breaksOnlyInLongRuns(const QString& laid)
{
    const QList<QStringView> pieces = QStringView(laid).split(ShownText::Break);
    return std::all_of(pieces.begin(), pieces.end() - 1,
                       [](QStringView piece) { return piece.size() >= ShownText::MaxRun; });
}

} // namespace SkinTestKit
