// Floods from a room server over the real frames stay bounded by what the table can use: a
// surrender list is read no further than there are seats, the room keeps a capped, keyed list of
// who is in it with every kept text cut to whole characters, results that tell the player in a
// box show one box of a kind, a dawn's notes are cut to what the log keeps before any is built,
// and a flood of phase changes lays the seats' buttons out once, not once a frame.
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include "SeatActionsKit.h"
#include "app/AlertShow.h"
#include "app/AlertSlot.h"
#include "room/ChatLogView.h"
#include "room/RoomConnection.h"
#include "room/RoomLines.h"
#include "room/RoomPrompts.h"
#include "room/RoomSeatRefresh.h"
#include "skins/SkinButton.h"

using namespace RoomScreenFixture;
using SeatActionsKit::turnEnded;

namespace {

QJsonArray twelveSeats()
{
    QJsonArray users;
    for (int n = 1; n <= 12; ++n)
        users.append(named(seat(n == 3 ? viewerId : 20000 + n, n, n == 3 ? 1 : 5), QStringLiteral("玩家%1").arg(n)));
    return users;
}

// A frame sent last, whose line the log shows at any step of a game: once it is there, every
// frame before it was handled.
QByteArray marker()
{
    return FakeRoomServer::frame("HHTOUXIANG", QJsonValue());
}

bool markerShown(Table& t)
{
    return QTest::qWaitFor([&t] { return t.room->publicLog()->lines().value(0) == "混血玩家投降了！"; }, 20000);
}

QList<AlertShow*> openBoxes(QWidget* window)
{
    QList<AlertShow*> open;
    for (AlertShow* box : window->findChildren<AlertShow*>())
        if (box->isOpen())
            open << box;
    return open;
}

// How often a widget was shown and hidden on a visible screen: each time lays its column out.
class ShowsAndHides : public QObject {
public:
    explicit ShowsAndHides(QWidget* watched) { watched->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

} // namespace

class tst_RoomFloods : public QObject {
    Q_OBJECT

private slots:
    // Seats past the eighteenth entry of a surrender list are not read: seat 7, named after them,
    // stays alive, while those named within the first eighteen are out.
    void surrenderListIsReadUpToTheSeats()
    {
        Table t;
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 3, 1)));
        const QString list = "2,9," + QString("1,").repeated(16) + QString("7,").repeated(1000);
        t.server->sendRaw(FakeRoomServer::frame("ALLTOUXIANG", list) + marker());
        QVERIFY(markerShown(t));
        for (const QJsonObject& record : t.room->state().roomusers) {
            const int n = RoomState::position(record);
            QCOMPARE(RoomState::alive(record), n != 1 && n != 2 && n != 9);
        }
        QVERIFY(shown(t.seat(2)->imgOut));
        QVERIFY(!shown(t.seat(7)->imgOut));
    }

    // Past MaxWatching spectators the room turns newcomers away, but a player who sits down is
    // still taken, and shown; someone already in the room is not added again.
    void arrivalsAreCappedAndKeyed()
    {
        Table t;
        QVERIFY(t.enter(snapshot(chatTable())));
        QByteArray frames;
        const int watching = int(RoomUsers::MaxWatching) + 10;
        for (int i = 0; i < watching; ++i)
            frames += FakeRoomServer::frame("USERCOME", seat(30000 + i, 0));
        frames += FakeRoomServer::frame("USERCOME", seat(30000, 0));
        frames += FakeRoomServer::frame("USERCOME", named(seat(29999, 5), "迟到者"));
        t.server->sendRaw(frames + marker());
        QVERIFY(markerShown(t));
        RoomUsers& users = t.room->state().roomusers;
        QCOMPARE(users.size(), 2 + RoomUsers::MaxWatching + 1);
        QVERIFY(users.find("30000"));
        QVERIFY(users.find(QString::number(30000 + RoomUsers::MaxWatching - 1)));
        QVERIFY(!users.find(QString::number(30000 + RoomUsers::MaxWatching)));
        QCOMPARE(t.seat(5)->txtnick->text(), QStringLiteral("迟到者"));
    }

    // A large field in an arrival is cut to whole characters before it is kept, and the record
    // as a whole keeps no more text than MaxRecordText.
    void largeFieldsAreCutWhole()
    {
        Table t;
        QVERIFY(t.enter(snapshot(chatTable())));
        const QString nick = QStringLiteral("\U0001F43A").repeated(3000); // a wolf's face: two units each
        QJsonObject arriving = named(seat(29999, 5), nick);
        arriving.insert("Junk", QString(100000, 'x'));
        arriving.insert("Deep", QJsonObject{{"a", QJsonObject{{"b", QJsonObject{{"c", QString(1000, 'y')}}}}}});
        t.server->sendRaw(FakeRoomServer::frame("USERCOME", arriving) + marker());
        QVERIFY(markerShown(t));
        const QJsonObject* kept = t.room->state().roomusers.find("29999");
        QVERIFY(kept);
        const QString keptNick = RoomState::nickName(*kept);
        QVERIFY(!keptNick.isEmpty());
        QVERIFY(keptNick.size() <= RoomUsers::MaxTextLength);
        QVERIFY(nick.startsWith(keptNick));
        QVERIFY(!keptNick.back().isHighSurrogate());
        QVERIFY(kept->value("Junk").toString().size() <= RoomUsers::MaxTextLength);
        QVERIFY(!kept->value("Deep").toObject().value("a").toObject().contains("b"));
        const QByteArray json = QJsonDocument(*kept).toJson(QJsonDocument::Compact);
        QVERIFY2(json.size() < 4 * RoomUsers::MaxRecordText, json.left(200).constData());
    }

    // Results that each tell the player in a box show one box of a kind, on top, with the newest
    // results joined in it; the chat sent after them is shown meanwhile.
    void resultsShowOneBoxOfAKind()
    {
        Table t;
        t.room->setPrompts(RoomPrompts::standard());
        t.room->show();
        QVERIFY(t.enter(snapshot(chatTable())));
        const QStringList texts{"金币不足，礼物赠送失败！", "游戏已经开始啦，无法赠送高级礼物！", "赠送成功！"};
        QByteArray frames;
        QStringList told;
        for (int i = 0; i < 20; ++i) {
            frames += FakeRoomServer::frame("GIFTRESULT", QStringLiteral("%1|%2").arg(i % 3 - 2).arg(i));
            told << texts.at(i % 3);
        }
        t.server->sendRaw(frames + marker());
        QVERIFY(markerShown(t));
        const QList<AlertShow*> boxes = openBoxes(t.room->window());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->title(), QStringLiteral("系统提示"));
        QTRY_COMPARE(boxes.first()->message(), told.mid(told.size() - AlertSlot::MaxLines).join('\n'));
        QVERIFY(onTop(*t.room->window(), boxes.first()));
    }

    // Results handed out over many turns of the event loop join the box on show, and the box is
    // laid out again at most once a frame, not once a turn: each layout repaints it.
    void resultsOverManyTurnsLayTheBoxOutOnceAFrame()
    {
        Table t;
        t.room->setPrompts(RoomPrompts::standard());
        t.room->show();
        QVERIFY(t.enter(snapshot(chatTable())));
        t.server->sendRaw(FakeRoomServer::frame("GIFTRESULT", QStringLiteral("0|0")) + marker());
        QVERIFY(markerShown(t));
        QCOMPARE(openBoxes(t.room->window()).size(), 1);
        AlertShow* box = openBoxes(t.room->window()).first();
        QSignalSpy layouts(box->txt(), &TextLabel::fitted);
        QElapsedTimer took;
        took.start();
        const QStringList texts{"金币不足，礼物赠送失败！", "游戏已经开始啦，无法赠送高级礼物！", "赠送成功！"};
        QByteArray frames;
        QStringList told;
        const int turns = 40;
        for (int i = 1; i <= turns * RoomConnection::FramesPerSlice; ++i) {
            frames += FakeRoomServer::frame("GIFTRESULT", QStringLiteral("%1|%2").arg(i % 3 - 2).arg(i));
            told << texts.at(i % 3);
        }
        t.server->sendRaw(frames + marker());
        QVERIFY(markerShown(t));
        QTRY_COMPARE(box->message(), told.mid(told.size() - AlertSlot::MaxLines).join('\n'));
        QCOMPARE(openBoxes(t.room->window()).size(), 1);
        // A frame's timer may fire a little early; the bound grows with the time the burst took,
        // so a busy machine cannot fail it.
        const qint64 frames16 = took.elapsed() * 10 / (9 * AlertShow::FrameMs);
        QVERIFY2(layouts.count() <= frames16 + 2,
                 qPrintable(QStringLiteral("%1 layouts in %2 ms").arg(layouts.count()).arg(took.elapsed())));
        QVERIFY(onTop(*t.room->window(), box));
    }

    // A later question takes the place of the one on show, in the same box: one box, the last
    // proposer's, and answering it answers once.
    void aLaterQuestionReplacesTheOneOnShow()
    {
        Table t;
        t.room->setPrompts(RoomPrompts::standard());
        t.room->show();
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 3, 1)));
        t.server->sendRaw(FakeRoomServer::frame("TOUXIANG", QStringLiteral("[1]号玩家")) + marker());
        QVERIFY(markerShown(t));
        QCOMPARE(openBoxes(t.room->window()).size(), 1);
        const QPointer<AlertShow> first = openBoxes(t.room->window()).first();
        t.room->publicLog()->clear();
        QByteArray frames;
        for (int n = 2; n <= 5; ++n)
            frames += FakeRoomServer::frame("TOUXIANG", QStringLiteral("[%1]号玩家").arg(n));
        t.server->sendRaw(frames + marker());
        QVERIFY(markerShown(t));
        const QList<AlertShow*> boxes = openBoxes(t.room->window());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(), first.data());
        QTRY_COMPARE(boxes.first()->message(), QStringLiteral("[5]号玩家 建议大家投降，请问您是否同意投降？"));
        QVERIFY(onTop(*t.room->window(), boxes.first()->alertOk()));
        boxes.first()->alertOk()->click();
        QCOMPARE(t.sentSoFar().count("ACCEPTTOUXIANG"), 1);
    }

    // Vote openings in one read: each seat's vote button is shown once and never hidden and
    // shown again in between, and the frame after them is still handled.
    void aVoteFloodShowsEachSeatsButtonOnce()
    {
        Table t;
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 3, 1)));
        t.room->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        ShowsAndHides vote(t.seat(5)->btnVote);
        QByteArray frames;
        for (int i = 0; i < 200; ++i)
            frames += FakeRoomServer::frame("VOTEBEGIN", QJsonValue());
        t.server->sendRaw(frames + marker());
        QVERIFY(markerShown(t));
        QVERIFY(turnEnded(*t.room));
        QVERIFY(onTop(*t.room, t.seat(5)->btnVote));
        QCOMPARE(vote.shows, 1);
        QCOMPARE(vote.hides, 0);
    }

    // Frames handled in one turn of the event loop each ask the seats to decide their buttons;
    // the seats decide once, from what the last frame left: the vote closed at the end of the
    // turn never showed its button.
    void framesOfOneTurnDecideTheSeatButtonsOnce()
    {
        Table t;
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 3, 1)));
        t.room->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        QVERIFY(turnEnded(*t.room));
        QSignalSpy decided(&t.room->seatActions().selections(), &RoomSelectionHandlers::seatActionsUpdated);
        ShowsAndHides vote(t.seat(5)->btnVote);
        for (int i = 0; i < 50; ++i)
            t.deliver("VOTEBEGIN", QJsonValue());
        t.deliver("VOTEEND", QJsonValue());
        QVERIFY(turnEnded(*t.room));
        QCOMPARE(decided.size(), 1);
        QCOMPARE(vote.shows, 0);
        QVERIFY(!onTop(*t.room, t.seat(5)->btnVote));
        QVERIFY(t.room->state().hadvote);
    }

    // Seat lists handled in one turn of the event loop each ask for the seats to be drawn; the
    // seats are drawn once, from what the last list left: the seat it empties shows nobody, the
    // one it renames shows the last name.
    void framesOfOneTurnDrawTheSeatsOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("night") << "ACTIONBEGIN";
        QTest::newRow("sheriff's heir") << "JINGZHANG";
        QTest::newRow("game start") << "START";
    }
    void framesOfOneTurnDrawTheSeatsOnce()
    {
        QFETCH(QString, command);
        Table t;
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 3, 1)));
        t.room->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        QVERIFY(turnEnded(*t.room));
        const auto renamed = [](const QString& name) {
            QJsonArray users = twelveSeats();
            users.replace(4, named(seat(20005, 5, 5), name));
            return users;
        };
        const quint64 draws = t.room->seats().draws();
        for (int i = 0; i < 40; ++i)
            t.deliver(command, renamed(QStringLiteral("玩家五%1").arg(i)));
        QJsonArray last = renamed(QStringLiteral("最后"));
        last.removeAt(6);
        t.deliver(command, last);
        QVERIFY(turnEnded(*t.room));
        QCOMPARE(t.room->seats().draws(), draws + 1);
        QVERIFY(inPicture(*t.room, t.seat(5)->txtnick));
        QCOMPARE(t.seat(5)->txtnick->text(), QStringLiteral("最后"));
        QVERIFY(!inPicture(*t.room, t.seat(7)->txtnick));
        QVERIFY(inPicture(*t.room, t.seat(8)->txtnick));
    }

    // A flood of phase changes writes the phase's notice with every frame: the log and its view
    // hold every line as written, and the view reads the notice once, not once a frame.
    void aFloodOfOneNoticeReadsItOnce()
    {
        Table t;
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 3, 1)));
        RoomLog* log = t.room->publicLog();
        ChatLogView* view = t.c().txtpmessage;
        const QStringList written = log->lines();
        const QString shown = view->plainText();
        const quint64 reads = view->reads();
        const int count = 200;
        QByteArray frames;
        for (int i = 0; i < count; ++i)
            frames += FakeRoomServer::frame("VOTEBEGIN", QJsonValue());
        t.server->sendRaw(frames + marker());
        QVERIFY(markerShown(t));
        const QString last = QStringLiteral("混血玩家投降了！");
        const QString notice = QStringLiteral("开始投票啦");
        QCOMPARE(log->lines(), QStringList{last} + QStringList(count, RoomLines::red(notice)) + written);
        QCOMPARE(view->plainText(), (QStringList{last} + QStringList(count, notice) + QStringList{shown}).join('\n'));
        QCOMPARE(view->reads(), reads + 2);
    }

    // A dawn with more notes than the log keeps builds only the newest ones, in their order.
    void dawnNotesAreCutToTheLog()
    {
        Table t;
        QVERIFY(t.enter(snapshot(twelveSeats(), 2, 1, 0)));
        const int count = int(RoomLog::MaxLines) + 100;
        QJsonArray notes;
        for (int i = 0; i < count; ++i)
            notes.append(QJsonObject{{"UserID", i % 2 ? 0 : viewerId}, {"Message", QStringLiteral("结果%1").arg(i)}});
        RoomLog* log = t.room->publicLog();
        QSignalSpy added(log, &RoomLog::lineAdded);
        t.server->sendRaw(FakeRoomServer::frame(
            "ACTIONEND", QJsonObject{{"Moon", ""}, {"RoomUsers", twelveSeats()}, {"Notes", notes}}));
        const QString newest = RoomLines::red(QStringLiteral("结果%1").arg(count - 1));
        QTRY_COMPARE_WITH_TIMEOUT(log->lines().value(0), newest, 20000);
        QCOMPARE(log->lines().size(), RoomLog::MaxLines);
        QCOMPARE(log->lines().last(), RoomLines::red(QStringLiteral("结果%1").arg(count - RoomLog::MaxLines)));
        QCOMPARE(added.size(), 1 + RoomLog::MaxLines); // the dawn's own line, then the notes kept
        QCOMPARE(t.room->teamLog()->lines().value(0), RoomLines::yellow(QStringLiteral("结果%1").arg(count - 2)));
    }
};

QTEST_MAIN(tst_RoomFloods)
#include "tst_RoomFloods.moc"
