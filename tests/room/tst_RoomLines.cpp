// The result texts without tags.
#include <QTest>

#include "room/RoomLines.h"

// Runs RoomLines::withoutTags over a table of inputs: complete tags vanish, while the text between
// them and existing entities stay as written, not decoded.
class tst_RoomLines : public QObject {
    Q_OBJECT

private slots:
    void withoutTags_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("tags gone, entities kept") << "<b>好人</b>胜利 &amp; &lt;结束&gt;" << "好人胜利 &amp; &lt;结束&gt;";
        QTest::newRow("script text stays as text") << "<script>alert(1)</script>" << "alert(1)";
        // Nothing closes this tag, so it counts as text and its bracket comes out escaped.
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
