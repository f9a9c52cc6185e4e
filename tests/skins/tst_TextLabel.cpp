// Text from outside in a label: however long, and whatever runs, tags and line breaks it holds,
// it is laid out cut to what a label shows, with a break of its own only in a run too long for
// any line.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTest>
#include <QTextDocument>

#include "SkinTestKit.h"
#include "platform/ShownText.h"
#include "skins/TextLabel.h"

namespace {

const QString Ellipsis(ShownText::Ellipsis);

enum class Mode { Plain, Html, OneLine, Elided };

// What `text` looks like on its own in a label's font, laid out on one line without any break.
QImage unbroken(const QString& text, const QFont& font, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    QPainter painter(&image);
    painter.translate(2, 0);  // the label keeps 2 pixels clear on the left
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::white);
    document.documentLayout()->draw(&painter, context);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Mode)

class tst_TextLabel : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = SkinTestKit::showWindow(QStringLiteral("#000000")); }
    void cleanup() { m_window.reset(); }

    void hostileTextIsCutAndBreaksOnlyLongRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("mode");
        const qsizetype pieces = ShownText::MaxUnits + 50;
        const QList<std::pair<const char*, QString>> families = {
            {"unbroken run", QStringLiteral("x").repeated(pieces)},
            {"spans", QStringLiteral("<b>x</b>").repeated(pieces)},
            {"colour spans", QStringLiteral("<font color=\"#ff0000\">x</font>").repeated(pieces)},
            {"line breaks", QStringLiteral("<br>").repeated(pieces)},
            {"words", QStringLiteral("word ").repeated(pieces)},
            {"guillemets", QString(pieces, QChar(0x2039))},
            {"pre and a run", QStringLiteral("<pre>") + QStringLiteral("x").repeated(pieces)},
        };
        for (const auto& [name, text] : families) {
            QTest::addRow("plain: %s", name) << text << Mode::Plain;
            QTest::addRow("html: %s", name) << text << Mode::Html;
        }
        QTest::newRow("one line: unbroken run") << families[0].second << Mode::OneLine;
        QTest::newRow("elided: unbroken run") << families[0].second << Mode::Elided;
        QTest::newRow("elided: words") << families[4].second << Mode::Elided;
    }
    void hostileTextIsCutAndBreaksOnlyLongRuns()
    {
        QFETCH(QString, text);
        QFETCH(Mode, mode);
        TextLabel label(m_window.get());
        label.resize(600, 0);
        label.setMultiline(mode == Mode::Plain || mode == Mode::Html);
        label.setElide(mode == Mode::Elided);
        if (mode == Mode::Html)
            label.setHtmlText(text);
        else
            label.setText(text);
        label.show();

        const QString laid = SkinTestKit::laidText(label);
        QVERIFY(laid.endsWith(Ellipsis));
        QVERIFY(ShownText::withoutBreaks(laid).size() <= ShownText::MaxUnits + 1);
        QVERIFY(SkinTestKit::breaksOnlyInLongRuns(laid));
        // Words get no break at all.
        if (text.startsWith(QLatin1String("word ")))
            QVERIFY(!laid.contains(ShownText::Break));
        QCOMPARE(label.isTruncated(), mode == Mode::Elided);
    }

    // A long run gets break opportunities, which take no room: on one line it looks exactly as
    // the run without them.
    void breaksInALongRunAreInvisible()
    {
        const QString run = QStringLiteral("il1").repeated(ShownText::MaxRun) + QStringLiteral(" end");
        TextLabel label(m_window.get(), 10);
        label.resize(2000, 20);
        label.setText(run);
        label.show();
        QVERIFY(label.shownText() == run);

        QImage shown(label.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::black);
        label.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        QFont font(TextLabel::FontFamily);
        font.setPixelSize(10);
        QCOMPARE(shown, unbroken(run, font, label.size()));
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_TextLabel)
#include "tst_TextLabel.moc"
