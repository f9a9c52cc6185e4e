// The text label: plain or HTML text, its settings, the first-fit sizing that sticks, and HTML
// that shows colours and weight but loads nothing.
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "AppTestKit.h"
#include "app/MyLabel.h"
#include "app/Size.h"

namespace {

// Counts the pixels for which match returns true; each bool adds 0 or 1 to the sum.
int countPixels(const QImage& image, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(QColor(image.pixel(x, y)));
    return n;
}

// The limits accept only strong red. White text fails on green and blue, and the darker edge
// pixels of red glyphs on black fail on red.
bool reddish(QColor c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

// The font used to work out expected sizes. Its family and pixel size have to agree with what the
// label uses, or the measured widths in firstFit and the HTML test no longer apply.
QFont labelFont(int pixels)
{
    QFont font(QStringLiteral("myFontFamily"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// Every test gets a fresh black window, and most labels are created as its children. Tests either
// compare sizes with font metrics or grab the label and count pixels, which works because the text
// is bright on a black ground.
class tst_MyLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTestKit::usePhoneLook(); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->setStyleSheet(QStringLiteral("background: #000000;"));
        m_window->resize(640, 300);
        // The window is visible before a label is added, and Qt does not show a child added to a
        // visible parent by itself. That is why each test calls show on its labels, and why
        // settings can be made before the first layout.
        m_window->show();
    }
    // Deleting the window also deletes the labels created with new, since it is their parent.
    void cleanup() { m_window.reset(); }

    void defaults_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("640x960") << 640 << 960 << 22;
        // 22 * 750 / 640 is 25.78, whose whole part is the expected 25. Scaling by height instead
        // would give 30.
        QTest::newRow("750x1334") << 750 << 1334 << 25;
    }
    void defaults()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, fontSize);
        // The client size has to be set before the label is constructed, since the default font
        // size is checked without any further call.
        Size::setClient(screenWidth, screenHeight);
        MyLabel label;
        QCOMPARE(label.fontSize(), fontSize);
        QCOMPARE(label.color(), 0xFFFFFFu);
        QCOMPARE(label.fontWeight(), QStringLiteral("normal"));
        QCOMPARE(label.textAlign(), QStringLiteral("left"));
        QVERIFY(!label.multiline());
        QCOMPARE(label.size(), QSize(0, 0));
        // The client size is shared state, so it is put back for the tests that follow, which use
        // default font sizes.
        Size::setClient(640, 960);
    }

    void firstFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("estimate");
        // The estimate is characters * font size * 1.1: 3 * 20 * 1.1 = 66, then 8 * 20 * 1.1 = 176
        // and 5 * 30 * 1.1 = 165.
        QTest::newRow("abc at 20") << "abc" << 20 << 66;
        QTest::newRow("eight ideographs at 20") << "狼人杀游戏开始了" << 20 << 176;
        QTest::newRow("mixed at 30") << "房间123" << 30 << 165;
    }
    void firstFit()
    {
        QFETCH(QString, text);
        QFETCH(int, fontSize);
        QFETCH(int, estimate);
        auto* label = new MyLabel(m_window.get());
        label->setFontSize(fontSize);
        label->setText(text);
        label->show();
        const QFontMetricsF metrics(labelFont(fontSize));
        const int measured = qCeil(metrics.horizontalAdvance(text)) + 4;
        // The width is the larger of the estimate and the measured text plus 4 pixels. One pixel
        // of tolerance allows for rounding, but the next check lets the width never fall below the
        // estimate.
        QVERIFY(qAbs(label->width() - std::max(estimate, measured)) <= 1);
        QVERIFY(label->width() >= estimate);
        QCOMPARE(label->height(), std::max(fontSize, qCeil(metrics.height())));
        QCOMPARE(label->textFieldSize(), label->size());

        // The first fit sticks: a longer text is cut off at it.
        const QSize first = label->size();
        label->setText(text + text + text);
        QCOMPARE(label->size(), first);
        QCOMPARE(label->textFieldSize().width(), first.width());
        // isTruncated stays false here, so it cannot be used to find out that the text was cut at
        // the first fit.
        QVERIFY(!label->isTruncated());
    }

    void settingsBeforeShowingTakeEffectTogether()
    {
        auto* label = new MyLabel(m_window.get());
        // The text is set before the font size on purpose. A label that took its size at this call
        // would use the default 22 pixels and stick at a smaller width.
        label->setText(QStringLiteral("abc"));
        label->setFontSize(40);
        label->setFontWeight(QStringLiteral("bold"));
        QCOMPARE(label->size(), QSize(0, 0));
        label->show();
        // 3 characters * 40 * 1.1 = 132, the estimate at the final font size.
        QCOMPARE(label->width(), 132);
        QCOMPARE(label->height(), std::max(40, qCeil(QFontMetricsF(labelFont(40)).height())));
    }

    // Every screen is built and polished at start, most of them hidden: a label there lays its
    // text out only once shown, measured or changed, and then fits exactly as if it had at start
    // (a later, longer text is cut off at the first fit).
    void labelOnHiddenScreenFitsWhenNeeded_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("screen shown") << "show";
        QTest::newRow("measured") << "measure";
        QTest::newRow("changed") << "change";
    }
    void labelOnHiddenScreenFitsWhenNeeded()
    {
        QFETCH(QString, trigger);
        // The visible label is the reference: it gets the same calls as the late one but is laid
        // out at once, so equal sizes at the end show that the delay made no difference.
        auto* shown = new MyLabel(m_window.get());
        auto* screen = new QWidget(m_window.get());
        screen->hide();
        auto* late = new MyLabel(screen);
        for (MyLabel* label : {shown, late}) {
            label->setFontSize(30);
            label->setText(QStringLiteral("房间"));
        }
        shown->show();
        // Polishing a widget also polishes its children, so this reaches the late label without
        // showing it. Its size must still be empty afterwards.
        screen->ensurePolished();
        QCOMPARE(late->size(), QSize(0, 0));

        if (trigger == QLatin1String("show")) {
            // The label was never hidden itself, so it becomes visible together with its parent.
            screen->show();
        } else if (trigger == QLatin1String("measure")) {
            // Asking for the size hint alone has to trigger the fit; the label is still hidden
            // when its size is compared below.
            QCOMPARE(late->sizeHint(), shown->size());
        } else {
            // The late label must first fit the old text and only then take the new one. By the
            // estimate, 房间 at 30 pixels gives 2 * 30 * 1.1 = 66, while fitting 房间123 directly
            // would give 165 and differ from the reference.
            for (MyLabel* label : {shown, late})
                label->setText(QStringLiteral("房间123"));
        }
        QCOMPARE(late->size(), shown->size());
        QCOMPARE(late->textFieldSize(), shown->textFieldSize());
        QCOMPARE(late->shownText(), shown->shownText());
    }

    void givenWidthIsKept()
    {
        auto* label = new MyLabel(m_window.get());
        // A width with zero height fixes only the width, and the height is still fitted to the
        // text.
        label->resize(300, 0);
        label->setText(QStringLiteral("短"));
        label->show();
        QCOMPARE(label->width(), 300);
        QVERIFY(label->height() >= label->fontSize());
        auto* sized = new MyLabel(m_window.get());
        // With both dimensions given nothing is fitted, even though the text is far wider than 50
        // pixels.
        sized->resize(50, 40);
        sized->setText(QStringLiteral("一段比五十像素宽得多的文字"));
        sized->show();
        QCOMPARE(sized->size(), QSize(50, 40));
    }

    void emptyTextClearsButKeepsSize()
    {
        auto* label = new MyLabel(m_window.get());
        label->setText(QStringLiteral("在线"));
        label->show();
        const QSize fitted = label->size();
        label->setText(QString());
        QCOMPARE(label->shownText(), QString());
        QCOMPARE(label->size(), fitted);
        // The default text colour is white on black, so a single light pixel would mean that the
        // old text was still painted.
        QCOMPARE(countPixels(label->grab().toImage(), [](QColor c) { return c.lightness() > 100; }), 0);
        // The colour is changed while the label is empty and has to apply to the next text.
        label->setColor(0xFF0000);
        label->setText(QStringLiteral("离线"));
        QCOMPARE(label->shownText(), QStringLiteral("离线"));
        QVERIFY(countPixels(label->grab().toImage(), reddish) > 10);
    }

    void htmlWinsOverPlain()
    {
        auto* label = new MyLabel(m_window.get());
        label->setText(QStringLiteral("plain"));
        label->setHtmlText(QStringLiteral("<b>rich</b>"));
        label->show();
        QCOMPARE(label->shownText(), QStringLiteral("rich"));
        // Clearing the HTML brings the plain text back, so setting HTML must not discard it.
        label->setHtmlText(QString());
        QCOMPARE(label->shownText(), QStringLiteral("plain"));
    }

    void htmlWithoutPlainTextTakesMeasuredWidth()
    {
        auto* label = new MyLabel(m_window.get());
        label->setFontSize(20);
        label->setHtmlText(QStringLiteral("<font color=\"#FF0000\">狼人</font>杀"));
        label->show();
        // The estimate plays no part when there is only HTML: the width is the measured text
        // without its tags plus 4, whereas the estimate for three characters at 20 pixels would be
        // 66.
        const int measured = qCeil(QFontMetricsF(labelFont(20)).horizontalAdvance(QStringLiteral("狼人杀"))) + 4;
        QVERIFY(qAbs(label->width() - measured) <= 1);
    }

    void htmlColoursSizesAndWeight()
    {
        auto* label = new MyLabel(m_window.get());
        label->setHtmlText(QStringLiteral("<font color=\"#FF0000\">3号玩家</font>被<b>投票</b>出局"));
        label->move(10, 10);
        label->show();
        QVERIFY(countPixels(label->grab().toImage(), reddish) > 20);
        // The parts outside the font tag keep the label's default white. Red pixels fail the green
        // condition, so only those parts are counted.
        QVERIFY(countPixels(label->grab().toImage(), [](QColor c) { return c.red() > 200 && c.green() > 200; }) > 20);
        AppTestKit::save(*label, QStringLiteral("MyLabel-html"));

        // Pixel sizes in font tags, as the game's lines use them.
        auto* big = new MyLabel(m_window.get());
        big->setHtmlText(QStringLiteral("<font size=\"40\">大</font>"));
        big->show();
        QVERIFY(big->height() >= 40);

        auto* normal = new MyLabel(m_window.get());
        normal->setHtmlText(QStringLiteral("WWWWWW"));
        auto* bold = new MyLabel(m_window.get());
        bold->setHtmlText(QStringLiteral("<b>WWWWWW</b>"));
        normal->show();
        bold->show();
        const auto lit = [](QColor c) { return c.lightness() > 128; };
        // Bold strokes must light at least a tenth more pixels than the same letters in normal
        // weight, so tiny rendering differences are not enough to pass.
        QVERIFY(countPixels(bold->grab().toImage(), lit) > countPixels(normal->grab().toImage(), lit) * 11 / 10);
    }

    void escapedMarkupShowsLiterally()
    {
        const QString typed = QStringLiteral("<b>大家好</b><img src=x>");
        auto* label = new MyLabel(m_window.get());
        // Only the typed part is escaped. The font tag around the name stays markup, while the
        // typed tags must come out as the characters they are.
        label->setHtmlText(QStringLiteral("<font color=\"#00FF00\">玩家：</font>") + typed.toHtmlEscaped());
        label->show();
        QCOMPARE(label->shownText(), QStringLiteral("玩家：") + typed);
    }

    void htmlLoadsNoPicture()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("red.png"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file));
        // The same file is named once as a bare path and once as a file URL, so both ways of
        // reaching a local picture are tried.
        const QString html = QStringLiteral("图<img src=\"%1\"><img src=\"file://%1\">").arg(file);

        // An ordinary document would show the picture, so the check below can fail.
        QTextDocument ordinary;
        ordinary.setHtml(html);
        QImage probe(200, 60, QImage::Format_RGB32);
        probe.fill(Qt::black);
        QPainter painter(&probe);
        ordinary.drawContents(&painter);
        painter.end();
        // Each picture is 40 by 40, or 1600 red pixels, so 100 is passed easily once one of them
        // is drawn.
        QVERIFY(countPixels(probe, reddish) > 100);

        auto* label = new MyLabel(m_window.get());
        // The label has the size of the probe image above, so a loaded picture would have room to
        // show here as well.
        label->resize(200, 60);
        label->setHtmlText(html);
        label->show();
        QCOMPARE(countPixels(label->grab().toImage(), reddish), 0);
    }

    void multilineWrapsWithinWidth()
    {
        const QString text = QStringLiteral("天黑请闭眼，狼人请睁眼，狼人请杀人。预言家请睁眼。");
        auto* single = new MyLabel(m_window.get());
        // The unwrapped label of the same width and text supplies the height of one line for the
        // comparison.
        single->resize(150, 0);
        single->setText(text);
        auto* wrapped = new MyLabel(m_window.get());
        wrapped->resize(150, 0);
        wrapped->setMultiline(true);
        wrapped->setText(text);
        single->show();
        wrapped->show();
        QCOMPARE(wrapped->width(), 150);
        // The text has 25 full-width characters. At the default 22 pixels they need about 550
        // pixels, which cannot fit into three lines of 150.
        QVERIFY(wrapped->height() >= 3 * single->height());
        // Moved down so that the two labels do not start at the same place in the saved picture.
        wrapped->move(0, 60);
        AppTestKit::save(*m_window, QStringLiteral("MyLabel-multiline"));
    }

    void alignmentPlacesTheText()
    {
        auto* label = new MyLabel(m_window.get());
        label->resize(300, 40);
        label->setTextAlign(QStringLiteral("center"));
        label->setText(QStringLiteral("居中"));
        label->show();
        const QImage image = label->grab().toImage();
        // The search starts from the opposite edges, and each bright pixel pulls left down and
        // right up until they enclose the text.
        int left = image.width();
        int right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // The middle of the text has to lie at half of the 300 pixel width. The 4 pixels allow for
        // the uneven blank space beside the glyphs.
        QVERIFY(qAbs((left + right) / 2 - 150) <= 4);
    }

private:
    // Replaced in init and released in cleanup, so no label or size carries over from one test to
    // the next.
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_MyLabel)
#include "tst_MyLabel.moc"
