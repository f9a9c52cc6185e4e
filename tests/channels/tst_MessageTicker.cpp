/*
 * Checks the message lines that move across a window: which messages get a label, where it starts,
 * how its text is escaped, cut and wrapped, and when it goes. Messages enter through the shared
 * loudspeaker channel, by AddMessage, by a signal emitted on it or by a push from a fake server,
 * and the ticker turns them into labels. A manual clock drives the movement, so a line stays at
 * its start until a test advances the time.
 */
#include <QtTest>

#include "FakeRtmpServer.h"
#include "SkinTestKit.h"

#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "platform/ManualClock.h"
#include "platform/SharedObject.h"
#include "platform/ShownText.h"

class tst_MessageTicker : public QObject {
    Q_OBJECT
private:
    // One directory serves all tests of the class, which is why init has to remove the settings
    // file left by the test before.
    QTemporaryDir m_dir;
    // Deleting the host takes the ticker and its labels along, so cleanup does not delete m_ticker
    // itself.
    QWidget* m_host = nullptr;
    MessageTicker* m_ticker = nullptr;
    ManualClock* m_clock = nullptr;

    DaLaBaServerClass* channel() { return GlobalObject::dlbserver(); }

    // Emits the signal directly, with no server involved. The receiver is a QVariant so that a
    // test can give the id as a number or as a string.
    void privateMessage(const QVariant& receiver, const QString& nick, const QString& text)
    {
        emit channel()->newchat(MessageEvent("newchat", QVariantMap{{"receiveuserid", receiver},
                                                                    {"sendnick", nick},
                                                                    {"text", text}}));
    }

private slots:
    void init()
    {
        AppConfig config;
        config.dataDir = m_dir.path();
        AppConfig::setCurrent(config);
        // Set before the ticker is built, because the shared channel it listens to comes from this
        // factory.
        GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
        GlobalObject::tearDown();
        QFile::remove(GlobalObject::GlobalSO()->filePath());
        // The object fetched above to learn the file's path is dropped again, so the settings
        // below start without the file.
        GlobalObject::tearDown();
        // Private messages show only when their receiver is this id.
        GlobalObject::LoginUser()->setID(42);
        // True here would refuse loudspeaker lines. JINSHANGXIAN is left unset on purpose: one
        // test checks what its absence means.
        GlobalObject::GlobalSO()->setValue("JINLABA", false);
        Size::setClient(640, 960);
        m_clock = new ManualClock;
        m_host = new QWidget;
        m_host->resize(640, 960);
        m_host->setStyleSheet("background: #203040;");
        m_ticker = new MessageTicker(m_host);
        m_host->show();
    }

    void cleanup()
    {
        // The host goes first, so the ticker is gone before the clock it runs on and the channel
        // it listens to.
        delete m_host;
        delete m_clock;
        GlobalObject::tearDown();
        Size::clear();
    }

    void linesTakeTheSlotsInTurn()
    {
        for (int i = 0; i < 10; ++i)
            channel()->AddMessage("甲", QString::number(i), 2);
        const QList<MyLabel*> lines = m_ticker->lines();
        QCOMPARE(lines.size(), 10);
        QList<int> ys;
        for (MyLabel* line : lines) {
            ys << line->y();
            QCOMPARE(line->x(), 640);
            QCOMPARE(line->width(), 640);
        }
        // Nine slots, 80 apart: line i starts at 140 + 80 * i, up to 780 for i = 8, and the tenth
        // line is back at 140. Each starts at x = 640, just outside the right edge.
        QCOMPARE(ys, QList<int>({140, 220, 300, 380, 460, 540, 620, 700, 780, 140}));
    }

    void serviceLineReachesTheTicker()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        // The port is known only once the server listens, and the address must be set before
        // Connect.
        GlobalObject::setDaLaBaServer(QString("127.0.0.1:%1").arg(server.port()));
        channel()->Connect();
        QTRY_COMPARE(channel()->state, QString("Success"));
        QVERIFY(m_ticker->lines().isEmpty());  // the channel's own notice is not shown
        server.callClient(server.lastSession(), "onposting",
                          {AmfValue::object({{"user", AmfValue::string("丙")}, {"text", AmfValue::string("上车")},
                                             {"type", AmfValue::integer(2)}})});
        QTRY_COMPARE(m_ticker->lines().size(), 1);
        QCOMPARE(m_ticker->lines()[0]->htmlText(),
                 QString("<font color=\"#ff0000\"><b>【大喇叭】</b>丙：</font>上车"));
        // The channel is shared and outlives this test's server, so it is closed in order here
        // rather than seeing its connection drop.
        channel()->close();
    }

    void loudspeakerLineCarriesItsMarkupWithOutsideTextEscaped()
    {
        channel()->AddMessage("<i>甲</i>", "买 & <b>卖</b>", 2);
        QCOMPARE(m_ticker->lines().size(), 1);
        MyLabel* line = m_ticker->lines()[0];
        // The ticker's own tags stay markup, while those in the name and the text are escaped and,
        // as the last check shows, appear as typed.
        QCOMPARE(line->htmlText(), QString("<font color=\"#ff0000\"><b>【大喇叭】</b>&lt;i&gt;甲&lt;/i&gt;：</font>"
                                           "买 &amp; &lt;b&gt;卖&lt;/b&gt;"));
        QCOMPARE(line->color(), 0xCCFFFFu);
        QCOMPARE(line->fontSize(), 26);
        QCOMPARE(line->shownText(), QString("【大喇叭】<i>甲</i>：买 & <b>卖</b>"));
    }

    void filters()
    {
        // Type 1 is refused even while loudspeaker lines are allowed; the lines that show in these
        // tests have type 2.
        channel()->AddMessage("系统提示", "成功连接到大喇叭频道，您可以发送大喇叭！", 1);
        QVERIFY(m_ticker->lines().isEmpty());
        GlobalObject::GlobalSO()->setValue("JINLABA", true);
        channel()->AddMessage("甲", "hi", 2);
        QVERIFY(m_ticker->lines().isEmpty());
        // Private messages still come while loudspeaker lines are refused.
        privateMessage(7, "乙", "to someone else");
        QVERIFY(m_ticker->lines().isEmpty());
        // The string "42" matches the numeric user id 42; the other tests pass the number.
        privateMessage("42", "乙", "<b>hi</b>");
        QCOMPARE(m_ticker->lines().size(), 1);
        MyLabel* line = m_ticker->lines()[0];
        QCOMPARE(line->htmlText(), QString("<font color=\"#ff00ff\"><b>【私聊】</b>乙：</font>&lt;b&gt;hi&lt;/b&gt;"));
        QCOMPARE(line->width(), 400);
        QCOMPARE(line->color(), 0xFFFF00u);
    }

    void friendOnlineIsRefusedUntilAllowed()
    {
        emit channel()->friendOnline("丁");
        QVERIFY(m_ticker->lines().isEmpty());
        // Nothing in the test has set this yet, so a missing choice reads as true, which means
        // refused.
        QCOMPARE(GlobalObject::GlobalSO()->value("JINSHANGXIAN"), QJsonValue(true));
        GlobalObject::GlobalSO()->setValue("JINSHANGXIAN", false);
        emit channel()->friendOnline("丁");
        QCOMPARE(m_ticker->lines().size(), 1);
        QCOMPARE(m_ticker->lines()[0]->text(), QString("你的好友[丁]上线啦!"));
        QCOMPARE(m_ticker->lines()[0]->color(), 0xFF00FFu);
    }

    // What other players post is laid out cut to what a line shows.
    void overlongLinesAreCut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const QString run(ShownText::MaxUnits + 50, QChar(u'x'));
        // Each span spends 30 characters on a single visible x, so the text is far longer than the
        // letters it would show as markup.
        const QString spans = QStringLiteral("<font color=\"#ff0000\">x</font>").repeated(ShownText::MaxUnits);
        for (const QString kind : {"loudspeaker", "private", "friend online"}) {
            QTest::addRow("%s: unbroken run", qPrintable(kind)) << kind << run;
            QTest::addRow("%s: colour spans", qPrintable(kind)) << kind << spans;
        }
    }
    void overlongLinesAreCut()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // Without this the friend-online rows would give no line at all; the other kinds do not
        // depend on it.
        GlobalObject::GlobalSO()->setValue("JINSHANGXIAN", false);
        if (kind == QLatin1String("loudspeaker"))
            channel()->AddMessage("甲", text, 2);
        else if (kind == QLatin1String("private"))
            privateMessage(42, "乙", text);
        else
            emit channel()->friendOnline(text);
        QCOMPARE(m_ticker->lines().size(), 1);
        const QString laid = SkinTestKit::laidText(*m_ticker->lines()[0]);
        QVERIFY(laid.endsWith(ShownText::Ellipsis));
        // One unit above the limit leaves room for the ellipsis itself.
        QVERIFY(laid.size() <= ShownText::MaxUnits + 1);
    }

    // A line wraps on its label as a plain text layout wraps it: a run without a break
    // opportunity, however long, breaks only where a row is full.
    void longRunsBreakWhereTheRowIsFull_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const QString digits = QStringLiteral("1234567890").repeated(260);
        // 10 characters 10 times, then 25 letters 60 times: 100 Chinese characters, which may
        // break between any two, followed by 1500 letters with no place to break.
        const QString chineseAndRun = QStringLiteral("天黑请闭眼狼人请睁眼").repeated(10) + QStringLiteral("abcdefghijklmnopqrstuvwxy").repeated(60);
        for (const QString kind : {"loudspeaker", "private"}) {
            QTest::addRow("%s: 2600 digits", qPrintable(kind)) << kind << digits;
            QTest::addRow("%s: Chinese and a 1500-letter run", qPrintable(kind)) << kind << chineseAndRun;
        }
    }
    void longRunsBreakWhereTheRowIsFull()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        if (kind == QLatin1String("loudspeaker"))
            channel()->AddMessage("甲", text, 2);
        else
            privateMessage(42, "乙", text);
        QCOMPARE(m_ticker->lines().size(), 1);
        const auto [shown, plain] = SkinTestKit::shownAndPlainRows(*m_ticker->lines()[0]->shownDocument());
        // Makes sure the text really wrapped; two lists of one row each would be equal without
        // proving anything.
        QVERIFY(shown.size() > 10);
        QCOMPARE(shown, plain);
    }

    // A flood of lines keeps the newest moving and takes the oldest off the screen, and the
    // ticker never holds more labels than it shows: lines that wait are text, not labels.
    void aFloodPushesTheOldestOff()
    {
        const int flood = 10 * MessageTicker::MaxMoving + 5;
        for (int i = 0; i < flood; ++i) {
            channel()->AddMessage("甲", QString::number(i), 2);
            // Checked after each line with no event loop turn between. findChildren also counts
            // labels that only await deleteLater, so a label pushed off must really be gone by
            // now.
            QVERIFY(m_host->findChildren<MyLabel*>().size() <= MessageTicker::MaxMoving);
            QVERIFY(m_ticker->waiting() <= MessageTicker::MaxMoving);
        }
        // The waiting lines are taken up by the event loop, without the manual clock moving.
        QTRY_COMPARE(m_ticker->waiting(), 0);
        const QList<MyLabel*> lines = m_ticker->lines();
        QCOMPARE(lines.size(), MessageTicker::MaxMoving);
        // Numbers run from 0 to flood - 1, so the newest MaxMoving begin at flood - MaxMoving.
        // Matching from the closing tag compares the whole number: 5 does not pass for 15.
        QVERIFY(lines.first()->htmlText().endsWith(QStringLiteral("：</font>%1").arg(flood - MessageTicker::MaxMoving)));
        QVERIFY(lines.last()->htmlText().endsWith(QStringLiteral("：</font>%1").arg(flood - 1)));
        QCOMPARE(m_host->findChildren<MyLabel*>().size(), MessageTicker::MaxMoving);
        // The clock has stood still since the first line, so all lines end together after one full
        // run.
        m_clock->advance(MessageTicker::MoveMs);
        QVERIFY(m_ticker->lines().isEmpty());
        QCOMPARE(m_host->findChildren<MyLabel*>().size(), 0);
    }

    // The same through the service: a burst of calls in one read.
    void aServiceFloodKeepsOnlyTheLabelsShown()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        GlobalObject::setDaLaBaServer(QString("127.0.0.1:%1").arg(server.port()));
        channel()->Connect();
        QTRY_COMPARE(channel()->state, QString("Success"));
        const int flood = 4 * MessageTicker::MaxMoving;
        for (int i = 0; i < flood; ++i)
            server.callClient(server.lastSession(), "onposting",
                              {AmfValue::object({{"user", AmfValue::string("丙")},
                                                 {"text", AmfValue::string(QString::number(i))},
                                                 {"type", AmfValue::integer(2)}})});
        // The list may still be empty while the calls are on their way, and last() must not be
        // called on an empty list.
        QTRY_VERIFY(!m_ticker->lines().isEmpty()
                    && m_ticker->lines().last()->htmlText().endsWith(QStringLiteral("：</font>%1").arg(flood - 1)));
        QTRY_COMPARE(m_ticker->waiting(), 0);
        QCOMPARE(m_ticker->lines().size(), MessageTicker::MaxMoving);
        QCOMPARE(m_host->findChildren<MyLabel*>().size(), MessageTicker::MaxMoving);
        channel()->close();
    }

    // The first line runs from 0 to 10000 ms, the second from 4000 to 14000. The checks fall at
    // 5000, 10000 and 14000.
    void linesMoveForTenSecondsAndGo()
    {
        channel()->AddMessage("甲", "第一条", 2);
        m_clock->advance(4000);
        privateMessage(42, "乙", "第二条");
        QList<MyLabel*> lines = m_ticker->lines();
        QCOMPARE(lines.size(), 2);
        // The second line takes the next slot, 140 + 80, not the first one again.
        QCOMPARE(lines[1]->y(), 220);
        m_clock->advance(1000);
        // Half way with a symmetric ease: the middle of the path.
        QVERIFY2(qAbs(lines[0]->x() - 0) <= 2, qPrintable(QString::number(lines[0]->x())));
        // One tenth of its time has passed: (1 - cos(0.1 * pi)) / 2 is about 0.024, and 0.024 of
        // the 1040 path puts it near x = 615.
        QVERIFY(lines[1]->x() < 640 && lines[1]->x() > 500);  // eases in slowly
        QWidget* firstLabel = lines[0];
        // Turns null when the label is destroyed. After the next advance lines[0] dangles and must
        // not be used.
        QPointer<QWidget> first(firstLabel);
        QDir().mkpath("/tmp/quorvel-shots");
        m_host->grab().save("/tmp/quorvel-shots/ticker.png");
        m_clock->advance(5000);
        QVERIFY(first.isNull());
        QCOMPARE(m_ticker->lines().size(), 1);
        // The path is the 640 of the window plus the label's own 400. At 6000 of 10000 ms the ease
        // is about 0.6545, so x is 640 - 680.7, rounded to -41.
        QCOMPARE(m_ticker->lines()[0]->x(), int(std::lround(640 - 1040 * (-(std::cos(M_PI * 0.6) - 1) / 2))));
        m_clock->advance(4000);
        QVERIFY(m_ticker->lines().isEmpty());
        QCOMPARE(m_host->findChildren<MyLabel*>().size(), 0);
    }
};

QTEST_MAIN(tst_MessageTicker)
#include "tst_MessageTicker.moc"
