// Text wraps on every screen that shows it as a plain text layout of the same text, font and
// width wraps it: the room log, the speech record, a channel page and a label. A number of a
// few lines, words, Chinese (which may break between any two characters) with and without a word
// after it, and a mix of them get no break of their own; the room log lays out even runs of
// thousands of characters as a plain layout does.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "channels/ChannelLog.h"
#include "channels/messagesView.h"
#include "platform/ChatLine.h"
#include "platform/LineWrap.h"
#include "platform/ShownText.h"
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

// The rows a plain text layout makes of `text`.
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

// The rows of each block of a document that a screen laid out, and those a plain text layout
// makes of the same block's text, formats, font and width.
std::pair<QStringList, QStringList> shownAndPlain(const QTextDocument& document)
{
    const QStringList shown = LineWrap::rows(document);
    QStringList plain;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QList<QTextLayout::FormatRange> formats;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            formats.append({piece.position() - block.position(), piece.length(), piece.charFormat()});
        }
        const QTextLayout* laid = block.layout();
        plain << plainRows(block.text(), document.defaultFont(), formats, document.defaultTextOption().wrapMode(),
                           laid->lineCount() > 0 ? laid->lineAt(0).width() : 0);
    }
    return {shown, plain};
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
        QVERIFY(!rows.join(QString()).contains(ShownText::Break));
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
        const auto [shown, plain] = shownAndPlain(*view.findChild<QPlainTextEdit*>("messages")->document());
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
        const auto [shown, plain] = shownAndPlain(*page.document());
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
            const auto [shown, plain] = shownAndPlain(*label.shownDocument());
            QVERIFY(shown.size() > 1);
            QCOMPARE(shown, plain);
        }
    }
};

QTEST_MAIN(tst_TextWrapping)
#include "tst_TextWrapping.moc"
