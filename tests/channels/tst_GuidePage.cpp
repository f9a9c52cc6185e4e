/*
 * Shows the guide page against a fake server and checks the lines it lists, the calls the server
 * gets and how long the connection lasts. Showing the page is what connects it, so a test that
 * needs the channel shows it and waits. Calls, replies and pushes pass through the event loop,
 * hence the QTRY macros. New lines go on top: index 0 of lines() is the newest.
 */
#include <QLineEdit>

#include "ChannelPageKit.h"
#include "channels/ZhiDaoServerClass.h"
#include "channels/zhidao.h"

namespace {
AmfValue str(const char* s)
{
    return AmfValue::string(QString::fromUtf8(s));
}
} // namespace

// The guide page and its client against the fake guide service.
class tst_GuidePage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ChannelPageKit> kit;
    // Made by the kit in init and cleared in cleanup before the kit goes, so it never points at a
    // destroyed page.
    zhidao* page = nullptr;

    QStringList lines() const { return page->txtMessages()->lines(); }
    void type(const QString& text) { ChannelPageKit::type(page->txtzdmessage(), text); }

private slots:
    void init()
    {
        kit = std::make_unique<ChannelPageKit>();
        page = kit->makeTalkPage<zhidao>();
    }
    void cleanup()
    {
        page = nullptr;
        kit.reset();
    }

    void linesByMark_data()
    {
        QTest::addColumn<AmfValue>("zdy");
        QTest::addColumn<QString>("shown");
        // The mark 1, as number or string, tags the name and colours it red; 0 leaves the name
        // untagged in orange; another value or none shows the bare text in red, without the name.
        QTest::newRow("1") << AmfValue::integer(1) << "<font color=\"#ff0000\">Ann[指]</font>：ask me";
        QTest::newRow("\"1\"") << str("1") << "<font color=\"#ff0000\">Ann[指]</font>：ask me";
        QTest::newRow("0") << AmfValue::number(0) << "<font color=\"#FF9900\">Ann</font>：ask me";
        QTest::newRow("\"2\"") << str("2") << "<font color=\"#ff0000\">ask me</font>";
        QTest::newRow("none") << AmfValue() << "<font color=\"#ff0000\">ask me</font>";
    }
    void linesByMark()
    {
        QFETCH(AmfValue, zdy);
        QFETCH(QString, shown);
        page->Show();
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#ff0000\">成功连接到指导员频道！</font>"));
        AmfValue line = AmfValue::object({{"user", str("<i>Ann</i>")}, {"text", str("ask me")}});
        // The "none" row leaves the property out altogether instead of sending it undefined.
        if (!zdy.isUndefined())
            line.setProperty("zdy", zdy);
        kit->server->callClient(kit->server->lastSession(), "onposting", {line});
        QTRY_COMPARE(lines().value(0), shown);
    }

    void questionsAndTheirPace()
    {
        page->Show();
        QTRY_VERIFY(page->zdserver()->Connected());
        QCOMPARE(kit->last()->app, QString("zhidaoserver"));
        QVERIFY(kit->last()->connectArgs == AmfList({str("yskucsgvjdf"), str("UK-1"), str("10.0.0.7")}));
        // 30 s less the replied 12.5 s leaves 17.5 s, shown as 18.
        kit->talk->setPostResult("zhidaoserver", 12500);
        type("怎么当预言家？");
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#ff0000\">非指导员只能30秒一个问题！需等待18秒</font>"));
        QVERIFY(page->txtzdmessage()->text().isEmpty());
        type("FengZD|k7|why");
        QTRY_COMPARE(kit->alerts, QStringList{"封指导频道成功！"});
        // Only the middle part, k7, goes out with the call; "why" is not sent.
        QVERIFY(kit->calls("FengZD").value(0).args == AmfList{str("k7")});
        QTRY_COMPARE(kit->calls("Post").size(), 2);
        AppTestKit::save(kit->window, "guide-page");
    }

    // A player's connection lasts for the visit; a player sends no keep-alive.
    void playerLeavesThePageAndTheConnection()
    {
        page->Show();
        QTRY_VERIFY(page->zdserver()->Connected());
        const int first = kit->server->lastSession();
        // Two full keep-alive periods pass, so a running timer would have sent a call by the count
        // at the end.
        kit->clock.advance(ZhiDaoServerClass::AliveMs * 2);
        QVERIFY(!page->zdserver()->keepingAlive());
        page->Hide();
        QVERIFY(!page->zdserver()->Connected());
        // The page's own state drops at once, but the server learns of it only through the socket.
        QTRY_VERIFY(!kit->server->sessions().contains(first));
        page->Show();
        QTRY_VERIFY(page->zdserver()->Connected());
        QTRY_COMPARE(page->txtMessages()->lineCount(), 2);  // a success line for each visit
        QVERIFY(kit->calls("alive").isEmpty());
    }

    // The page is never shown here, so nothing has connected it. The whole list is compared: the
    // notice must be the only line.
    void notConnectedKeepsTheText()
    {
        page->txtzdmessage()->setText("help");
        type("help");
        QTRY_COMPARE(lines(), QStringList{"<font color=\"#ff0000\">没有连接到指导员频道，无法在指导频道发言！</font>"});
        QCOMPARE(page->txtzdmessage()->text(), QString("help"));
    }
};

QTEST_MAIN(tst_GuidePage)
#include "tst_GuidePage.moc"
