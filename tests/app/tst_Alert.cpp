// The message box: its four kinds and their answers, the callback at most once, the auto-close
// after 5 × 1 s without a callback, independent boxes, and its place and look.
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "AppTestKit.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "platform/ManualClock.h"
#include "platform/ShownText.h"
#include "platform/Timer.h"
#include "skins/SkinButton.h"

namespace {

QStringList captions(AlertShow* box)
{
    QStringList list;
    for (SkinButton* button : box->buttons())
        list << button->label();
    return list;
}

void tap(SkinButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A closed box is hidden at once but deleted later through the event loop, which a test function
// does not return to. Flushing the deferred deletes by hand is what turns the QPointers null.
void dropClosedBoxes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test gets a fresh clock and host window. Time passes for the boxes through
// m_clock->advance(), so a five-second wait costs nothing and ticks fall on exact milliseconds.
class tst_Alert : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTestKit::usePhoneLook(); }

    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("app"));
        // The #app selector keeps the background to this window; a bare rule would also reach the
        // boxes inside it.
        m_window->setStyleSheet(QStringLiteral("QWidget#app { background: #2a3a5a; }"));
        m_window->resize(640, 960);
        m_window->show();
        Alert::setHost(m_window.get());
    }
    void cleanup()
    {
        // Deleting the window takes its child boxes with it. The clock goes last because the box
        // timers run on it.
        m_window.reset();
        dropClosedBoxes();
        m_clock.reset();
    }

    void kindsAndAnswers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("answers");
        const QString yes = Alert::YES, no = Alert::NO, cancel = Alert::CANCEL;
        QTest::newRow("alertYesOrNo") << Alert::alertYesOrNo << QStringList{"是", "否"} << QStringList{yes, no};
        QTest::newRow("alertYesOrNoOrCancel")
            << Alert::alertYesOrNoOrCancel << QStringList{"是", "否", "取消"} << QStringList{yes, no, cancel};
        QTest::newRow("alertConfirm") << Alert::alertConfirm << QStringList{"确认", "取消"} << QStringList{yes, cancel};
        QTest::newRow("alertOK") << Alert::alertOK << QStringList{"确认"} << QStringList{yes};
        // A type outside the four, empty or unknown, gives the one-button box whose answer is YES.
        QTest::newRow("empty") << QString() << QStringList{"确认"} << QStringList{yes};
        QTest::newRow("unknown") << "alertyesorno" << QStringList{"确认"} << QStringList{yes};
    }
    void kindsAndAnswers()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, answers);
        // A box answers once, so each button needs a box of its own: a three-button type opens
        // three in turn.
        for (int i = 0; i < buttons.size(); ++i) {
            QStringList received;
            AlertShow* target = nullptr;
            QPointer<AlertShow> box = Alert::show(QStringLiteral("确定要退出游戏吗？"), QStringLiteral("提示"), type,
                                                  nullptr, [&](const AlertEvent& e) {
                                                      received << e.type;
                                                      target = e.target;
                                                      // The callback runs before the box hides. A failure
                                                      // here leaves just the lambda, but the test is still
                                                      // marked as failed.
                                                      QVERIFY(e.target->isVisible());
                                                  });
            QCOMPARE(captions(box), buttons);
            if (i == 0)
                AppTestKit::save(*m_window, QStringLiteral("Alert-") + (type.isEmpty() ? QStringLiteral("empty") : type));
            tap(box->buttons().at(i));
            QCOMPARE(received, QStringList{answers.at(i)});
            QCOMPARE(target, box.data());
            QVERIFY(!box->isVisible());
            dropClosedBoxes();
            QVERIFY(!box);
        }
    }

    // Three answers and the timeout compete for one callback. The first answer wins, and 6000 ms
    // goes past the auto-close at 5000. The plain pointer stays valid because nothing flushes the
    // deferred deletes in between.
    void callbackRunsAtMostOnce()
    {
        int calls = 0;
        AlertShow* box = Alert::show(QStringLiteral("x"), QString(), Alert::alertYesOrNoOrCancel, nullptr,
                                     [&](const AlertEvent&) { ++calls; });
        box->onYes();
        box->onNo();
        box->onCancel();
        m_clock->advance(6000);
        QCOMPARE(calls, 1);
    }

    // The timer ticks once a second: at 4999 ms it has counted 4, and the fifth tick at 5000
    // closes the box. closed() is emitted, but the callback does not run, neither then nor after
    // the box is gone.
    void unansweredBoxClosesAfterFiveSecondsSilently()
    {
        int calls = 0;
        QPointer<AlertShow> box = Alert::show(QStringLiteral("要购买吗？"), QStringLiteral("提示"), Alert::alertYesOrNo,
                                              nullptr, [&](const AlertEvent&) { ++calls; });
        QSignalSpy closed(box.data(), &AlertShow::closed);
        m_clock->advance(4999);
        QVERIFY(box->isVisible());
        QCOMPARE(box->timer()->currentCount(), 4);
        m_clock->advance(1);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!box->isVisible());
        dropClosedBoxes();
        QVERIFY(!box);
        m_clock->advance(10000);
        QCOMPARE(calls, 0);
    }

    void answeredBoxIgnoresItsTimer()
    {
        QStringList received;
        QPointer<AlertShow> box = Alert::show(QStringLiteral("x"), QString(), Alert::alertYesOrNo, nullptr,
                                              [&](const AlertEvent& e) { received << e.type; });
        m_clock->advance(2000);
        tap(box->buttons().at(1));
        // 2000 + 2999 brings the clock to 4999 while the answered box still exists; the next
        // advance passes the auto-close time after its deletion. NO must stay the only answer.
        m_clock->advance(2999);
        dropClosedBoxes();
        m_clock->advance(5000);
        QCOMPARE(received, QStringList{Alert::NO});
    }

    // The last argument switches the auto-close off: a minute, twelve times the usual wait,
    // changes nothing, and the box still takes an answer.
    void withoutAutoCloseStaysOpen()
    {
        bool answered = false;
        QPointer<AlertShow> box = Alert::show(QStringLiteral("x"), QString(), Alert::alertOK, nullptr,
                                              [&](const AlertEvent&) { answered = true; }, false);
        m_clock->advance(60000);
        QVERIFY(box && box->isVisible());
        tap(box->alertOk());
        QVERIFY(answered);
    }

    // The first box opens at 0 ms and the second at 2000. Answering the second must leave the
    // first one's count alone, so 3000 ms more bring the first to its own 5000 and close it
    // without an answer.
    void boxesAreIndependent()
    {
        QStringList first, second;
        QPointer<AlertShow> a = Alert::show(QStringLiteral("第一个"), QStringLiteral("一"), Alert::alertYesOrNo, nullptr,
                                            [&](const AlertEvent& e) { first << e.type; });
        m_clock->advance(2000);
        QPointer<AlertShow> b = Alert::show(QStringLiteral("第二个"), QStringLiteral("二"), Alert::alertConfirm, nullptr,
                                            [&](const AlertEvent& e) { second << e.type; });
        // The newer box lies on top, at the same place.
        QCOMPARE(a->pos(), b->pos());
        QVERIFY(m_window->children().indexOf(b) > m_window->children().indexOf(a));
        AppTestKit::save(*m_window, QStringLiteral("Alert-two"));
        tap(b->buttons().at(1));
        QCOMPARE(second, QStringList{Alert::CANCEL});
        QVERIFY(a->isVisible());
        m_clock->advance(3000);
        dropClosedBoxes();
        QVERIFY(!a);
        QVERIFY(first.isEmpty());
    }

    // Opening a box inside a callback must not disturb the one being answered: both are visible
    // during the callback, and just the new one afterwards.
    void callbackMayOpenAnotherBox()
    {
        QPointer<AlertShow> next;
        bool firstStillShown = false;
        QPointer<AlertShow> box = Alert::show(QStringLiteral("退出吗？"), QString(), Alert::alertYesOrNo, nullptr,
                                              [&](const AlertEvent& e) {
                                                  next = Alert::show(QStringLiteral("再见"));
                                                  firstStillShown = e.target->isVisible() && next->isVisible();
                                              });
        tap(box->alertOk());
        QVERIFY(firstStillShown);
        QVERIFY(!box->isVisible());
        QVERIFY(next->isVisible());
    }

    // The place comes from the empty box's size: (640 - 366) / 2 = 137 and (960 - 149) / 2 = 405,
    // rounded down. A long message keeps that corner and makes the box grow downward.
    void placedOnceWhileEmpty()
    {
        AlertShow* empty = Alert::show();
        QCOMPARE(empty->size(), QSize(366, 149));
        QCOMPARE(empty->pos(), QPoint(137, 405));
        QCOMPARE(empty->title(), QString());
        QCOMPARE(captions(empty), QStringList{"确认"});

        const QString longText = QStringLiteral("这是一条很长的消息，它会在消息框里换成好几行显示，"
                                                "消息框从原来的位置向下变长，而不是重新居中。");
        AlertShow* tall = Alert::show(longText, QStringLiteral("系统提示"), Alert::alertYesOrNoOrCancel);
        QCOMPARE(tall->pos(), empty->pos());
        QCOMPARE(tall->width(), empty->width());
        QVERIFY(tall->height() > empty->height() + 2 * tall->txt()->fontSize());
        QCOMPARE(tall->txt()->width(), Size::GetHeight(350));
        QCOMPARE(tall->txt()->shownText(), longText);
        AppTestKit::save(*m_window, QStringLiteral("Alert-tall"));
    }

    // The title label keeps its width of 250, and a text field taller than two font sizes cannot
    // be a single row.
    void longTitleWrapsInsideItsLabel()
    {
        AlertShow* box = Alert::show(QStringLiteral("内容"),
                                     QStringLiteral("一个非常非常长的标题，长到放不下一行，只好折成两行"));
        QCOMPARE(box->txttitle()->width(), 250);
        QVERIFY(box->txttitle()->textFieldSize().height() > 2 * box->txttitle()->fontSize());
        // The band stays 50 high: below it lies the box's dark panel again.
        const QImage image = box->grab().toImage();
        // The samples at 45 and 56 lie on either side of the band's lower edge, so bright then
        // dark shows that the wrapped title did not stretch it.
        const QColor band(image.pixel(box->width() - 10, 45));
        const QColor panel(image.pixel(box->width() - 10, 56));
        QVERIFY(band.lightness() > 120);
        QVERIFY(panel.lightness() < 60);
        AppTestKit::save(*box, QStringLiteral("Alert-long-title"));
    }

    // A message or title from outside (a nickname, a room name) is cut to what a box shows, the
    // rest as it came; the box keeps its width.
    void overlongTextIsCut_data()
    {
        QTest::addColumn<QString>("text");
        // This run has no place to break and is just 50 units over the limit; the other rows are
        // five and four times the limit. The tags must show as written, not as line breaks.
        QTest::newRow("unbroken run") << QString(ShownText::MaxUnits + 50, QChar(u'x'));
        QTest::newRow("words") << QStringLiteral("word ").repeated(ShownText::MaxUnits);
        QTest::newRow("markup") << QStringLiteral("<br>").repeated(ShownText::MaxUnits);
    }
    void overlongTextIsCut()
    {
        QFETCH(QString, text);
        AlertShow* box = Alert::show(text, text, Alert::alertYesOrNo);
        for (MyLabel* label : {box->txt(), box->txttitle()}) {
            const QString shown = label->shownText();
            QVERIFY(shown.endsWith(ShownText::Ellipsis));
            // Without its one-character ellipsis the shown text must be a prefix of the input:
            // "ab…" has size 3, so the input's first 2 characters are compared.
            QCOMPARE(shown, text.left(shown.size() - 1) + ShownText::Ellipsis);
        }
        QCOMPARE(box->txt()->width(), Size::GetHeight(350));
        QCOMPARE(box->txttitle()->width(), 250);
    }

    void screenBehindKeepsWorking()
    {
        auto* behind = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("大厅"), m_window.get());
        behind->setGeometry(20, 20, 120, 60);
        behind->show();
        QSignalSpy clicks(behind, &QAbstractButton::clicked);
        AlertShow* box = Alert::show(QStringLiteral("非模态"));
        QVERIFY(!QApplication::activeModalWidget());
        tap(behind);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(box->isVisible());
    }

    // Given a nested widget, the box attaches to its top-level window and centres there, not in
    // the host. Here x is -46 / 2 = -23, so the box is wider than its window and starts outside
    // it; y is 331 / 2 = 165.
    void ownerIsTheParentsWindow()
    {
        QWidget other;
        other.resize(320, 480);
        auto* inner = new QWidget(&other);
        other.show();
        AlertShow* box = Alert::show(QStringLiteral("x"), QString(), QString(), inner);
        QCOMPARE(box->parentWidget(), &other);
        QCOMPARE(box->pos(), QPoint((320 - 366) / 2, (480 - 149) / 2));
    }

    void withoutAnyWindowTheBoxStandsAlone()
    {
        // With the window hidden and no host set, the box becomes a window itself and still closes
        // after five seconds.
        m_window->hide();
        Alert::setHost(nullptr);
        QPointer<AlertShow> box = Alert::show(QStringLiteral("无窗口"));
        QVERIFY(box->isVisible());
        QVERIFY(box->isWindow());
        m_clock->advance(5000);
        dropClosedBoxes();
        QVERIFY(!box);
    }

    void globalAlertIsAPlainNotice()
    {
        Global::alert(QStringLiteral("游戏已经开始了，无法赠送高级礼物"));
        // The notice is looked for in the host window, although Global::alert() is given no
        // parent.
        const auto boxes = m_window->findChildren<AlertShow*>();
        QCOMPARE(boxes.size(), 1);
        QPointer<AlertShow> box = boxes.first();
        QCOMPARE(box->title(), QStringLiteral("系统提示"));
        QCOMPARE(box->message(), QStringLiteral("游戏已经开始了，无法赠送高级礼物"));
        QCOMPARE(captions(box), QStringList{"确认"});
        AppTestKit::save(*m_window, QStringLiteral("Alert-global"));
        m_clock->advance(5000);
        dropClosedBoxes();
        QVERIFY(!box);
    }

private:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_Alert)
#include "tst_Alert.moc"
