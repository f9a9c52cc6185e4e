/*
 * Drives the lobby screen with canned web replies and checks what lies between a tap on a room and
 * the room screen, then quick join, which takes a shorter road. Each test sets its replies and the
 * player's state first, because a tap sends its request with whatever is in place at that moment.
 * tapRoom lists one room and taps it, waitForOutcome polls until the rules stop, and the test then
 * compares the boxes, the requests sent and the calls recorded in m_main. init and cleanup open
 * and close the lobby around each test, and the table rows of entryRules and quickJoin get the
 * same treatment.
 */
#include <QLineEdit>
#include <QtTest>

#include "LobbyRows.h"
#include "LobbyScreenFixture.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "lobby/RoomPassword.h"
#include "lobby/homephone.h"
#include "platform/ManualClock.h"
#include "room/RoomRecord.h"
#include "lobby/roomitem_shuping.h"
#include "skins/SkinButton.h"
#include "skins/SkinListView.h"

// The entry rules between a tapped room and the room screen, and quick join.
class tst_LobbyEntry : public QObject, protected LobbyScreenFixture {
    Q_OBJECT
private:
    // Looks among the lobby's descendants and skips prompts that are closed, so a prompt object
    // that still exists after its buttons were used does not count. Returns null when none is
    // open, which lets the wait macros poll it as a condition.
    RoomPassword* openPrompt() const
    {
        for (RoomPassword* p : m_lobby->findChildren<RoomPassword*>())
            if (p->isOpen())
                return p;
        return nullptr;
    }
    // Lists one room with the given range and password and taps it.
    void tapRoom(const QString& low, const QString& high, const QString& password)
    {
        // The reply has to be set before Show, which loads the list. The three arguments go into
        // the markup unescaped, so they must not contain characters such as < or &.
        m_env->web.setReply("ClientRoom.GetRoomsByVersion2016",
                            ("<NewDataSet><ds><ID>5</ID><RoomName>月夜房</RoomName><InSLevel>" + low
                             + "</InSLevel><InBLevel>" + high + "</InBLevel><Password>" + password
                             + "</Password><ServerIP>127.0.0.1</ServerIP></ds></NewDataSet>")
                                .toUtf8());
        m_lobby->Show();
        // The veil going down marks the end of loading; counting or tapping rows earlier would
        // race with the reply.
        QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000);
        QCOMPARE(m_lobby->roomgroup()->count(), 1);
        LobbyRows::tap(m_lobby, 0);
        // These checks run without a wait: the tap itself must put up the entering text and the
        // veil, before the server has answered the entry check.
        QCOMPARE(m_lobby->txtroomname()->text(), QString("正在进入房间【月夜房】"));
        QVERIFY(m_lobby->groupinroom()->isVisible());
        QVERIFY(!m_lobby->buzygroup()->isVisible());
    }
    // Waits until the entry rules stop: a box, a prompt or the room screen.
    void waitForOutcome()
    {
        // Polls for whichever comes first, so a caller must still check which outcome it got. In a
        // row with both a question and a password, it stops at the question.
        QTRY_VERIFY_WITH_TIMEOUT(m_env->lastAlert() || openPrompt() || !m_main->calls.isEmpty(), 20000);
    }

private slots:
    void init() { openLobby(/*lobbyShown=*/true); }
    void cleanup() { closeLobby(); }

    // Each row gives the server replies, the player's state, the room's limits and the scripted
    // answers, followed by the expected boxes and result. An empty answer or prompt means that
    // step must not be scripted, not that it is answered with nothing.
    void entryRules_data()
    {
        QTest::addColumn<QString>("checkReply");
        QTest::addColumn<QString>("userLevel");
        QTest::addColumn<QString>("ctk");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("answer");     // to the pass-card question: "yes", "no" or ""
        QTest::addColumn<QString>("passCards");  // reply of the pass-card request
        QTest::addColumn<QString>("prompt");     // "confirm:<text>", "cancel" or ""
        QTest::addColumn<QStringList>("alerts"); // every box shown, "title|message"
        QTest::addColumn<QString>("entered");    // password the room screen got, or "-" for none

        // Boxes are compared as title, a bar and message in one string, so these prefixes have to
        // match the form built in entryRules.
        const QString q = "提示|进入此房需要使用畅通卡，确定进入吗？";
        const QString sys = "系统提示|";
        // The demo player has level 7.
        QTest::newRow("blacklisted") << "0" << "0" << "未购买" << "1" << "99" << "" << "" << "" << ""
                                     << QStringList{sys + "对不起，你将此房间的房主拉入了黑名单，或被房主拉入了黑名单，"
                                                          "无法进入此房间，请刷新房间列表后重试！"}
                                     << "-";
        QTest::newRow("in range enters") << "1" << "0" << "未购买" << "1" << "99" << "" << "" << "" << ""
                                         << QStringList{} << "";
        // Of the replies used here only "0" refuses entry; "1" and an empty reply both let the
        // rules continue.
        QTest::newRow("empty check reply goes on") << "" << "0" << "未购买" << "1" << "99" << "" << "" << "" << ""
                                                   << QStringList{} << "";
        // Both bounds are inclusive: level 7 gets into a 7 to 20 room, and in the next row into a
        // 1 to 7 room, without a question.
        QTest::newRow("equal to lower bound") << "1" << "0" << "未购买" << "7" << "20" << "" << "" << "" << ""
                                              << QStringList{} << "";
        QTest::newRow("equal to upper bound") << "1" << "0" << "未购买" << "1" << "7" << "" << "" << "" << ""
                                              << QStringList{} << "";
        // Bounds that are text but no number do not hold the player back. Empty bounds behave
        // differently, see the row that has them.
        QTest::newRow("bound not a number") << "1" << "0" << "未购买" << "x" << "y" << "" << "" << "" << ""
                                            << QStringList{} << "";
        // Level 7 is below 10, so the question comes first. After "yes" the reply "2" is the
        // number of cards left; it is shown in the second box and the player enters.
        QTest::newRow("out of range, card spent")
            << "1" << "0" << "未购买" << "10" << "99" << "" << "yes" << "2" << ""
            << QStringList{q, sys + "你的等级本无法进入此房间，您使用了一张畅通卡进入，剩余[2]张畅通卡！"} << "";
        // A reply of "-1" means no card could be spent: the second box names the player's level
        // and the room screen is not opened.
        QTest::newRow("out of range, no card")
            << "1" << "0" << "未购买" << "10" << "99" << "" << "yes" << "-1" << ""
            << QStringList{q, sys + "您目前的等级为：7 无法进入选择的房间！如果想畅通无阻，请在道具商城购买畅通卡！"}
            << "-";
        // Here the level is above the range, 7 against 1 to 3. Only a reply that reads as -1
        // refuses, so "abc" is put into the message as it came and the player enters.
        QTest::newRow("out of range, card reply not a number")
            << "1" << "0" << "未购买" << "1" << "3" << "" << "yes" << "abc" << ""
            << QStringList{q, sys + "你的等级本无法进入此房间，您使用了一张畅通卡进入，剩余[abc]张畅通卡！"} << "";
        // A count of -1 with 40 zeros: past any number's length, it is no number either, not -1.
        const QString longCount = "-" + QString(40, '0') + "1";
        QTest::newRow("out of range, card reply too long to be a number")
            << "1" << "0" << "未购买" << "1" << "3" << "" << "yes" << longCount << ""
            << QStringList{q, sys + "你的等级本无法进入此房间，您使用了一张畅通卡进入，剩余[" + longCount + "]张畅通卡！"}
            << "";
        // Declining shows no further box, and entryRules also checks that no pass-card request was
        // sent.
        QTest::newRow("out of range, answered no") << "1" << "0" << "未购买" << "10" << "99" << "" << "no" << "" << ""
                                                   << QStringList{q} << "-";
        // Low and high are both empty here. That leads to the pass-card question, whereas "x" and
        // "y" above let the player straight in.
        QTest::newRow("empty upper bound") << "1" << "0" << "未购买" << "" << "" << "" << "no" << "" << ""
                                           << QStringList{q} << "-";
        // Grade 2 enters a 10 to 99 room at level 7 with no question, as long as the pass text is
        // the not-bought word rather than a date or nothing.
        QTest::newRow("grade 2 without pass") << "1" << "2" << "未购买" << "10" << "99" << "" << "" << "" << ""
                                              << QStringList{} << "";
        // A pass date in the future lifts the level limit by itself, here with grade 0.
        QTest::newRow("pass still valid") << "1" << "0" << "2099-01-01 00:00:00" << "10" << "99" << "" << "" << ""
                                          << "" << QStringList{} << "";
        // A date in the past brings the question back even for grade 2, so the pass text is
        // decisive before the grade can help.
        QTest::newRow("pass expired, grade 2") << "1" << "2" << "2001-01-01 00:00:00" << "10" << "99" << "" << "no"
                                               << "" << "" << QStringList{q} << "-";
        QTest::newRow("empty pass") << "1" << "2" << "" << "10" << "99" << "" << "no" << "" << "" << QStringList{q}
                                    << "-";
        // The typed text differs from the listed "888" on purpose: the lobby does not compare the
        // two, it hands "abc" on in the room record.
        QTest::newRow("password confirmed") << "1" << "0" << "未购买" << "1" << "99" << "888" << "" << ""
                                            << "confirm:abc" << QStringList{} << "abc";
        // A single space counts as a password, so the prompt opens. Confirming without typing
        // passes an empty password on, replacing the space.
        QTest::newRow("blank password asks too") << "1" << "0" << "未购买" << "1" << "99" << " " << "" << ""
                                                 << "confirm:" << QStringList{} << "";
        // Cancelling must leave the record's password at "888", which the "-" branch of entryRules
        // checks.
        QTest::newRow("password cancelled") << "1" << "0" << "未购买" << "1" << "99" << "888" << "" << ""
                                            << "cancel" << QStringList{} << "-";
        // Both obstacles in one entry: the card is spent first, and its box with 0 cards left
        // stays open while the prompt is answered.
        QTest::newRow("card spent, then password") << "1" << "0" << "未购买" << "10" << "99" << "888" << "yes" << "0"
                                                   << "confirm:z"
                                                   << QStringList{q, sys + "你的等级本无法进入此房间，您使用了一张畅通卡"
                                                                           "进入，剩余[0]张畅通卡！"}
                                                   << "z";
    }
    // Follows the same order as the entry itself: check request, pass-card question, password
    // prompt, result. Steps whose column is empty are skipped, and the final box comparison
    // catches a question that appeared unasked.
    void entryRules()
    {
        QFETCH(QString, checkReply);
        QFETCH(QString, userLevel);
        QFETCH(QString, ctk);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, password);
        QFETCH(QString, answer);
        QFETCH(QString, passCards);
        QFETCH(QString, prompt);
        QFETCH(QStringList, alerts);
        QFETCH(QString, entered);

        // Replies, grade and pass must all be in place before tapRoom, since the tap starts the
        // entry check at once.
        m_env->web.setReply("ClientUser.CheckInRoom", checkReply.toUtf8());
        m_env->web.setReply("ClientUserGrade.GetChangTong", passCards.toUtf8());
        GlobalObject::LoginUser()->setUserLevel(userLevel);
        GlobalObject::setCTK(ctk);
        tapRoom(low, high, password);
        // Holds the selected record from before the rules run, so that the end of the test can
        // check both its identity and whether its password was changed.
        const auto room = m_lobby->selectroom;
        QVERIFY(room);
        waitForOutcome();
        QVERIFY(m_env->requests("ClientUser.CheckInRoom").last().contains(
            "&method=ClientUser.CheckInRoom&uk=DEMOKEY0001&rid=5&t="));

        // The question is always the first expected box. Button 0 is yes and button 1 is no.
        if (!answer.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(m_env->lastAlert(), 20000);
            AlertShow* box = m_env->lastAlert();
            QCOMPARE(box->title() + "|" + box->message(), alerts.first());
            LobbyBackends::tap(answer == "yes" ? box->buttons().at(0) : box->buttons().at(1));
            if (answer == "yes") {
                // Waits for the box that reports the card reply, so every row answering "yes" has
                // to expect exactly one box after the question.
                QTRY_COMPARE_WITH_TIMEOUT(m_env->openAlerts().size(), 1, 20000);
                QVERIFY(m_env->requests("ClientUserGrade.GetChangTong").last().contains("&uk=DEMOKEY0001&rid=5&t="));
            }
        }
        // The prompt may open only after a card reply was handled, hence the wait of its own.
        if (!prompt.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(openPrompt(), 20000);
            RoomPassword* p = openPrompt();
            QCOMPARE(p->nameLabel()->text(), QString("月夜房"));
            // The lobby stays under the prompt, without its veil.
            QVERIFY(m_lobby->isVisible());
            QVERIFY(!m_lobby->groupinroom()->isVisible());
            if (prompt.startsWith("confirm:")) {
                // mid(8) cuts off "confirm:", which is 8 characters long: "confirm:abc" types abc
                // and "confirm:" types nothing. The echo mode is checked after typing so that the
                // input is known to stay hidden.
                QTest::keyClicks(p->txtpwd(), prompt.mid(8));
                QCOMPARE(p->txtpwd()->echoMode(), QLineEdit::Password);
                LobbyBackends::tap(p->confirmButton());
            } else {
                LobbyBackends::tap(p->cancelButton());
            }
            // No wait here: either button must close the prompt during the tap.
            QVERIFY(!openPrompt());
        }
        // Collects the requests up to a marker, so the last check can rely on an empty list
        // without waiting for a time to pass.
        const QList<QByteArray> passCardRequests = m_env->requestsBeforeMarker("ClientUserGrade.GetChangTong");
        // An answered question is closed by now and drops out of the expected list. For "yes" with
        // two boxes, mid(1) leaves the result box; for "no" with one box it leaves nothing;
        // without an answer the whole list must still be open.
        QCOMPARE(m_env->openAlerts(), alerts.mid(answer == "yes" ? 1 : (answer.isEmpty() ? 0 : 1)) + QStringList{});
        // "-" stands for not entered, which keeps it apart from an empty string, the expected
        // password of a room entered without one.
        if (entered == "-") {
            QVERIFY(!m_main->calls.contains("showRoom"));
            QVERIFY(m_lobby->isVisible());
            QCOMPARE(room->Password(), password);
        } else {
            // Comparing the whole call list also catches a second showRoom.
            QCOMPARE(m_main->calls, QStringList{"showRoom"});
            QVERIFY(m_main->room == room); // the list's own record, not a copy
            QCOMPARE(m_main->room->Password(), entered);
            QVERIFY(!m_lobby->isVisible());
        }
        // However the entry ends, refused, cancelled or entered, the veil must be down. Only an
        // unanswered question leaves it up.
        QVERIFY(!m_lobby->groupinroom()->isVisible());
        if (answer != "yes")
            QVERIFY(passCardRequests.isEmpty());
    }

    // A box that times out is neither yes nor no. Answering no takes the veil down, but here
    // nothing is answered, so the veil stays and no card is asked for.
    void unansweredQuestionLeavesTheVeil()
    {
        // The clock has to be in place before the box appears, so that the test decides when its
        // time runs out.
        ManualClock clock;
        m_env->web.setReply("ClientUser.CheckInRoom", "1");
        tapRoom("10", "99", "");
        QTRY_VERIFY_WITH_TIMEOUT(m_env->lastAlert(), 20000);
        // The box closes itself after 5 s without answering.
        AlertShow* box = m_env->lastAlert();
        // 4900 and 100 add up to the 5000 ms limit: still open just before it, closed on reaching
        // it.
        clock.advance(4900);
        QVERIFY(box->isOpen());
        clock.advance(100);
        QVERIFY(!box->isOpen());
        QVERIFY(m_env->requestsBeforeMarker("ClientUserGrade.GetChangTong").isEmpty());
        QVERIFY(m_lobby->groupinroom()->isVisible());
        QVERIFY(m_main->calls.isEmpty());
        // A room class button still loads, and takes the veil down.
        LobbyBackends::tap(m_lobby->button("btnsuoyou"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000);
    }

    // No pass date reads as "now"; whether the clock ticks between two readings must not decide
    // that it is still valid.
    void anEmptyPassIsNoPassHoweverTheClockMoves()
    {
        ManualClock clock;
        // Each reading moves the clock on, so two readings within one comparison differ. Code that
        // takes "now" twice would then see one of them as later than the other.
        clock.setStepPerReading(1);
        m_env->web.setReply("ClientUser.CheckInRoom", "1");
        // Grade 2 would enter without a question if the pass were the not-bought word, so the
        // question at the end comes from the empty pass.
        GlobalObject::LoginUser()->setUserLevel("2");
        GlobalObject::setCTK("");
        tapRoom("10", "99", "");
        waitForOutcome();
        QVERIFY(m_main->calls.isEmpty());
        QVERIFY(m_env->lastAlert());
        QCOMPARE(m_env->lastAlert()->message(), QString("进入此房需要使用畅通卡，确定进入吗？"));
    }

    // The user key and the room ID both carry characters that separate parameters. Sent raw, the
    // ID "5&uk=x y" would add a second uk to the request.
    void replyValuesAreEncodedInRequests()
    {
        m_env->web.setReply("ClientUser.CheckInRoom", "0");
        GlobalObject::setUserKey("K9&rid=1 中");
        // Sets the record directly and calls InRoom, as a list row is not needed to test the
        // request text.
        m_lobby->selectroom = std::make_shared<RoomRecord>(QJsonObject{{"ID", "5&uk=x y"}, {"RoomName", "r"}});
        m_lobby->InRoom();
        LobbyBackends::tap(m_lobby->button("btnkuaisujiaru"));
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientUser.CheckInRoom").size(), 1, 20000);
        // In the key & becomes %26, = becomes %3D, the space %20 and the Chinese character its
        // three UTF-8 bytes, %E4%B8%AD. The ID turns into 5%26uk%3Dx%20y.
        QVERIFY(m_env->requests("ClientUser.CheckInRoom").first().contains(
            "&uk=K9%26rid%3D1%20%E4%B8%AD&rid=5%26uk%3Dx%20y&t="));
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientRoom.AutoJoin").size(), 1, 20000);
        QVERIFY(m_env->requests("ClientRoom.AutoJoin").first().contains("&uk=K9%26rid%3D1%20%E4%B8%AD&t="));
    }

    // Taps row 499 of 1000 and follows it from the selection through the request to the painted
    // pixels, so an offset between what is drawn and what is hit would show.
    void tapOnAFarRowOfALongListEntersThatRoom()
    {
        QByteArray reply = "<NewDataSet>";
        for (int i = 0; i < 1000; ++i)
            reply += QString("<ds><ID>%1</ID><RoomName>房间%2</RoomName><AudioType>%3</AudioType><InSLevel>1</InSLevel>"
                             "<InBLevel>99</InBLevel><OnlineCount>3</OnlineCount><MaxUser>12</MaxUser><Step>%4</Step>"
                             "</ds>")
                         .arg(7000 + i)
                         .arg(i)
                         .arg(i % 2)
                         .arg(i % 3)
                         .toUtf8();
        m_env->web.setReply("ClientRoom.GetRoomsByVersion2016", reply + "</NewDataSet>");
        // Refusing the entry keeps the lobby visible, which the pixel checks below need; these
        // rooms are in range and have no password, so any other reply would open the room screen.
        m_env->web.setReply("ClientUser.CheckInRoom", "0");
        m_lobby->Show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000);
        SkinListView* list = m_lobby->roomgroup();
        QCOMPARE(list->count(), 1000);
        // Rows are painted, not built: the list holds no widget per room.
        QVERIFY(list->viewport()->findChildren<QWidget*>().isEmpty());

        LobbyRows::tap(m_lobby, 499);
        // The list's own selection and the lobby's selectitem are separate values and have to
        // agree on the row.
        QCOMPARE(list->selectedIndex(), 499);
        QCOMPARE(m_lobby->selectitem.row(), 499);
        QCOMPARE(m_lobby->txtroomname()->text(), QString("正在进入房间【房间499】"));
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientUser.CheckInRoom").size(), 1, 20000);
        // Room IDs start at 7000, so row 499 must ask for 7499.
        QVERIFY(m_env->requests("ClientUser.CheckInRoom").first().contains("&rid=7499&t="));
        QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000);

        // What the finger hit is drawn there: the tapped room with the selection's border, its
        // neighbour with the plain one.
        const QRect box = list->visualRect(list->model()->index(499, 0));
        // The whole row has to lie inside the viewport, or the sampled points would miss the
        // grabbed image.
        QVERIFY(list->viewport()->rect().contains(box));
        const QImage rows = list->viewport()->grab().toImage();
        // Samples 3 pixels in from the left edge at half height, where the border runs; the mask
        // drops the alpha byte.
        QCOMPARE(rows.pixelColor(box.left() + 3, box.center().y()).rgb() & 0xFFFFFF, 0x9AADC0u);
        const QRect above = list->visualRect(list->model()->index(498, 0));
        QCOMPARE(rows.pixelColor(above.left() + 3, above.center().y()).rgb() & 0xFFFFFF, 0x666666u);
        const roomitem_shuping shown = LobbyRows::shown(m_lobby, 499);
        QCOMPARE(shown.labelroomname().text(), QString("房间499"));
        // The Step of row 499 is 499 % 3 = 1, which the status label shows as day 1.
        QCOMPARE(shown.labelstatus().text(), QString("第1天"));
        int nameInk = 0;
        // The label's geometry is relative to its row, so it is moved by the row's position and
        // clipped to the row before pixels are read.
        const QRect name = shown.labelroomname().geometry().translated(box.topLeft()).intersected(box);
        for (int y = name.top(); y <= name.bottom(); ++y)
            for (int x = name.left(); x < name.left() + 4 * shown.labelroomname().fontSize(); ++x)
                nameInk += (rows.pixelColor(x, y).rgb() & 0xFFFFFF) == 0xFFFFFFu;
        // Counts pure white pixels over a width of four characters. More than 20 shows that the
        // name was really painted, without depending on exact glyph shapes.
        QVERIFY2(nameInk > 20, qPrintable(QString::number(nameInk)));
        rows.save(QDir::temp().filePath("lobby-long-list.png"));
    }

    void tapOffTheRowsEntersTheSelectedRoom()
    {
        // The refusal keeps the player in the lobby with the room still selected, the state the
        // second tap needs.
        m_env->web.setReply("ClientUser.CheckInRoom", "0");
        tapRoom("1", "99", "");
        QTRY_COMPARE_WITH_TIMEOUT(m_env->openAlerts().size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000);
        // Below the only row, inside the list.
        QWidget* space = m_lobby->roomgroup()->viewport();
        const QPoint below(space->width() / 2, space->height() - 20);
        // Proves that the point misses the only row, and the next check that no child widget would
        // take the click instead.
        QVERIFY(!m_lobby->roomgroup()->visualRect(m_lobby->roomgroup()->model()->index(0, 0)).contains(below));
        QCOMPARE(space->childAt(below), nullptr);
        QTest::mouseClick(space, Qt::LeftButton, {}, below);
        QCOMPARE(m_lobby->txtroomname()->text(), QString("正在进入房间【月夜房】"));
        // A second check request shows that the tap on empty space entered the selected room
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientUser.CheckInRoom").size(), 2, 20000);
    }

    // The counterpart of the test above: the list is loaded but no row was tapped, so the same
    // click must send nothing and raise no veil.
    void tapOffTheRowsWithoutSelectionDoesNothing()
    {
        m_lobby->Show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000);
        QWidget* space = m_lobby->roomgroup()->viewport();
        QTest::mouseClick(space, Qt::LeftButton, {}, QPoint(space->width() / 2, space->height() - 20));
        QVERIFY(m_env->requestsBeforeMarker("ClientUser.CheckInRoom").isEmpty());
        QVERIFY(!m_lobby->groupinroom()->isVisible());
    }

    void quickJoin_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QString>("roomId");
        // Only an empty reply tells the player that no room is free. A reply without a room row,
        // or one that is not XML, ends silently in the lobby.
        QTest::newRow("nothing free") << QByteArray() << QStringList{"系统提示|暂时没有满足条件的房间，请稍后重试"} << "";
        QTest::newRow("a room") << QByteArray("<NewDataSet><ds><ID>2</ID><Password>pw</Password><CreateID>9</CreateID>"
                                              "</ds></NewDataSet>")
                                << QStringList{} << "2";
        QTest::newRow("no row") << QByteArray("<NewDataSet/>") << QStringList{} << "";
        QTest::newRow("not xml") << QByteArray("error") << QStringList{} << "";
    }
    // Quick join goes from the reply straight to the room screen: the password in the reply is
    // used without a prompt, and no entry check is sent.
    void quickJoin()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, alerts);
        QFETCH(QString, roomId);
        m_env->web.setReply("ClientRoom.AutoJoin", reply);
        m_lobby->show();
        LobbyBackends::tap(m_lobby->button("btnkuaisujiaru"));
        // Unlike a tap on a room, quick join raises no veil while its request is on the way.
        QVERIFY(!m_lobby->groupinroom()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientRoom.AutoJoin").size(), 1, 20000);
        QVERIFY(m_env->requests("ClientRoom.AutoJoin").first().contains("&method=ClientRoom.AutoJoin&uk=DEMOKEY0001&t="));
        if (!roomId.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_main->calls, QStringList{"showRoom"}, 20000);
            QCOMPARE(m_main->room->ID(), roomId);
            QVERIFY(m_main->room->AutoJoin());
            QCOMPARE(m_main->room->Password(), QString("pw"));
            // CreateID survives here as text, so the record is read from the whole row and not cut
            // down to the list's columns.
            QCOMPARE(m_main->room->value("CreateID"), QJsonValue("9"));
            QVERIFY(!m_lobby->isVisible());
        } else {
            m_env->web.requestsBeforeMarker();  // the reply has been read
            QVERIFY(m_main->calls.isEmpty());
            QVERIFY(m_lobby->isVisible());
        }
        QCOMPARE(m_env->openAlerts(), alerts);
        QVERIFY(m_env->requestsBeforeMarker("ClientUser.CheckInRoom").isEmpty());
    }

    void systemPanelButton()
    {
        m_lobby->show();
        LobbyBackends::tap(m_lobby->button("btnyou"));
        QCOMPARE(m_main->calls, QStringList{"showSystemPanel:"});
    }

    void renderPasswordPrompt()
    {
        m_env->web.setReply("ClientUser.CheckInRoom", "1");
        tapRoom("1", "99", "888");
        QTRY_VERIFY_WITH_TIMEOUT(openPrompt(), 20000);
        // The prompt points at the tapped row, below it.
        const QRect rowBox = LobbyRows::box(m_lobby, 0);
        // Allows the prompt to overlap the row by up to 20 pixels.
        QVERIFY(openPrompt()->y() >= rowBox.bottom() - 20);
        // A strip 1 pixel wide and 40 high under the row's centre must meet the prompt, so it has
        // to sit close below the row and reach its middle.
        QVERIFY(openPrompt()->geometry().intersects(QRect(rowBox.center().x(), rowBox.bottom(), 1, 40)));
        openPrompt()->setRoomName("新名字");
        QCOMPARE(openPrompt()->nameLabel()->text(), QString("新名字"));
        // Puts the listed name back so that the saved picture shows the tapped room. The picture
        // is for looking at; nothing compares it.
        openPrompt()->setRoomName("月夜房");
        m_env->window.grab().save(QDir::temp().filePath("lobby-password.png"));
    }
};

QTEST_MAIN(tst_LobbyEntry)
#include "tst_LobbyEntry.moc"
