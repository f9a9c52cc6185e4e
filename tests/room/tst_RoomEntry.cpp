// Entering a room: the refusals, the full-room rule, and the snapshot that builds the table.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "RoomTestKit.h"
#include "platform/Timer.h"

using namespace RoomTestKit;

// Each test gets a fresh screen and a fake server from the kit, and tryEnter plays one entry: the
// room asks with INROOM and the server answers with a refusal word or a snapshot. The tests then
// read the room's state, its controls, both logs, the recorded prompts and the commands that
// arrived at the server. Anything that influences the entry, such as user counts, replaced
// operations or signal spies, has to be set up before tryEnter.
class tst_RoomEntry : public QObject, private Screen {
    Q_OBJECT

    // Shows a room whose server answers INROOM with `reply`; waits until the screen has acted on
    // the reply: entered, told the player why not, or left.
    void tryEnter(const QJsonValue& reply, const QJsonObject& more = {})
    {
        showRoom(reply, more);
        // The request must have arrived before the outcome is judged: a room that is not yet
        // visible would already meet the last condition of the next wait.
        QTRY_VERIFY(server->received().size() >= 1);
        // Any one of the four signs ends the wait. The last is needed for a full room that gives
        // no text at all: it writes no line and shows no prompt, it only disappears.
        QTRY_VERIFY(countLine(room->publicLog(), enteredLine) == 1 || !prompts.alerts.isEmpty() ||
                    !prompts.shows.isEmpty() || !room->isVisible());
    }

private slots:
    // Qt Test runs this before every test and every data row, so no row inherits the room or
    // server of another. If open fails here, the test body is skipped.
    void init() { QVERIFY(open()); }
    void cleanup() { close(); }

    // The viewer is in the room without a seat, since the second argument of seat is 0. That is
    // why the ready button shows and the stand-up button does not.
    void waitingRoomSnapshot()
    {
        QJsonObject snap = snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0), seat(20002, 3)});
        // These fields are set by hand so that each can be followed into the room record below;
        // CurrentFayan, for example, is read back as FaYanUser.
        snap["LastMoon"] = "paoliu";
        snap["YesNo"] = false;
        snap["CunZhangDead"] = true;
        snap["CurrentFayan"] = 3;
        snap["Status"] = 4;
        tryEnter(snap, {{"Protect", "True"}});
        const RoomState& s = room->state();
        QCOMPARE(s.roomusers.size(), 3);
        // The list keeps the order in which the snapshot gave the players: index 2 is 20002, who
        // sits on seat 3.
        QCOMPARE(s.roomusers.at(2).value("UserID").toInt(), 20002);
        QVERIFY(s.UserInfo);
        QCOMPARE(s.UserInfo->value("UserID").toInt(), viewerId);
        // The state keeps the viewer's id as text, while the player entries hold it as a number.
        QCOMPARE(s.UserID, QStringLiteral("10001"));
        const RoomRecord& r = *s.RoomInfo;
        QCOMPARE(r.Step(), 0);
        QCOMPARE(r.Status(), 4);
        QCOMPARE(r.LastMoon(), QStringLiteral("paoliu"));
        QCOMPARE(r.YesNo(), false);
        QCOMPARE(r.CunZhangDead(), true);
        QCOMPARE(r.FaYanUser(), 3);
        QCOMPARE(s.starttime, QDateTime(QDate(2026, 12, 16), QTime(20, 0)));
        QCOMPARE(GlobalObject::CurrentRoom(), s.RoomInfo);
        RoomControls& c = room->controls();
        QVERIFY(shown(c.btnReady));
        QVERIFY(!shown(c.btnQiLi));
        QVERIFY(!shown(c.btnTuoGuan));
        QVERIFY(shown(c.btnOutMaster));
        QVERIFY(c.txtmessage->isEnabled() && c.btnSend->isEnabled());
        QCOMPARE(c.txtRoomName->text(), QStringLiteral("测试房间"));
        // The timer is tested for existence first, because rooms without an idle exit never create
        // one.
        QVERIFY(room->autoexittimer && room->autoexittimer->running());
        QCOMPARE(room->autoexittimer->delay(), 60000);
        QCOMPARE(room->publicLog()->lines().first(), enteredLine);
        // Entering by itself sends nothing more; READY follows on its own only with AutoJoin, as
        // the quick join test shows.
        QCOMPARE(sentSoFar(*room, *server), QStringList{"INROOM"});
        // The picture is only for looking at. Its result is not checked, so the test does not
        // depend on the temporary folder.
        room->grab().save(QDir::temp().filePath("roomproto-waiting.png"));
    }

    // With seat 4 instead of 0 the two buttons change places: ready is hidden and standing up is
    // offered.
    void seatedViewerMayStandUp()
    {
        tryEnter(snapshot(QJsonArray{seat(viewerId, 4)}), {{"RtID", "4"}});
        QVERIFY(!shown(room->controls().btnReady));
        QVERIFY(shown(room->controls().btnQiLi));
        QVERIFY(!shown(room->controls().btnOutMaster));
        QVERIFY(!room->autoexittimer); // rooms of type 4 have no idle exit
    }

    void quickJoinTakesASeat()
    {
        tryEnter(snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)}), {{"AutoJoin", true}});
        // tryEnter waits for the first message only, so the READY that follows needs its own wait
        // before index 1 may be read.
        QTRY_COMPARE(server->received().size(), 2);
        const FakeRoomFrame& ready = server->received().at(1);
        QCOMPARE(ready.command(), QStringLiteral("READY"));
        QCOMPARE(ready.message.value("data"), QJsonValue("10001"));
        // The default of -1 keeps a missing index from passing as a number.
        QCOMPARE(ready.message.value("index").toInt(-1), 1);
        QVERIFY(!shown(room->controls().btnReady));
    }

    // Every refusal word ends the same way and differs only in its alert. A word the room does not
    // know falls back to the text for ERROR.
    void refusals_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("alert");
        QTest::newRow("HADIN") << "HADIN" << "系统检测到您的账号已经进入到此房间了，无法重复进入！";
        QTest::newRow("IP") << "IP" << "系统检测到有与您IP一样的玩家在此房间游戏，同一IP不能进入同一个房间游戏，请换房间游戏！";
        QTest::newRow("ERRORPWD") << "ERRORPWD" << "房间密码错误，无法进入房间！";
        QTest::newRow("HMD") << "HMD" << "对不起，你将此房间的房主拉入了黑名单，或被房主拉入了黑名单，无法进入此房间，请刷新房间列表后重试！";
        QTest::newRow("ERROR") << "ERROR" << "获取房间信息失败，请重试！";
        QTest::newRow("unknown word") << "WHAT" << "获取房间信息失败，请重试！";
    }
    void refusals()
    {
        QFETCH(QString, word);
        QFETCH(QString, alert);
        // The spies exist before the entry starts, since a spy does not see signals emitted
        // earlier.
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        tryEnter(word);
        QTRY_COMPARE(hall.size(), 1);
        QCOMPARE(prompts.alerts, QStringList{alert});
        // The room closes its link after CLOSE: once the server sees the end, all has come.
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(server->commands(), (QStringList{"INROOM", "CLOSE"}));
        QCOMPARE(server->received().last().message.value("data"), QJsonValue(""));
        QVERIFY(room->isHidden());
        // A refused entry leaves no room record behind. The lost-connection line must stay out
        // too, because the room closed the link itself.
        QVERIFY(!room->state().RoomInfo);
        QCOMPARE(countLine(room->publicLog(), lostLine), 0);
    }

    // NOUSER is the refusal that does not leave: the link is closed without a CLOSE command, no
    // return to the hall is requested, and the screen stays up so that a refresh can try again.
    void noUserKeepsTheScreen()
    {
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        room->show();
        tryEnter("NOUSER");
        QTRY_COMPARE(prompts.alerts, QStringList{"会员不存在"});
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(hall.size(), 0);
        QVERIFY(room->isVisible());
        QVERIFY(!room->oSocket()->connected());
        QCOMPARE(server->commands(), QStringList{"INROOM"});
        QCOMPARE(countLine(room->publicLog(), lostLine), 0);
        // A refresh tries again.
        room->DoRefreshRoom();
        // The server's list still holds the first attempt, so the refresh shows up as a second
        // INROOM.
        QTRY_COMPARE(server->commands(), (QStringList{"INROOM", "INROOM"}));
    }

    // A warning needs both a high count and a high share of the games played, and is considered
    // only for VIPs. 25 and 12 out of 100 games are 25% and 12%, so both texts come; out of 300
    // they are about 8% and 4%, so neither does.
    void fullRoom_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("heiMai");
        QTest::addColumn<int>("yanSi");
        QTest::addColumn<QString>("zcs");
        QTest::addColumn<int>("texts"); // 0 none, 1 not VIP, 2 silence king, 4 drowning king (or-ed)
        QTest::newRow("not VIP") << "0" << 25 << 12 << "100" << 1;
        QTest::newRow("VIP, both kings") << "2" << 25 << 12 << "100" << 6;
        QTest::newRow("VIP, below the rates") << "2" << 25 << 12 << "300" << 0;
        // With no games there is no share to work out, yet 20 counts must still bring the warning.
        QTest::newRow("VIP, no games played") << "1" << 20 << 0 << "0" << 2;
        // 19 and 9 out of 20 games are large shares, but the counts themselves are too small, so
        // no text is shown.
        QTest::newRow("VIP, too few counts") << "1" << 19 << 9 << "20" << 0;
    }
    void fullRoom()
    {
        QFETCH(QString, level);
        QFETCH(int, heiMai);
        QFETCH(int, yanSi);
        QFETCH(QString, zcs);
        QFETCH(int, texts);
        User* user = GlobalObject::LoginUser();
        user->setUserLevel(level);
        user->setHeiMai(heiMai);
        user->setYanSi(yanSi);
        user->setZCS(zcs);
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        tryEnter("MAX");
        QTRY_COMPARE(hall.size(), 1);
        QStringList expected;
        // The texts are added in the order they must appear, and each bit stands for one: 6 is 2
        // and 4, both king warnings. With 0 the list stays empty and the room returns to the hall
        // silently.
        if (texts & 1)
            expected << "房间人数已满，您不是VIP会员，无法进入！";
        if (texts & 2)
            expected << "由于您的黑麦次数超过20次，并且黑麦率超过10%，被系统判定为黑麦王，在房间里无法享受VIP待遇！如果黑麦率超过20%将无法加入游戏！请到道具商城购买黑麦清除卡！";
        if (texts & 4)
            expected << "由于您的淹死次数超过10次，并且淹死率超过10%，被系统判定为淹死王，在房间里无法享受VIP待遇！如果淹死率超过20%将无法加入游戏！请到道具商城购买淹死清除卡！";
        QCOMPARE(prompts.shows, expected);
        QVERIFY(prompts.alerts.isEmpty());
    }

    // The same counts do not keep a player out when there is room; the warnings are written to the
    // team log instead. The newest line comes first, so the silence warning at index 1 was written
    // before the drowning one at index 0.
    void kingWarningsGoToTheTeamLog()
    {
        GlobalObject::LoginUser()->setHeiMai(25);
        GlobalObject::LoginUser()->setYanSi(12);
        tryEnter(snapshot(QJsonArray{seat(viewerId, 0)}));
        const QStringList team = room->teamLog()->lines();
        QCOMPARE(team.size(), 2);
        QVERIFY(team.at(1).startsWith("<font color=\"#ff0000\">由于您的黑麦次数超过20次"));
        QVERIFY(team.at(0).startsWith("<font color=\"ffff00\">由于您的淹死次数超过10次"));
    }

    void versionNoticesAndVoice_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("notice");
        QTest::newRow("12-seat simple") << "30" << "0" << "精简模式房间";
        QTest::newRow("12-seat fun") << "50" << "1" << "欢简版房间";
        QTest::newRow("ordinary voice room") << "1" << "1" << "";
    }
    void versionNoticesAndVoice()
    {
        QFETCH(QString, version);
        QFETCH(QString, audio);
        QFETCH(QString, notice);
        QStringList voice;
        // The replaced operation only notes its arguments, so no voice connection is attempted,
        // and an empty list proves that it was not called.
        room->operations().StartConnect = [&](const QString& host, const QString& number) { voice << host << number; };
        tryEnter(snapshot(QJsonArray{seat(viewerId, 0)}),
              {{"RoomVersion", version}, {"AudioType", audio}, {"FMSServer", "voice.example"}});
        const QStringList lines = room->publicLog()->lines();
        // A version notice is written after the entered line and so stands above it; without one
        // the entered line is on top.
        if (notice.isEmpty()) {
            QCOMPARE(lines.first(), enteredLine);
        } else {
            QVERIFY(lines.first().contains(notice));
            QCOMPARE(lines.at(1), enteredLine);
        }
        const bool voiceRoom = audio == "1";
        QCOMPARE(!room->controls().btnTestVideo->isHidden(), voiceRoom);
        // A voice room must connect exactly once, with the host from FMSServer followed by the
        // room's id. With audio type 0 nothing is connected and the test button stays hidden.
        const QStringList expected = voiceRoom ? QStringList{"voice.example", room->state().RoomInfo->ID()} : QStringList{};
        QCOMPARE(voice, expected);
    }

    // The viewer sits on seat 4 and the last snapshot argument names seat 4 as the speaker, so the
    // entry must hand the turn straight back: the prompt, the end button and an open text field.
    // Identity 1 gives the name on the label, and CH is carried over into chahua.
    void runningGameResumesTheViewersTurn()
    {
        QJsonObject own = seat(viewerId, 4, 1);
        own["CH"] = true;
        tryEnter(snapshot(QJsonArray{seat(20001, 1, 5), own}, 2, 3, 4), {{"RoomVersion", "5"}});
        RoomControls& c = room->controls();
        QCOMPARE(room->publicLog()->lines().first(), QStringLiteral("现在该你发言，请发言！"));
        QVERIFY(shown(c.btnEndFayan));
        QVERIFY(c.txtmessage->isEnabled() && c.btnSend->isEnabled());
        QVERIFY(shown(c.btnTouXiang) && shown(c.btnZiBao) && shown(c.btnTuoGuan) && shown(c.btnMoon));
        QCOMPARE(c.lbIdentity->text(), QStringLiteral("狼人"));
        QVERIFY(room->state().chahua);
        QVERIFY(!room->state().hadfayan);
        QVERIFY(!room->autoexittimer);
    }

    // The speaker is now seat 1 while the viewer sits on 4, so typing stays locked and there is no
    // turn to end. Surrender remains available, but with identity 10 the ZiBao button is hidden.
    void runningGameOfAnotherSpeaker()
    {
        tryEnter(snapshot(QJsonArray{seat(20001, 1, 5), seat(viewerId, 4, 10)}, 2, 3, 1));
        RoomControls& c = room->controls();
        QVERIFY(!shown(c.btnEndFayan));
        QVERIFY(!c.txtmessage->isEnabled() && !c.btnSend->isEnabled());
        QVERIFY(shown(c.btnTouXiang) && !shown(c.btnZiBao) && !shown(c.btnMoon));
        QCOMPARE(c.lbIdentity->text(), QStringLiteral("混血儿"));
    }

    // Whether the card uses up the night depends on the viewer's sex: paoliu does so for a male
    // and not for a female, while wuhui does so for a female.
    void newMoonCardMarksTheNightAsDone_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("male");
        QTest::addColumn<bool>("hadaction");
        QTest::newRow("paoliu, male") << "paoliu" << true << true;
        QTest::newRow("paoliu, female") << "paoliu" << false << false;
        QTest::newRow("wuhui, female") << "wuhui" << false << true;
    }
    void newMoonCardMarksTheNightAsDone()
    {
        QFETCH(QString, card);
        QFETCH(bool, male);
        QFETCH(bool, hadaction);
        int moons = 0;
        room->operations().ShowMoon = [&] { ++moons; };
        QJsonObject own = seat(viewerId, 2, 5);
        // The sex is read from the nested User object, with true for male, so the seat entry needs
        // this extra level.
        own["User"] = QJsonObject{{"Sex", male}};
        QJsonObject snap = snapshot(QJsonArray{own}, 1, 1);
        snap["LastMoon"] = card;
        tryEnter(snap, {{"RoomVersion", "8"}});
        // The card is shown once in every row, also in the one where the viewer may still act.
        QCOMPARE(moons, 1);
        QCOMPARE(room->state().hadaction, hadaction);
    }
};

QTEST_MAIN(tst_RoomEntry)
#include "tst_RoomEntry.moc"
