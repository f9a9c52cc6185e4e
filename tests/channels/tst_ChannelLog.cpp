// The line list of the channel pages: newest on top, a cap that drops the oldest line, a new
// line that leaves the others as they were laid out, other players' text cut to what a line
// shows, and lines that look as one rich text of them always did.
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
        QCOMPARE(document->blockCount(), ChannelLog::MaxLines);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            block.setUserState(7);
        log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());  // reading old lines

        const QString newest = QStringLiteral("<font color=\"#FF9900\">Bob</font>：最新");
        log->addLine(newest);
        QCOMPARE(log->lineCount(), ChannelLog::MaxLines);
        QCOMPARE(log->lines().size(), ChannelLog::MaxLines);
        QCOMPARE(log->lines().first(), newest);
        QCOMPARE(log->lines().last(), QStringLiteral("第2条"));
        QCOMPARE(document->blockCount(), ChannelLog::MaxLines);
        QCOMPARE(document->firstBlock().text(), QStringLiteral("Bob：最新"));
        QCOMPARE(document->lastBlock().text(), QStringLiteral("第2条"));
        QCOMPARE(log->verticalScrollBar()->value(), 0);
        // The lines below the two on top are still the paragraphs they were.
        int kept = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            kept += block.userState() == 7;
        QVERIFY2(kept >= ChannelLog::MaxLines - 2, qPrintable(QString::number(kept)));
    }

    void pageOfTheLongestLinesKeepsItsNewest()
    {
        auto* log = new ChannelLog(m_window.get());
        log->setGeometry(0, 0, 600, 900);
        log->show();
        const QString longest = QStringLiteral("word ").repeated(ShownText::MaxUnits);
        const int added = ChannelLog::MaxCharacters / ShownText::MaxUnits + 10;
        for (int i = 1; i <= added; ++i)
            log->addLine(QString::number(i) + u' ' + longest);

        const int kept = log->lineCount();
        QVERIFY(kept < added);
        QCOMPARE(log->lines().size(), kept);
        QVERIFY(log->lines().first().startsWith(QString::number(added) + u' '));
        QVERIFY(log->lines().last().startsWith(QString::number(added - kept + 1) + u' '));
        QCOMPARE(log->document()->blockCount(), kept);
        QVERIFY(log->document()->lastBlock().text().startsWith(QString::number(added - kept + 1) + u' '));
        // As many as fit: one more of them would not.
        const int characters = log->document()->characterCount();
        QVERIFY(characters <= ChannelLog::MaxCharacters);
        QVERIFY(characters + ShownText::MaxUnits > ChannelLog::MaxCharacters);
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
        QCOMPARE(log->lineCount(), 1);
        QVERIFY(log->lines().first().size() < html.size());
        const QString shown = log->toPlainText();
        QVERIFY(shown.startsWith(QStringLiteral("Bob：")));
        QVERIFY(shown.endsWith(ShownText::Ellipsis));
        QVERIFY(shown.size() <= ShownText::MaxUnits + 1);
    }

    // Ordinary lines look exactly as one rich text of them does: newest first, each ended by a
    // line break.
    void linesLookAsOneRichTextOfThem()
    {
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
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            log->addLine(lines[i]);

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
