#include "SkinTestKit.h"

#include <cmath>

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "skins/Skin.h"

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

} // namespace SkinTestKit
