// The room screen's connection against a fake room server over loopback: what goes on the
// wire, the counter, closes and reconnects, and server input that must not break the reader.
#include <QSignalSpy>
#include <QTest>

#include "RoomTestKit.h"
#include "room/RoomConnection.h"

using namespace RoomTestKit;

namespace {

// The tests run the room screen against a fake server and look at both ends: the frames the server
// recorded, and the log lines, alerts and state on the screen. Penalty frames built here serve as
// markers. Sent right after some other input, a marker's line in the log proves that the reader
// got past that input, and its absence proves that reading stopped. Most tests first enter a
// waiting room, which uses message index 0 for INROOM, so later index checks count from there.
QByteArray koufen(int pos)
{
    return FakeRoomServer::frame("KOUFEN", QJsonObject{{"Type", 1}, {"Pos", pos}, {"Score", 20}});
}
// The whole line is matched, including the trailing space after the closing tag, so the text must
// agree with the screen's character for character.
QString koufenLine(int pos)
{
    return QStringLiteral("<font color=\"#ffff00\" >[%1]号玩家由于黑麦，被系统惩罚，扣20分！</font> ").arg(pos);
}
// A waiting room where the viewer stands.
QJsonObject standing()
{
    // Seat 0 means not seated; the other player occupies seat 1.
    return snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)});
}

} // namespace

// QObject has to stay the first base, as moc requires. Screen supplies the room, server and
// prompts that the tests use as if they were members.
class tst_RoomConnection : public QObject, private Screen {
    Q_OBJECT

    QList<int> indexes() const
    {
        QList<int> out;
        // A frame without an index appears as -1, so it cannot pass for the valid index 0.
        for (const FakeRoomFrame& f : server->received())
            out << f.message.value("index").toInt(-1);
        return out;
    }

private slots:
    // Qt Test calls this before every test and every data row, and a failure here skips that test,
    // so no row inherits a connection or counter from the one before.
    void init() { QVERIFY(open()); }
    void cleanup() { close(); }

    void firstFrameIsInRoom_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("data");
        // The separator is sent even when there is no password.
        QTest::newRow("no password") << "" << "K|";
        QTest::newRow("password") << "p1" << "K|p1";
    }
    void firstFrameIsInRoom()
    {
        QFETCH(QString, password);
        QFETCH(QString, data);
        // Show is called directly, since the frame sent on entry is itself what is being examined.
        room->Show(roomFor(*server, {{"Password", password}}));
        QTRY_COMPARE(server->received().size(), 1);
        const FakeRoomFrame& frame = server->received().first();
        QCOMPARE(frame.command(), QStringLiteral("INROOM"));
        QCOMPARE(frame.message.value("data").toString(), data);
        QCOMPARE(frame.message.value("index").toInt(-1), 0);
        QVERIFY(frame.inflated);
        QCOMPARE(frame.extraByte, '\0');
        // The body is the zlib stream of the text plus the 0 byte, and the length counts both.
        QCOMPARE(frame.raw.mid(5), FakeRoomServer::zlib(frame.json) + '\0');
        QCOMPARE(frame.declaredLength, frame.raw.size() - 5);
        // The counter holds the index for the next message, so it is 1 once INROOM has gone out
        // with 0.
        QCOMPARE(room->index(), 1);
        QCOMPARE(room->publicLog()->lines(),
                 (QStringList{"成功连接到房间所在的服务器，正在获取房间信息……", enteringLine}));
    }

    void nothingIsWrittenBeforeInRoom()
    {
        room->Show(roomFor(*server));
        // Still connecting: the message is dropped and no second attempt starts.
        room->sendCommand("READY", QString::number(viewerId));
        QTRY_COMPARE(server->received().size(), 1);
        QCOMPARE(sentSoFar(*room, *server), QStringList{"INROOM"});
        // A send while connecting is simply dropped, unlike a send after a close, which starts a
        // new entry.
        QCOMPARE(server->connections(), 1);
        QCOMPARE(countLine(room->publicLog(), enteringLine), 1);
    }

    void counterWrapsOverTwelveMessages()
    {
        QVERIFY(enter(standing()));
        for (int i = 0; i < 12; ++i)
            room->sendCommand("PUBLICMESSAGE", QStringLiteral("m%1").arg(i));
        QTRY_COMPARE(server->received().size(), 13);
        // The index runs from 0 to 10 and then starts over. INROOM takes 0, the first ten messages
        // take 1 to 10, the last two take 0 and 1, and 2 is left for the next.
        QCOMPARE(indexes(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
        QCOMPARE(room->index(), 2);
    }

    // The caller advances the counter after building the message and SendData advances it again.
    // Starting from 10, two steps make 12, which wraps to 1, while the frame keeps the 10 it was
    // built with.
    void yesAndNoAdvanceTwice()
    {
        QVERIFY(enter(standing()));
        room->setIndex(10);
        QJsonObject yes{{"command", "PUBLICMESSAGE"}, {"data", "YES"}, {"index", room->index()}};
        room->setIndex(room->index() + 1);
        room->SendData(yes);
        QTRY_COMPARE(server->received().size(), 2);
        QCOMPARE(server->received().last().message.value("index").toInt(), 10);
        QCOMPARE(room->index(), 1);
    }

    void serverCloseIsReportedOnce()
    {
        QVERIFY(enter(standing()));
        server->closeClient();
        QTRY_COMPARE(countLine(room->publicLog(), lostLine), 1);
        QVERIFY(!room->oSocket()->connected());
        // Gives a second report the chance to arrive before the line is counted again.
        QCoreApplication::processEvents();
        QCOMPARE(countLine(room->publicLog(), lostLine), 1);
    }

    void ownCloseIsSilent()
    {
        QVERIFY(enter(standing()));
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        room->oSocket()->close();
        // Waits until the server has seen the disconnect, so the check for silence is not made too
        // early.
        QTRY_COMPARE(gone.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(countLine(room->publicLog(), lostLine), 0);
    }

    void sendAfterCloseReentersAndContinuesCounter()
    {
        QVERIFY(enter(standing()));
        server->closeClient();
        QTRY_COMPARE(countLine(room->publicLog(), lostLine), 1);
        room->sendCommand("PUBLICMESSAGE", "lost");
        QCOMPARE(countLine(room->publicLog(), enteringLine), 2);
        QTRY_COMPARE(server->received().size(), 2);
        QCOMPARE(server->commands(), (QStringList{"INROOM", "INROOM"}));
        // The message that found the link closed is not delivered but still uses index 1, so the
        // new INROOM carries 2. The counter is not reset by a reconnect.
        QCOMPARE(indexes(), (QList<int>{0, 2}));
        QTRY_COMPARE(countLine(room->publicLog(), enteredLine), 2);
    }

    void refreshReconnectsAndContinuesCounter()
    {
        QVERIFY(enter(standing()));
        room->DoRefreshRoom();
        QCOMPARE(prompts.questions, QStringList{"确定要刷新房间信息吗？"});
        QTRY_COMPARE(server->received().size(), 2);
        QCOMPARE(indexes(), (QList<int>{0, 1}));
        QCOMPARE(server->connections(), 2);
        QTRY_COMPARE(countLine(room->publicLog(), enteredLine), 2);
        // The refresh closes the old link itself, and an own close must not be reported as a lost
        // connection.
        QCOMPARE(countLine(room->publicLog(), lostLine), 0);
    }

    void badInputIsDroppedAlone_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QStringList>("alerts");
        // The rows fail at successively later stages: inflating the body, parsing the JSON,
        // finding the command, and reading its fields.
        QTest::newRow("bad zlib") << FakeRoomServer::frameOfBody("garbage!") << QStringList{};
        QTest::newRow("bad JSON") << FakeRoomServer::frameOfText("{\"command\":") << QStringList{};
        QTest::newRow("unknown command") << FakeRoomServer::frameOfText(R"({"command":"FOO"})") << QStringList{};
        // Commands are matched with their case. The upper-case INROOM with the same word is a real
        // refusal, as refusalActsAlone shows.
        QTest::newRow("lower-case inroom") << FakeRoomServer::frameOfText(R"({"command":"inroom","data":"HADIN"})")
                                           << QStringList{};
        QTest::newRow("empty message") << FakeRoomServer::frameOfText("") << QStringList{"没有命令"};
        // 64 << 20 is 67,108,864 equal bytes, which compress to a small frame. The size has to be
        // limited while inflating, as the declared length gives no hint of it.
        QTest::newRow("bomb") << FakeRoomServer::frameOfBody(FakeRoomServer::zlib(QByteArray(64 << 20, 'x')) + '\0')
                              << QStringList{};
        QTest::newRow("penalty without fields") << FakeRoomServer::frame("KOUFEN", QJsonArray{1, 2}) << QStringList{};
        QTest::newRow("penalty with mistyped fields")
            << FakeRoomServer::frame("KOUFEN", QJsonObject{{"Type", "x"}, {"Pos", QJsonArray{}}}) << QStringList{};
        QTest::newRow("snapshot of the wrong shape") << FakeRoomServer::frame("INROOM", QJsonObject{{"RoomUsers", 5}})
                                                     << QStringList{};
    }
    void badInputIsDroppedAlone()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QStringList, alerts);
        QVERIFY(enter(standing()));
        // Both frames go out in one write, so the valid one sits directly behind the bad one and
        // is read only if the reader skips exactly the bad frame.
        server->sendRaw(bad + koufen(7));
        QTRY_COMPARE(countLine(room->publicLog(), koufenLine(7)), 1);
        QCOMPARE(prompts.alerts, alerts);
        QCOMPARE(countLine(room->publicLog(), lostLine), 0);
        QVERIFY(room->oSocket()->connected());
    }

    void extraByteMayBeAnything_data()
    {
        QTest::addColumn<char>("extra");
        QTest::newRow("0x00") << '\0';
        QTest::newRow("0xFF") << char(0xFF);
    }
    void extraByteMayBeAnything()
    {
        QFETCH(char, extra);
        QVERIFY(enter(standing()));
        // The byte after the zlib stream counts toward the length but its value is ignored; a
        // reader insisting on 0 would lose the second row's frame.
        server->sendRaw(FakeRoomServer::frame("KOUFEN", QJsonObject{{"Type", 1}, {"Pos", 7}, {"Score", 20}}, extra));
        QTRY_COMPARE(countLine(room->publicLog(), koufenLine(7)), 1);
    }

    void framesAreDispatchedInOrder()
    {
        QVERIFY(enter(standing()));
        const QByteArray both = koufen(1) + koufen(2);
        // One packet holding two frames, then one frame cut in three.
        server->sendRaw(both);
        const QByteArray third = koufen(3);
        // Three bytes are less than the five-byte header, so the reader has to wait even for the
        // length. The next cut, at byte 13, falls inside the body.
        server->sendRaw(third.left(3));
        QTRY_COMPARE(countLine(room->publicLog(), koufenLine(2)), 1);
        server->sendRaw(third.mid(3, 10));
        server->sendRaw(third.mid(13));
        QTRY_COMPARE(countLine(room->publicLog(), koufenLine(3)), 1);
        // The log is newest first, so frames handled as 1, 2, 3 read 3, 2, 1 here.
        QCOMPARE(room->publicLog()->lines().mid(0, 3), (QStringList{koufenLine(3), koufenLine(2), koufenLine(1)}));
    }

    // Bytes handed to receive are read as the socket's are, with no socket at all: pieces
    // joined, a bad body dropped alone, and a receiver that closes stops the rest at once.
    void receiveReadsWithoutASocket()
    {
        RoomConnection link;
        QList<int> positions;
        QSignalSpy dropped(&link, &RoomConnection::frameDropped);
        connect(&link, &RoomConnection::messageReceived, this, [&](const QByteArray& json) {
            const int pos = QJsonDocument::fromJson(json).object().value("data").toObject().value("Pos").toInt();
            positions << pos;
            // Closes the link from inside its own signal, the hardest moment for the reader: it is
            // still working through a buffer that holds further frames.
            if (pos == 3)
                link.close();
        });
        // The reader may leave frames for its next slice: the checks turn the event loop.
        const QByteArray stream = koufen(1) + FakeRoomServer::frameOfBody("garbage!") + koufen(2);
        link.receive(stream.left(7));
        // Seven bytes cover the header and two bytes of the body, so no frame is complete yet.
        QVERIFY(positions.isEmpty());
        link.receive(stream.mid(7));
        QTRY_COMPARE(positions, (QList<int>{1, 2}));
        QTRY_COMPARE(dropped.count(), 1);
        // Frame 3 triggers the close, so the complete frame 4 and the nine bytes of frame 5 behind
        // it must be discarded.
        link.receive(koufen(3) + koufen(4) + koufen(5).left(9));
        QTRY_COMPARE(positions, (QList<int>{1, 2, 3}));
        // The close emptied the buffer: the next frame is read from its own start.
        link.receive(koufen(6));
        // If the nine bytes of frame 5 had stayed in the buffer, frame 6 would have been joined to
        // them and misread. The list also shows that frame 4 did not come through late.
        QTRY_COMPARE(positions, (QList<int>{1, 2, 3, 6}));
    }

    void lettersAsLengthCloseTheLinkAndRefreshRecovers()
    {
        QVERIFY(enter(standing()));
        // A wrong length leaves no way to find where the next frame begins. Unlike a bad body, it
        // therefore costs the whole connection, including the valid frame behind it.
        server->sendRaw("ABCDE" + koufen(7));
        QTRY_COMPARE(countLine(room->publicLog(), lostLine), 1);
        QCOMPARE(countLine(room->publicLog(), koufenLine(7)), 0);
        QVERIFY(!room->oSocket()->connected());
        room->DoRefreshRoom();
        QTRY_COMPARE(countLine(room->publicLog(), enteredLine), 2);
        // The marker on the new link shows that nothing of the broken stream was carried over.
        server->sendRaw(koufen(8));
        QTRY_COMPARE(countLine(room->publicLog(), koufenLine(8)), 1);
    }

    void dropActsAlone()
    {
        QVERIFY(enter(standing()));
        QSignalSpy login(room.get(), &roomphone::loginRequested);
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        // The penalty frame arrives in the same write, so it may already be buffered when DROP
        // tears the room down; handling it then would work on a room whose state is gone.
        server->sendRaw(FakeRoomServer::frame("DROP", "") + koufen(7));
        QTRY_COMPARE(login.size(), 1);
        QCOMPARE(prompts.alerts, QStringList{"由于您的账号刚进入了房间，您被请出了房间！"});
        QCoreApplication::processEvents();
        QCOMPARE(countLine(room->publicLog(), koufenLine(7)), 0);
        QVERIFY(!room->state().RoomInfo);
        QVERIFY(!room->oSocket());
        // After the teardown nothing is sent and nothing reconnects.
        room->sendCommand("PUBLICMESSAGE", "late");
        // Even an explicit connect must do nothing once the room is torn down; the command list
        // and the connection count below would reveal an attempt.
        room->fooConnect();
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(server->commands(), QStringList{"INROOM"});
        // The teardown is not final: a fresh entry works and makes the second connection.
        QVERIFY(enterAgain());
        QCOMPARE(server->commands(), (QStringList{"INROOM", "INROOM"}));
        QCOMPARE(server->connections(), 2);
    }

    void refusalActsAlone_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("sent");
        // HADIN leaves through the lobby path, which announces itself with CLOSE, while NOUSER
        // just closes the link.
        QTest::newRow("back to the lobby") << "HADIN" << QStringList{"INROOM", "CLOSE"};
        QTest::newRow("no such user: the link closes") << "NOUSER" << QStringList{"INROOM"};
    }
    void refusalActsAlone()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, sent);
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        // Answers the entry with a refusal word in place of a snapshot. The word is captured by
        // value because the handler is kept by the server, which outlives this function's locals.
        server->on("INROOM", [this, word](const FakeRoomFrame&) {
            server->sendRaw(FakeRoomServer::frame("INROOM", word) + koufen(7));
        });
        room->Show(roomFor(*server));
        // Once the disconnect has been seen, anything the client sent before it has arrived, so
        // the command list can be compared without polling.
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(server->commands(), sent);
        QCOMPARE(prompts.alerts.size(), 1);
        QCOMPARE(countLine(room->publicLog(), koufenLine(7)), 0);
    }

    void oversizeMessageIsRefusedAlone()
    {
        QVERIFY(enter(standing()));
        QString noise;
        // A fixed seed gives the same text on every run. Characters drawn from 2000 code points
        // carry about 11 bits each, so 200,000 of them stay near 270 KB even after compression; a
        // repeated character would shrink below the limit and be sent.
        quint32 x = 7;
        for (int i = 0; i < 200000; ++i) {
            x = x * 1103515245u + 12345u;
            noise.append(QChar(0x4E00 + (x >> 16) % 2000));
        }
        room->sendCommand("PUBLICMESSAGE", noise);
        QCOMPARE(room->publicLog()->lines().first(), QStringLiteral("消息过长，无法发送！"));
        room->sendCommand("PUBLICMESSAGE", "short");
        // The refused message never reached the server, and the short one followed over the same
        // connection.
        QTRY_COMPARE(server->commands(), (QStringList{"INROOM", "PUBLICMESSAGE"}));
        QCOMPARE(server->connections(), 1);
    }

    void lastWordsSetTheStatusFirst_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("status");
        QTest::newRow("after the night") << "ACTIONYIYAN" << 2;
        QTest::newRow("after the vote") << "VOTEYIYAN" << 7;
    }
    void lastWordsSetTheStatusFirst()
    {
        QFETCH(QString, command);
        QFETCH(int, status);
        QVERIFY(enter(standing()));
        // Neither row expects 5, so the value seen later can only have been set by the command.
        room->state().RoomInfo->setStatus(5);
        int seen = -1;
        // Reads the status at the moment the operation starts, which checks the order: a status
        // set afterwards would be seen as 5, and an operation that did not run leaves -1.
        room->operations().StartYiYan = [&](const QJsonValue&) { seen = room->state().RoomInfo->Status(); };
        server->send(command, seat(20001, 1));
        QTRY_COMPARE(seen, status);
    }
};

QTEST_MAIN(tst_RoomConnection)
#include "tst_RoomConnection.moc"
