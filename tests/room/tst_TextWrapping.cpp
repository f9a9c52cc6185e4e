// Text wraps on every screen that shows it as a plain text layout of the same text, font and
// width wraps it: the room log, the speech record, a channel page and a label. A number of a
// few lines, words, Chinese (which may break between any two characters) with and without a word
// after it, a mix of them, and runs of thousands of characters without a break opportunity,
// which break only where a line is full.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>

#include "SkinTestKit.h"
#include "channels/ChannelLog.h"
#include "channels/messagesView.h"
#include "platform/ChatLine.h"
#include "platform/LineWrap.h"
#include "room/ChatLogView.h"
#include "room/RoomLog.h"
#include "skins/TextLabel.h"

namespace {

constexpr int Width = 420;

// `count` Chinese characters, no two alike side by side.
QString chinese(int count)
{
    return QStringLiteral("天黑请闭眼狼人请睁眼预言家请验人女巫请用药猎人守卫村民警长投票发言").repeated(count / 30 + 1).left(count);
}

// The rows a plain text layout makes of `text` (the room log's lines, which are no document).
QStringList plainRows(const QString& text, const QFont& font, const QList<QTextLayout::FormatRange>& formats,
                      QTextOption::WrapMode wrap, qreal width)
{
    QTextLayout layout(text, font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    return LineWrap::rows(layout);
}

// A room log shown with one line of `text`.
struct ShownLog {
    RoomLog log;
    ChatLogView view;

    explicit ShownLog(const QString& text)
    {
        view.resize(Width, 600);
        view.setLog(&log);
        view.show();
        log.add(text);
    }
    QStringList rows() { return view.rows(0); }
    // The rows a plain layout makes of the line's text in the log's font and line width.
    QStringList plainRows(const QString& text, const QList<QTextLayout::FormatRange>& formats) const
    {
        QFont font(TextLabel::FontFamily);
        font.setPixelSize(view.fontSize());
        return ::plainRows(text, font, formats, QTextOption::WrapAtWordBoundaryOrAnywhere,
                           view.viewport()->width() - 2 * ChatLine::Margin);
    }
};

} // namespace

class tst_TextWrapping : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(7).trimmed();
        QTest::newRow("260 digits") << QStringLiteral("1234567890").repeated(26);
        QTest::newRow("words") << words;
        QTest::newRow("188 Chinese characters") << chinese(188);
        QTest::newRow("188 Chinese characters and a word")
            << chinese(188) + QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef");
        QTest::newRow("a mix") << chinese(50) + QStringLiteral("3号玩家 1234567890123456789012345，") + words.left(120) +
                                      chinese(60);
        // Runs longer than any forced break once allowed: the lines that hold their 1000th and
        // 2000th characters are full too.
        QTest::newRow("2600 digits") << QStringLiteral("1234567890").repeated(260);
        QTest::newRow("Chinese and a 1500-letter run") << chinese(100) + QStringLiteral("abcdefghijklmnopqrstuvwxy").repeated(60);
    }

    void roomLog_data() { texts_data(); }
    void roomLog()
    {
        QFETCH(QString, text);
        ShownLog shown(text);
        QCOMPARE(shown.rows(), shown.plainRows(text, {}));
    }

    // The room log needs no break of its own even in a run of thousands of characters.
    void roomLogLongRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("4000 digits") << QStringLiteral("1234567890").repeated(400);
        QTest::newRow("a run behind words") << QStringLiteral("see this: ") + QStringLiteral("x").repeated(3000) + " end";
        QTest::newRow("bold inside a run") << "<b>" + QStringLiteral("w").repeated(1500) + "</b>" + QStringLiteral("i").repeated(1500);
    }
    void roomLogLongRuns()
    {
        QFETCH(QString, text);
        ShownLog shown(text);
        const QStringList rows = shown.rows();
        QVERIFY(rows.size() > 10);
        QList<QTextLayout::FormatRange> formats;
        QString plainText = text;
        if (text.startsWith("<b>")) {
            QTextLayout::FormatRange bold;
            bold.start = 0;
            bold.length = 1500;
            bold.format.setFontWeight(QFont::Bold);
            formats << bold;
            plainText.remove("<b>").remove("</b>");
        }
        QCOMPARE(rows, shown.plainRows(plainText, formats));
    }

    void speechRecord_data() { texts_data(); }
    void speechRecord()
    {
        QFETCH(QString, text);
        messagesView view;
        view.resize(Width, 600);
        view.show();
        view.Show(QStringLiteral("7号发言"), text);
        const auto [shown, plain] = SkinTestKit::shownAndPlainRows(*view.findChild<QPlainTextEdit*>("messages")->document());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, plain);
    }

    void channelPage_data() { texts_data(); }
    void channelPage()
    {
        QFETCH(QString, text);
        ChannelLog page;
        page.resize(Width, 600);
        page.show();
        page.addLine(text);
        QTRY_COMPARE(page.lineCount(), 1);
        const auto [shown, plain] = SkinTestKit::shownAndPlainRows(*page.document());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, plain);
    }

    void label_data() { texts_data(); }
    void label()
    {
        QFETCH(QString, text);
        for (const bool html : {false, true}) {
            TextLabel label;
            label.resize(Width, 600);
            label.setMultiline(true);
            if (html)
                label.setHtmlText(text);
            else
                label.setText(text);
            label.show();
            const auto [shown, plain] = SkinTestKit::shownAndPlainRows(*label.shownDocument());
            QVERIFY(shown.size() > 1);
            QCOMPARE(shown, plain);
        }
    }
};

QTEST_MAIN(tst_TextWrapping)
#include "tst_TextWrapping.moc"
