/*
 * Writes values through one store and reads them back through another opened on the same name and
 * directory, so each check is about what reached the disk. A fresh temporary directory per test
 * keeps stored files from leaking between them. The damaged-file test plants its own content
 * before a store opens, then checks that the store starts empty and can still save.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "platform/SharedObject.h"

class tst_SharedObject : public QObject {
    Q_OBJECT
private slots:
    void keepsKindsApartAcrossARestart()
    {
        QTemporaryDir dir;
        {
            // The inner scope destroys this store before the second one opens, as a restart of the
            // program would.
            SharedObject store("userinfo", dir.path());
            QVERIFY(store.value("JINLABA").isUndefined());
            store.setValue("JINLABA", true);
            store.setValue("Account", "甲乙");
            store.setValue("ZiTi", 14);
            store.setValue("Cleared", QJsonValue(QJsonValue::Null));
            store.setValue("Empty", "");
        }
        SharedObject reopened("userinfo", dir.path());
        QCOMPARE(reopened.value("JINLABA"), QJsonValue(true));
        QCOMPARE(reopened.value("Account"), QJsonValue("甲乙"));
        QCOMPARE(reopened.value("ZiTi"), QJsonValue(14));
        // A stored null differs from an absent key: value() gives Null for one and Undefined for
        // the other, and contains() tells them apart too.
        QVERIFY(reopened.value("Cleared").isNull());
        QVERIFY(reopened.contains("Cleared"));
        QCOMPARE(reopened.value("Empty"), QJsonValue(""));
        QVERIFY(reopened.value("Never").isUndefined());
        QVERIFY(!reopened.contains("Never"));
    }

    void removedKeyIsAbsentAgain()
    {
        QTemporaryDir dir;
        {
            SharedObject store("userinfo", dir.path());
            store.setValue("RoomClass", 3);
            store.remove("RoomClass");
        }
        QVERIFY(SharedObject("userinfo", dir.path()).value("RoomClass").isUndefined());
    }

    void damagedFileStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{not json");
        const QByteArray pad(SharedObject::MaxFileBytes, ' ');
        // Trailing spaces are legal in JSON, so this content would parse and yield "b"; only its
        // size, 16 bytes past MaxFileBytes, makes the store refuse it.
        QTest::newRow("past the size a store can have") << QByteArray("{\"Account\": \"b\"}" + pad);
    }
    void damagedFileStartsEmpty()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath("userinfo.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        SharedObject store("userinfo", dir.path());
        QVERIFY(store.value("Account").isUndefined());
        store.setValue("Account", "a");
        // The first store is still alive here, so setValue() must have made the value readable
        // without waiting for the destructor.
        QCOMPARE(SharedObject("userinfo", dir.path()).value("Account"), QJsonValue("a"));
    }
};

QTEST_GUILESS_MAIN(tst_SharedObject)
#include "tst_SharedObject.moc"
