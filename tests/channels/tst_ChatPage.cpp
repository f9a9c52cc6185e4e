#include <QLineEdit>

#include "ChannelPageKit.h"
#include "channels/ChatServerClass.h"
#include "channels/chat.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"

namespace {
AmfValue str(const char* s)
{
    return AmfValue::string(QString::fromUtf8(s));
}
AmfValue line(const char* user, const char* text)
{
    return AmfValue::object({{"user", str(user)}, {"text", str(text)}});
}
} // namespace

// The chat room page and its client against the fake chat service.
class tst_ChatPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ChannelPageKit> kit;
    // Comes from the kit; cleanup() clears it before the kit is destroyed, so it does not outlive
    // what it was made with.
    chat* page = nullptr;

    // Newest line first. Cases read value(0) rather than [0], because it gives an empty string
    // while no line has come yet and so can be polled.
    QStringList lines() const { return page->txtMessages()->lines(); }
    void type(const QString& text) { ChannelPageKit::type(page->txtzdmessage(), text); }
    void open()
    {
        page->Show();
        // A failed wait is recorded and returns from open() alone; the calling case still runs on.
        QTRY_VERIFY(page->zdserver()->Connected());
    }

private slots:
    void init()
    {
        kit = std::make_unique<ChannelPageKit>();
        page = kit->makeTalkPage<chat>();
    }
    void cleanup()
    {
        page = nullptr;
        kit.reset();
    }

    void opensSendsAndShowsOwnLines()
    {
        open();
        // The order of the connect arguments is part of the protocol: a fixed word, the user key,
        // then the IP address.
        QVERIFY(kit->last()->connectArgs == AmfList({str("yskucsgvjdf"), str("UK-1"), str("10.0.0.7")}));
        QCOMPARE(kit->last()->app, QString("chatserver"));
        QTRY_COMPARE(lines().value(0),
                     QString("<font color=\"#ff0000\">成功连接到聊天室，请文明聊天、拒绝场外，否则，后果自负！</font>"));
        type("hi");
        QTRY_COMPARE(kit->calls("Post").size(), 1);
        QVERIFY(kit->calls("Post")[0].args == AmfList{AmfValue::object({{"text", str("hi")}})});
        QVERIFY(page->txtzdmessage()->text().isEmpty());
        // The service relays it under the sender's nickname: the own colour.
        kit->talk->addMember("UK-1", {"小明", 0, {}});
        // Before this entry the service knows no nickname for UK-1 and would relay the key itself,
        // as sendResults() sees in "UK-1：hi". So a second line is needed to see the own colour.
        type("again");
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#33ccff\">小明</font>：again"));
        kit->server->callClient(kit->server->lastSession(), "onposting", {line("Bob", "yo")});
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#FF9900\">Bob</font>：yo"));
        // The empty input field can be seen: its inside is drawn light.
        QLineEdit* input = page->txtzdmessage();
        const QImage shot = kit->window.grab().toImage();
        // Six pixels from the right edge at half height keeps clear of text at the left. The point
        // is mapped to the window because the picture is taken of the whole window.
        const QPoint inside = input->mapTo(&kit->window, QPoint(input->width() - 6, input->height() / 2));
        QVERIFY(QColor(shot.pixel(inside)).lightness() > 200);
        AppTestKit::save(kit->window, "chat-page");
    }

    void notConnectedKeepsTheText()
    {
        // open() is left out on purpose: the text must stay in the field so that the player can
        // send it later, unlike after a send that went through.
        page->txtzdmessage()->setText("hello");
        QTest::mouseClick(page->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(lines(), QStringList{"<font color=\"#ff0000\">没有连接到聊天室，无法在聊天室发言！</font>"});
        QCOMPARE(page->txtzdmessage()->text(), QString("hello"));
        // Goes past the page to the client, which has a message of its own. The exact list also
        // proves that the button click above raised no alert.
        page->zdserver()->SendMessage("x");
        QCOMPARE(kit->alerts, QStringList{"由于暂未连接到聊天室，无法聊天，请从新打开聊天室重试！"});
    }

    // An empty text stands for a line the service took. Two codes share one sentence with
    // different waits: 1800 gives 4 seconds, -3 gives 5.
    void sendResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1800: wait 4") << 1800 << "系统提示：聊天室5秒发送一条消息！需等待4秒";
        QTest::newRow("0 accepted") << 0 << QString();
        QTest::newRow("-1 refused") << -1 << "系统提示：你发送的消息违反聊天室规定，发送失败！";
        QTest::newRow("-2 no charm") << -2 << "系统提示：魅力不足，无法聊天！";
        QTest::newRow("-3: wait 5") << -3 << "系统提示：聊天室5秒发送一条消息！需等待5秒";
    }
    void sendResults()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        kit->talk->setPostResult("chatserver", code);
        open();
        // The welcome line is the first; waiting for it here makes the next one, relayed or
        // refused, number two in both branches.
        QTRY_COMPARE(page->txtMessages()->lineCount(), 1);
        type("hi");
        QTRY_COMPARE(kit->calls("Post").size(), 1);
        if (text.isEmpty()) {
            QTRY_COMPARE(page->txtMessages()->lineCount(), 2);  // the relayed line only
            QVERIFY(page->txtMessages()->toPlainText().startsWith("UK-1：hi"));
        } else {
            QTRY_COMPARE(page->txtMessages()->lineCount(), 2);
            QVERIFY2(page->txtMessages()->toPlainText().startsWith(text), qPrintable(page->txtMessages()->toPlainText()));
        }
    }

    void guildRoom()
    {
        // A member with a nickname but no guild, which is the case the page has to turn down and
        // answer by checking the public room again.
        kit->talk->addMember("UK-1", {"小明", 0, {}});
        open();
        QTest::mouseClick(page->rbgh(), Qt::LeftButton);
        QTRY_COMPARE(kit->alerts, QStringList{"您没有加入任何公会，无法切换到公会聊天室！"});
        QVERIFY(page->rbgg()->isChecked());

        kit->talk->addMember("UK-1", {"小明", 0, "狼族"});
        QTest::mouseClick(page->rbgh(), Qt::LeftButton);
        QTRY_COMPARE(lines().value(0), QString("您切换到了公会聊天室！"));
        QVERIFY(page->rbgh()->isChecked());
        const int id = kit->server->lastSession();
        // Both pushes travel in order on one session, so once the guild line shows, the public one
        // before it has been handled and its absence means it was left out.
        kit->server->callClient(id, "onposting", {line("路人", "public")});
        kit->server->callClient(id, "onGHPost", {line("会长", "guild")});
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#FF9900\">会长</font>：guild"));
        QVERIFY(!page->txtMessages()->toPlainText().contains("public"));
        type("to the guild");
        QTRY_COMPARE(kit->calls("GHPost").size(), 1);
        QVERIFY(kit->calls("Post").isEmpty());
        // Leaving and coming back keeps the room, and the tab says so.
        page->Hide();
        page->Show();
        QVERIFY(page->rbgh()->isChecked());
        // Still the one connection from open(): hiding and showing the page neither dropped it nor
        // made another.
        QCOMPARE(kit->server->connectionsBeforeMarker(), 1);
        // Back to the public room: a notice at once and the call, no answer awaited.
        QTest::mouseClick(page->rbgg(), Qt::LeftButton);
        QTRY_COMPARE(lines().value(0), QString("您切换到了公共聊天室！"));
        QTRY_COMPARE(kit->calls("InGG").size(), 1);
        QCOMPARE(page->zdserver()->pindao(), 0);
    }

    void administratorLines()
    {
        kit->talk->setBanList({"a", "b"});
        open();
        type("FengLST|k1|x");
        QTRY_COMPARE(kit->calls("Post").size(), 1);
        // Only the part between the first two bars becomes the argument, so "FengLST|k1|x" calls
        // with "k1". The whole text is also posted as an ordinary line, which the next check
        // holds.
        QVERIFY(kit->calls("FengLTS").value(0).args == AmfList{str("k1")});
        QVERIFY(kit->calls("Post")[0].args == AmfList{AmfValue::object({{"text", str("FengLST|k1|x")}})});
        QTRY_COMPARE(kit->alerts, QStringList{"封聊天室成功！"});
        type("JieFengLST|k2");
        QTRY_COMPARE(kit->alerts.size(), 2);
        QCOMPARE(kit->alerts[1], QString("解封聊天室成功！"));
        QVERIFY(kit->calls("JieFengLTS").value(0).args == AmfList{str("k2")});
        type("FengList");
        const QString b = "<font color=\"#FF9900\">封号：</font>：b";
        const QString a = "<font color=\"#FF9900\">封号：</font>：a";
        QTRY_VERIFY(lines().contains(a));
        // The list {"a", "b"} goes on one line at a time and each new line lands on top, so "b"
        // ends directly above "a".
        QCOMPARE(lines().indexOf(b) + 1, lines().indexOf(a));  // two lines, "b" on top
        // The leading space keeps this from matching the command. It is the fourth Post, after the
        // three commands that were posted too, while FengList stays at one call.
        type(" FengList");  // only chat
        QTRY_COMPARE(kit->calls("Post").size(), 4);
        QCOMPARE(kit->calls("FengList").size(), 1);
    }

    // A null reason gets the general text, while a reason the page does not know, "x", shows
    // nothing at all.
    void refusals_data()
    {
        QTest::addColumn<AmfValue>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("feng") << str("feng") << "由于您违反聊天室规定，被管理员禁止进入聊天死，如有疑问请联系客服人员！";
        QTest::newRow("noip") << str("noip") << "由于您的账号登陆IP发生了变化，无法连接到聊天室，请从新登陆游戏后进入！";
        QTest::newRow("none") << AmfValue::null() << "由于您的账号出现异常，无法连接到聊天室，请从新登陆游戏后进入！";
        QTest::newRow("x") << str("x") << QString();
    }
    void refusals()
    {
        QFETCH(AmfValue, reason);
        QFETCH(QString, text);
        kit->talk->setRefusal("chatserver", reason);
        // Not open(), which would wait for a connection that never comes.
        page->Show();
        QTRY_COMPARE(page->zdserver()->state, QString("Rejected"));
        // Lines reach the page later than the state changes. With none waiting, the empty list of
        // the "x" row means that no line was made.
        QTRY_COMPARE(page->txtMessages()->waitingLines(), 0);
        QCOMPARE(lines(), text.isEmpty() ? QStringList() : QStringList{text});
    }

    void hostilePushesAreText()
    {
        open();
        const int id = kit->server->lastSession();
        // Sent ahead of the real line, so that line showing up proves the unknown call did not
        // stop the channel.
        kit->server->callClient(id, "ReLogin", {});  // not a call of this channel
        kit->server->callClient(id, "onposting",
                                {AmfValue::object({{"user", str("<b>Bob</b>")}, {"text", str("a<img src=http://h/x")}})});
        // The nickname loses its tags, while the text keeps its "<" as an entity and so reads as
        // typed.
        QTRY_COMPARE(lines().value(0), QString("<font color=\"#FF9900\">Bob</font>：a&lt;img src=http://h/x"));
        QVERIFY(page->txtMessages()->toPlainText().startsWith("Bob：a<img src=http://h/x"));
        QCOMPARE(page->txtMessages()->refusedResources(), 0);
        QVERIFY(page->zdserver()->Connected());
    }

    void closeCodesEndTheConnection()
    {
        open();
        kit->server->callClient(kit->server->lastSession(), "onclose", {AmfValue::integer(1)});
        QTRY_COMPARE(page->zdserver()->state, QString("Closed"));
        QCOMPARE(kit->alerts, QStringList{"您由于违反聊天室规定，已被管理员禁止聊天！"});
        // A full minute on the kit's clock gives any retry time to run; only showing the page
        // again connects.
        kit->clock.advance(60000);
        QCOMPARE(kit->server->connectionsBeforeMarker(), 1);  // nothing reconnects by itself
        page->Show();
        QTRY_VERIFY(page->zdserver()->Connected());
    }
};

QTEST_MAIN(tst_ChatPage)
#include "tst_ChatPage.moc"
