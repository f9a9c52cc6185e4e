// Every command of the room's table, in every shape a hostile server may give its data (long lists
// of records, one record of long and unknown fields, a flood of small messages), through the real
// connection and handlers of a room screen, leaves the room within its bounds: the records within
// the seats and the watching cap, every log within its lines, at most one message box of a kind on
// show, and the chat that follows shown. A command added to the table is covered as it is.
#include <QApplication>

#include "RoomCommandShapes.h"
#include "RoomScreenFixture.h"
#include "app/AlertShow.h"
#include "room/RoomPrompts.h"
#include "room/RoomUsers.h"

using namespace RoomScreenFixture;
using RoomCommandShapes::Shape;

namespace {

// Small, yet past a handful of entries in every list and text of a shape.
constexpr qsizetype ShapeBytes = 24 * 1024;

const QString markerText = QStringLiteral("都到齐了吗？开始吧");

QByteArray framesOf(const RoomDispatcher::Command& command, Shape shape)
{
    QByteArray wire;
    for (const QByteArray& json : RoomCommandShapes::messages(command, shape, ShapeBytes, ShapeBytes))
        wire += FakeRoomServer::frameOfText(json);
    return wire;
}

// The kind of a box as the player tells it: its buttons, and for a notice whether it has a title.
QString kindOf(const AlertShow* box)
{
    const qsizetype buttons = box->buttons().size();
    if (buttons == 1)
        return box->title().isEmpty() ? QStringLiteral("plain notice") : QStringLiteral("notice");
    return QStringLiteral("%1 buttons").arg(buttons);
}

// The boxes on show anywhere in the application, by kind.
QHash<QString, int> boxesOnShow()
{
    QHash<QString, int> kinds;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* box = qobject_cast<AlertShow*>(widget); box && box->isOpen() && box->isVisible())
            ++kinds[kindOf(box)];
    return kinds;
}

bool logHasMarker(const RoomLog* log)
{
    for (const QString& line : log->lines())
        if (line.contains(markerText))
            return true;
    return false;
}

} // namespace

class tst_RoomEveryCommand : public QObject {
    Q_OBJECT

private slots:
    void staysBounded_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shape");
        const QList<RoomDispatcher::Command>& table = RoomDispatcher::commands();
        for (int i = 0; i < table.size(); ++i)
            for (const Shape shape : RoomCommandShapes::shapes(table.at(i)))
                QTest::addRow("%s.%s", table.at(i).name, RoomCommandShapes::name(shape)) << i << int(shape);
    }

    void staysBounded()
    {
        QFETCH(int, index);
        QFETCH(int, shape);
        const RoomDispatcher::Command command = RoomDispatcher::commands().at(index);
        Table t;
        t.room->setPrompts(RoomPrompts::standard());
        t.room->show();
        bool left = false;
        connect(t.room.get(), &roomphone::hallRequested, this, [&left] { left = true; });
        connect(t.room.get(), &roomphone::loginRequested, this, [&left] { left = true; });
        QVERIFY(t.enter(snapshot(chatTable())));
        // Every chat line waits for its frame to be handled: the marker follows them all.
        t.server->sendRaw(framesOf(command, Shape(shape)) +
                          FakeRoomServer::frame("PUBLICMESSAGE", chatMessage(20007, 7, "七号", markerText)));
        QVERIFY(QTest::qWaitFor([&] { return left || logHasMarker(t.room->publicLog()); }, 60000));
        if (left) {
            // Sent out of the room (a second entry of the account, a kick): the room is gone and
            // nothing after that is read.
            QVERIFY(!t.room->oSocket());
        }

        const RoomState& state = t.room->state();
        QVERIFY(state.roomusers.size() <= RoomUsers::Seats + RoomUsers::MaxWatching + 1);
        QVERIFY(state.BiaoZhuArray.size() <= RoomUsers::Seats);
        QVERIFY(state.usermessages.size() <= RoomLog::MaxLines);
        for (const RoomLog* log : {t.room->publicLog(), t.room->teamLog(), t.room->loversLog()}) {
            QVERIFY(log->lines().size() <= RoomLog::MaxLines);
            for (const QString& line : log->lines())
                QVERIFY(line.size() <= RoomLog::MaxLineLength);
        }
        const QHash<QString, int> boxes = boxesOnShow();
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 boxes of a %2").arg(it.value()).arg(it.key())));
    }
};

QTEST_MAIN(tst_RoomEveryCommand)
#include "tst_RoomEveryCommand.moc"
