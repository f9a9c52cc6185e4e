/*
 * Pins down how loosely typed JSON values become integers, text and booleans, and how doubles are
 * narrowed to integers. The conversions follow the habits of ECMAScript: text is parsed as a
 * number, fractions are cut off, and 32-bit results wrap around. Three behaviours for numbers out
 * of range are kept apart: asInt wraps, saturateToInt64 stops at the nearest limit, and
 * exactInteger gives no value. The table-driven slots take their rows from the _data slot of the
 * same name.
 */
#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "platform/Loose.h"

class tst_Loose : public QObject {
    Q_OBJECT
private slots:
    void asInt_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("number truncates") << QJsonValue(7.9) << 7;
        QTest::newRow("negative truncates toward zero") << QJsonValue(-2.5) << -2;
        // Text is read as a fractional number first and truncated afterwards, so "3.9" gives 3 and
        // not a parse failure.
        QTest::newRow("numeric text") << QJsonValue("3.9") << 3;
        QTest::newRow("text with spaces") << QJsonValue(" 42 ") << 42;
        QTest::newRow("non-numeric text") << QJsonValue("abc") << 0;
        QTest::newRow("empty text") << QJsonValue("") << 0;
        QTest::newRow("true") << QJsonValue(true) << 1;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << 0;
        // 4294967297 is 2^32 + 1, and only the remainder modulo 2^32 is kept, which is 1.
        QTest::newRow("wraps past 32 bits") << QJsonValue(4294967297.0) << 1;
        // The expected value is spelled as a subtraction because 2147483648 does not fit an int
        // literal, so -2147483648 would not have type int.
        QTest::newRow("2^31 wraps negative") << QJsonValue(2147483648.0) << -2147483647 - 1;
    }
    void asInt()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QCOMPARE(Loose::asInt(value), expected);
    }

    void asText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QJsonValue(7) << "7";
        QTest::newRow("fraction") << QJsonValue(7.5) << "7.5";
        QTest::newRow("negative") << QJsonValue(-3) << "-3";
        QTest::newRow("text") << QJsonValue("甲") << "甲";
        QTest::newRow("true") << QJsonValue(true) << "true";
        QTest::newRow("null reads empty") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("missing reads empty") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("array joins") << QJsonValue(QJsonArray{1, "a"}) << "1,a";
        // Past 2^63 a whole number no longer fits a 64-bit integer: digits, never a wrapped sign.
        QTest::newRow("number 1e20") << QJsonValue(1e20) << "100000000000000000000";
        QTest::newRow("number -2^63") << QJsonValue(-9223372036854775808.0) << "-9223372036854775808";
        // Whole numbers are written out in digits below 1e21 and with an exponent from there on;
        // the 1e20 row is on the other side of that change.
        QTest::newRow("number 1e21 exponent") << QJsonValue(1e21) << "1e+21";
    }
    void asText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(Loose::asText(value), expected);
    }

    void asBool_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("2") << QJsonValue(2) << true;
        QTest::newRow("empty text") << QJsonValue("") << false;
        // Text counts as true whenever it is not empty; its meaning is not looked at.
        QTest::newRow("text false is truthy") << QJsonValue("false") << true;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
        // An object is true even without members, unlike empty text.
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << true;
    }
    void asBool()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(Loose::asBool(value), expected);
    }

    void saturates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("in range") << -7.9 << qint64(-7);
        QTest::newRow("1e300") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("-1e300") << -1e300 << std::numeric_limits<qint64>::min();
        // The largest qint64 is 2^63 - 1, which a double cannot hold and rounds to 2^63. A range
        // check must therefore treat 2^63 itself as too large, or the cast would overflow.
        QTest::newRow("2^63") << 9223372036854775808.0 << std::numeric_limits<qint64>::max();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
    }
    void saturates()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(Loose::saturateToInt64(value), expected);
        // asInt must agree with toInt32 for the extreme rows too, NaN and infinity included.
        QCOMPARE(Loose::asInt(QJsonValue(value)), Loose::toInt32(value));
    }

    void exactIntegerRefusesWhatItCannotHold()
    {
        QCOMPARE(Loose::exactInteger(5, 1, 10), std::optional<qint64>(5));
        // A fraction is refused, not truncated as asInt would do.
        QCOMPARE(Loose::exactInteger(5.5, 1, 10), std::nullopt);
        QCOMPARE(Loose::exactInteger(11, 1, 10), std::nullopt);
        QCOMPARE(Loose::exactInteger(1e300, 1, std::numeric_limits<qint64>::max()), std::nullopt);
        // NaN compares false with any limit, so it needs to be refused explicitly or by a check
        // that demands a true comparison.
        QCOMPARE(Loose::exactInteger(std::numeric_limits<double>::quiet_NaN(), 0, 10), std::nullopt);
    }

    void textToNumberRejectsGarbage()
    {
        // The whole text has to be a number: a numeric start such as "12" is not enough, and NaN
        // reports the failure.
        QVERIFY(std::isnan(Loose::textToNumber("12abc")));
        QCOMPARE(Loose::textToNumber("0x10"), 16.0);
        QCOMPARE(Loose::numberToText(std::numeric_limits<double>::quiet_NaN()), QString("NaN"));
    }
};

QTEST_GUILESS_MAIN(tst_Loose)
#include "tst_Loose.moc"
