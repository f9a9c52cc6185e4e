#include <QtTest>

#include "app/RoomColumns.h"
#include "channels/InvitationRoom.h"

// The room XML another player sends with an invitation.
class tst_InvitationRoom : public QObject {
    Q_OBJECT
private slots:
    void readsWhatItWrites()
    {
        const QString xml = InvitationRoom::write({{"ID", 12}, {"RoomName", "月<下>"}, {"Password", " "}});
        QCOMPARE(InvitationRoom::roomName(xml), QString("月<下>"));
        const auto taken = InvitationRoom::take(xml);
        QVERIFY(taken);
        QCOMPARE(taken->roomId, 12);
        QCOMPARE(taken->password, QString(" "));
    }

    // The row of an invited room comes from a reply; one carried 160,000 distinct columns in
    // descending order, and keeping them all (sorted by moving every later key) took seconds.
    // What stays is what the room screen reads and what an invitation from that room writes.
    void fetchedRowKeepsWhatAnInvitationWrites()
    {
        QString cells;
        for (int i = 40000; i > 0; --i)
            cells += QString("<c%1>x</c%1>").arg(i);
        QJsonObject room;
        for (const QString& column : RoomColumns::written()) {
            cells += "<" + column + ">" + column + "&amp;</" + column + ">";
            room.insert(column, column + "&");
        }
        const auto row = RoomColumns::firstRow("<NewDataSet><ds>" + cells + "<Status>1</Status></ds></NewDataSet>");
        QVERIFY(row);
        QCOMPARE(row->size(), RoomColumns::written().size() + 1);
        QCOMPARE(row->value("Status"), QJsonValue("1"));
        QCOMPARE(InvitationRoom::write(*row), InvitationRoom::write(room));
    }

    void refusesWhatNoRoomLooksLike_data()
    {
        QTest::addColumn<QString>("xml");
        // Once froze the receiver's window for a minute before any question was asked.
        QTest::newRow("nested 100,000 deep") << "<ds><ID>1</ID><RoomName>" + QString("<a>").repeated(100000) + "x"
                + QString("</a>").repeated(100000) + "</RoomName></ds>";
        QTest::newRow("nested past a record's depth") << "<ds><ID>1</ID><RoomName><a><b><c>x</c></b></a></RoomName></ds>";
        QTest::newRow("longer than a record") << "<ds><ID>1</ID><RoomName>" + QString(InvitationRoom::MaxChars, 'x')
                + "</RoomName></ds>";
        QTest::newRow("not markup") << "ds";
    }
    void refusesWhatNoRoomLooksLike()
    {
        QFETCH(QString, xml);
        QCOMPARE(InvitationRoom::roomName(xml), QString());
        QVERIFY(!InvitationRoom::take(xml));
    }
};

QTEST_GUILESS_MAIN(tst_InvitationRoom)
#include "tst_InvitationRoom.moc"
