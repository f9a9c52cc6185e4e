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
        QTest::newRow("numeric text") << QJsonValue("3.9") << 3;
        QTest::newRow("text with spaces") << QJsonValue(" 42 ") << 42;
        QTest::newRow("non-numeric text") << QJsonValue("abc") << 0;
        QTest::newRow("empty text") << QJsonValue("") << 0;
        QTest::newRow("true") << QJsonValue(true) << 1;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << 0;
        QTest::newRow("wraps past 32 bits") << QJsonValue(4294967297.0) << 1;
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
        QTest::newRow("text false is truthy") << QJsonValue("false") << true;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << true;
    }
    void asBool()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(Loose::asBool(value), expected);
    }

    void textToNumberRejectsGarbage()
    {
        QVERIFY(std::isnan(Loose::textToNumber("12abc")));
        QCOMPARE(Loose::textToNumber("0x10"), 16.0);
        QCOMPARE(Loose::numberToText(std::numeric_limits<double>::quiet_NaN()), QString("NaN"));
    }
};

QTEST_GUILESS_MAIN(tst_Loose)
#include "tst_Loose.moc"
