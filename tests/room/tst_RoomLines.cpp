// What a line composed by the server may keep of its markup, and the result texts without tags.
#include <QTest>

#include "room/RoomLines.h"

class tst_RoomLines : public QObject {
    Q_OBJECT

private slots:
    void serverMarkup_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "[3]号玩家被毒害了！" << "[3]号玩家被毒害了！";
        QTest::newRow("colour kept") << "<font color=\"#ffff00\">[8]号玩家</font>死了" << "<font color=\"#ffff00\">[8]号玩家</font>死了";
        QTest::newRow("unquoted colour") << "<FONT COLOR=red>x</FONT>" << "<FONT COLOR=red>x</FONT>";
        QTest::newRow("bold and breaks") << "<b>a</b><br/>b<br>" << "<b>a</b><br/>b<br>";
        QTest::newRow("picture refused") << "<img src=\"http://x/y.png\">" << "&lt;img src=\"http://x/y.png\"&gt;";
        QTest::newRow("link refused") << "<a href=\"http://x\">点</a>" << "&lt;a href=\"http://x\"&gt;点&lt;/a&gt;";
        QTest::newRow("extra attribute refused") << "<font color=\"#fff\" size=\"99\">x</font>"
                                                 << "&lt;font color=\"#fff\" size=\"99\"&gt;x</font>";
        QTest::newRow("style refused") << "<font style=\"font-size:900px\">x" << "&lt;font style=\"font-size:900px\"&gt;x";
        QTest::newRow("unterminated") << "a <b" << "a &lt;b";
        QTest::newRow("lone close") << "a > b" << "a &gt; b";
        QTest::newRow("entity kept") << "&amp;&lt;" << "&amp;&lt;";
        QTest::newRow("long tag is text") << "<b" + QString(60, ' ') + ">" << "&lt;b" + QString(60, ' ') + "&gt;";
        QTest::newRow("many opens") << QString(10000, '<') << QStringLiteral("&lt;").repeated(10000);
    }
    void serverMarkup()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(RoomLines::serverMarkup(in), out);
    }

    void withoutTags_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("tags gone, entities kept") << "<b>好人</b>胜利 &amp; &lt;结束&gt;" << "好人胜利 &amp; &lt;结束&gt;";
        QTest::newRow("script text stays as text") << "<script>alert(1)</script>" << "alert(1)";
        QTest::newRow("broken tag") << "a <b c" << "a &lt;b c";
        QTest::newRow("empty") << "" << "";
    }
    void withoutTags()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(RoomLines::withoutTags(in), out);
    }
};

QTEST_MAIN(tst_RoomLines)
#include "tst_RoomLines.moc"
