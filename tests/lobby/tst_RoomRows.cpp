/*
 * Feeds reply texts to RoomRowReader and checks the room records that come out. The list form,
 * lobbyRows, makes a record of every child of the root and gives each the same fixed columns,
 * blank or 0 where the reply has none. The whole-row form, read and firstRow, keeps the known
 * columns that are present, as text. The remaining tests set the limits on rows and nesting,
 * beyond which a reply is refused whole instead of being cut short.
 */
#include <QtTest>

#include "app/RoomColumns.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "room/RoomRecord.h"
#include "room/RoomRowReader.h"

// The room rows of the web service as the lobby's list and the other roads read them.
class tst_RoomRows : public QObject {
    Q_OBJECT
    // `levels` elements, each inside the last, around one word.
    static QString deep(int levels)
    {
        // For example, deep(2) gives <a><a>x</a></a>. The elements around it in a reply add to the
        // depth the parser counts.
        return QString("<a>").repeated(levels) + "x" + QString("</a>").repeated(levels);
    }

private slots:
    // The row holds 9 cells but the record must have 20 columns: list columns missing from the
    // reply are filled in, and cells outside the list are dropped.
    void lobbyFormKeepsTheTwentyListColumns()
    {
        bool ok = false;
        const auto rows = RoomRowReader::lobbyRows(
            "<NewDataSet><ds><ID>7</ID><RtID>4</RtID><RoomName>月下</RoomName><RoomIndex>3</RoomIndex><Step>2</Step>"
                 "<MasterID>88</MasterID><CreateID>5</CreateID><Password> </Password><AudioType>1</AudioType></ds></NewDataSet>", &ok);
        QVERIFY(ok);
        QCOMPARE(rows.size(), 1);
        const auto room = rows.first();
        QCOMPARE(room->columns().keys().size(), 20);
        QCOMPARE(QStringList(room->columns().keys()).size(), RoomColumns::lobby().size());
        for (const QString& column : RoomColumns::lobby())
            QVERIFY2(room->has(column), qPrintable(column));
        // Both cells are in the reply, but neither is a list column.
        QVERIFY(!room->has("RoomIndex"));
        QVERIFY(!room->has("CreateID"));
        // RtID, Step and MasterID become numbers in the list form, while ID stays text even though
        // it looks like one.
        QCOMPARE(room->value("RtID"), QJsonValue(4));
        QCOMPARE(room->value("Step"), QJsonValue(2));
        QCOMPARE(room->value("MasterID"), QJsonValue(88));
        QCOMPARE(room->value("ID"), QJsonValue("7"));
        QCOMPARE(room->value("RoomName"), QJsonValue("月下"));
        // A single blank is a password like any other.
        QCOMPARE(room->value("Password"), QJsonValue(" "));
        // InSLevel is not in the reply, so it reads as an empty string rather than as undefined.
        QCOMPARE(room->value("InSLevel"), QJsonValue(""));
    }

    // Each row gives the same text to all three numeric columns, so one expected number serves
    // them all.
    void lobbyNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << "" << 0;
        QTest::newRow("empty") << "<Step></Step><RtID></RtID><MasterID></MasterID>" << 0;
        // The whole cell has to be a number: "1a" gives 0, not 1.
        QTest::newRow("not a number") << "<Step>x</Step><RtID>abc</RtID><MasterID>1a</MasterID>" << 0;
        // Fractions are cut towards zero, so 3.9 gives 3 and, in the next row, -2.5 gives -2 where
        // rounding down would give -3.
        QTest::newRow("fraction truncates") << "<Step>3.9</Step><RtID>3.9</RtID><MasterID>3.9</MasterID>" << 3;
        QTest::newRow("negative fraction") << "<Step>-2.5</Step><RtID>-2.5</RtID><MasterID>-2.5</MasterID>" << -2;
    }
    void lobbyNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(int, expected);
        bool ok = false;
        const auto rows = RoomRowReader::lobbyRows("<NewDataSet><ds>" + cell + "</ds></NewDataSet>", &ok);
        QVERIFY(ok);
        QCOMPARE(rows.size(), 1);
        const auto room = rows.first();
        for (const char* name : {"Step", "RtID", "MasterID"})
            QCOMPARE(room->value(name), QJsonValue(expected));
    }

    // Seven cells become five columns: Extra is unknown and the second ID is a repeat.
    void wholeRowKeepsTheColumnsTheProgramReads()
    {
        const auto doc = XmlDocument::parse("<ds><ID>9</ID><Step>1</Step><CreateID>12</CreateID><price>5</price>"
                                            "<Extra>x</Extra><Status>3</Status><ID>10</ID></ds>");
        QVERIFY(doc);
        const auto room = RoomRowReader::read(doc->root());
        QCOMPARE(room->columns().size(), 5);
        // The whole-row form leaves Step as the text "1", where lobbyRows would store a number.
        // Status() below still returns 3 from its text cell.
        QCOMPARE(room->value("Step"), QJsonValue("1"));
        QCOMPARE(room->value("CreateID"), QJsonValue("12"));
        QCOMPARE(room->value("price"), QJsonValue("5"));
        QCOMPARE(room->Status(), 3);
        // Of two cells with one name the first counts; a column nobody reads is not kept.
        QCOMPARE(room->ID(), QString("9"));
        QVERIFY(!room->has("Extra"));
        // A known column missing from the row is absent, not blank, until setValue adds it.
        QVERIFY(!room->has("Password"));
        room->setValue("Password", "abc");
        QCOMPARE(room->Password(), QString("abc"));
    }

    // A row from a reply once carried 160,000 distinct columns in descending order, and the
    // record that kept them all (sorted by moving every later key) took 6.5 seconds.
    void wholeRowOfManyUnknownColumnsKeepsOnlyKnownOnes()
    {
        // The names run from c40000 down to c1, so each new key would sort before all earlier
        // ones. The known columns come last, so the reader has to get past every unknown cell to
        // find them.
        QString cells;
        for (int i = 40000; i > 0; --i)
            cells += QString("<c%1>x</c%1>").arg(i);
        for (const QString& column : RoomColumns::written())
            cells += "<" + column + ">" + column.toLower() + "</" + column + ">";
        const auto room = RoomRowReader::firstRow("<NewDataSet><ds>" + cells + "</ds></NewDataSet>");
        QVERIFY(room);
        QCOMPARE(QStringList(room->columns().keys()).size(), RoomColumns::written().size());
        // Each known cell holds its own name in lower case, such as step for Step, so a value
        // stored under the wrong column is noticed.
        for (const QString& column : RoomColumns::written())
            QCOMPARE(room->value(column), QJsonValue(column.toLower()));
        QVERIFY(!room->has("c1"));
    }

    // An empty ds and a Table with a foreign cell both count as rows, and both must look like a
    // full list row with blank values.
    void emptyOrForeignRowsReadAsBlankListColumns()
    {
        bool ok = false;
        const auto rows = RoomRowReader::lobbyRows("<NewDataSet><ds/><Table><x>1</x></Table></NewDataSet>", &ok);
        QVERIFY(ok);
        QCOMPARE(rows.size(), 2);
        // The record returns its keys in sorted order, so the expected names are sorted before
        // comparing.
        QStringList listColumns = RoomColumns::lobby();
        listColumns.sort();
        for (const auto& room : rows) {
            QCOMPARE(room->columns().keys(), listColumns);
            QCOMPARE(room->value("RoomName"), QJsonValue(""));
            QCOMPARE(room->value("Step"), QJsonValue(0));
            QVERIFY(room->has("MasterID"));
            QVERIFY(!room->has("x"));
            QVERIFY(!room->has("CreateID"));
            // Asking for a column outside the list gives Undefined, which differs from the empty
            // string of a blank list column.
            QCOMPARE(room->value("CreateID"), QJsonValue(QJsonValue::Undefined));
        }
        // A record set by the lobby or the room screen keeps what was set over the blank.
        rows.first()->setValue("Password", "pw");
        rows.first()->setStep(2);
        QCOMPARE(rows.first()->Password(), QString("pw"));
        QCOMPARE(rows.first()->columns().value("Step"), QJsonValue(2));
    }

    void rowCap_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("ok");
        // The cap itself is still accepted. One row more fails the whole reply and returns no
        // records, not the first MaxRooms of them.
        QTest::newRow("as many rows as the cap") << RoomRowReader::MaxRooms << true;
        QTest::newRow("one row past the cap") << RoomRowReader::MaxRooms + 1 << false;
    }
    // 838,000 empty rows once held 1.9 GB, one full object each.
    void rowCap()
    {
        QFETCH(int, rows);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected value, so the test fails if lobbyRows leaves the
        // flag untouched.
        bool parsed = !ok;
        const auto records = RoomRowReader::lobbyRows("<NewDataSet>" + QString("<ds/>").repeated(rows) + "</NewDataSet>",
                                                      &parsed);
        QCOMPARE(parsed, ok);
        QCOMPARE(records.size(), ok ? rows : 0);
    }

    void firstRow_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("roomId");
        QTest::newRow("data set") << "<NewDataSet><ds><ID>4</ID></ds><ds><ID>5</ID></ds></NewDataSet>" << "4";
        // Only a ds element counts for firstRow, so the Table before it is passed over; lobbyRows
        // would have made a record of it.
        QTest::newRow("other rows before") << "<NewDataSet><Table><ID>1</ID></Table><ds><ID>6</ID></ds></NewDataSet>"
                                           << "6";
        QTest::newRow("no ds row") << "<NewDataSet><Table><ID>1</ID></Table></NewDataSet>" << "";
        QTest::newRow("plain text") << "error" << "";
        QTest::newRow("broken markup") << "<NewDataSet><ds><ID>4</ID>" << "";
        // A cell nested 58,500 deep once overflowed the stack: now the reply is refused whole.
        QTest::newRow("nested 58,500 deep") << "<NewDataSet><ds><ID>4</ID><RoomName>" + deep(58500) + "</RoomName></ds>"
                                                  "</NewDataSet>"
                                            << "";
        // The data set and the row are two levels of their own, so this reply is two deeper than
        // the limit.
        QTest::newRow("nested past the limit") << "<NewDataSet><ds><ID>4</ID>" + deep(XmlDocument::DefaultMaxDepth)
                + "</ds></NewDataSet>"
                                               << "";
        // With the two outer elements the depth comes to one less than the limit, and the row is
        // read.
        QTest::newRow("nested within the limit") << "<NewDataSet><ds><ID>4</ID>" + deep(XmlDocument::DefaultMaxDepth - 3)
                + "</ds></NewDataSet>"
                                                 << "4";
    }
    void firstRow()
    {
        QFETCH(QString, reply);
        QFETCH(QString, roomId);
        const auto room = RoomRowReader::firstRow(reply);
        QCOMPARE(room ? room->ID() : QString(), roomId);
        // Comparing IDs alone could not tell a null record from one with an empty ID, so the
        // pointer is checked as well.
        QCOMPARE(bool(room), !roomId.isEmpty());
    }

    void lobbyRows_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");
        // Records keep the order of the reply; the names run b, a so that sorting would show.
        QTest::newRow("two rows in order") << "<NewDataSet><ds><RoomName>b</RoomName></ds><ds><RoomName>a</RoomName>"
                                              "</ds></NewDataSet>"
                                           << true << QStringList{"b", "a"};
        QTest::newRow("root without rows") << "<NewDataSet/>" << true << QStringList{};
        // A bare word counts as a readable reply with no rooms, while broken markup clears the
        // flag. A caller can therefore tell an empty list from a failed one.
        QTest::newRow("plain error word") << "error" << true << QStringList{};
        // The child has neither the ds name nor a known cell and still becomes a record, with an
        // empty room name.
        QTest::newRow("any child is a row") << "<NewDataSet><Other><x/></Other></NewDataSet>" << true
                                            << QStringList{""};
        QTest::newRow("broken markup") << "<NewDataSet><ds>" << false << QStringList{};
        QTest::newRow("nested 58,500 deep") << "<NewDataSet><ds><RoomName>a</RoomName>" + deep(58500) + "</ds></NewDataSet>"
                                            << false << QStringList{};
    }
    void lobbyRows()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QStringList, names);
        // Starts false, so the rows that expect true show that the flag was really set.
        bool parsed = false;
        const auto rows = RoomRowReader::lobbyRows(reply, &parsed);
        QCOMPARE(parsed, ok);
        QStringList got;
        for (const auto& row : rows)
            got << row->RoomName();
        QCOMPARE(got, names);
    }
};

QTEST_MAIN(tst_RoomRows)
#include "tst_RoomRows.moc"
