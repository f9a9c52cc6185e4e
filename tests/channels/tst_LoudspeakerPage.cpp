#include <QClipboard>
#include <QPlainTextEdit>

#include "ChannelPageKit.h"
#include "FakeLoudspeakerService.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/Clock.h"
#include "platform/ShownText.h"
#include "skins/SkinButton.h"

namespace {
AmfValue str(const char* s)
{
    return AmfValue::string(QString::fromUtf8(s));
}
const QString Welcome = "欢迎光临quorveltak大喇叭频道，每条大喇叭花费5金币，大喇叭将在顶部显示！";
} // namespace

// The loudspeaker page over the one loudspeaker client and the fake loudspeaker service.
class tst_LoudspeakerPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ChannelPageKit> kit;
    DaLaBa* page = nullptr;
    DaLaBaServerClass* dlb = nullptr;

    QStringList lines() const { return page->txtMessages()->lines(); }
    void connectAndWait()
    {
        dlb->ConnectAfterSignIn();
        QTRY_COMPARE(dlb->state, QString("Success"));
    }
    void push(const char* user, const QString& text, int type)
    {
        kit->server->callClient(kit->server->lastSession(), "onposting",
                                {AmfValue::object({{"user", str(user)}, {"text", AmfValue::string(text)},
                                                   {"type", AmfValue::integer(type)}})});
    }

private slots:
    void init()
    {
        GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
        kit = std::make_unique<ChannelPageKit>();
        new FakeLoudspeakerService(kit->server.get());
        dlb = GlobalObject::dlbserver();
        DaLaBaServerClass::Hooks hooks;
        hooks.alert = [this](const QString& m) { kit->alerts << m; };
        dlb->setHooks(hooks);
        page = new DaLaBa(&kit->window);
        page->setGeometry(0, 0, 600, 900);
        kit->window.show();
    }
    void cleanup()
    {
        page = nullptr;
        kit.reset();
        GlobalObject::setLoudspeakerFactory(nullptr);
    }

    void postsWithEnterAndShowsLinesWithTheirTime()
    {
        QTRY_COMPARE(lines(), QStringList{Welcome});
        const QDateTime nine(QDate(2026, 12, 16), QTime(9, 5, 7));
        kit->clock.advance(Clock::now().msecsTo(nine));
        connectAndWait();
        page->txtzdmessage()->setPlainText("大家好");
        QTest::keyClick(page->txtzdmessage(), Qt::Key_Return);
        QTRY_COMPARE(kit->calls("Post").size(), 1);
        QVERIFY(kit->calls("Post")[0].args
                == AmfList{AmfValue::object({{"user", str("小明")}, {"text", str("大家好")}, {"type", AmfValue::integer(1)},
                                             {"target", str("")}})});
        QVERIFY(page->txtzdmessage()->toPlainText().isEmpty());
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#ff0000\">小明 9:5:7</font><br>大家好"));
        QCOMPARE(lines().last(), Welcome);
        // The input takes at most 50 characters; down, the line is lost with the client's alert.
        QTest::keyClicks(page->txtzdmessage(), QString(60, 'x'));
        QCOMPARE(page->txtzdmessage()->toPlainText().size(), DaLaBa::MaxChars);
        page->txtzdmessage()->clear();
        QApplication::clipboard()->setText(QString(1 << 16, u'y'));
        page->txtzdmessage()->paste();
        QCOMPARE(page->txtzdmessage()->toPlainText(), QString(DaLaBa::MaxChars, u'y'));
        kit->server->closeSession(kit->server->lastSession());
        QTRY_COMPARE(dlb->state, QString("Closed"));
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        QVERIFY(page->txtzdmessage()->toPlainText().isEmpty());
        QCOMPARE(kit->alerts.size(), 1);
        AppTestKit::save(kit->window, "loudspeaker-page");
    }

    void refreshRebuildsTheNewestStoredLines()
    {
        connectAndWait();
        for (int i = 1; i <= 51; ++i)
            push("甲", QString::number(i), i == 51 ? 2 : 1);
        QTRY_COMPARE(page->txtMessages()->lineCount(), 1 + 1 + 51);  // welcome, success line, pushes
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        // Refreshing a live channel ends its connection first, which adds the client's notice:
        // the stored 50 are pushes 3 to 51 and that notice; the push of type 2 is gone. The new
        // connection's own lines may already stand above them: the page puts lines on once a
        // frame, so the rebuilt page alone need never be on show.
        const auto rebuilt = [this] {
            const QStringList shown = lines();
            for (qsizetype i = 0; i < shown.size(); ++i)
                if (shown.at(i).endsWith("<br>系统检测到与大喇叭频道断开了，请刷新重连！"))
                    return shown.mid(i);
            return QStringList();
        };
        QTRY_COMPARE(rebuilt().size(), 49);
        QVERIFY(rebuilt().value(1).endsWith("<br>50"));
        QVERIFY(rebuilt().last().endsWith("<br>3"));
        // Refresh while connected still asks the client to connect: a new attempt.
        QTRY_COMPARE(kit->server->acceptedCount(), 2);
        QTest::mouseClick(page->clearButton(), Qt::LeftButton);
        QCOMPARE(page->txtMessages()->lineCount(), 0);
        QVERIFY(dlb->messages.isEmpty());
    }

    // A burst of pushes through the channel's connection: the page keeps the newest lines, in
    // order, as many as its caps allow.
    void burstKeepsTheNewestLinesAtTheCap_data()
    {
        QTest::addColumn<int>("pushes");
        QTest::addColumn<QString>("body");
        QTest::newRow("short lines past the line cap") << ChannelLog::MaxLines + 200 << QStringLiteral("喊话");
        QTest::newRow("the longest lines past the character cap")
            << ChannelLog::MaxCharacters / ShownText::MaxUnits + 20 << QStringLiteral("word ").repeated(ShownText::MaxUnits);
    }
    void burstKeepsTheNewestLinesAtTheCap()
    {
        QFETCH(int, pushes);
        QFETCH(QString, body);
        connectAndWait();
        for (int n = 1; n <= pushes; ++n)
            push("甲", QString::number(n) + u' ' + body, 1);
        const QString newest = QStringLiteral("<br>%1 ").arg(pushes);
        // Megabytes over loopback on a busy machine: more than the usual while.
        QTRY_VERIFY_WITH_TIMEOUT(lines().value(0).contains(newest) && page->txtMessages()->waitingLines() == 0, 30000);

        const QStringList shown = lines();
        const int kept = int(shown.size());
        for (int i = 0; i < kept; ++i)
            QVERIFY2(shown[i].contains(QStringLiteral("<br>%1 ").arg(pushes - i)), qPrintable(shown[i].left(80)));
        const QString plain = page->txtMessages()->toPlainText();
        QVERIFY(plain.contains(QStringLiteral("%1 ").arg(pushes - kept + 1)));
        QVERIFY(!plain.contains(Welcome));
        const int characters = page->txtMessages()->document()->characterCount();
        QVERIFY(kept <= ChannelLog::MaxLines && characters <= ChannelLog::MaxCharacters);
        QVERIFY(kept == ChannelLog::MaxLines || characters + characters / kept > ChannelLog::MaxCharacters);
    }

    // Refresh while down is an ordered close: a later drop is not retried.
    void refreshWhileDownThenNoRetries()
    {
        connectAndWait();
        kit->server->closeSession(kit->server->lastSession());
        QTRY_COMPARE(dlb->state, QString("Closed"));
        QVERIFY(dlb->reconnecting());
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(dlb->state, QString("Success"));
        QVERIFY(!dlb->reconnecting());
        kit->server->closeSession(kit->server->lastSession());
        QTRY_COMPARE(dlb->state, QString("Closed"));
        kit->clock.advance(4 * DaLaBaServerClass::ReconnectMs);
        QCOMPARE(kit->server->connectionsBeforeMarker(), 2);
    }

    // One tap mid-attempt ends the silent attempt and connects.
    void refreshMidAttemptConnectsAtOnce()
    {
        kit->server->setHoldHandshake(true);
        dlb->ConnectAfterSignIn();
        QTRY_COMPARE(kit->server->sessions().size(), 1);
        kit->server->setHoldHandshake(false);
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(dlb->state, QString("Success"));
        QCOMPARE(kit->server->acceptedCount(), 1);
        QCOMPARE(kit->server->connectionsBeforeMarker(), 2);  // the silent attempt's and one more
    }
};

QTEST_MAIN(tst_LoudspeakerPage)
#include "tst_LoudspeakerPage.moc"
