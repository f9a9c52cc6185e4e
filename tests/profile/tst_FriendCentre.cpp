/*
 * Plays a player's taps on the friend panel over the lobby and checks what is painted, which
 * alerts open and which requests leave. init() builds a fresh lobby, panel, fake web service and
 * fake RTMP server for each run and loads default replies; a test that needs another reply sets it
 * before the action that fetches it. openFriends() then loads the list, select() picks a row and a
 * button tap starts the action. Network results arrive through the event loop and are waited for
 * with the QTRY macros, while alerts opened by the tap itself are compared at once.
 */
#include <QLineEdit>
#include <QtTest>

#include "FakeRtmpServer.h"
#include "LobbyFixture.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "lobby/RoomPassword.h"
#include "lobby/homephone.h"
#include "lobby/mianban.h"
#include "platform/ManualClock.h"
#include "profile/FriendRow.h"
#include "profile/FriendRowDelegate.h"
#include "profile/XmlRows.h"
#include "profile/friend_.h"
#include "room/RoomRecord.h"
#include "skins/SkinButton.h"
#include "skins/SkinListView.h"
#include "skins/SkinRadioButton.h"

namespace {

// A null state leaves the element out and an empty string writes an empty one, which the list
// treats differently. The user id is the row id with a 2 in front, so id 2 is user 22 and a test
// can tell which of the two a request carries.
QByteArray friendRow(const char* id, const char* nick, const char* state, const char* room)
{
    QByteArray row = QByteArray("<friendtable><id>") + id + "</id><userid>2" + id + "</userid><nickname>" + nick
                     + "</nickname>";
    if (state)
        row += QByteArray("<state>") + state + "</state>";
    return row + "<roomid>" + room + "</roomid></friendtable>";
}

// Listed as: 随房 (room 12), 五号 (room 5), 大厅 (in the lobby), 离线 (offline).
const QByteArray Friends = "<NewDataSet>" + friendRow("1", "离线", "", "0") + friendRow("2", "大厅", "大厅", "0")
                           + friendRow("3", "五号", "房间五", "5") + friendRow("4", "随房", "私房", "12")
                           + "</NewDataSet>";
// Positions in the sorted list, not in the reply. Friends holds ids 1 to 4 and the list shows them
// as 4, 3, 2, 1, so InLobby is position 2 with id 2, and Offline is position 3 with id 1.
enum Row { InRoom12, InRoom5, InLobby, Offline };

QByteArray roomRow(const char* id, const char* password)
{
    return QByteArray("<NewDataSet><ds><ID>") + id + "</ID><RoomName>好友房</RoomName><InSLevel>1</InSLevel>"
           "<InBLevel>99</InBLevel><MaxUser>12</MaxUser><Password>" + password + "</Password></ds></NewDataSet>";
}

} // namespace

// The friend centre in the system panel over the lobby: its lists, its buttons and its actions.
class tst_FriendCentre : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    std::unique_ptr<LobbyFirstView> m_main;
    std::unique_ptr<FakeRtmpServer> m_rtmp;
    // Both are deleted by hand in cleanup(), while the window they were built on still exists.
    homephone* m_lobby = nullptr;
    mianban* m_panel = nullptr;

    friend_* centre() const { return m_panel->comfriend(); }
    SkinListView* list() const { return centre()->listFriends(); }
    QList<QByteArray> requests(const QByteArray& method) const { return m_env->requests(method); }
    // The buttons a finger finds where they stand.
    QStringList shownButtons() const
    {
        QStringList ids;
        // The labels come back in this order, and buttonsByTabAndPlace_data() lists its
        // expectations the same way.
        for (const char* id : {"btnyaoqing", "btngensui", "btnshanchuhaoyou", "btntongyi", "btnjujue",
                               "btnshanchuheimingdan"}) {
            SkinButton* b = centre()->button(id);
            if (!b->isVisible())
                continue;
            const QPoint at = b->mapTo(&m_env->window, b->rect().center());
            // childAt() gives the innermost widget at the point, which may be a child of the
            // button, so the walk climbs the parents until it meets the button. If something else
            // covers the button, the climb starts there and the label is left out.
            for (QWidget* w = m_env->window.childAt(at); w; w = w->parentWidget())
                if (w == b)
                    ids << b->label();
        }
        return ids;
    }
    // The row as the list paints it now (its item, box and selected state).
    FriendRow* shown(int row) const
    {
        const QModelIndex index = list()->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.rect = list()->visualRect(index);
        if (list()->selectedIndex() == row)
            option.state |= QStyle::State_Selected;
        return centre()->rowRenderer()->row(option, index);
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << shown(i)->label()->text();
        return texts;
    }
    // Waits for the exact row count and then for the busy indicator to go, so that later taps meet
    // a finished list. A wait that times out records the failure and leaves this helper, not the
    // test that called it.
    void openFriends(int rows)
    {
        m_panel->Show("haoyou");
        QTRY_COMPARE(list()->count(), rows);
        QTRY_VERIFY(!centre()->groupbusy()->isVisible());
    }
    // Scrolls the row into sight and taps its middle.
    void select(int row)
    {
        const QModelIndex index = list()->model()->index(row, 0);
        // Scrolling has to come first, because visualRect() answers in viewport coordinates that
        // move with the scroll position; the middle of a row out of sight would lie outside the
        // viewport.
        list()->scrollTo(index);
        const QPoint middle = list()->visualRect(index).center();
        QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, middle);
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, middle);
    }

private slots:
    void init()
    {
        // The factory first: the sign-in state that the set-up makes makes the one client.
        GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
        m_env = std::make_unique<LobbyBackends>();
        m_env->web.setReply("ClientFriend.GetFriends", Friends);
        // The second id holds an escaped ampersand. It is parsed as a&b, and the reject row of
        // answersAndBlacklist_data() expects it in the request as a%26b.
        m_env->web.setReply("ClientFriend.GetApplys",
                            "<NewDataSet><ds><ID>11</ID><SendNickName>女巫</SendNickName></ds>"
                            "<ds><ID>a&amp;b</ID><SendNickName>白痴</SendNickName></ds></NewDataSet>");
        m_env->web.setReply("ClientFriend.GetHeiMingDan",
                            "<NewDataSet><friendtable><userid>301</userid><id>21</id><nickname>捣蛋鬼</nickname>"
                            "</friendtable></NewDataSet>");
        m_env->web.setReply("ClientUser.CheckInRoom", "1");
        m_rtmp = std::make_unique<FakeRtmpServer>();
        // The port is known only once the server listens, so the address is set after this and
        // before invite() connects.
        QVERIFY(m_rtmp->listen());
        GlobalObject::setDaLaBaServer(QString("127.0.0.1:%1").arg(m_rtmp->port()));
        GlobalObject::LoginUser()->setID(10001);
        GlobalObject::LoginUser()->setNickName("月下");
        m_main = std::make_unique<LobbyFirstView>(&m_env->window);
        m_lobby = new homephone(m_main.get(), &m_env->window);
        m_lobby->setGeometry(0, 0, 640, 960);
        m_main->home = m_lobby;
        m_panel = m_main->addSystemPanel(m_env->window);
        m_env->window.show();
    }
    void cleanup()
    {
        // The panel and the lobby go first, while the view, the global state and the window still
        // exist. The global state is torn down before the RTMP server goes, and m_env comes last
        // because it holds the window.
        delete m_panel;
        delete m_lobby;
        GlobalObject::tearDown();
        m_main.reset();
        m_rtmp.reset();
        m_env.reset();
    }

    // Online friends move to the front, the latest in the reply first, and offline ones keep their
    // order behind them. A has no state element, counts as online and is shown with empty
    // brackets; B and D have an empty one, count as offline and show the bare nickname. So A, B,
    // C, D becomes C, A, B, D.
    void onlineFriendsComeFirst()
    {
        m_env->web.setReply("ClientFriend.GetFriends",
                            "<NewDataSet>" + friendRow("1", "A", nullptr, "0") + friendRow("2", "B", "", "0")
                                + friendRow("3", "C", "大厅", "0") + friendRow("4", "D", "", "0") + "</NewDataSet>");
        openFriends(4);
        QCOMPARE(rowTexts(), QStringList({"C(大厅)", "A()", "B", "D"}));
        QCOMPARE(shown(0)->label()->color(), quint32(0xFF0000));
        QCOMPARE(shown(2)->label()->color(), quint32(0x000000));
        select(0);
        const QRect first = list()->visualRect(list()->model()->index(0, 0));
        // A point near the row's corner meets the background rather than the nickname. It is
        // mapped to the window because the whole window is grabbed.
        const QPoint inFirst = list()->viewport()->mapTo(&m_env->window, first.topLeft() + QPoint(3, 3));
        const QImage picture = m_env->window.grab().toImage();
        picture.save(QDir::temp().filePath("profile-friends.png"));
        QCOMPARE(picture.pixelColor(inFirst), QColor(0x7F, 0xCE, 0xFF));
    }

    // More rows than the cap, then markup that is not even well-formed: the list takes the cap's
    // worth and reads no further, and it keeps no widget per row: a tap on the last row, scrolled
    // into sight, finds the list itself, which paints that row selected.
    void aLongListIsCutAndKeepsNoRowWidgets()
    {
        // The fillers have no state element and count as online, so 末行 with its empty one stays
        // behind them. After MaxRows - 1 fillers it is the last row that fits, and 过界 is the first
        // beyond the cap.
        m_env->web.setReply("ClientFriend.GetFriends",
                            "<NewDataSet>" + QByteArray("<friendtable/>").repeated(XmlRows::MaxRows - 1)
                                + friendRow("9", "末行", "", "0") + friendRow("10", "过界", "", "0") + "</wrong>");
        openFriends(XmlRows::MaxRows);
        const int last = XmlRows::MaxRows - 1;
        QCOMPARE(shown(last)->label()->text(), QString("末行"));
        QVERIFY(list()->findChildren<FriendRow*>().isEmpty());
        select(last);
        QCOMPARE(list()->selectedIndex(), last);
        const QRect box = list()->visualRect(list()->model()->index(last, 0));
        QVERIFY(list()->viewport()->rect().contains(box));
        const QPoint inRow = box.topLeft() + QPoint(3, 3);
        QCOMPARE(m_env->window.childAt(list()->viewport()->mapTo(&m_env->window, inRow)), list()->viewport());
        QCOMPARE(list()->viewport()->grab().toImage().pixelColor(inRow), QColor(0x7F, 0xCE, 0xFF));
        LobbyBackends::tap(centre()->button("btnshanchuhaoyou"));
        QCOMPARE(m_env->lastAlert()->message(), QString("确定要删除[末行]吗？"));
    }

    // The current room decides the first button on the friends tab: follow without a room, invite
    // with one.
    void buttonsByTabAndPlace_data()
    {
        QTest::addColumn<bool>("inRoom");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("friends from the lobby") << false << "rbonline" << QStringList({"跟随", "删除"});
        QTest::newRow("friends from a room") << true << "rbonline" << QStringList({"邀请", "删除"});
        QTest::newRow("applications") << true << "rbapply" << QStringList({"同意", "拒绝"});
        QTest::newRow("blacklist") << false << "rbheimingdan" << QStringList{"删除"};
    }
    void buttonsByTabAndPlace()
    {
        QFETCH(bool, inRoom);
        QFETCH(QString, tab);
        QVERIFY(shownButtons().isEmpty());
        if (inRoom)
            GlobalObject::setCurrentRoom(std::make_shared<RoomRecord>(QJsonObject{{"ID", "7"}}));
        openFriends(4);
        LobbyBackends::tap(centre()->tab(tab));
        QTRY_VERIFY(!centre()->groupbusy()->isVisible());
        QFETCH(QStringList, shown);
        // The busy indicator may not have appeared yet just after the tap, so the buttons
        // themselves are waited for too.
        QTRY_COMPARE(shownButtons(), shown);
    }

    // Alerts are written as title|message. A friend in the lobby can be invited; one who is
    // offline or in a room is refused with a message of its own, and then no call may reach the
    // RTMP server.
    void invite_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<bool>("invited");
        QTest::newRow("offline") << int(Offline) << QStringList{"系统提示|不能邀请离线玩家！"} << false;
        QTest::newRow("in room 5") << int(InRoom5) << QStringList{"系统提示|只能邀请在大厅的玩家！"} << false;
        // The loudspeaker client confirms; the room's name comes from the room screen, which this
        // fixture does not have.
        QTest::newRow("in the lobby") << int(InLobby) << QStringList{"系统提示|已邀请好友[大厅]加入游戏房间[]"} << true;
    }
    void invite()
    {
        QFETCH(int, row);
        QFETCH(QStringList, alerts);
        QFETCH(bool, invited);
        // The invitation travels over this connection, so it is brought up before the tap, and the
        // call count below needs a session to look into.
        GlobalObject::dlbserver()->Connect();
        QTRY_COMPARE(GlobalObject::dlbserver()->state, QString("Success"));
        GlobalObject::setCurrentRoom(std::make_shared<RoomRecord>(QJsonObject{{"ID", "7"}, {"RoomName", "我的房"}}));
        openFriends(4);
        select(row);
        LobbyBackends::tap(centre()->button("btnyaoqing"));
        QCOMPARE(m_env->openAlerts(), alerts);
        auto yaoqing = [this] {
            int calls = 0;
            for (const auto& call : m_rtmp->session(m_rtmp->lastSession())->calls)
                calls += call.name == "YaoQing";
            return calls;
        };
        QTRY_COMPARE(yaoqing(), invited ? 1 : 0);
        // The second argument is the user id, not the row id: the friend in the lobby has id 2,
        // which friendRow() turns into user 22.
        if (invited)
            QCOMPARE(m_rtmp->session(m_rtmp->lastSession())->calls.last().args.at(1).toInt(), 22);
    }

    void followIntoARoom()
    {
        // Only room 12 gets a room row and other ids get an empty reply, so a request for the
        // wrong room could not lead to showRoom.
        m_env->web.setAnswer("ClientRoom.GetRoomInfo", [](const FakeRequest& r) {
            return r.query("roomid") == "12" ? roomRow("12", "") : QByteArray();
        });
        m_lobby->show();
        openFriends(4);
        select(InRoom12);
        LobbyBackends::tap(centre()->button("btngensui"));
        QTRY_COMPARE(m_main->calls, QStringList{"showRoom"});
        // Read only after showRoom, since first() needs a list that is not empty. The closing
        // ampersand keeps 12 from matching a longer number such as 120.
        QVERIFY2(requests("ClientRoom.GetRoomInfo").first().contains("&uk=DEMOKEY0001&roomid=12&"),
                 requests("ClientRoom.GetRoomInfo").first());
        QVERIFY(requests("ClientUser.CheckInRoom").first().contains("&rid=12&"));
        QCOMPARE(m_main->room->value("ID").toString(), QString("12"));
        QVERIFY(!centre()->isVisible());
        QVERIFY(m_panel->isVisible());
    }

    void followingNeedsARoom()
    {
        openFriends(4);
        for (int row : {int(InLobby), int(Offline)}) {
            select(row);
            LobbyBackends::tap(centre()->button("btngensui"));
        }
        QCOMPARE(m_env->openAlerts(), QStringList({"|玩家在大厅或离线，无需跟随！", "|玩家在大厅或离线，无需跟随！"}));
        // A reply without a room row enters nothing.
        m_env->web.setReply("ClientRoom.GetRoomInfo", "<NewDataSet></NewDataSet>");
        select(InRoom5);
        LobbyBackends::tap(centre()->button("btngensui"));
        // A total of one also shows that the two refused taps asked for no room.
        QTRY_COMPARE(requests("ClientRoom.GetRoomInfo").size(), 1);
        // A missing request proves something only once those already under way have arrived, so
        // the requests are read up to an order marker.
        QVERIFY(m_env->requestsBeforeMarker("ClientUser.CheckInRoom").isEmpty());
        QVERIFY(centre()->isVisible());
    }

    void followIntoAPasswordRoomRightAfterSignIn()
    {
        m_env->web.setReply("ClientRoom.GetRoomInfo", roomRow("12", "888"));
        m_lobby->show();
        // No room is selected in the lobby yet, so following has to work from the friend's room
        // alone.
        QVERIFY(!m_lobby->selectitem.isValid());
        openFriends(4);
        select(InRoom12);
        LobbyBackends::tap(centre()->button("btngensui"));
        RoomPassword* prompt = nullptr;
        // The prompt may not exist until the room reply has arrived, so each try looks it up
        // afresh and checks for null before calling isOpen().
        QTRY_VERIFY((prompt = m_env->window.findChild<RoomPassword*>()) && prompt->isOpen());
        // It opens above the system panel, where a finger reaches its field.
        QWidget* found = m_env->window.childAt(prompt->txtpwd()->mapTo(&m_env->window, prompt->txtpwd()->rect().center()));
        QCOMPARE(found, static_cast<QWidget*>(prompt->txtpwd()));
        m_env->window.grab().save(QDir::temp().filePath("profile-follow-password.png"));
        QTest::keyClicks(prompt->txtpwd(), "888");
        LobbyBackends::tap(prompt->confirmButton());
        QTRY_COMPARE(m_main->calls, QStringList{"showRoom"});
        QCOMPARE(m_main->room->value("Password").toString(), QString("888"));
    }

    void deleteAFriend_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("deletes");
        QTest::newRow("no") << "no" << 0;
        QTest::newRow("left to close") << "" << 0;
        QTest::newRow("yes") << "yes" << 1;
    }
    void deleteAFriend()
    {
        QFETCH(QString, answer);
        QFETCH(int, deletes);
        // Stands in for real time before the question opens, so its closing time is reached by
        // advance() without waiting.
        ManualClock clock;
        openFriends(4);
        select(InLobby);
        LobbyBackends::tap(centre()->button("btnshanchuhaoyou"));
        AlertShow* box = m_env->lastAlert();
        QCOMPARE(box->title() + "|" + box->message(), QString("提示|确定要删除[大厅]吗？"));
        // A box left alone closes within 6000 ms, and that must count as a no. Otherwise the first
        // button is yes and the second no.
        if (answer.isEmpty())
            clock.advance(6000);
        else
            LobbyBackends::tap(box->buttons().at(answer == "yes" ? 0 : 1));
        // A delete is followed by a reload, so yes gives 1 + 1 = 2 list requests and no leaves the
        // one from opening. Once the reload is seen, the delete request before it has been
        // recorded too.
        QTRY_COMPARE(requests("ClientFriend.GetFriends").size(), 1 + deletes);
        QCOMPARE(requests("ClientFriend.ShanChu").size(), deletes);
        if (deletes)
            QVERIFY(requests("ClientFriend.ShanChu").first().contains("&id=2&"));
    }

    // The sent text is matched right after "&method=", so it starts with the method name.
    // Accepting is type 1 and rejecting type 2, and the blacklist entry goes by its id 21, not by
    // its user id 301.
    void answersAndBlacklist_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("reloaded");
        QTest::newRow("accept") << "rbapply" << "btntongyi" << 0 << QByteArray("ClientFriend.DoApply&uk=DEMOKEY0001&id=11&type=1&")
                                << QByteArray("ClientFriend.GetApplys");
        QTest::newRow("reject, id encoded") << "rbapply" << "btnjujue" << 1
                                            << QByteArray("ClientFriend.DoApply&uk=DEMOKEY0001&id=a%26b&type=2&")
                                            << QByteArray("ClientFriend.GetApplys");
        QTest::newRow("blacklist") << "rbheimingdan" << "btnshanchuheimingdan" << 0
                                   << QByteArray("ClientFriend.ShanChuHeiMingDan&uk=DEMOKEY0001&id=21&")
                                   << QByteArray("ClientFriend.GetHeiMingDan");
    }
    void answersAndBlacklist()
    {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, reloaded);
        openFriends(4);
        LobbyBackends::tap(centre()->tab(tab));
        QTRY_COMPARE(requests(reloaded).size(), 1);
        QTRY_VERIFY(!centre()->groupbusy()->isVisible());
        select(row);
        LobbyBackends::tap(centre()->button(button));
        // Unlike deleting a friend, these actions go out without a question.
        QVERIFY(m_env->openAlerts().isEmpty());
        QTRY_COMPARE(requests(reloaded).size(), 2);
        bool found = false;
        for (const QByteArray& line : m_env->web.requestLines())
            found = found || line.contains("&method=" + sent);
        QVERIFY2(found, sent);
        // The reload clears the selection.
        QTRY_VERIFY(!centre()->groupbusy()->isVisible());
        QCOMPARE(list()->selectedIndex(), -1);
    }

    void nothingHappensWithoutASelection()
    {
        GlobalObject::setCurrentRoom(std::make_shared<RoomRecord>(QJsonObject{{"ID", "7"}}));
        openFriends(4);
        const qsizetype before = m_env->web.requestLines().size();
        // click() is called directly because four of these six buttons are not on show on the
        // friends tab from a room, where a tap could not reach them.
        for (const char* id : {"btnyaoqing", "btngensui", "btnshanchuhaoyou", "btntongyi", "btnjujue",
                               "btnshanchuheimingdan"})
            centre()->button(id)->click();
        QCOMPARE(m_env->web.requestsBeforeMarker().size(), before);
        QVERIFY(m_env->openAlerts().isEmpty());
    }
};

QTEST_MAIN(tst_FriendCentre)
#include "tst_FriendCentre.moc"
