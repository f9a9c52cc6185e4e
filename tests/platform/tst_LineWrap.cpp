// A line layout that stays linear breaks lines exactly where a text layout's own line loop does:
// words, Chinese (a break between any two characters), digits and runs of thousands of
// characters that fill line after line, runs behind words and words behind runs, in several
// sizes and widths, with formats that change the width inside a run.
#include <QGuiApplication>
#include <QTest>
#include <QTextLayout>

#include "platform/LineWrap.h"

namespace {

// `count` Chinese characters, no two alike side by side.
QString chinese(int count)
{
    return QStringLiteral("天黑请闭眼狼人请睁眼预言家请验人女巫请用药猎人守卫村民警长投票发言").repeated(count / 30 + 1).left(count);
}

void prepare(QTextLayout& layout, const QString& text, int pixels, const QList<QTextLayout::FormatRange>& formats)
{
    QFont font;
    font.setPixelSize(pixels);
    layout.setText(text);
    layout.setFont(font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
}

// The rows a text layout's own loop makes.
QStringList plainRows(const QString& text, int pixels, qreal width, const QList<QTextLayout::FormatRange>& formats)
{
    QTextLayout layout;
    prepare(layout, text, pixels, formats);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    return LineWrap::rows(layout);
}

QStringList wrappedRows(const QString& text, int pixels, qreal width, const QList<QTextLayout::FormatRange>& formats)
{
    QTextLayout layout;
    prepare(layout, text, pixels, formats);
    LineWrap::layOut(layout, width, [](QTextLine&) {});
    return LineWrap::rows(layout);
}

QList<QTextLayout::FormatRange> boldFrom(int start, int length)
{
    QTextLayout::FormatRange bold;
    bold.start = start;
    bold.length = length;
    bold.format.setFontWeight(QFont::Bold);
    return {bold};
}

} // namespace

class tst_LineWrap : public QObject {
    Q_OBJECT
private slots:
    void breaksAsTheLayoutsOwnLoop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QTextLayout::FormatRange>>("formats");
        const QString digits = QStringLiteral("1234567890");
        const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef");
        const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(8);
        const QList<std::pair<const char*, QString>> texts = {
            {"260 digits", digits.repeated(26)},
            {"words", words},
            {"188 Chinese characters", chinese(188)},
            {"188 Chinese characters and a word", chinese(188) + word},
            {"a mix", chinese(40) + digits.repeated(3) + QStringLiteral("，") + words.left(90) + chinese(30) + word},
            {"4000 digits", digits.repeated(400)},
            {"a long run behind words", words.left(70) + QStringLiteral("x").repeated(3000) + QStringLiteral(" end")},
            {"runs between words", (QStringLiteral("w").repeated(700) + QLatin1Char(' ') + words.left(50)).repeated(4)},
            {"narrow and wide letters", QStringLiteral("iWl1m").repeated(600)},
            {"a run that fits a line", QStringLiteral("y").repeated(70) + QLatin1Char(' ') + words.left(60)},
            {"surrogate pairs", QStringLiteral("😀").repeated(500)},
        };
        for (const auto& [name, text] : texts)
            QTest::addRow("%s", name) << text << QList<QTextLayout::FormatRange>();
        QTest::newRow("a bold stretch inside a run") << digits.repeated(300) << boldFrom(1000, 500);
    }
    void breaksAsTheLayoutsOwnLoop()
    {
        QFETCH(QString, text);
        QFETCH(QList<QTextLayout::FormatRange>, formats);
        for (const int pixels : {13, 22}) {
            for (const qreal width : {37.0, 160.0, 333.5, 900.0}) {
                const QStringList wrapped = wrappedRows(text, pixels, width, formats);
                QVERIFY(wrapped.size() > 0);
                QCOMPARE(wrapped, plainRows(text, pixels, width, formats));
            }
        }
    }
};

QTEST_MAIN(tst_LineWrap)
#include "tst_LineWrap.moc"
