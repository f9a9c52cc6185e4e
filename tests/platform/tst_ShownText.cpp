#include <QtTest>

#include "platform/ShownText.h"

namespace {

constexpr qsizetype Run = ShownText::MaxRun;
constexpr qsizetype Units = ShownText::MaxUnits;
const QString Break(ShownText::Break);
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
        const bool kept = piece == QLatin1String("<br>") ? shown.appendLineBreak(out, piece)
                          : piece.startsWith(u'<')        ? shown.appendTag(out, piece)
                                                          : shown.appendMarkupText(out, piece);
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
        const QString fullRun = times(QStringLiteral("a"), Run);
        QTest::newRow("ordinary words stay as they are") << QStringLiteral("狼人 wins, 3 votes") << QStringLiteral("狼人 wins, 3 votes");
        QTest::newRow("a run that fits keeps no break") << fullRun << fullRun;
        QTest::newRow("one character more gets a break") << fullRun + u'b' << fullRun + Break + u'b';
        QTest::newRow("a blank starts a new run") << fullRun + u' ' + fullRun << fullRun + u' ' + fullRun;
        QTest::newRow("a fixed space does not")
            << fullRun.left(Run - 1) + QChar::Nbsp + u'b' << fullRun.left(Run - 1) + QChar::Nbsp + Break + u'b';
        QTest::newRow("a pair of surrogates is one character")
            << fullRun.left(Run - 1) + QStringLiteral("𝐀𝐀") << fullRun.left(Run - 1) + QStringLiteral("𝐀") + Break + QStringLiteral("𝐀");
        const QString chinese = QStringLiteral("天黑请闭眼狼人请睁眼").repeated(Run / 10 + 5);
        QTest::newRow("Chinese may break anywhere: no break") << chinese << chinese;
        QTest::newRow("nor a word after Chinese") << chinese + QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef")
                                                   << chinese + QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef");
        const QString number = QStringLiteral("1234567890").repeated(26);
        QTest::newRow("a number of a few lines gets none") << number << number;
        QTest::newRow("a run counts from its own start")
            << chinese + fullRun + u'b' << chinese + fullRun + Break + u'b';
        QTest::newRow("punctuation that holds to a run is part of it")
            << fullRun.left(Run - 1) + QStringLiteral("!!") << fullRun.left(Run - 1) + u'!' + Break + u'!';
        QTest::newRow("exactly the most that shows is not cut") << times(QStringLiteral("ab "), Units / 3) + u'x'
                                                                << times(QStringLiteral("ab "), Units / 3) + u'x';
        QTest::newRow("one more is cut with an ellipsis")
            << times(QStringLiteral("ab "), Units / 3) + QStringLiteral("xy") << times(QStringLiteral("ab "), Units / 3) + u'x' + Ellipsis;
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
        const QString overlong = times(QStringLiteral("ab "), Units / 3) + QStringLiteral("xy");
        const QString cut = times(QStringLiteral("ab "), Units / 3) + u'x' + Ellipsis;
        QTest::newRow("lines of a record stay as they are")
            << QStringLiteral("我是预言家\r3号是狼\n\n过") << QStringLiteral("我是预言家\r3号是狼\n\n过");
        QTest::newRow("each line has the whole allowance")
            << times(QStringLiteral("ab "), Units / 3) + QStringLiteral("\rab ").repeated(3)
            << times(QStringLiteral("ab "), Units / 3) + QStringLiteral("\rab ").repeated(3);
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

    // However long a run without a break opportunity, the laid-out text has a break at least
    // every MaxRun characters, and reads as the text it came from once the breaks are taken out.
    void longRunsBreakEverywhereAndReadTheSame()
    {
        const QString run = times(QStringLiteral("x"), 3 * Units);
        const QString shown = ShownText::plain(run);
        QVERIFY(shown.endsWith(Ellipsis));
        QCOMPARE(ShownText::withoutBreaks(shown), run.left(Units) + Ellipsis);
        qsizetype longest = 0;
        for (const QStringView piece : QStringView(shown).chopped(1).split(ShownText::Break))
            longest = std::max(longest, piece.size());
        QCOMPARE(longest, Run);
    }

    // A player's text is cut before it is escaped: what is shown of it is what the whole text
    // would show, "…" included, however the text ends.
    void takenShowsWhatTheWholeTextShows_data()
    {
        QTest::addColumn<QString>("text");
        const QString face = QStringLiteral("\U0001F600");
        QTest::newRow("characters that escape to references") << times(QStringLiteral("<"), 3 * ShownText::MaxTaken);
        QTest::newRow("pairs of code units") << times(face, ShownText::MaxTaken);
        QTest::newRow("a pair across the cut") << QStringLiteral("x") + times(face, ShownText::MaxTaken);
        QTest::newRow("Chinese and words") << times(QStringLiteral("狼人 wolf "), ShownText::MaxTaken);
        QTest::newRow("just short of the cut") << times(QStringLiteral("<"), ShownText::MaxTaken);
    }
    void takenShowsWhatTheWholeTextShows()
    {
        QFETCH(QString, text);
        const QString taken = ShownText::taken(text);
        QVERIFY(taken.size() <= ShownText::MaxTaken);
        QVERIFY(!taken.back().isHighSurrogate());
        QCOMPARE(throughMarkup({taken.toHtmlEscaped()}), throughMarkup({text.toHtmlEscaped()}));
    }

    void markup_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("shown");
        const QString lt = QStringLiteral("&lt;");
        QTest::newRow("a reference is one character and never split")
            << QStringList{times(lt, Run) + QStringLiteral("&#x41;")} << times(lt, Run) + Break + QStringLiteral("&#x41;");
        QTest::newRow("a break the rules allow between pieces ends a run")
            << QStringList{times(QStringLiteral("x"), Run), QStringLiteral("<b>"), QStringLiteral("中x")}
            << times(QStringLiteral("x"), Run) + QStringLiteral("<b>中x");
        QTest::newRow("a lone ampersand is an ordinary character")
            << QStringList{QStringLiteral("AT&T &; &")} << QStringLiteral("AT&T &; &");
        QTest::newRow("a run goes on through tags")
            << QStringList{times(QStringLiteral("x"), Run), QStringLiteral("<b>"), QStringLiteral("y"), QStringLiteral("</b>")}
            << times(QStringLiteral("x"), Run) + QStringLiteral("<b>") + Break + QStringLiteral("y</b>");
        QTest::newRow("a line break ends a run")
            << QStringList{times(QStringLiteral("x"), Run), QStringLiteral("<br>"), QStringLiteral("y")}
            << times(QStringLiteral("x"), Run) + QStringLiteral("<br>y");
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
