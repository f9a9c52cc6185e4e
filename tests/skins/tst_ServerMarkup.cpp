/*
 * Feeds markup to ServerMarkup::filter and compares the exact text that comes out, then draws one
 * line in a TextLabel to see that its colour reaches the screen. The data tables cover kept tags,
 * tags turned into text, hostile input and the length limit. Expected strings are built from
 * ServerMarkup::MaxDepth, ShownText::MaxUnits and ShownText::Ellipsis where a limit applies, so
 * changing those constants moves the expectations too. Only the drawing test needs a window; the
 * others compare strings.
 */
#include <QtTest>

#include "SkinTestKit.h"
#include "platform/ShownText.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

namespace {

// Depth 2 gives two openings, one x and two closings, so the markup is well formed at every depth
// and only the nesting is unusual.
QString nestedTables(int depth)
{
    return QString("<table><tr><td>").repeated(depth) + "x" + QString("</td></tr></table>").repeated(depth);
}

} // namespace

// Markup from outside as the logs and labels take it.
class tst_ServerMarkup : public QObject {
    Q_OBJECT
private slots:
    void filter_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the game's own line") << "<font color=\"#ff0000\">[3号]</font>被<b>放逐</b><br/>"
                                             << "<font color=\"#ff0000\">[3号]</font>被<b>放逐</b><br>";
        QTest::newRow("colour without #") << "<font color=\"ffff00\">成功进入到房间！</font>"
                                          << "<font color=\"#ffff00\">成功进入到房间！</font>";
        // Three changes at once: the tag name goes to lower case, 0x becomes #, and single quotes
        // become double. The colour's digits keep their case.
        QTest::newRow("colour 0x, single quotes, size") << "<FONT color='0x00FF00' size='24'>a</FONT>"
                                                        << "<font color=\"#00FF00\" size=\"24\">a</font>";
        QTest::newRow("unquoted, short and named") << "<font color=#0f0>a</font><font color=red>b</font>"
                                                   << "<font color=\"#0f0\">a</font><font color=\"red\">b</font>";
        // A colour that is not a colour, here url(x), is dropped like an unknown attribute, while
        // the tag itself stays.
        QTest::newRow("other attributes dropped") << "<font face=\"x\" style=\"a\" color=\"url(x)\">a</font><b id=1>c</b>"
                                                  << "<font>a</font><b>c</b>";
        QTest::newRow("other tags shown as text") << "<table><tr><td>x</td></tr></table>"
                                                  << "&lt;table&gt;&lt;tr&gt;&lt;td&gt;x&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;";
        // Inside a refused tag double quotes and the closing bracket are escaped too, but single
        // quotes stay as they are.
        QTest::newRow("picture and link shown as text") << "<img src=\"file:///etc/passwd\"><a href='http://x'>y</a>"
                                                        << "&lt;img src=&quot;file:///etc/passwd&quot;&gt;&lt;a "
                                                           "href='http://x'&gt;y&lt;/a&gt;";
        // Here the brackets belong to no tag: the opening one is escaped and the lone closing one
        // is left alone. Entities already in the input are not escaped a second time.
        QTest::newRow("escaped text stays escaped") << "&lt;b&gt; 1 < 2 > 0" << "&lt;b&gt; 1 &lt; 2 > 0";
        // The unfinished font tag becomes text with its quotes untouched, and the b opened before
        // it is still closed at the end.
        QTest::newRow("no closing bracket") << "<b>a<font color=\"red\"" << "<b>a&lt;font color=\"red\"</b>";
        // Closing b first closes the i inside it. The later closers for i and u then match nothing
        // open and vanish.
        QTest::newRow("closers matched") << "<b><i>a</b>c</i></u>" << "<b><i>a</i></b>c";
        QTest::newRow("comment and doctype") << "<!-- x --><!DOCTYPE html>" << "&lt;!-- x -->&lt;!DOCTYPE html>";
        QTest::newRow("large size, short colour") << "<font color=\"#fff\" size=\"99\">x</font>"
                                                  << "<font color=\"#fff\" size=\"99\">x</font>";
        QTest::newRow("style alone dropped") << "<font style=\"font-size:900px\">x" << "<font>x</font>";
        QTest::newRow("unterminated at the end") << "a <b" << "a &lt;b";
        QTest::newRow("long tag") << "<b" + QString(60, ' ') + ">x" << "<b>x</b>";
        // Cut where a line stops showing, the run kept whole.
        QTest::newRow("many opens") << QString(10000, '<') << QStringLiteral("&lt;").repeated(ShownText::MaxUnits) + ShownText::Ellipsis;
        // Tags past MaxDepth are dropped, not shown as text, and only the kept ones get closers.
        // The row needs MaxDepth below 40 to test anything.
        QTest::newRow("nesting capped") << QString("<b>").repeated(40) + "x"
                                        << QString("<b>").repeated(ServerMarkup::MaxDepth) + "x"
                + QString("</b>").repeated(ServerMarkup::MaxDepth);
    }
    void filter()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(ServerMarkup::filter(html), expected);
    }

    void hostileLinesBecomeText_data()
    {
        QTest::addColumn<QString>("html");
        // A notice of 718 bytes once took 13.6 s to lay out, and one 25 tables deep minutes.
        QTest::newRow("nested tables") << nestedTables(25);
        // No closing bracket ever comes, so a search for one from each opening bracket would cost
        // quadratic time.
        QTest::newRow("many brackets without a close") << QString("<a ").repeated(100000);
        QTest::newRow("deep allowed tags") << QString("<font color=\"red\">").repeated(100000);
    }
    void hostileLinesBecomeText()
    {
        QFETCH(QString, html);
        const QString out = ServerMarkup::filter(html);
        QVERIFY(!out.contains("<table"));
        QVERIFY(!out.contains("<a"));
        QVERIFY(out.count("<font") <= ServerMarkup::MaxDepth);
        // Openers and closers must balance even when the input closes nothing, as in the row of
        // font tags.
        QCOMPARE(out.count("<font"), out.count("</font>"));
    }

    // The filter writes text as it is laid out: a run stays whole however many lines it fills,
    // and a line longer than anything a screen shows is cut, its open tags still closed.
    void longTextIsWrittenAsShown_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const QString run = QString("x").repeated(1500);
        const QString words = QString("ab ").repeated(ShownText::MaxUnits);
        QTest::newRow("a long run stays whole through tags") << run + "<b>" + run + "</b>" << run + "<b>" + run + "</b>";
        // The first bracket fills the last free unit although it is written as four characters;
        // the second is one too many and gives way to the ellipsis.
        QTest::newRow("an escaped bracket is one character")
            << QString("\u2039").repeated(ShownText::MaxUnits - 1) + "<<"
            << QString("\u2039").repeated(ShownText::MaxUnits - 1) + "&lt;" + ShownText::Ellipsis;
        // The words come to three times MaxUnits characters, so the cut always happens. The
        // ellipsis goes inside the open tags, before their closers.
        QTest::newRow("a long line is cut and closed")
            << "<font color=\"red\"><b>" + words + "</b></font>"
            << "<font color=\"red\"><b>" + words.left(ShownText::MaxUnits - 2) + ShownText::Ellipsis + "</b></font>";
        // Each break uses up one unit, so half of them remain.
        QTest::newRow("a flood of line breaks is cut")
            << QString("<br>").repeated(2 * ShownText::MaxUnits) << QString("<br>").repeated(ShownText::MaxUnits) + ShownText::Ellipsis;
    }
    void longTextIsWrittenAsShown()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(ServerMarkup::filter(html), expected);
    }

    void colourWithoutHashIsDrawn_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("with #") << "<font color=\"#ffff00\">成功进入到房间！</font>";
        QTest::newRow("without #") << "<font color=\"ffff00\">成功进入到房间！</font>";
    }
    void colourWithoutHashIsDrawn()
    {
        QFETCH(QString, html);
        QWidget window;
        window.setStyleSheet("background: black");
        window.resize(400, 60);
        auto* label = new TextLabel(&window, 30);
        label->setColor(0x0000FF);  // the label's own colour, which the line's colour overrides
        label->setHtmlText(html);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = label->grab().toImage();
        QVERIFY(SkinTestKit::pixelsNear(shot, QColor(0xff, 0xff, 0x00)) > 20);
        // Blue must be wholly absent: a single pixel near it would mean part of the line was drawn
        // in the label's own colour. Yellow blended into black at glyph edges has no blue in it,
        // so smoothing cannot upset the count.
        QCOMPARE(SkinTestKit::pixelsNear(shot, QColor(0x00, 0x00, 0xFF)), 0);
        QCOMPARE(label->shownText(), QStringLiteral("成功进入到房间！"));
    }
};

QTEST_MAIN(tst_ServerMarkup)
#include "tst_ServerMarkup.moc"
