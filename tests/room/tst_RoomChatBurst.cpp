// Thousands of chat frames arriving at once from the fake room server: every frame reaches the
// dispatcher and the log once and in order, the window keeps turning its event loop meanwhile,
// and a close or a departure in the middle of the burst loses or leaks nothing. Also: the logs
// are laid out again for a new text size only, never for a room entry that keeps the size.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "RoomTestKit.h"
#include "room/ChatLogView.h"
#include "room/RoomConnection.h"
#include "room/RoomControls.h"

using namespace RoomTestKit;

namespace {

constexpr int burstSize = 2000;

QByteArray burst(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += FakeRoomServer::frame("PUBLICMESSAGE",
                                       QJsonObject{{"MSG", QStringLiteral("第%1句").arg(i)}, {"SendUser", seat(20001, 1)}});
    return bytes;
}

QString chatLine(int i) { return QStringLiteral("[玩家20001]:第%1句").arg(i); }

// The chat lines of the log, oldest first.
QStringList chatLines(const RoomLog* log)
{
    QStringList out;
    for (const QString& line : log->lines())
        if (line.startsWith(QStringLiteral("[玩家20001]:")))
            out.prepend(line);
    return out;
}

QStringList expectedLines(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << chatLine(i);
    return out;
}

QJsonObject standing() { return snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)}); }

} // namespace

class tst_RoomChatBurst : public QObject, private Screen {
    Q_OBJECT
private slots:
    void init() { QVERIFY(open()); }
    void cleanup() { close(); }

    void burstKeepsItsOrderAndYieldsToTheEventLoop()
    {
        QVERIFY(enter(standing()));
        QSignalSpy dispatched(room->oSocket(), &RoomConnection::messageReceived);
        // The most frames handed out between two turns of the event loop.
        qsizetype mostPerTurn = 0;
        qsizetype handed = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            mostPerTurn = std::max(mostPerTurn, dispatched.size() - handed);
            handed = dispatched.size();
        });
        ticker.start(0);
        server->sendRaw(burst(burstSize));
        QTRY_COMPARE_WITH_TIMEOUT(chatLines(room->publicLog()).size(), burstSize, 20000);
        QCoreApplication::processEvents();
        QCOMPARE(chatLines(room->publicLog()), expectedLines(burstSize));
        QCOMPARE(dispatched.size(), burstSize);
        for (int i = 0; i < burstSize; ++i) {
            const QJsonObject message = QJsonDocument::fromJson(dispatched[i][0].toByteArray()).object();
            QCOMPARE(message.value("data").toObject().value("MSG").toString(), QStringLiteral("第%1句").arg(i));
        }
        // The ticker and the reader take turns; at most two slices come between two ticks.
        QVERIFY2(mostPerTurn <= 2 * RoomConnection::FramesPerSlice, qPrintable(QString::number(mostPerTurn)));
    }

    void serverCloseMidBurstComesAfterEveryFrame()
    {
        QVERIFY(enter(standing()));
        QSignalSpy closed(room->oSocket(), &RoomConnection::closed);
        const QPointer<RoomConnection> link = room->oSocket();
        server->sendRaw(burst(burstSize));
        server->closeClient();
        QTRY_COMPARE_WITH_TIMEOUT(countLine(room->publicLog(), lostLine), 1, 20000);
        QCOMPARE(chatLines(room->publicLog()), expectedLines(burstSize));
        QCOMPARE(room->publicLog()->lines().first(), lostLine);
        // Every frame received has been handed out, and what that left queued has run.
        QTRY_VERIFY(!link || !link->slicePending());
        QCoreApplication::processEvents();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(countLine(room->publicLog(), lostLine), 1);
    }

    void leavingMidBurstHandsOutNothingMore()
    {
        QVERIFY(enter(standing()));
        RoomLog* log = room->publicLog();
        const QPointer<RoomConnection> link = room->oSocket();
        int afterLeaving = 0;
        bool left = false;
        connect(log, &RoomLog::lineAdded, this, [&](const QString& line) {
            if (left && line.startsWith(QStringLiteral("[玩家20001]:")))
                ++afterLeaving;
            if (!left && chatLines(log).size() == 300) {
                left = true;
                QVERIFY(room->ToHall());
            }
        });
        server->sendRaw(burst(burstSize));
        QTRY_VERIFY_WITH_TIMEOUT(left, 20000);
        // A link that kept handing out its frames would still have a slice waiting.
        QTRY_VERIFY(!link || !link->slicePending());
        QCoreApplication::processEvents();
        QCOMPARE(afterLeaving, 0);
        QCOMPARE(chatLines(log), expectedLines(300));
        QVERIFY(!room->oSocket());
    }

    // The text size is applied at every room entry; only a change lays the lines out again.
    void onlyANewTextSizeLaysTheLogsOutAgain()
    {
        QVERIFY(enter(standing()));
        server->sendRaw(burst(200));
        QTRY_COMPARE_WITH_TIMEOUT(chatLines(room->publicLog()).size(), 200, 20000);
        room->AddTeamMessage(QStringLiteral("我:守卫守3号"));
        RoomControls& c = room->controls();
        const QList<ChatLogView*> logs{c.txtpmessage, c.txtTeam, c.txtpqlmessage};
        QList<quint64> before;
        for (ChatLogView* log : logs)
            before << log->measurements();
        const int publicLines = c.txtpmessage->lineCount();

        room->Dispose();
        room->Show(roomFor(*server));
        QTRY_COMPARE(countLine(room->publicLog(), enteredLine), 2);
        // The entry's own lines are measured as they arrive, and nothing else.
        QCOMPARE(c.txtpmessage->measurements(), before[0] + quint64(c.txtpmessage->lineCount() - publicLines));
        QCOMPARE(c.txtTeam->measurements(), before[1]);
        QCOMPARE(c.txtpqlmessage->measurements(), before[2]);

        for (int i = 0; i < logs.size(); ++i)
            before[i] = logs[i]->measurements();
        QTest::mouseClick(c.btnFangDa, Qt::LeftButton);
        for (int i = 0; i < logs.size(); ++i)
            QCOMPARE(logs[i]->measurements(), before[i] + quint64(logs[i]->lineCount()));
    }
};

QTEST_MAIN(tst_RoomChatBurst)
#include "tst_RoomChatBurst.moc"
