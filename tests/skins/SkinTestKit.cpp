/*
 * Scales the design grid, opens the parent window, and measures what widgets and labels paint, for
 * skin tests that share it. showWindow sets the grid before it makes the window, so children added
 * later are measured with factor 1. The text helpers read documents already laid out and compare
 * or join their rows; the picture helpers work on grabs. The scale is global to Skin, so a test
 * that calls useScreen changes it for whatever is built afterwards.
 */
#include "SkinTestKit.h"

#include <cmath>

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include "platform/LineWrap.h"
#include "skins/Skin.h"
#include "skins/TextLabel.h"

namespace SkinTestKit {

void useScreen(double width, double height)
{
    Skin::setScale([width, height](double v) {
        // Wide screens scale by height, narrow ones by width: 768×1024 has ratio 0.75, so 22
        // becomes 1024 / 960 × 22 = 23.47, cut to 23 below.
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
    // Without this a child widget would not paint its palette's window colour.
    widget.setAutoFillBackground(true);
}

std::pair<QStringList, QStringList> shownAndPlainRows(const QTextDocument& document)
{
    const QStringList shown = LineWrap::rows(document);
    QStringList plain;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QList<QTextLayout::FormatRange> formats;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            // Fragment positions count from the document's start, format ranges from the block's.
            formats.append({piece.position() - block.position(), piece.length(), piece.charFormat()});
        }
        const QTextLayout* laid = block.layout();
        QTextLayout layout(block.text(), document.defaultFont());
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(document.defaultTextOption().wrapMode());
        layout.setTextOption(option);
        // The first line's width stands for the whole block; a block without lines gets 0.
        const qreal width = laid->lineCount() > 0 ? laid->lineAt(0).width() : 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        plain << LineWrap::rows(layout);
    }
    return {shown, plain};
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
            // The bound is strict: at tolerance 40 a difference of 39 counts and 40 does not.
            // Alpha is ignored.
            if (qAbs(c.red() - color.red()) < tolerance && qAbs(c.green() - color.green()) < tolerance
                && qAbs(c.blue() - color.blue()) < tolerance)
                ++count;
        }
    return count;
}

QString laidText(const TextLabel& label)
{
    const QTextDocument* document = label.shownDocument();
    // A label without a document gives an empty string.
    return document ? LineWrap::rows(*document).join(QString()) : QString();
}

} // namespace SkinTestKit
