/*
 * These tests pin down what a fresh User holds and when its setters emit propertyChange, whose
 * arguments are the name, the old value and the new one. Plain values are compared by content and
 * lists by object identity.
 */
#include <QtTest>

#include "app/User.h"

class tst_User : public QObject {
    Q_OBJECT
private slots:
    void newRecord()
    {
        User user;
        QCOMPARE(user.ID(), 0);
        QVERIFY(!user.Sex());
        QCOMPARE(user.ZDY(), 0);
        QVERIFY(user.NickName().isNull());
        // QString's == treats null and empty as equal, so isNull() is needed to tell a name that
        // was not set from a guild that starts as empty text.
        QVERIFY(!user.GongHui().isNull() && user.GongHui().isEmpty());
        QVERIFY(!user.Wife().isNull() && user.Wife().isEmpty());
        QVERIFY(user.Friends() && user.Friends()->isEmpty());
        QVERIFY(user.HeiMingDan() && user.HeiMingDan()->isEmpty());
    }

    void announcesEachRealChangeOnce()
    {
        User user;
        QSignalSpy spy(&user, &User::propertyChange);
        user.setNickName("甲");
        user.setNickName("甲");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QString("NickName"));
        QVERIFY(!spy[0][1].isValid()); // there was no value before
        QCOMPARE(spy[0][2].toString(), QString("甲"));

        user.setUserName(""); // no value → empty text is a change
        QCOMPARE(spy.count(), 2);
        user.setID(7);
        user.setID(7);
        user.setSex(true);
        // Two more signals, one for ID and one for Sex, so index 3 below is the change of Sex.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy[3][1].toBool(), false);
        QCOMPARE(spy[3][2].toBool(), true);
    }

    void listsCompareByObject()
    {
        User user;
        QSignalSpy spy(&user, &User::propertyChange);
        auto ids = std::make_shared<QStringList>(QStringList{"1", "2"});
        user.setFriends(ids);
        user.setFriends(ids);
        QCOMPARE(spy.count(), 1);
        // Equal content in a new object counts as a change.
        user.setFriends(std::make_shared<QStringList>(QStringList{"1", "2"}));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[1][2].toStringList(), QStringList({"1", "2"}));
    }
};

QTEST_GUILESS_MAIN(tst_User)
#include "tst_User.moc"
