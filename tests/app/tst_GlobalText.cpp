/*
 * Checks the text and date helpers of Global: URL encoding, the forbidden-word filter, tag
 * stripping, and date parsing and formatting. Most tests are tables of input and expected output
 * that pin down unusual results which callers may depend on. The filter reads its words from the
 * current AppConfig, which is set afresh before each test, and the current time comes from a
 * ManualClock where it matters.
 */
#include <QtTest>

#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "platform/ManualClock.h"
#include "platform/ShownText.h"

class tst_GlobalText : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        AppConfig config;
        // The filter rows depend on this list: its first word occurs twice, and 操你 stands before
        // the longer 操你妈.
        config.filtstr = "傻逼,操你,fuck,傻逼,操你妈";
        config.dataDir = m_dir.path();
        AppConfig::setCurrent(config);
    }
    void cleanup()
    {
        Global::tearDown();
        GlobalObject::tearDown();
    }

    void urlEncode_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("chinese and space") << "中 x" << "%u4E2D%20x";
        // One plus is escaped per value, the first; the later ones stay as they are.
        QTest::newRow("only the first plus") << "p+q+r" << "p%2Bq+r";
        QTest::newRow("space then pluses") << "a b+c+d" << "a%20b%2Bc+d";
        QTest::newRow("kept as they are") << "Az09@*_-./" << "Az09@*_-./";
        QTest::newRow("quotes") << "\"'" << "%22%27";
        // Characters below U+0100 take two hex digits, so é (U+00E9) gives %E9, while 中 in the
        // first row needs the four-digit %u form.
        QTest::newRow("latin-1 in two digits") << "é&=" << "%E9%26%3D";
        QTest::newRow("empty") << "" << "";
    }
    void urlEncode()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(Global::UrlEncode(value), encoded);
    }

    void filtStr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filtered");
        QTest::newRow("clean text unchanged") << "大家好" << "大家好";
        QTest::newRow("one word, one star") << "你是fuck吗" << "你是*吗";
        // Each list entry masks one occurrence. This word is listed once, so the second one stays.
        QTest::newRow("second occurrence kept") << "fuck fuck" << "* fuck";
        // The first entry turns the text into a star and one remaining word, and the repeated
        // entry masks that one too, giving two stars.
        QTest::newRow("listed twice masks both") << "傻逼傻逼" << "**";
        // Entries are applied in list order: 操你 is masked first, and what is left no longer
        // contains 操你妈.
        QTest::newRow("earlier entry wins the overlap") << "操你妈" << "*妈";
        QTest::newRow("case-sensitive") << "FUCK" << "FUCK";
    }
    void filtStr()
    {
        QFETCH(QString, text);
        QFETCH(QString, filtered);
        QCOMPARE(Global::FiltStr(text), filtered);
    }

    void defaultListHasItsShape()
    {
        const QStringList entries = AppConfig::defaultForbiddenWords().split(',');
        QCOMPARE(entries.size(), 78);
        // Three of the 78 entries are repeats. They have to stay, since a repeated entry masks a
        // second occurrence of its word.
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), 75);
        // The lower bound also catches an empty entry, such as a doubled comma in the list would
        // produce.
        for (const QString& entry : entries)
            QVERIFY2(entry.size() >= 2 && entry.size() <= 7, qPrintable(entry));
    }

    void replaceHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("pair of tags") << "<b>hi</b>" << "hi";
        QTest::newRow("font with attributes") << "<font color=\"#ff0000\">红</font>" << "红";
        // Without a closing bracket there is no tag, so the text stays whole.
        QTest::newRow("lone open bracket") << "a < b" << "a < b";
        // A tag needs at least one character between its brackets.
        QTest::newRow("empty brackets stay") << "<>" << "<>";
        QTest::newRow("entities stay") << "&amp;<i>x</i>" << "&amp;x";
        // Malformed text is stripped as any other: no tag of it is shown for a broken character.
        QTest::newRow("a lone half of a pair") << QString(QChar(0xD83D)) + "<b>x</b>" << QString(QChar(0xD83D)) + "x";
    }
    void replaceHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(Global::ReplaceHtml(text), plain);
    }

    // Texts of a megabyte are stripped only as far as they are shown: the result is the one that
    // stripping the whole text with the tag pattern and then cutting it gives.
    void takenWithoutTagsShowsWhatTheWholeTextShows_data()
    {
        QTest::addColumn<QString>("text");
        // Three times the limit makes the repeated texts long enough that many still exceed it
        // once their tags are gone.
        const qsizetype past = 3 * ShownText::MaxTaken;
        const QString face = QStringLiteral("\U0001F600");
        // One character short of the limit, so whatever follows it in the last rows lands exactly
        // on the cut.
        const QString x = QStringLiteral("x").repeated(ShownText::MaxTaken - 1);
        QTest::newRow("line breaks only") << QStringLiteral("<br>").repeated(past);
        QTest::newRow("spans") << QStringLiteral("<b>x</b><i>y</i>").repeated(past / 4);
        QTest::newRow("colour spans") << QStringLiteral("<font color=\"#ff0000\">x</font>").repeated(past / 8);
        QTest::newRow("less-than signs, no tag ends") << QStringLiteral("<").repeated(past);
        // The pattern allows further less-than signs inside a tag, so the whole run up to the
        // single end is one tag and only the x characters remain.
        QTest::newRow("less-than signs, then one end") << QStringLiteral("<").repeated(past) + u'>' + x;
        QTest::newRow("empty brackets") << QStringLiteral("<>").repeated(past);
        QTest::newRow("a body in pre") << QStringLiteral("<pre>") + QStringLiteral("let x = 1;\n").repeated(past / 8);
        QTest::newRow("a tag across the cut") << x + QStringLiteral("<b>yz</b>") + x;
        // The face takes two UTF-16 units. After MaxTaken - 1 characters only one place is left,
        // so the cut falls inside the pair.
        QTest::newRow("a pair across the cut") << x + QStringLiteral("<i></i>") + face.repeated(past);
        QTest::newRow("short") << QStringLiteral("a <b>b</b> <> c");
    }
    void takenWithoutTagsShowsWhatTheWholeTextShows()
    {
        QFETCH(QString, text);
        static const QRegularExpression tag(QStringLiteral("<([^>]+)>"));
        // The reference result: strip the complete text first and cut it afterwards.
        // TakenWithoutTags must agree with it although it need not go through the whole text.
        const QString whole = QString(text).remove(tag);
        QCOMPARE(Global::ReplaceHtml(text), whole);
        const QString taken = Global::TakenWithoutTags(text);
        QCOMPARE(taken, ShownText::taken(whole));
        // The table's speech record cuts its lines where a log does, from the same text.
        QCOMPARE(ShownText::plain(QStringLiteral("3:") + taken), ShownText::plain(QStringLiteral("3:") + whole));
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("full") << "2016-03-05 07:08:09" << QDateTime(QDate(2016, 3, 5), QTime(7, 8, 9));
        QTest::newRow("day only") << "2016-03-05" << QDateTime(QDate(2016, 3, 5), QTime(0, 0));
        QTest::newRow("hours and minutes") << "2016-03-05 07:08" << QDateTime(QDate(2016, 3, 5), QTime(7, 8, 0));
        // Month 13 of 2016 is carried over into January 2017.
        QTest::newRow("month rolls over") << "2016-13-01" << QDateTime(QDate(2017, 1, 1), QTime(0, 0));
        // February 2016 has 29 days, so day 30 becomes March 1.
        QTest::newRow("day rolls over") << "2016-02-30" << QDateTime(QDate(2016, 3, 1), QTime(0, 0));
        QTest::newRow("two-digit year") << "99-01-02" << QDateTime(QDate(1999, 1, 2), QTime(0, 0));
        // The unreadable month counts as 0, the month before January, which gives December of
        // 2015.
        QTest::newRow("garbage pieces read 0") << "2016-x-5" << QDateTime(QDate(2015, 12, 5), QTime(0, 0));
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(Global::ParseDate(text), expected);
    }

    void parseDateEmptyIsNow()
    {
        // An empty text stands for the present moment, so the clock is fixed to make the result
        // predictable.
        ManualClock clock(QDateTime(QDate(2026, 5, 6), QTime(1, 2, 3)));
        QCOMPARE(Global::ParseDate(""), QDateTime(QDate(2026, 5, 6), QTime(1, 2, 3)));
    }

    void formatDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("parse form") << "2016-3-5 7:08:09" << "2016-03-05 07:08:09";
        QTest::newRow("slashes") << "2016/03/05 17:08" << "2016-03-05 17:08:00";
        QTest::newRow("date only") << "2016-03-05" << "2016-03-05 00:00:00";
        QTest::newRow("not a date") << "下周" << "";
        // Unlike ParseDate, which rolls an excess day over into the next month, formatDate answers
        // an impossible date with an empty string.
        QTest::newRow("impossible day") << "2016-02-31" << "";
    }
    void formatDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QCOMPARE(Global::formatDate(text), formatted);
    }

    void timeStampReadsLikeTheRuntimeDate()
    {
        const QDateTime moment(QDate(2026, 12, 15), QTime(17, 58, 51), Qt::OffsetFromUTC, 8 * 3600);
        QCOMPARE(Global::timeStamp(moment), QString("Tue Dec 15 17:58:51 GMT+0800 2026"));
        // An offset of minus 19800 seconds must appear as -0530, with hours and minutes taken from
        // its absolute value. The day of the month has no leading zero, while the time fields do.
        const QDateTime west(QDate(2026, 1, 5), QTime(3, 4, 5), Qt::OffsetFromUTC, -(5 * 3600 + 30 * 60));
        QCOMPARE(Global::timeStamp(west), QString("Mon Jan 5 03:04:05 GMT-0530 2026"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_GlobalText)
#include "tst_GlobalText.moc"
