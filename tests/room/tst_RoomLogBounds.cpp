// What a room server floods the table's logs with stays bounded, over the real frames: an
// overlong line is cut with "…" on every way a line reaches a log, a log keeps its newest lines
// and lets the oldest go, results with more texts than a log keeps build only the ones it keeps,
// and the speech record is bounded the same way.
#include <QSignalSpy>

#include "RoomScreenFixture.h"
#include "platform/ShownText.h"
#include "room/ChatLogView.h"

using namespace RoomScreenFixture;

namespace {

// What 七号 in seat 7 says.
QJsonObject message(int position, const QString& text)
{
    return chatMessage(20000 + position, position, "七号", text);
}

QJsonArray texts(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("结果%1").arg(i));
    return out;
}

} // namespace

class tst_RoomLogBounds : public QObject {
    Q_OBJECT

private slots:
    void overlongLinesAreCutOnEveryWay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("start");
        const QString run(20000, 'x');
        const auto vote = [](const QString& html) {
            return QJsonValue(QJsonObject{{"VoteString", QJsonArray{html}}, {"OutUser", QJsonObject{}}});
        };
        QTest::newRow("public, unbroken run") << "PUBLICMESSAGE" << QJsonValue(message(7, run)) << 0 << "[七号]:xxx";
        QTest::newRow("public, escaped brackets")
            << "PUBLICMESSAGE" << QJsonValue(message(7, QString(20000, '<'))) << 0 << "[七号]:<<<";
        QTest::newRow("public, words")
            << "PUBLICMESSAGE" << QJsonValue(message(7, QString("word ").repeated(4000))) << 0 << "[七号]:word word";
        QTest::newRow("team") << "TEAMMESSAGE" << QJsonValue(message(7, run)) << 1 << "七号:xxx";
        QTest::newRow("lovers") << "QINGLVMESSAGE" << QJsonValue(message(7, run)) << 2 << "七号:xxx";
        QTest::newRow("result, spans") << "VOTEEND" << vote(QString("<b>x</b><i>y</i>").repeated(2000)) << 0 << "xyxy";
        const QString colours = "<font color=\"#ff0000\">x</font><font color=\"#00ff00\">y</font>";
        QTest::newRow("result, colour spans") << "VOTEEND" << vote(colours.repeated(1000)) << 0 << "xyxy";
        QTest::newRow("result, preformatted") << "VOTEEND" << vote("<pre>" + run) << 0 << "<pre>xxx";
        QTest::newRow("result, paragraph (a document)") << "VOTEEND" << vote("<p>" + run) << 0 << "xxx";
        QTest::newRow("game end") << "GAMEEND" << QJsonValue(QJsonObject{{"Messages", QJsonArray{run}}}) << 0 << "xxx";
    }
    void overlongLinesAreCutOnEveryWay()
    {
        QFETCH(QString, command);
        QFETCH(QJsonValue, data);
        QFETCH(int, tab);
        QFETCH(QString, start);
        Table t(false);
        QVERIFY(t.enter(snapshot(chatTable())));
        RoomLog* log = QList<RoomLog*>{t.room->publicLog(), t.room->teamLog(), t.room->loversLog()}.at(tab);
        ChatLogView* view = QList<ChatLogView*>{t.c().txtpmessage, t.c().txtTeam, t.c().txtpqlmessage}.at(tab);
        QSignalSpy added(log, &RoomLog::lineAdded);
        t.server->sendRaw(FakeRoomServer::frame(command, data));
        QTRY_VERIFY(!added.isEmpty());
        for (const QString& line : log->lines())
            QVERIFY(line.size() <= RoomLog::MaxLineLength + 1);
        // The line as it is laid out, row after row.
        QString shown;
        for (int i = 0; i < view->lineCount() && shown.isEmpty(); ++i) {
            const QString laid = view->rows(i).join(QString());
            if (laid.startsWith(start))
                shown = laid;
        }
        QVERIFY2(!shown.isEmpty(), qPrintable(view->plainText().left(200)));
        QVERIFY2(shown.endsWith(ShownText::Ellipsis), qPrintable(shown.right(20)));
        QVERIFY(shown.size() <= ShownText::MaxUnits + 1);
    }

    // A line is cut at the cap in whole characters: one of exactly the cap stays whole, one more
    // is cut with "…", and a pair of surrogates across the cut goes as a whole.
    void aLineIsCutAtTheCapInWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const qsizetype cap = RoomLog::MaxLineLength;
        const QString full(cap, u'x');
        const QString pair = QStringLiteral("𝐀");
        QTest::newRow("exactly the cap") << full << full;
        QTest::newRow("one more") << full + u'y' << full + ShownText::Ellipsis;
        QTest::newRow("a pair across the cut") << full.left(cap - 1) + pair + "yz" << full.left(cap - 1) + ShownText::Ellipsis;
        QTest::newRow("a pair ending at the cut")
            << full.left(cap - 2) + pair + "yz" << full.left(cap - 2) + pair + ShownText::Ellipsis;
    }
    void aLineIsCutAtTheCapInWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        RoomLog log;
        log.add(text);
        QCOMPARE(log.lines().value(0), kept);
    }

    // A flood of chat pushes the oldest lines out; the log and its view hold the same newest lines.
    void aFloodKeepsTheNewestLines()
    {
        Table t(false);
        QVERIFY(t.enter(snapshot(chatTable())));
        const int count = int(RoomLog::MaxLines) + 20;
        QByteArray frames;
        for (int i = 0; i < count; ++i)
            frames += FakeRoomServer::frame("PUBLICMESSAGE", message(7, QStringLiteral("第%1句").arg(i)));
        t.server->sendRaw(frames);
        RoomLog* log = t.room->publicLog();
        const QString newest = QStringLiteral("[七号]:第%1句").arg(count - 1);
        QTRY_COMPARE_WITH_TIMEOUT(log->lines().value(0), newest, 20000);
        QCOMPARE(log->lines().size(), RoomLog::MaxLines);
        QCOMPARE(log->lines().last(), QStringLiteral("[七号]:第20句"));
        ChatLogView* view = t.c().txtpmessage;
        QCOMPARE(view->lineCount(), int(RoomLog::MaxLines));
        const QStringList shown = view->plainText().split('\n');
        QCOMPARE(shown.size(), RoomLog::MaxLines);
        QCOMPARE(shown.first(), newest);
        QCOMPARE(shown.last(), QStringLiteral("[七号]:第20句"));
    }

    // Result texts beyond what the log keeps are skipped, not built and pushed out: the log ends
    // with exactly the newest lines, in the order the texts came.
    void resultsBeyondTheCapKeepTheNewest_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("after");  // lines the command writes after its texts, newest first
        const int count = int(RoomLog::MaxLines) + 100;
        QTest::newRow("game end") << "GAMEEND" << QJsonValue(QJsonObject{{"Messages", texts(count)}}) << QStringList();
        QTest::newRow("vote result")
            << "VOTEEND" << QJsonValue(QJsonObject{{"VoteString", texts(count)}, {"OutUser", QJsonObject{}}})
            << QStringList{"<font color=\"#ff0000\">此轮平票!</font>"};
        QTest::newRow("sheriff result")
            << "JINGZHANGEND"
            << QJsonValue(QJsonObject{{"VoteString", texts(count)}, {"OutUser", seat(20007, 7)}, {"Position", 7}})
            << QStringList{"[7]号玩家被选举为警长！"};
    }
    void resultsBeyondTheCapKeepTheNewest()
    {
        QFETCH(QString, command);
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, after);
        Table t(false);
        QVERIFY(t.enter(snapshot(chatTable(), 2, 5, 3)));
        RoomLog* log = t.room->publicLog();
        QSignalSpy added(log, &RoomLog::lineAdded);
        t.server->sendRaw(FakeRoomServer::frame(command, data));
        const QJsonObject result = data.toObject();
        const qsizetype count = result.value(command == "GAMEEND" ? "Messages" : "VoteString").toArray().size();
        QTRY_VERIFY(log->lines().contains(QStringLiteral("结果%1").arg(count - 1)));
        QStringList expected = after;
        for (qsizetype i = count - 1; expected.size() < RoomLog::MaxLines; --i)
            expected << QStringLiteral("结果%1").arg(i);
        QCOMPARE(log->lines(), expected);
        QCOMPARE(added.size(), RoomLog::MaxLines + after.size());
        QCOMPARE(t.c().txtpmessage->lineCount(), int(RoomLog::MaxLines));
    }

    // A channel record opened on a log full of the longest lines holds the newest whole lines
    // that fit its budget, newest first, as the log shows them.
    void aChannelRecordHoldsTheNewestLinesThatFit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("newest");
        QTest::newRow("public") << "PUBLICMESSAGE" << 0 << "[七号]:最新";
        QTest::newRow("team") << "TEAMMESSAGE" << 1 << "七号:最新";
    }
    void aChannelRecordHoldsTheNewestLinesThatFit()
    {
        QFETCH(QString, command);
        QFETCH(int, tab);
        QFETCH(QString, newest);
        Table t(false);
        QVERIFY(t.enter(snapshot(chatTable())));
        t.room->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        t.c().selectTab(tab);
        const int count = int(RoomLog::MaxRecordChars / RoomLog::MaxLineLength) + 10;
        QByteArray frames;
        for (int i = 0; i < count; ++i)
            frames += FakeRoomServer::frame(command, message(7, QStringLiteral("%1 ").arg(i) + QString(20000, 'x')));
        frames += FakeRoomServer::frame(command, message(7, QStringLiteral("最新")));
        t.server->sendRaw(frames);
        ChatLogView* view = tab == 0 ? t.c().txtpmessage : t.c().txtTeam;
        QTRY_COMPARE(view->lineCount() > 0 ? view->rows(0).join(QString()) : QString(), newest);

        QTest::mouseDClick(view->viewport(), Qt::LeftButton);
        const QStringList all = view->plainText().split('\n');
        QStringList expected;
        qsizetype size = -1;
        for (const QString& line : all) {
            if (size + 1 + line.size() > RoomLog::MaxRecordChars)
                break;
            expected << line;
            size += 1 + line.size();
        }
        QVERIFY(expected.size() > 1);
        QVERIFY(expected.size() < all.size());
        QCOMPARE(t.c().txtjilu->toPlainText(), expected.join('\n'));
    }

    // The speech record of a game keeps the newest messages, each cut as a log line is shown.
    void speechRecordKeepsTheNewestMessagesCut()
    {
        Table t(false);
        QVERIFY(t.enter(snapshot(chatTable(), 2, 3, 3)));
        const int count = int(RoomLog::MaxLines) + 5;
        QByteArray frames;
        for (int i = 0; i < count; ++i)
            frames += FakeRoomServer::frame("PUBLICMESSAGE", message(7, QStringLiteral("第%1句").arg(i)));
        frames += FakeRoomServer::frame("PUBLICMESSAGE", message(7, QString(20000, 'x')));
        t.server->sendRaw(frames);
        const QJsonArray& record = t.room->state().usermessages;
        QTRY_VERIFY_WITH_TIMEOUT(!record.isEmpty() && record.last()["MSG"].toString().startsWith("7:xxx"), 20000);
        QCOMPARE(record.size(), RoomLog::MaxLines);
        QCOMPARE(record.first()["MSG"].toString(), QStringLiteral("7:第6句"));
        QCOMPARE(record.first()["CurrentFayan"].toInt(), 3);
        const QString cut = record.last()["MSG"].toString();
        QVERIFY(cut.endsWith(ShownText::Ellipsis));
        QCOMPARE(cut.size(), ShownText::MaxUnits + 1);
    }
};

QTEST_MAIN(tst_RoomLogBounds)
#include "tst_RoomLogBounds.moc"
