#include <cmath>
#include <cstdlib>

#include <QtTest>

#include "platform/Loose.h"
#include "platform/NumberText.h"

namespace {

// `number` written with leading zeros to `length` characters, its sign first.
QString padded(qlonglong number, qsizetype length)
{
    const QString digits = QString::number(std::abs(number));
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    return sign + QString(length - sign.size() - digits.size(), u'0') + digits;
}

} // namespace

class tst_NumberText : public QObject {
    Q_OBJECT
private slots:
    // Every reader of numbers refuses a text past the bound as it refuses any text that is no
    // number: QString's conversions say so in `ok`, the runtime's Number() gives NaN.
    void longTextsAreNoNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<qlonglong>("value");
        constexpr qsizetype Edge = NumberText::MaxLength;
        QTest::newRow("a count") << "42" << true << 42LL;
        QTest::newRow("negative") << "-17" << true << -17LL;
        QTest::newRow("white space around") << " \t42\n " << true << 42LL;
        QTest::newRow("an id of nine digits") << "123456789" << true << 123456789LL;
        QTest::newRow("no number") << "12abc" << false << 0LL;
        QTest::newRow("at the edge") << padded(42, Edge) << true << 42LL;
        QTest::newRow("negative at the edge") << padded(-17, Edge) << true << -17LL;
        QTest::newRow("one past the edge") << padded(42, Edge + 1) << false << 0LL;
        QTest::newRow("negative one past the edge") << padded(-17, Edge + 1) << false << 0LL;
        // The bound counts what lies between the white space.
        QTest::newRow("at the edge within white space") << "   " + padded(42, Edge) + "\t\t" << true << 42LL;
        QTest::newRow("past the edge within white space") << "  " + padded(42, Edge + 1) + "  " << false << 0LL;
        QTest::newRow("a megabyte of digits") << QStringLiteral("9876543210").repeated(100'000) << false << 0LL;
        QTest::newRow("long digits within spaces") << "  " + QString(4000, u'1') + "  " << false << 0LL;
    }
    void longTextsAreNoNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(qlonglong, value);

        bool ok = !number;
        QCOMPARE(NumberText::toLongLong(text, &ok), value);
        QCOMPARE(ok, number);
        ok = !number;
        QCOMPARE(NumberText::toInt(text, &ok), int(value));
        QCOMPARE(ok, number);
        const double loose = Loose::textToNumber(text);
        if (number)
            QCOMPARE(loose, double(value));
        else
            QVERIFY(std::isnan(loose));
        QCOMPARE(Loose::asInt(text), int(value));
    }
};

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_NumberText.moc"
