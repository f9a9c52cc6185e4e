/*
 * A user document in XML is read into the static GlobalObject state and its signed-in User, and
 * the tests check the values, the order of the announcements and the input that must be refused.
 * Most of them hand the text straight to UpdateUserInfo; the refresh test sends it through a local
 * TLS web service and GetLoginUserInfo instead. As the state is static, cleanup tears it down
 * after each test, so that a first read really starts from nothing.
 */
#include <QtTest>

#include "AppTestKit.h"
#include "DemoData.h"
#include "FakeWebService.h"
#include "TestCa.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/PropertyChangeDispatcher.h"
#include "app/User.h"
#include "app/UserDocument.h"

namespace {

// Builds a complete reply in which the fields under test can be replaced. The defaults hold
// awkward values on purpose: spaces around the key, a comment, a fraction in Mind and a letter in
// Jump.
QString document(const QString& sex = "true", const QString& mind = "3.9", const QString& friends = "",
                 const QString& guild = "狼队|小红", const QString& blacklist = "5,6")
{
    // The place markers do not follow the parameter order: %1 is mind and %2 is sex, as in the
    // arg() call below. Passing the strings in one arg() call replaces them in a single pass, so a
    // percent sign inside a value is not taken for a marker.
    return QString(R"(<?xml version="1.0"?>
<Root>
  <UserKey> KEY1 </UserKey>
  <!-- a comment the reader ignores -->
  <Detail><NewDataSet><ds>
    <Account>acc</Account><NickName>月下</NickName><ID>10001</ID><Memory>2</Memory><Runaway>1650</Runaway>
    <Leader>1</Leader><Knife>2</Knife><Act>3</Act><Mind>%1</Mind><Jump>x</Jump><Score>5</Score><Gold>99</Gold>
    <Fame>7</Fame><Charm>8</Charm><Gift>9</Gift><gName>g</gName><zcs>10</zcs><twin>4</twin>
    <UserLevel>1</UserLevel><VIPTime>2027-01-01 00:00:00</VIPTime><Sex>%2</Sex><LastLiveTime>3</LastLiveTime>
  </ds></NewDataSet></Detail>
  <Friends>%3</Friends><HeiMingDan>%5</HeiMingDan><GongHui>%4</GongHui>
  <ChatServer>chat.host</ChatServer><DaLaBaServer>dlb.host</DaLaBaServer><ZhiDaoServer>zd.host</ZhiDaoServer>
  <ZDY>1</ZDY><IP>10.1.2.3</IP><CTK>未购买</CTK>
</Root>)")
        .arg(mind, sex, friends, guild, blacklist);
}

} // namespace

class tst_UserInfo : public QObject {
    Q_OBJECT
private slots:
    // The directory belongs to the test object, so the tests share it, and it is removed when the
    // object is destroyed.
    void init() { AppTestKit::useDataDir(m_dir.path()); }
    void cleanup()
    {
        Global::tearDown();
        GlobalObject::tearDown();
    }

    void fillsStateAndUser()
    {
        QVERIFY(GlobalObject::UpdateUserInfo(document()));
        const User* u = GlobalObject::LoginUser();
        // The document has spaces around KEY1, so this also checks that the text is trimmed.
        QCOMPARE(GlobalObject::UserKey(), QString("KEY1"));
        QCOMPARE(u->UserName(), QString("acc"));
        QCOMPARE(u->NickName(), QString("月下"));
        QCOMPARE(u->ID(), 10001);
        // Mind is 3.9 and the fraction is dropped, not rounded.
        QCOMPARE(u->HeiMai(), 3);
        QCOMPARE(u->YanSi(), 0);
        QVERIFY(u->Sex());
        // An empty Friends element gives a list with one empty string, not an empty list, as
        // splitting empty text does. Code that counts friends has to allow for that.
        QCOMPARE(*u->Friends(), QStringList{""});
        QCOMPARE(*u->HeiMingDan(), QStringList({"5", "6"}));
        // GongHui is split at the bar: the first piece is the guild and the second goes to Wife.
        QCOMPARE(u->GongHui(), QString("狼队"));
        QCOMPARE(u->Wife(), QString("小红"));
        QCOMPARE(u->ZDY(), 1);
        QCOMPARE(u->VIPTime(), QString("2027-01-01 00:00:00"));
        QCOMPARE(GlobalObject::ChatServer(), QString("chat.host"));
        QCOMPARE(GlobalObject::DaLaBaServer(), QString("dlb.host"));
        QCOMPARE(GlobalObject::ZhiDaoServer(), QString("zd.host"));
        QCOMPARE(GlobalObject::IP(), QString("10.1.2.3"));
        QCOMPARE(GlobalObject::CTK(), QString("未购买"));
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("mind");
        QTest::addColumn<QString>("friends");
        QTest::addColumn<QString>("guild");
        QTest::addColumn<bool>("isMale");
        QTest::addColumn<int>("heiMai");
        QTest::addColumn<QStringList>("friendList");
        QTest::addColumn<QString>("wife");
        // Sex is matched exactly, with case, so "True" reads as false. The guild "A" has no second
        // piece, which leaves Wife null.
        QTest::newRow("True is not true") << "True" << "3" << "12,34" << "A" << false << 3 << QStringList{"12", "34"} << QString();
        QTest::newRow("1 is not true") << "1" << "" << "" << "" << false << 0 << QStringList{""} << QString();
        QTest::newRow("non-numeric mind") << "true" << "abc" << "7" << "A|B" << true << 0 << QStringList{"7"} << QString("B");
    }
    void conversions()
    {
        QFETCH(QString, sex);
        QFETCH(QString, mind);
        QFETCH(QString, friends);
        QFETCH(QString, guild);
        QVERIFY(GlobalObject::UpdateUserInfo(document(sex, mind, friends, guild)));
        const User* u = GlobalObject::LoginUser();
        QTEST(u->Sex(), "isMale");
        QTEST(u->HeiMai(), "heiMai");
        QTEST(*u->Friends(), "friendList");
        QFETCH(QString, wife);
        // QCOMPARE accepts a null string as equal to an empty one, so the null state is compared
        // separately.
        QCOMPARE(u->Wife().isNull(), wife.isNull());
        QCOMPARE(u->Wife(), wife);
    }

    void longListsAreCutToWhatARealReplyHolds_data()
    {
        QTest::addColumn<QString>("friends");
        QTest::addColumn<QString>("guild");
        QTest::addColumn<QStringList>("friendList");
        QTest::addColumn<QString>("wife");
        QStringList ids;
        // The list is built from MaxIds itself, so the rows stay at the edge of the cap if the
        // constant changes.
        for (int i = 1; i <= UserDocument::MaxIds; ++i)
            ids << QString::number(i);
        QTest::newRow("as many ids as the cap") << ids.join(',') << "A|B" << ids << "B";
        QTest::newRow("ids past the cap") << ids.join(',') + ",10001,10002" << "A|B" << ids << "B";
        // Four megabytes of bars once cost two seconds and 170 MB: only two pieces are read.
        QTest::newRow("guild of many pieces") << "7" << "A|B|C" + QString("|").repeated(100000) << QStringList{"7"}
                                               << "B";
    }
    // The friend list and the blacklist are cut alike: each reads the same ids.
    void longListsAreCutToWhatARealReplyHolds()
    {
        QFETCH(QString, friends);
        QFETCH(QString, guild);
        // The friends text is passed for the blacklist too, so one expected list serves both.
        QVERIFY(GlobalObject::UpdateUserInfo(document("true", "1", friends, guild, friends)));
        const User* u = GlobalObject::LoginUser();
        QTEST(*u->Friends(), "friendList");
        QTEST(*u->HeiMingDan(), "friendList");
        QCOMPARE(u->GongHui(), QString("A"));
        QTEST(u->Wife(), "wife");
    }

    void secondReadAnnouncesOnlyTheLists()
    {
        // The first read fills the state before the listeners are connected, so that only the
        // effect of the second read is recorded.
        QVERIFY(GlobalObject::UpdateUserInfo(document()));
        QStringList changed;
        connect(GlobalObject::LoginUser(), &User::propertyChange, this,
                [&](const QString& name) { changed << name; });
        connect(GlobalObject::staticEventDispatcher(), &PropertyChangeDispatcher::propertyChange, this,
                [&](const QString& name) { changed << name; });
        QVERIFY(GlobalObject::UpdateUserInfo(document()));
        // The values are equal and stay silent, but a read builds new list objects, and the User
        // setters compare lists by object. Both lists are therefore announced although their
        // content is the same.
        QCOMPARE(changed, QStringList({"Friends", "HeiMingDan"}));
    }

    void firstReadAnnouncesInDocumentOrder()
    {
        QStringList changed;
        // Connecting before the read works because UpdateUserInfo fills the existing User and does
        // not replace it.
        connect(GlobalObject::LoginUser(), &User::propertyChange, this,
                [&](const QString& name) { changed << name; });
        QVERIFY(GlobalObject::UpdateUserInfo(document()));
        // Account is the first field of the row and sets UserName. Listeners can rely on this
        // order: when Sex is announced, VIPTime has already been set.
        QCOMPARE(changed.first(), QString("UserName"));
        QVERIFY(changed.indexOf("VIPTime") < changed.indexOf("Sex"));
        QVERIFY(changed.indexOf("Wife") < changed.indexOf("ZDY"));
    }

    void notXmlChangesNothing()
    {
        QVERIFY(GlobalObject::UpdateUserInfo(document()));
        // Text that is not XML makes the call return false, and the values of the earlier read
        // stay.
        QVERIFY(!GlobalObject::UpdateUserInfo("nouser"));
        QCOMPARE(GlobalObject::UserKey(), QString("KEY1"));
    }

    void refreshIgnoresWhatIsNotAUserDocument_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("status word") << QByteArray("error");
        QTest::newRow("html error page") << QByteArray("<html><body>500</body></html>");
        QTest::newRow("xml without user row") << QByteArray("<Root><UserKey>X</UserKey></Root>");
        QTest::newRow("empty") << QByteArray();
        // A user document with a field nested 100,000 deep: refused whole, the window never waits.
        const QByteArray user = DemoData::userDocument("127.0.0.1:9");
        // The nested elements go in just before the closing tag of UserKey. Opening and closing
        // tags balance, so the reply is still well-formed and has to be refused for its depth.
        const qsizetype key = user.indexOf("</UserKey>");
        QTest::newRow("nested 100,000 deep") << user.left(key) + QByteArray("<a>").repeated(100000)
                + QByteArray("</a>").repeated(100000) + user.mid(key);
    }
    void refreshIgnoresWhatIsNotAUserDocument()
    {
        QFETCH(QByteArray, reply);
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        QVERIFY(web.start(ca.certFile(), ca.keyFile()));
        AppConfig config = AppConfig::current();
        // The client is pointed at the local service and told to accept the test authority that
        // signed its certificate; without that the TLS handshake would fail.
        config.webHost = web.host();
        config.extraCaFile = ca.caFile();
        AppConfig::setCurrent(config);
        // This read supplies the KEY1 that the request must carry as uk, and the values that a bad
        // reply must leave alone.
        QVERIFY(GlobalObject::UpdateUserInfo(document()));

        web.setReply("ClientUser.GetLoginUserInfo_New", reply);
        GlobalObject::GetLoginUserInfo();
        // The request is asynchronous. Checking the state at once would pass even for a reply that
        // was about to overwrite it, so the test waits for the request and then for the reply.
        QTRY_COMPARE_WITH_TIMEOUT(web.requestLines().size(), 1, 20000);
        QVERIFY(web.requestLines().first().contains("&method=ClientUser.GetLoginUserInfo_New&uk=KEY1&t="));
        web.requestsBeforeMarker();  // the reply has been read
        QCOMPARE(GlobalObject::UserKey(), QString("KEY1"));
        QCOMPARE(GlobalObject::LoginUser()->NickName(), QString("月下"));

        // A real user document does land.
        web.setReply("ClientUser.GetLoginUserInfo_New", DemoData::userDocument("127.0.0.1:9"));
        GlobalObject::GetLoginUserInfo();
        // The key changes this time, which shows that the route works and that the first reply was
        // refused rather than lost.
        QTRY_COMPARE_WITH_TIMEOUT(GlobalObject::UserKey(), QString(DemoData::userKey), 20000);
    }

    void setUpMakesOneOfEach()
    {
        int made = 0;
        // The factory must be in place before the first accessor runs, as that is what triggers
        // the set-up. It returns null, and even so the later accessors must not call it again.
        GlobalObject::setLoudspeakerFactory([&made](QObject*) {
            ++made;
            return nullptr;
        });
        GlobalObject::UserKey();
        GlobalObject::LoginUser();
        GlobalObject::GlobalSO();
        QCOMPARE(made, 1);
        // The lambda refers to the local counter, so it must not stay installed once that counter
        // is gone.
        GlobalObject::setLoudspeakerFactory(nullptr);
    }

private:
    QTemporaryDir m_dir;
};


QTEST_GUILESS_MAIN(tst_UserInfo)
#include "tst_UserInfo.moc"
