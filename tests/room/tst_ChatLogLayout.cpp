// The table log lays its lines out without a document per line: each line must still read,
// measure and draw exactly as a rich-text document shows the same markup, and the log must not
// lay its lines out again when nothing that shapes them changed.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

#include "platform/ChatLineDocument.h"
#include "room/ChatLogView.h"
#include "room/RoomLog.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

namespace {

constexpr int viewWidth = 300;
const QColor ink(0xEF, 0xEF, 0xEF);

// The reference: the markup as a document shows it, margin 1, at the log's width.
std::unique_ptr<ChatLineDocument> document(const QString& html, int fontSize, int width)
{
    auto doc = std::make_unique<ChatLineDocument>();
    doc->setDocumentMargin(1);
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(fontSize);
    doc->setDefaultFont(font);
    doc->setHtml(ServerMarkup::filter(html));
    doc->setTextWidth(width);
    return doc;
}

QImage drawn(ChatLineDocument& doc, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, ink);
    doc.documentLayout()->draw(&p, context);
    return image;
}

struct Log {
    RoomLog log;
    ChatLogView view;
    explicit Log(int fontSize = 22)
    {
        view.setStyleSheet("background: black");
        view.setFontSize(fontSize);
        view.setLog(&log);
        view.resize(viewWidth, 400);
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view);
    }
    bool exposed = false;
};

} // namespace

class tst_ChatLogLayout : public QObject {
    Q_OBJECT
private slots:
    void linesReadMeasureAndDrawAsADocument_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "正在进入房间，请稍候……";
        QTest::newRow("seat colour") << "<font color=\"#3399ff\" >7号说:今晚我是好人</font>";
        QTest::newRow("colour without #") << "<font color=\"ffff00\">成功进入到房间！</font>";
        QTest::newRow("bold in red") << "<font color=\"#ff0000\"><b>精简模式房间，13-18号座位处于关闭中！</b></font>";
        QTest::newRow("italic, underline, strong, em") << "a<i>b</i><u>c</u><strong>d</strong><em>e</em>";
        QTest::newRow("sizes") << "a<font size=\"5\">b</font><font size=\"+1\">c</font><font size=\"1\">d</font>"
                                  "<font size=\"-2\">e</font><font size=\"12\">f</font><font size=\"0\">g</font>";
        QTest::newRow("nested colours") << "<font color=\"#ff0000\">红<font color=\"#00ff00\">绿</font>红</font>黑";
        QTest::newRow("blanks collapse") << "  a   b \n c  <b> d </b>  e ";
        QTest::newRow("breaks") << "第一行<br/>  第二行<br><br>第四行";
        QTest::newRow("references") << "&lt;b&gt; &amp; &quot;x&quot; a&nbsp;&nbsp;b &#39;&#x41;&#32;&#32;c";
        QTest::newRow("a leading U+FEFF is a character") << "&#65279;&#x4e2d;";
        QTest::newRow("escaped tags") << "<table><tr><td>扣分</td></tr></table>";
        QTest::newRow("wraps") << QStringLiteral("[玩家12]:") + QString("今晚我是好人大家相信我 ").repeated(8);
        QTest::newRow("long word wraps anywhere") << QString("x").repeated(200);
        QTest::newRow("empty") << "";
        QTest::newRow("paragraphs take the document's way") << "前<p>段落</p>后";
        QTest::newRow("other references take the document's way") << "&copy; &foo; a & b";
    }
    void linesReadMeasureAndDrawAsADocument()
    {
        QFETCH(QString, line);
        Log log;
        QVERIFY(log.exposed);
        log.view.setTextColor(ink);
        log.log.add(line);
        const int width = log.view.viewport()->width();
        const auto doc = document(log.log.lines().first(), 22, width);
        QCOMPARE(log.view.plainText(), doc->toPlainText());
        QCOMPARE(log.view.contentHeight(), int(std::ceil(doc->size().height())));
        const QImage shot = log.view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shot, drawn(*doc, shot.size()));
    }

    // The room sets the text size at every entry and when the player changes it.
    void onlyARealChangeLaysTheLinesOutAgain()
    {
        Log log;
        QVERIFY(log.exposed);
        for (int i = 0; i < 50; ++i)
            log.log.add(QStringLiteral("<font color=\"#3399ff\" >%1号说:第%1句</font>").arg(i));
        const quint64 before = log.view.measurements();
        const int height = log.view.contentHeight();
        log.view.setFontSize(22);
        log.view.setLeading(0);
        QCOMPARE(log.view.measurements(), before);
        log.view.setFontSize(30);
        QCOMPARE(log.view.measurements(), before + 50);
        QVERIFY(log.view.contentHeight() > height);
        log.view.setFontSize(22);
        QCOMPARE(log.view.contentHeight(), height);
    }

    // A narrower view (a scroll bar appearing) lays out again only the lines it can change.
    void aNewWidthLaysOutOnlyTheLinesItCanChange()
    {
        Log log;
        QVERIFY(log.exposed);
        const QString wide = QString("好人").repeated(40);
        for (int i = 0; i < 20; ++i)
            log.log.add(QStringLiteral("短%1").arg(i));
        log.log.add(wide);
        const quint64 before = log.view.measurements();
        log.view.resize(viewWidth - 20, 400);
        QCOMPARE(log.view.measurements(), before + 1);
        const int width = log.view.viewport()->width();
        int expected = 0;
        for (const QString& line : log.log.lines())
            expected += int(std::ceil(document(line, 22, width)->size().height()));
        QCOMPARE(log.view.contentHeight(), expected);
    }

    // A burst leaves most lines to be measured later; what the log shows and its scroll range end
    // up as if every line had been measured at once, through new sizes, widths and a clear.
    void aBurstEndsMeasuredAsIfAtOnce()
    {
        Log log;
        QVERIFY(log.exposed);
        QScrollBar* bar = log.view.verticalScrollBar();
        int fontSize = 22;
        // Short and wrapping lines mixed, so that no line's stand-in height is its own.
        const auto burst = [&](int from) {
            for (int i = from; i < from + 60; ++i)
                log.log.add(i % 3 ? QStringLiteral("%1号说:好").arg(i)
                                  : QStringLiteral("[玩家%1]:").arg(i) + QString("今晚我是好人 ").repeated(i % 7 + 1));
        };
        const auto freshSum = [&] {
            int sum = 0;
            for (const QString& line : log.log.lines())
                sum += int(std::ceil(document(line, fontSize, log.view.viewport()->width())->size().height()));
            return sum;
        };
        // Every line measured, and the scroll range that of the fresh sum.
        const auto settled = [&] {
            return QTest::qWaitFor([&] { return log.view.waitingLines() == 0; }, 5000) &&
                   QTest::qWaitFor(
                       [&] { return bar->maximum() == std::max(0, freshSum() - log.view.viewport()->height()); }, 5000);
        };

        burst(0);
        QVERIFY(log.view.waitingLines() > 0);
        QVERIFY2(settled(), "a burst");
        burst(60);
        QVERIFY(log.view.waitingLines() > 0);
        // Drawn at once, the lines still waiting stand where measuring puts them.
        const QImage early = log.view.viewport()->grab().toImage();
        QVERIFY2(settled(), "a second burst");
        QCOMPARE(log.view.viewport()->grab().toImage(), early);

        fontSize = 30;
        log.view.setFontSize(fontSize);
        QVERIFY2(settled(), "a new text size");
        log.view.resize(viewWidth - 40, 400);
        QVERIFY2(settled(), "a new width");
        log.log.clear();
        QCOMPARE(bar->maximum(), 0);
        burst(100);
        QVERIFY2(settled(), "a clear and a new burst");
        QCOMPARE(log.view.contentHeight(), freshSum());
    }

    // At the log's cap the oldest line leaves the view with its height, measured or still
    // waiting: lines, heights and scroll range stay those of the lines the log holds.
    void atTheCapTheOldestLineLeavesWithItsHeight()
    {
        Log log;
        QVERIFY(log.exposed);
        QScrollBar* bar = log.view.verticalScrollBar();
        const int count = int(RoomLog::MaxLines) + 200;
        // One burst: most lines wait to be measured, and the oldest of those are pushed out first.
        for (int i = 0; i < count; ++i)
            log.log.add(i % 4 ? QStringLiteral("%1号说:好").arg(i)
                              : QStringLiteral("[玩家%1]:").arg(i) + QString("今晚我是好人 ").repeated(i % 9 + 1));
        QCOMPARE(log.view.lineCount(), int(RoomLog::MaxLines));
        QVERIFY(QTest::qWaitFor([&] { return log.view.waitingLines() == 0; }, 10000));
        int expected = 0;
        for (const QString& line : log.log.lines())
            expected += int(std::ceil(document(line, 22, log.view.viewport()->width())->size().height()));
        QCOMPARE(log.view.contentHeight(), expected);
        QTRY_COMPARE(bar->maximum(), std::max(0, expected - log.view.viewport()->height()));
        const QStringList shown = log.view.plainText().split('\n');
        QCOMPARE(shown.first(), QStringLiteral("%1号说:好").arg(count - 1));
        QCOMPARE(shown.last(), QStringLiteral("[玩家200]:") + QString("今晚我是好人 ").repeated(200 % 9 + 1));
    }
};

QTEST_MAIN(tst_ChatLogLayout)
#include "tst_ChatLogLayout.moc"
