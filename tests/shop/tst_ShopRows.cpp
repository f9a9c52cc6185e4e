/*
 * Checks how ShopRows::read() turns a reply into rows and how a ShopList reacts to the result. The
 * reader tells two outcomes apart: no value for a reply that is refused, and a list, perhaps an
 * empty one, for a reply that is accepted. The list follows that difference, keeping its rows and
 * selection on a refusal and replacing both otherwise. The reader is tested with text alone; the
 * list gets a real window, as rows are picked in it.
 */
#include <QtTest>

#include "ShopTestKit.h"
#include "shop/ShopList.h"
#include "shop/ShopRows.h"

// The list replies of the shop pages: which replies are lists, which rows count, and what a
// list does with each kind of reply.
class tst_ShopRows : public QObject {
    Q_OBJECT
private:
    // Joins the cells of each row with a bar, in the order the columns were asked for. It reads
    // the optional unchecked, so it may be called only when there is a value.
    static QStringList flat(const std::optional<QList<QStringList>>& rows)
    {
        QStringList out;
        for (const QStringList& row : *rows)
            out << row.join(QLatin1Char('|'));
        return out;
    }

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QStringList>("rows"); // ID|OptionName
        QTest::newRow("empty text") << "" << false << QStringList{};
        QTest::newRow("malformed") << "<NewDataSet><ds><ID>1</ID>" << false << QStringList{};
        QTest::newRow("mismatched tags") << "<a><ds></a></ds>" << false << QStringList{};
        // Text without any markup is accepted as a list with no rows, unlike empty text, which is
        // refused.
        QTest::newRow("plain text") << "error" << true << QStringList{};
        QTest::newRow("blank") << " " << true << QStringList{};
        QTest::newRow("no rows") << "<NewDataSet/>" << true << QStringList{};
        QTest::newRow("other rows") << "<NewDataSet><row><ID>1</ID></row></NewDataSet>" << true << QStringList{};
        // Rows keep the order of the reply, while cells are found by name: the second row has its
        // cells swapped and an extra one, and still reads 1|a.
        QTest::newRow("in order")
            << "<?xml version=\"1.0\"?><NewDataSet><ds><ID>3</ID><OptionName>c</OptionName></ds>"
               "<ds><OptionName>a</OptionName><ID>1</ID><Extra>x</Extra></ds>"
               "<ds><ID>2</ID><OptionName>b</OptionName></ds></NewDataSet>"
            << true << QStringList{"3|c", "1|a", "2|b"};
        // A missing cell becomes an empty string and the row still counts, so even a bare <ds/>
        // gives one.
        QTest::newRow("missing cells") << "<r><ds><ID>7</ID></ds><ds/></r>" << true << QStringList{"7|", "|"};
        QTest::newRow("first of a repeated cell") << "<r><ds><ID>1</ID><ID>2</ID><OptionName>a</OptionName></ds></r>"
                                                  << true << QStringList{"1|a"};
        // The ds inside x is not a child of the root and is passed over. In the other one the text
        // of the inner tag is joined in: a, c and the decoded & make ac&.
        QTest::newRow("only the root's rows")
            << "<r><x><ds><ID>9</ID></ds></x><ds><ID>1</ID><OptionName>a<b>c</b>&amp;</OptionName></ds></r>" << true
            << QStringList{"1|ac&"};
        // Spaces around a value are not trimmed, in an ID either.
        QTest::newRow("text kept as sent") << "<r><ds><ID> 12 </ID><OptionName>100元 = 12000金币</OptionName></ds></r>"
                                           << true << QStringList{" 12 |100元 = 12000金币"};
    }
    void read()
    {
        QFETCH(QString, reply);
        QFETCH(bool, isList);
        QFETCH(QStringList, rows);
        const auto result = ShopRows::read(reply, {"ID", "OptionName"});
        QCOMPARE(result.has_value(), isList);
        // A refused reply has no rows to compare, and flat() must not be called on it.
        if (isList)
            QCOMPARE(flat(result), rows);
    }

    void hostileRepliesAreRefused()
    {
        // Well-formed, and refused only for its depth.
        const QString deep = "<r><ds><ID>" + QString("<a>").repeated(100000) + QString("</a>").repeated(100000)
                             + "</ID></ds></r>";
        QVERIFY(!ShopRows::read(deep, {"ID"}).has_value());
        // The tags add 7 characters to a filling that already has the full permitted length, so
        // the reply is over the limit by 7 and refused for its size, although it is well-formed.
        const QString huge = "<r>" + QString(ShopRows::MaxReplyChars, QLatin1Char(' ')) + "</r>";
        QVERIFY(!ShopRows::read(huge, {"ID"}).has_value());
        // Rows past the cap are not read, nor anything after them, broken as it is here.
        QString many = "<r>";
        // More rows than the cap. The IDs count from 0, so the last row kept is the one with
        // MaxRows - 1.
        for (int i = 0; i < 20000; ++i)
            many += "<ds><ID>" + QString::number(i) + "</ID></ds>";
        // The wrong closing tag would make the reply malformed if it were reached. Reading stops
        // at the cap, so there is still a value.
        const auto rows = ShopRows::read(many + "</broken>", {"ID"});
        QVERIFY(rows.has_value());
        QCOMPARE(rows->size(), ShopRows::MaxRows);
        QCOMPARE(rows->last(), QStringList{QString::number(ShopRows::MaxRows - 1)});
    }

    // What each reply does to a list that shows rows with one of them selected.
    void listKeepsOrReplacesItsRows_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("stillSelected");
        QTest::newRow("empty text keeps") << "" << QStringList{"a", "b"} << true;
        QTest::newRow("malformed keeps") << "<NewDataSet><ds>" << QStringList{"a", "b"} << true;
        QTest::newRow("no rows empties") << "<NewDataSet/>" << QStringList{} << false;
        QTest::newRow("error word empties") << "error" << QStringList{} << false;
        // Rows are replaced and not compared with the old ones, so the selection goes even when
        // the labels come out the same.
        QTest::newRow("same rows, selection cleared")
            << QString(ShopTestKit::rows({"ID=1;OptionName=a", "ID=2;OptionName=b"})) << QStringList{"a", "b"}
            << false;
    }
    void listKeepsOrReplacesItsRows()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, labels);
        QFETCH(bool, stillSelected);
        QWidget window;
        window.resize(400, 400);
        // The first argument names the column that becomes an entry's value, the second the
        // columns handed to the label function, so c[0] is OptionName. The window owns the list.
        auto* list = new ShopList("ID", {"OptionName"}, [](const QStringList& c) { return c[0]; }, &window);
        list->setGeometry(0, 0, 400, 400);
        window.show();
        QVERIFY(list->applyReply(ShopTestKit::rows({"ID=1;OptionName=a", "ID=2;OptionName=b"})));
        ShopTestKit::pick(list, 1);
        // Makes sure that a row was selected beforehand; otherwise the cases that expect no
        // selection would prove nothing.
        QCOMPARE(list->selectedEntry()->value, QString("2"));

        // The result is not looked at here; the rows and the selection tell whether the reply was
        // taken.
        list->applyReply(reply);
        QStringList shown;
        for (const ShopEntry& e : list->entries())
            shown << e.label;
        QCOMPARE(shown, labels);
        QCOMPARE(list->selectedEntry().has_value(), stillSelected);
    }
};

QTEST_MAIN(tst_ShopRows)
#include "tst_ShopRows.moc"
