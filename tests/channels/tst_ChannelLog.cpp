// The line list of the channel pages: newest on top, a cap that drops the oldest line, a new
// line that leaves the others as they were laid out, a burst whose lines past the cap are never
// laid out, other players' text cut to what a line shows, and lines that look as one rich text of
// them always did.
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "AppTestKit.h"
#include "SkinTestKit.h"
#include "app/Size.h"
#include "channels/ChannelLog.h"
#include "channels/TalkPage.h"
#include "platform/ShownText.h"

namespace {

// What `widget` draws over a plain background.
QImage drawn(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x18, 0x20, 0x28));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class tst_ChannelLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTestKit::usePhoneLook(); }
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 960);
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void fullPageDropsItsOldestLineAndLaysOutOnlyTheNew()
    {
        auto* log = new ChannelLog(m_window.get());
        log->setGeometry(0, 0, 600, 900);
        log->show();
        for (int i = 1; i <= ChannelLog::MaxLines; ++i)
            log->addLine(QStringLiteral("第%1条").arg(i));
        QTextDocument* document = log->document();
        QTRY_COMPARE(document->blockCount(), ChannelLog::MaxLines);
        QTRY_VERIFY(log->verticalScrollBar()->isVisible());  // the width the lines are laid out at
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            block.setUserState(7);
            document->documentLayout()->blockBoundingRect(block);  // laid out
        }
        log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());  // reading old lines

        const QString newest = QStringLiteral("<font color=\"#FF9900\">Bob</font>：最新");
        log->addLine(newest);
        QTRY_COMPARE(log->waitingLines(), 0);
        QCOMPARE(log->lineCount(), ChannelLog::MaxLines);
        QCOMPARE(log->lines().size(), ChannelLog::MaxLines);
        QCOMPARE(log->lines().first(), newest);
        QCOMPARE(log->lines().last(), QStringLiteral("第2条"));
        QCOMPARE(document->blockCount(), ChannelLog::MaxLines);
        QCOMPARE(document->firstBlock().text(), QStringLiteral("Bob：最新"));
        QCOMPARE(document->lastBlock().text(), QStringLiteral("第2条"));
        QCOMPARE(log->verticalScrollBar()->value(), 0);
        // The lines below the two on top are still the paragraphs they were, with their layouts.
        int kept = 0;
        int laidOut = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            kept += block.userState() == 7;
            laidOut += block.userState() == 7 && block.layout()->lineCount() > 0;
        }
        QVERIFY2(kept >= ChannelLog::MaxLines - 2, qPrintable(QString::number(kept)));
        QVERIFY2(laidOut >= ChannelLog::MaxLines - 3, qPrintable(QString::number(laidOut)));
    }

    // Lines that come in one frame go onto the page together: the newest of them as far as the
    // caps allow, in order, above the older lines that still fit; those that would leave at once
    // are never laid out.
    void burstKeepsItsNewestLinesAtTheCap_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("burst");
        const QString longest = QStringLiteral("word ").repeated(ShownText::MaxUnits);
        const int pageOfLongest = ChannelLog::MaxCharacters / ShownText::MaxUnits;
        QTest::newRow("short lines past the line cap") << 0 << QStringLiteral("条") << ChannelLog::MaxLines + 300;
        QTest::newRow("short lines onto a full page") << ChannelLog::MaxLines << QStringLiteral("条") << 300;
        QTest::newRow("short lines onto a page") << 10 << QStringLiteral("<b>条</b><p>段</p>") << 20;
        QTest::newRow("the longest lines past the character cap") << 0 << longest << pageOfLongest + 10;
        QTest::newRow("the longest lines onto a page of them") << pageOfLongest / 2 << longest << pageOfLongest / 3;
    }
    void burstKeepsItsNewestLinesAtTheCap()
    {
        QFETCH(int, before);
        QFETCH(QString, body);
        QFETCH(int, burst);
        auto* log = new ChannelLog(m_window.get());
        log->setGeometry(0, 0, 600, 900);
        log->show();
        const auto line = [&body](int n) { return QString::number(n) + u' ' + body; };
        for (int n = 1; n <= before; ++n)
            log->addLine(line(n));
        QTRY_COMPARE(log->waitingLines(), 0);
        qsizetype added = 0;
        connect(log->document(), &QTextDocument::contentsChange, log,
                [&added](int, int, int charsAdded) { added += charsAdded; });
        const int newest = before + burst;
        for (int n = before + 1; n <= newest; ++n)
            log->addLine(line(n));
        QTRY_COMPARE(log->waitingLines(), 0);

        const int kept = log->lineCount();
        const QStringList lines = log->lines();
        QCOMPARE(lines.size(), kept);
        for (int i = 0; i < kept; ++i)
            QVERIFY2(lines[i].startsWith(QString::number(newest - i) + u' '), qPrintable(lines[i].left(40)));
        // And so they read, top to bottom.
        QList<int> numbers;
        static const QRegularExpression number(QStringLiteral("(\\d+) "));
        for (const QRegularExpressionMatch& match : number.globalMatch(log->toPlainText()))
            numbers << match.captured(1).toInt();
        QCOMPARE(numbers.size(), kept);
        QCOMPARE(numbers.first(), newest);
        QCOMPARE(numbers.last(), newest - kept + 1);
        QVERIFY(std::is_sorted(numbers.crbegin(), numbers.crend()));
        QTextDocument* document = log->document();
        // As many as fit: one more line would not.
        const int characters = document->characterCount();
        const int oneLine = 2 * characters / kept;
        QVERIFY(kept <= ChannelLog::MaxLines && characters <= ChannelLog::MaxCharacters);
        QVERIFY(kept == std::min(newest, ChannelLog::MaxLines) || characters + oneLine / 2 > ChannelLog::MaxCharacters);
        // What the burst laid out is what it shows, and at most one line more that did not fit.
        QVERIFY2(added <= characters + oneLine, qPrintable(QStringLiteral("%1 of %2").arg(added).arg(characters)));
    }

    // A burst goes onto the page a batch a frame, the newest first: a frame lays out no more than
    // a batch, and what comes meanwhile keeps its place, lines that arrive going on top once the
    // burst is on, tagged lines leaving from wherever they are.
    void burstGoesOnInBatchesInOrder_data()
    {
        QTest::addColumn<int>("burst");
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("past the line cap") << ChannelLog::MaxLines + 300 << QString();
        QTest::newRow("lines arrive") << 500 << QStringLiteral("arrive");
        QTest::newRow("tagged lines leave") << 500 << QStringLiteral("leave");
    }
    void burstGoesOnInBatchesInOrder()
    {
        QFETCH(int, burst);
        QFETCH(QString, meanwhile);
        auto* log = new ChannelLog(m_window.get());
        log->setGeometry(0, 0, 600, 900);
        log->show();
        const int before = 20;
        const auto add = [log](int from, int to) {
            for (int n = from; n <= to; ++n)
                log->addLine(QString::number(n) + QStringLiteral(" 条"), n % 2 ? QStringLiteral("odd") : QString());
        };
        add(1, before);
        QTRY_COMPARE(log->waitingLines(), 0);
        int newest = before + burst;
        add(before + 1, newest);
        log->showWaiting();
        QVERIFY(log->lineCount() <= before + ChannelLog::BatchLines);
        QVERIFY(log->lineCount() > before);
        QCOMPARE(log->document()->blockCount(), log->lineCount());  // nothing else laid out
        QVERIFY(log->lines().first().startsWith(QString::number(newest) + u' '));
        QVERIFY(log->waitingLines() > 0);
        int step = 1;
        if (meanwhile == QLatin1String("arrive")) {
            add(newest + 1, newest + 10);
            newest += 10;
        } else if (meanwhile == QLatin1String("leave")) {
            log->removeTagged(QStringLiteral("odd"));
            step = 2;
        }
        QTRY_COMPARE(log->waitingLines(), 0);

        const int all = (before + burst + (meanwhile == QLatin1String("arrive") ? 10 : 0)) / step;
        const int kept = std::min(all, ChannelLog::MaxLines);
        QCOMPARE(log->lineCount(), kept);
        QList<int> numbers;  // as they read, top to bottom
        static const QRegularExpression number(QStringLiteral("(\\d+) "));
        for (const QRegularExpressionMatch& match : number.globalMatch(log->toPlainText()))
            numbers << match.captured(1).toInt();
        QCOMPARE(numbers.size(), kept);
        for (int i = 0; i < kept; ++i) {
            QCOMPARE(numbers[i], newest - step * i);
            QVERIFY(log->lines()[i].startsWith(QString::number(newest - step * i) + u' '));
        }
    }

    void hostileLinesAreCut_data()
    {
        QTest::addColumn<QString>("html");
        const qsizetype pieces = ShownText::MaxUnits + 50;
        const QString from = QStringLiteral("<font color=\"#FF9900\">Bob</font>：");
        QTest::newRow("a player's unbroken run") << from + TalkPage::shown(QStringLiteral("x").repeated(pieces));
        QTest::newRow("a player's words") << from + TalkPage::shown(QStringLiteral("word ").repeated(pieces));
        QTest::newRow("a player's tags") << from + TalkPage::shown(QStringLiteral("<b>x</b>").repeated(pieces));
        QTest::newRow("a player's less-than signs") << from + TalkPage::shown(QStringLiteral("<").repeated(pieces));
        QTest::newRow("spans") << from + QStringLiteral("<b>x</b>").repeated(pieces);
        QTest::newRow("colour spans") << from + QStringLiteral("<font color=\"#ff0000\">x</font>").repeated(pieces);
        QTest::newRow("line breaks") << from + QStringLiteral("<br>").repeated(pieces);
    }
    void hostileLinesAreCut()
    {
        QFETCH(QString, html);
        auto* log = new ChannelLog(m_window.get());
        log->setGeometry(0, 0, 600, 900);
        log->show();
        log->addLine(html);
        QTRY_COMPARE(log->lineCount(), 1);
        QVERIFY(log->lines().first().size() < html.size());
        const QString shown = log->toPlainText();
        QVERIFY(shown.startsWith(QStringLiteral("Bob：")));
        QVERIFY(shown.endsWith(ShownText::Ellipsis));
        QVERIFY(shown.size() <= ShownText::MaxUnits + 1);
    }

    // Ordinary lines look exactly as one rich text of them does: newest first, each ended by a
    // line break; whether each came on its own or all in one frame.
    void linesLookAsOneRichTextOfThem_data()
    {
        QTest::addColumn<bool>("oneByOne");
        QTest::newRow("one by one") << true;
        QTest::newRow("in one frame") << false;
    }
    void linesLookAsOneRichTextOfThem()
    {
        QFETCH(bool, oneByOne);
        const QStringList lines = {
            QStringLiteral("<font color=\"#33ccff\">小明</font>：大家好，<b>一起</b>来玩"),
            QStringLiteral("<font color=\"#ff0000\">系统提示 9:5:7</font><br/>成功连接到大喇叭频道，您可以发送大喇叭！"),
            QStringLiteral("<font color=\"#FF9900\">Bob</font>：a &lt;b&gt; &amp; c "
                           "the seer checked player three and he is a werewolf, vote him out please"),
            QStringLiteral("您切换到了公共聊天室！"),
            QStringLiteral("<font color=\"#ff0000\">成功连接到聊天室，请文明聊天、拒绝场外，否则，后果自负！</font>"),
        };
        auto* log = new ChannelLog(m_window.get());
        log->setGeometry(0, 0, 600, 450);
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            log->addLine(lines[i]);
            if (oneByOne)
                QTRY_COMPARE(log->lineCount(), lines.size() - i);
        }
        QTRY_COMPARE(log->lineCount(), lines.size());

        auto* together = new QTextEdit(m_window.get());
        together->setGeometry(0, 450, 600, 450);
        together->setReadOnly(true);
        together->setFrameShape(QFrame::NoFrame);
        together->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont font = together->font();
        font.setPixelSize(Size::GetHeight(22));
        together->setFont(font);
        together->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #CCFFFF; }"));
        together->viewport()->setAutoFillBackground(false);
        together->setHtml(lines.join(QStringLiteral("<br/>")) + QStringLiteral("<br/>"));
        // Lines arrive while the page is hidden too; it is shown later.
        log->show();
        together->show();
        QCoreApplication::processEvents();

        const QImage shown = drawn(log);
        QCOMPARE(shown, drawn(together));
        QVERIFY(SkinTestKit::pixelsNear(shown, QColor(0xCC, 0xFF, 0xFF)) > 100);
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_ChannelLog)
#include "tst_ChannelLog.moc"
