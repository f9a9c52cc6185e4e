// The room's voice connection against the fake RTMP service: when it is opened, what its events
// write on the table, reconnection while the room is up, rejection, leaving; the microphone list of
// the side panel; and the checks before a microphone test is asked for.
#include "VoiceTable.h"
#include "platform/SharedObject.h"
#include "room/RoomMicTest.h"

using namespace VoiceTable;

namespace {

// The viewer stands (seat 0) and one other player sits on seat 2. No step, status or speaker is
// passed, so the tests that use this start with no speech under way.
QJsonObject waiting()
{
    return snapshot(QJsonArray {named(seat(viewerId, 0), "月下独行"), named(seat(20002, 2), "二号")});
}

// A game in the speech phase (status 3) with seat `speaker` speaking; the viewer sits on `own`.
QJsonObject speechOf(int speaker, int own)
{
    // Seats 7 and 2 are taken by the other players, so `own` must be a different number. `speaker`
    // may name a seat that nobody holds, such as 9, which is how the empty-seat case is made.
    return snapshot(QJsonArray {named(seat(viewerId, own), "月下独行"), named(seat(20007, 7), "七号"),
                        named(seat(20002, 2), "二号")},
        2, 3, speaker);
}

// The stream names the client published and played on the voice server, as "app/stream".
QStringList streams(const FakeRtmpServer& voice, bool published)
{
    // Names are gathered over all sessions the server holds, without sorting or removing
    // duplicates. Comparing with a list of one therefore also proves that no second session
    // carries the same stream.
    QStringList names;
    for (int id : voice.sessions()) {
        const FakeRtmpServer::Session* s = voice.session(id);
        names += published ? s->publishing.values() : s->playing.values();
    }
    return names;
}

} // namespace

// Where a test must show that something did not happen, it opens a marker connection or sends a
// marker and looks at what came before it, instead of waiting for a fixed time. The voice state
// read through GameAudio is static and belongs to no single table.
class tst_RoomVoice : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row. The test microphones are set through
    // static calls, so without it one row's devices would still be there in the next.
    void cleanup() { Microphone::clearTestSources(); }

    void voiceRoomConnectsTextRoomDoesNot_data()
    {
        QTest::addColumn<bool>("voiceRoom");
        QTest::newRow("voice room") << true;
        QTest::newRow("text room") << false;
    }
    // A voice room must open exactly the link described by the room: address, application and
    // connect arguments. A text room must open none and must not offer the microphone test.
    void voiceRoomConnectsTextRoomDoesNot()
    {
        QFETCH(bool, voiceRoom);
        VoiceRoomTable t;
        QVERIFY(voiceRoom ? t.enterVoice(waiting()) : t.enter(waiting()));
        if (!voiceRoom) {
            // A stray voice link would have been opened before a marker connection made now.
            QCOMPARE(t.voice.connectionsBeforeMarker(), 0);
            QVERIFY(!onTop(*t.room, t.c().btnTestVideo));
            QVERIFY(!GameAudio::Connection());
            return;
        }
        QVERIFY(t.voiceConnected());
        const FakeRtmpServer::Session* s = t.voice.session(t.voice.lastSession());
        QVERIFY(s);
        QCOMPARE(
            s->tcUrl, QStringLiteral("rtmp://127.0.0.1:%1/quorvelvideo/%2").arg(t.voice.port()).arg(t.roomNumber()));
        // The application name keeps both parts, the fixed one and the room number, so each room
        // is an application of its own on the voice server and stream names need to be unique only
        // within a room.
        QCOMPARE(s->app, "quorvelvideo/" + t.roomNumber());
        QCOMPARE(int(s->connectArgs.size()), 2);
        QCOMPARE(s->connectArgs[0].toString(), QStringLiteral("xyqogwuwwbx"));
        QVERIFY(s->connectArgs[1].isNull());
        // Status 2 is the value after an accepted connect. Other tests here meet -1 after a loss
        // or a rejection and 3 after a stream event.
        QCOMPARE(GameAudio::ConnectionStatus(), 2);
        QVERIFY(onTop(*t.room, t.c().btnTestVideo));
        QCOMPARE(t.c().btnTestVideo->text(), QStringLiteral("试麦"));
    }

    // The room number is percent-encoded into a single path segment: in "1/../x?y" each slash
    // becomes %2F and the question mark %3F, while the dots stay. Left as they are, the slashes
    // would add path levels and the question mark would begin a query.
    void roomNumberCannotLeaveItsApplication()
    {
        QCOMPARE(RoomVoice::address("10.0.0.1", "12"), QStringLiteral("rtmp://10.0.0.1/quorvelvideo/12"));
        QCOMPARE(
            RoomVoice::address("10.0.0.1", "1/../x?y"), QStringLiteral("rtmp://10.0.0.1/quorvelvideo/1%2F..%2Fx%3Fy"));
    }

    // An empty line means that the event writes nothing to the public log. This holds for a known
    // code without a message as well as for a code the room does not know.
    void streamEventsWriteTheirLines_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("publish start") << "NetStream.Publish.Start"
                                       << "<font color=\"#ffff00\">开始发布语音，请说话！</font>";
        QTest::newRow("play start") << "NetStream.Play.Start"
                                    << "开始接受语音信息！";
        QTest::newRow("publish idle") << "NetStream.Publish.Idle"
                                      << "语音发布失败！";
        QTest::newRow("play failed") << "NetStream.Play.Failed"
                                     << "接受语音失败！";
        QTest::newRow("bandwidth") << "NetStream.Play.InsufficientBW"
                                   << "带宽不足，可能无法正常接收语音！";
        QTest::newRow("unpublished") << "NetStream.Unpublish.Success"
                                     << "";
        QTest::newRow("unknown") << "NetStream.Something"
                                 << "";
    }
    void streamEventsWriteTheirLines()
    {
        QFETCH(QString, code);
        QFETCH(QString, line);
        VoiceRoomTable t;
        // The table is entered as a text room on purpose. The event is handed straight to
        // OnStream(), so no voice link adds lines of its own to the log.
        QVERIFY(t.enter(waiting()));
        const QStringList before = t.room->publicLog()->lines();
        t.room->voice().OnStream(AmfValue::object({{"code", AmfValue::string(code)}}));
        // The status becomes 3 for each code in the table, the unknown one included, so it says
        // that a stream event came in and not that the stream works.
        QCOMPARE(GameAudio::ConnectionStatus(), 3);
        QStringList added = t.room->publicLog()->lines();
        // Removes one copy per earlier line, not all equal ones. If the log held A before and
        // holds A, A now, one A is left over and counts as added.
        for (const QString& old : before)
            added.removeOne(old);
        QCOMPARE(added, line.isEmpty() ? QStringList() : QStringList {line});
    }

    // Falling back to the first microphone raises its gain from 50 to 80, and the slider shows 80.
    // A microphone found by its stored name keeps its gain, here 35. A stored number is not taken
    // as an index: 1 still selects entry 0.
    void microphoneList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QList<int>>("gains");
        // Every microphone starts at gain 50; the second is turned to 35 beforehand.
        const QStringList three {"甲麦", "乙麦", "丙麦"};
        QTest::newRow("nothing stored") << three << QJsonValue(QJsonValue::Undefined) << 0 << 80
                                        << QList<int> {80, 35, 50};
        QTest::newRow("second of three") << three << QJsonValue("乙麦") << 1 << 35 << QList<int> {50, 35, 50};
        QTest::newRow("stored one gone") << three << QJsonValue("旧麦") << 0 << 80 << QList<int> {80, 35, 50};
        QTest::newRow("stored as a number") << three << QJsonValue(1) << 0 << 80 << QList<int> {80, 35, 50};
        QTest::newRow("no microphone") << QStringList() << QJsonValue("乙麦") << -1 << 0 << QList<int> {};
    }
    void microphoneList()
    {
        QFETCH(QStringList, names);
        QFETCH(QJsonValue, stored);
        QFETCH(int, index);
        QFETCH(int, slider);
        QFETCH(QList<int>, gains);
        VoiceRoomTable t;
        QList<Microphone::TestSource> sources;
        for (const QString& name : names)
            sources.append({name, 440, QString(), false});
        Microphone::setTestSources(sources);
        // Only lists with a second entry have a microphone at index 1. The gain is set before the
        // room is entered, because entering is what reads it into the slider.
        if (names.size() > 1)
            Microphone::getMicrophone(1)->setGain(35);
        if (!stored.isUndefined())
            GlobalObject::GlobalSO()->setValue("mic", stored);
        // The slider starts at 0, so a value of 80 or 35 must have been written by entering the
        // room. Without a microphone it stays at 0.
        t.c().micyinliang->setValue(0);
        QVERIFY(t.enterVoice(waiting()));
        QCOMPARE(t.c().miclist->count(), names.size());
        QCOMPARE(t.c().miclist->currentIndex(), index);
        QCOMPARE(t.c().micyinliang->value(), slider);
        // All gains are compared, not just the selected one, to show that choosing a microphone
        // leaves the others untouched.
        for (int i = 0; i < gains.size(); ++i)
            QCOMPARE(Microphone::getMicrophone(i)->gain(), gains[i]);
    }

    // With the link up, the missing device is the only obstacle. The player gets one alert, no
    // microphone name is stored for the next visit, and the room server is not asked for a test.
    void startingTheTestWithoutAMicrophoneStoresNothing()
    {
        VoiceRoomTable t;
        Microphone::setTestSources({});
        QVERIFY(t.enterVoice(waiting()));
        QVERIFY(t.voiceConnected());
        QTest::mouseClick(t.c().btnTestVideo, Qt::LeftButton);
        QTest::mouseClick(t.c()._roomphone_Button21, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, QStringList {"没有选择的麦克风设备！"});
        QVERIFY(GlobalObject::GlobalSO()->value("mic").isUndefined());
        QCOMPARE(t.sentSoFar(), QStringList{});
    }

    // The stream name is "stream" plus the player's id, not the seat: seat 7 is held by 20007 and
    // gives stream20007. When the speaking seat is the viewer's own, the client publishes instead
    // of playing.
    void joiningASpeechUnderWay_data()
    {
        QTest::addColumn<int>("speaker");
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QString>("published");
        QTest::newRow("seat 7 speaks") << 7 << 3 << "stream20007"
                                       << "";
        QTest::newRow("own speech") << 3 << 3 << ""
                                    << "stream10001";
        QTest::newRow("empty seat speaks") << 9 << 3 << ""
                                           << "";
    }
    void joiningASpeechUnderWay()
    {
        QFETCH(int, speaker);
        QFETCH(int, own);
        QFETCH(QString, played);
        QFETCH(QString, published);
        VoiceRoomTable t;
        Microphone::setTestSources({{"Tone", 440, QString(), false}});
        QVERIFY(t.enterVoice(speechOf(speaker, own)));
        QVERIFY(t.voiceConnected());
        const QString app = "quorvelvideo/" + t.roomNumber() + "/";
        if (!played.isEmpty())
            QTRY_COMPARE(streams(t.voice, false), QStringList {app + played});
        if (!published.isEmpty())
            QTRY_COMPARE(streams(t.voice, true), QStringList {app + published});
        // With no stream expected there is nothing to wait for. The calls that arrived before a
        // marker on the same session are read instead, and neither play nor publish may be among
        // them.
        if (played.isEmpty() && published.isEmpty()) {
            for (const FakeRtmpServer::Call& call : t.voice.callsBeforeMarker(t.voice.lastSession()))
                QVERIFY2(call.name != "play" && call.name != "publish", qPrintable(call.name));
            QVERIFY(streams(t.voice, false).isEmpty() && streams(t.voice, true).isEmpty());
        }
    }

    void droppedVoiceReconnectsOnlyWhileTheRoomIsUp_data()
    {
        QTest::addColumn<bool>("roomUp");
        QTest::newRow("room socket up") << true;
        QTest::newRow("room socket down") << false;
    }
    // A lost voice link is opened again only while the room's own connection stands. The data row
    // decides whether that connection is cut first.
    void droppedVoiceReconnectsOnlyWhileTheRoomIsUp()
    {
        QFETCH(bool, roomUp);
        VoiceRoomTable t;
        QVERIFY(t.enterVoice(waiting()));
        QVERIFY(t.voiceConnected());
        const int first = t.voice.lastSession();
        const QString tcUrl = t.voice.session(first)->tcUrl;
        // The room's connection goes first, and its loss must show in the log before the voice
        // link is closed. In the other order the client would still see the room as up and would
        // reconnect.
        if (!roomUp) {
            t.server->closeClient();
            QTRY_COMPARE(countLine(t.room->publicLog(), lostLine), 1);
        }
        t.voice.closeSession(first);
        if (!roomUp) {
            QTRY_COMPARE(GameAudio::ConnectionStatus(), -1);
            // The single connection is the original one. The connection object still exists after
            // the loss, so its being present does not mean that voice works; connected() has to be
            // asked.
            QCOMPARE(t.voice.connectionsBeforeMarker(), 1);
            QVERIFY(!GameAudio::Connection()->connected());
            return;
        }
        // The second line comes from the new link, the first from the one now closed. Waiting for
        // the count of two ensures that the checks below see the new session.
        QTRY_COMPARE(countLine(t.room->publicLog(), connectedLine), 2);
        QCOMPARE(t.voice.acceptedCount(), 2);
        QCOMPARE(GameAudio::ConnectionStatus(), 2);
        QVERIFY(t.voice.lastSession() != first);
        QCOMPARE(t.voice.session(t.voice.lastSession())->tcUrl, tcUrl);
    }

    void rejectedVoiceTellsThePlayerAndStops()
    {
        VoiceRoomTable t;
        int attempts = 0;
        // Returning a value from the policy rejects the connect, with that value as the reason.
        // The counter tells how often the client asked.
        t.voice.setConnectPolicy([&attempts](const FakeRtmpServer::Session&) -> std::optional<AmfValue> {
            ++attempts;
            return AmfValue::string("no room");
        });
        QVERIFY(t.enterVoice(waiting()));
        QTRY_COMPARE(t.prompts.alerts, QStringList {"无法连接到语音服务器，无法启动语音"});
        QCOMPARE(GameAudio::ConnectionStatus(), -1);
        // One link and one connect request: a rejection is final, unlike a dropped link, which is
        // tried again while the room is up.
        QCOMPARE(t.voice.connectionsBeforeMarker(), 1);
        QCOMPARE(attempts, 1);
        QCOMPARE(countLine(t.room->publicLog(), connectedLine), 0);
    }

    void leavingTheRoomLeavesNoLateVoiceEvents()
    {
        VoiceRoomTable t;
        // Holding the handshake keeps the link half open: the server has a session, but the client
        // cannot send its connect yet. It must be set before entering, or the handshake could be
        // finished before the player leaves.
        t.voice.setHoldHandshake(true);
        QVERIFY(t.enterVoice(waiting()));
        QTRY_VERIFY(!t.voice.sessions().isEmpty());
        const int session = t.voice.lastSession();
        // The player leaves while the handshake is still pending, and only then is it answered.
        // This is the moment at which a link that was not torn down would carry on connecting.
        QVERIFY(t.room->ToHall());
        t.voice.releaseHandshake();
        // A client still on the link would send its connect before it answers a ping that
        // follows the handshake's answer; a new link would come before a marker connection.
        for (const FakeRtmpServer::Call& call : t.voice.callsBeforeMarkerOrClose(session))
            QVERIFY(call.name != "connect");
        // The one connection is the link from before leaving, and no connect was ever accepted on
        // it. Afterwards there is also no log line, no alert and no connection object left.
        QCOMPARE(t.voice.connectionsBeforeMarker(), 1);
        QCOMPARE(t.voice.acceptedCount(), 0);
        QCOMPARE(countLine(t.room->publicLog(), connectedLine), 0);
        QVERIFY(t.prompts.alerts.isEmpty());
        QVERIFY(!GameAudio::Connection());
    }

    void screenGoneWhileTheLinkIsUp()
    {
        VoiceRoomTable t;
        QVERIFY(t.enterVoice(waiting()));
        QVERIFY(t.voiceConnected());
        // Destroys the screen while the voice link is open. The server's close then arrives with
        // no room to report to, and it must neither call into the destroyed screen nor start a new
        // link.
        t.room.reset();
        // The server drops the link after the screen is gone: nothing reaches it.
        t.voice.closeSession(t.voice.lastSession());
        QTRY_COMPARE(t.voice.sessions().size(), 0);
        QCOMPARE(t.voice.connectionsBeforeMarker(), 1);
    }

    void testAskedBeforeTheLinkIsUp_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("alert");
        const QString notYet = "暂未连接到语音服务器，无法测试语音,请稍候再试";
        QTest::newRow("first connection") << "connecting" << notYet;
        QTest::newRow("dropped, room down") << "dropped" << notYet;
        QTest::newRow("room refreshed") << "refreshed"
                                        << "暂未创建到语音服务器得连接或者连接中断，无法测试语音,请稍候再试";
    }
    // Brings the link into one of three unfinished states and then asks for a test by the same two
    // clicks. Each state must give one alert and leave the test button in place, with the end
    // button not taking over.
    void testAskedBeforeTheLinkIsUp()
    {
        QFETCH(QString, when);
        QFETCH(QString, alert);
        VoiceRoomTable t;
        Microphone::setTestSources({{"Tone", 440, QString(), false}});
        if (when == "connecting")
            t.voice.setHoldHandshake(true);
        QVERIFY(t.enterVoice(waiting()));
        if (when == "dropped") {
            QVERIFY(t.voiceConnected());
            t.server->closeClient();
            QTRY_COMPARE(countLine(t.room->publicLog(), lostLine), 1);
            t.voice.closeSession(t.voice.lastSession());
            QTRY_COMPARE(GameAudio::ConnectionStatus(), -1);
        } else if (when == "refreshed") {
            QVERIFY(t.voiceConnected());
            // The stream event sets the status to 3, and this value is still there while the
            // refreshed room waits for its new link. That is why this row gets a different alert
            // from the two where the link is merely not up.
            t.room->voice().OnStream(AmfValue::object({{"code", AmfValue::string("NetStream.Play.Stop")}}));
            // Refreshing enters again: the new link is on its way while the old status stands.
            t.voice.setHoldHandshake(true);
            t.server->send("INROOM", waiting());
            QTRY_COMPARE(countLine(t.room->publicLog(), enteredLine), 2);
        }
        // Clears what entering and refreshing sent, so that the later check sees only what the two
        // clicks caused.
        t.server->clearReceived();
        QTest::mouseClick(t.c().btnTestVideo, Qt::LeftButton);
        QTest::mouseClick(t.c()._roomphone_Button21, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, QStringList {alert});
        // A room whose own link is down has nothing to send on.
        if (when != "dropped")
            QCOMPARE(t.sentSoFar(), QStringList{});
        QVERIFY(onTop(*t.room, t.c().btnTestVideo));
        QVERIFY(!onTop(*t.room, t.c().btnEndFayan));
    }

    void refusedTestGivesTheButtonBack_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("alert");
        QTest::newRow("game begun") << "BEGIN"
                                    << "游戏已经开始啦，不能测试语音！";
        QTest::newRow("another tests") << "X"
                                       << "其他玩家正在测试语音，不能测试语音！";
    }
    // The end button takes the place of the test button as soon as the request is sent, before the
    // server has agreed. A refusal therefore has to undo the exchange as well as tell the player.
    // BEGIN selects one alert; the other word gets the other.
    void refusedTestGivesTheButtonBack()
    {
        QFETCH(QString, word);
        QFETCH(QString, alert);
        VoiceRoomTable t;
        Microphone::setTestSources({{"Tone", 440, QString(), false}});
        QVERIFY(t.enterVoice(waiting()));
        QVERIFY(t.voiceConnected());
        QTest::mouseClick(t.c().btnTestVideo, Qt::LeftButton);
        QTest::mouseClick(t.c()._roomphone_Button21, Qt::LeftButton);
        QTRY_VERIFY(t.sent().contains("TESTVIDEO"));
        QVERIFY(onTop(*t.room, t.c().btnEndFayan));
        t.server->send("TESTVIDEOERROR", word);
        QTRY_COMPARE(t.prompts.alerts, QStringList {alert});
        QVERIFY(onTop(*t.room, t.c().btnTestVideo));
        QVERIFY(!onTop(*t.room, t.c().btnEndFayan));
        // Nothing was published, because the client starts its stream only on the server's
        // agreement and not on its own request.
        QVERIFY(streams(t.voice, true).isEmpty());
    }

    void testersWithoutASeatOrARecord_data()
    {
        QTest::addColumn<int>("tester");
        QTest::addColumn<QString>("line");
        QTest::newRow("standing") << 20009 << "<font color=\"#ffff00\">站着的 启动了语音测试！</font>";
        QTest::newRow("unknown") << 20099 << "";
        QTest::newRow("seat out of range") << 20030 << "<font color=\"#ffff00\">三十号 启动了语音测试！</font>";
    }
    // The stream is played for any tester the server names, even one the room has no record of.
    // The log line needs a record for the name, and the speaking mark needs a seat that has a
    // tile.
    void testersWithoutASeatOrARecord()
    {
        QFETCH(int, tester);
        QFETCH(QString, line);
        VoiceRoomTable t;
        QVERIFY(t.enterVoice(snapshot(QJsonArray {
            named(seat(viewerId, 0), "月下独行"), named(seat(20009, 0), "站着的"), named(seat(20030, 30), "三十号")})));
        QVERIFY(t.voiceConnected());
        t.server->send("TESTVIDEO", QString::number(tester));
        const QString app = "quorvelvideo/" + t.roomNumber() + "/";
        QTRY_COMPARE(streams(t.voice, false), QStringList {app + "stream" + QString::number(tester)});
        const QStringList lines = t.room->publicLog()->lines();
        // Counts by the common part of the text, so for an unknown tester a line with an empty or
        // wrong name would be noticed too.
        QCOMPARE(lines.filter("启动了语音测试").size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY(lines.contains(line));
        // Seats 0 and 30 belong to no tile, so no mark may appear anywhere; the seat number must
        // be checked before it is used to pick a tile.
        for (RoomUser_ShuPing* tile : t.c().players)
            QVERIFY(tile->swfshuohua->isHidden());
    }

    void textRoomStartsNoTest()
    {
        VoiceRoomTable t;
        Microphone::setTestSources({{"Tone", 440, QString(), false}});
        QVERIFY(t.enter(waiting()));
        // A microphone is present and listed, so an empty selection cannot be what stops SetMic().
        // The text room itself must stop it, without an alert.
        t.c().miclist->addItem("Tone");
        t.room->voice().SetMic();
        QCOMPARE(t.sentSoFar(), QStringList{});
        QVERIFY(t.prompts.alerts.isEmpty());
    }
};

QTEST_MAIN(tst_RoomVoice)
#include "tst_RoomVoice.moc"
