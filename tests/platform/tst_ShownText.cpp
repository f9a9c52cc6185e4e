/*
 * Pins down where long text is cut for display and what the cut looks like. The expected strings
 * are built from the limit itself, so a case lands exactly on the limit or one character past it.
 * Plain text, text cut line by line and markup fed in pieces each have a table of cases. A further
 * test ties the early cut of raw text to the markup path: both must end up showing the same thing.
 */
#include <QtTest>

#include "platform/ShownText.h"

namespace {

constexpr qsizetype Units = ShownText::MaxUnits;
const QString Ellipsis(ShownText::Ellipsis);

QString times(const QString& piece, qsizetype count)
{
    return piece.repeated(count);
}

// Markup fed piece by piece as a markup writer does: text, tags and line breaks.
QString throughMarkup(const QStringList& pieces)
{
    ShownText shown;
    QString out;
    for (const QString& piece : pieces) {
        // A leading '<' decides that a piece is a tag, so literal text has to arrive escaped, as
        // "&lt;", to be counted as text.
        const bool kept = piece.startsWith(u'<') ? shown.appendTag(out, piece) : shown.appendMarkupText(out, piece);
        // A false return means the limit was reached and the ellipsis written; feeding on would
        // add pieces after it.
        if (!kept)
            break;
    }
    return out;
}

} // namespace

class tst_ShownText : public QObject {
    Q_OBJECT
private slots:
    void plain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // One short of the limit, so that whatever a case appends decides whether the text is cut.
        const QString longRun = times(QStringLiteral("a"), Units - 1);
        QTest::newRow("ordinary words stay as they are") << QStringLiteral("狼人 wins, 3 votes") << QStringLiteral("狼人 wins, 3 votes");
        QTest::newRow("a run without a break opportunity stays whole") << longRun + u'b' << longRun + u'b';
        // Two pairs bring this to Units + 1 characters but Units + 3 code units. The first pair
        // takes the last place and the second gives way to the ellipsis; counting code units would
        // already drop the first.
        QTest::newRow("a pair of surrogates is one character")
            << longRun + QStringLiteral("𝐀𝐀") << longRun + QStringLiteral("𝐀") + Ellipsis;
        // Ten characters 150 times and 32 letters make 1532, so the case holds only while the
        // limit is at least that.
        const QString chinese = QStringLiteral("天黑请闭眼狼人请睁眼").repeated(150);
        QTest::newRow("Chinese and a word after it stay as they are")
            << chinese + QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef") << chinese + QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef");
        // Integer division makes this 3 * (Units / 3) + 1 characters, which equals Units only when
        // Units leaves a remainder of 1 on division by 3. A new limit with another remainder needs
        // new strings here and in the rows built the same way.
        QTest::newRow("exactly the most that shows is not cut") << times(QStringLiteral("ab "), Units / 3) + u'x'
                                                                << times(QStringLiteral("ab "), Units / 3) + u'x';
        QTest::newRow("one more is cut with an ellipsis")
            << times(QStringLiteral("ab "), Units / 3) + QStringLiteral("xy") << times(QStringLiteral("ab "), Units / 3) + u'x' + Ellipsis;
        QTest::newRow("a run of megabytes is cut, not broken")
            << times(QStringLiteral("x"), 300 * Units) << times(QStringLiteral("x"), Units) + Ellipsis;
    }
    void plain()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownText::plain(text), shown);
    }

    void plainLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // One character over the limit, so a line is cut by exactly its final 'y'.
        const QString overlong = times(QStringLiteral("ab "), Units / 3) + QStringLiteral("xy");
        const QString cut = times(QStringLiteral("ab "), Units / 3) + u'x' + Ellipsis;
        QTest::newRow("lines of a record stay as they are")
            << QStringLiteral("我是预言家\r3号是狼\n\n过") << QStringLiteral("我是预言家\r3号是狼\n\n过");
        // The first line is one short of the limit and the three short lines bring the whole text
        // past it. Nothing is cut, so the count must start again at each '\r'.
        QTest::newRow("each line has the whole allowance")
            << times(QStringLiteral("ab "), Units / 3) + QStringLiteral("\rab ").repeated(3)
            << times(QStringLiteral("ab "), Units / 3) + QStringLiteral("\rab ").repeated(3);
        // The line end itself survives the cut: it follows the ellipsis, and the next line begins
        // with a fresh count.
        for (const QChar end : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator)})
            QTest::addRow("an overlong line is cut, the one after U+%04X is not", end.unicode())
                << overlong + end + overlong.left(10) << cut + end + overlong.left(10);
    }
    void plainLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownText::plainLines(text), shown);
    }

    // A player's text is cut before it is escaped: what is shown of it is what the whole text
    // would show, "…" included, however the text ends.
    void takenShowsWhatTheWholeTextShows_data()
    {
        QTest::addColumn<QString>("text");
        const QString face = QStringLiteral("\U0001F600");
        // Each '<' grows to four code units when escaped, so a cut made after escaping could fall
        // inside a reference.
        QTest::newRow("characters that escape to references") << times(QStringLiteral("<"), 3 * ShownText::MaxTaken);
        QTest::newRow("pairs of code units") << times(face, ShownText::MaxTaken);
        // The leading letter shifts every pair by one code unit. Between this row and the one
        // above, a cut at MaxTaken units falls inside a pair whether MaxTaken is even or odd.
        QTest::newRow("a pair across the cut") << QStringLiteral("x") + times(face, ShownText::MaxTaken);
        QTest::newRow("Chinese and words") << times(QStringLiteral("狼人 wolf "), ShownText::MaxTaken);
        QTest::newRow("just short of the cut") << times(QStringLiteral("<"), ShownText::MaxTaken);
    }
    void takenShowsWhatTheWholeTextShows()
    {
        QFETCH(QString, text);
        const QString taken = ShownText::taken(text);
        QVERIFY(taken.size() <= ShownText::MaxTaken);
        // Ending on a high surrogate would mean that a pair had been split.
        QVERIFY(!taken.back().isHighSurrogate());
        // Equal output includes the ellipsis, so the taken part must still hold more than Units
        // characters whenever the whole text does. For pairs that takes more than 2 * Units code
        // units, which bounds MaxTaken from below.
        QCOMPARE(throughMarkup({taken.toHtmlEscaped()}), throughMarkup({text.toHtmlEscaped()}));
    }

    // A row or a log line cut to a count of characters: whole characters, and "…" only when
    // something was left out.
    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        const QString face = QStringLiteral("\U0001F600");
        QTest::newRow("shorter stays") << QStringLiteral("狼人") << 5 << QStringLiteral("狼人");
        QTest::newRow("exactly the count stays") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        QTest::newRow("longer is cut with an ellipsis") << QStringLiteral("abcdef") << 5 << QStringLiteral("abcde") + Ellipsis;
        // Here the count is in code units, unlike in plain(): the face fills units five and six,
        // so a cut at five would split it. It is dropped whole, leaving four letters and the
        // ellipsis.
        QTest::newRow("a pair across the cut is left out whole")
            << QStringLiteral("abcd") + face + u'x' << 5 << QStringLiteral("abcd") + Ellipsis;
        QTest::newRow("nothing kept still says it goes on") << QStringLiteral("ab") << 0 << Ellipsis;
    }
    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, shown);
        QCOMPARE(ShownText::cut(text, count), shown);
    }

    void markup_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("shown");
        const QString lt = QStringLiteral("&lt;");
        // Units - 1 references come first, so "&#x41;" is the last character that fits. "&amp;" is
        // one too many and is replaced as a whole, with no stray "&am" left behind.
        QTest::newRow("a reference is one character and never split")
            << QStringList{times(lt, Units - 1) + QStringLiteral("&#x41;&amp;")} << times(lt, Units - 1) + QStringLiteral("&#x41;") + Ellipsis;
        // None of these ampersands begins a complete reference, so a search for the closing ';'
        // must not swallow the text after them.
        QTest::newRow("a lone ampersand is an ordinary character")
            << QStringList{QStringLiteral("AT&T &; &")} << QStringLiteral("AT&T &; &");
        // Text and tags together count 3004 here, so the limit must be at least that for the row
        // to pass uncut.
        QTest::newRow("a run goes on whole through tags and line breaks")
            << QStringList{times(QStringLiteral("x"), 1500), QStringLiteral("<b>"), times(QStringLiteral("y"), 1500),
                           QStringLiteral("</b>"), QStringLiteral("<br>"), QStringLiteral("z")}
            << times(QStringLiteral("x"), 1500) + QStringLiteral("<b>") + times(QStringLiteral("y"), 1500) + QStringLiteral("</b><br>z");
        // Each tag takes one place whatever its length, so Units tags fill the limit and the
        // single letter after them becomes the ellipsis.
        QStringList tags;
        for (qsizetype i = 0; i < Units; ++i)
            tags << QStringLiteral("<b>");
        tags << QStringLiteral("x");
        QTest::newRow("tags count toward the cut") << tags << tags.mid(0, Units).join(QString()) + Ellipsis;
    }
    void markup()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, shown);
        QCOMPARE(throughMarkup(pieces), shown);
    }
};

QTEST_APPLESS_MAIN(tst_ShownText)
#include "tst_ShownText.moc"
