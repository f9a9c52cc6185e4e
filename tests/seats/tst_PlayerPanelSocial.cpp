// The player panel's friend request and blacklist: the questions, the requests on the fake web
// service, the replies' messages and the reloaded blacklist, and the local backend's answers.
#include "DemoData.h"
#include "DemoLobby.h"
#include "DemoProfile.h"
#include "DemoRegistration.h"
#include "PlayerPanelKit.h"
#include "app/UserDocument.h"

using namespace PlayerPanelKit;

class tst_PlayerPanelSocial : public Fixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startWeb()); }
    void init() { open(); }
    void cleanup() { close(); }
    void cleanupTestCase() { stopWeb(); }

    // message; no, or a question left to close by itself, sends nothing.
    void friendRequest_data()
    {
        QTest::addColumn<QString>("answer"); // "yes", "no" or "" (left to close)
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("already friends") << "yes" << QByteArray("isfriend") << "他(她）已经是你的好友啦，无需重复加入";
        QTest::newRow("pending") << "yes" << QByteArray("hadapply")
                                 << "你已经提交过好友申请了，无需重复提交，请等待对方应答！";
        QTest::newRow("sent") << "yes" << QByteArray("ok") << "好友请求发送成功，请等待对方应答！";
        QTest::newRow("unknown reply") << "yes" << QByteArray("") << "";
        QTest::newRow("no") << "no" << QByteArray("ok") << "";
        QTest::newRow("left to close") << "" << QByteArray("ok") << "";
    }
    void friendRequest()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        m_web->setReply("ClientUser.ApplyFriend", reply);
        const qsizetype before = requests("ClientUser.ApplyFriend").size();
        panel().Show(request(seat(1234, 3), room(0), seat(viewerId, 4), 3));
        tap(panel().friendButton);
        QCOMPARE(openBoxes().size(), 1);
        AlertShow* box = openBoxes().first();
        QCOMPARE(box->title() + "|" + box->message(), QStringLiteral("提示|确定要发送好友申请吗？"));
        if (answer.isEmpty())
            m_clock->advance(6000);
        else
            tap(box->buttons().at(answer == "yes" ? 0 : 1));
        QVERIFY(!box->isOpen());
        if (answer == "yes")
            QTRY_COMPARE_WITH_TIMEOUT(requests("ClientUser.ApplyFriend").size(), before + 1, 20000);
        expectAlerts(message);
        const QList<QByteArray> sent = requests("ClientUser.ApplyFriend").mid(before);
        QCOMPARE(sent.size(), answer == "yes" ? 1 : 0);
        if (answer == "yes")
            QVERIFY2(sent.first().contains("&method=ClientUser.ApplyFriend&uk=K&kuserid=1234&t="), sent.first());
    }

    // The request goes for the player the question was about, even when the panel has moved to
    // another seat or closed before the answer.
    void friendRequestKeepsThePlayerAskedAbout_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("moved to seat 5") << false;
        QTest::newRow("closed") << true;
    }
    void friendRequestKeepsThePlayerAskedAbout()
    {
        QFETCH(bool, closed);
        m_web->setReply("ClientUser.ApplyFriend", "ok");
        const qsizetype before = requests("ClientUser.ApplyFriend").size();
        panel().Show(request(seat(1234, 3), room(0), seat(viewerId, 4), 3));
        tap(panel().friendButton);
        AlertShow* box = openBoxes().first();
        if (closed)
            panel().Hide();
        else
            panel().Show(request(seat(5678, 5), room(0), seat(viewerId, 4), 5));
        tap(box->alertOk());
        QTRY_COMPARE_WITH_TIMEOUT(requests("ClientUser.ApplyFriend").size(), before + 1, 20000);
        const QList<QByteArray> sent = requests("ClientUser.ApplyFriend").mid(before);
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().contains("&kuserid=1234&"), sent.first());
    }

    // On the own seat neither button asks or sends anything; a user id that is not a whole
    // number never reaches a request line.
    void noQuestion_data()
    {
        QTest::addColumn<QJsonValue>("userId");
        QTest::addColumn<QString>("button");
        QTest::newRow("friend, own seat") << QJsonValue(viewerId) << "好友";
        QTest::newRow("blacklist, own seat") << QJsonValue("10001") << "拉黑";
        QTest::newRow("friend, id with a parameter") << QJsonValue("12&kuserid=99") << "好友";
        QTest::newRow("blacklist, id with a path") << QJsonValue("../12") << "拉黑";
    }
    void noQuestion()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(QString, button);
        const qsizetype before = m_web->requestLines().size();
        QJsonObject target = seat(0, 3);
        target.insert("UserID", userId);
        panel().Show(request(target, room(0), seat(viewerId, 4), 3));
        tap(button == "好友" ? panel().friendButton : panel().blacklistButton);
        QCOMPARE(openBoxes().size(), 0);
        QCOMPARE(settle().size(), before);
    }

    // The blacklist: "ok" tells the player and reloads the signed-in user's blacklist from the
    // split reply; "had" only tells; anything else does nothing.
    void blacklist_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("heiMingDan");
        QTest::newRow("added") << QByteArray("ok") << QByteArray("1234,5678") << "成功加入将对方拉入黑名单！"
                               << QStringList{"1234", "5678"};
        QTest::newRow("added, list empty") << QByteArray("ok") << QByteArray("") << "成功加入将对方拉入黑名单！"
                                           << QStringList{""};
        QTest::newRow("already there") << QByteArray("had") << QByteArray("1234") << "他(她）已经在里的黑名单里，无需重复加入"
                                       << QStringList{"777"};
        QTest::newRow("unknown reply") << QByteArray("error") << QByteArray("1234") << "" << QStringList{"777"};
        // A list past what a blacklist holds is read up to the user document's cap, no further.
        QStringList longList;
        for (int id = 1; id <= UserDocument::MaxIds + 50; ++id)
            longList << QString::number(id);
        QTest::newRow("list past the cap") << QByteArray("ok") << longList.join(',').toUtf8() << "成功加入将对方拉入黑名单！"
                                           << longList.mid(0, UserDocument::MaxIds);
    }
    void blacklist()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, list);
        QFETCH(QString, message);
        QFETCH(QStringList, heiMingDan);
        GlobalObject::LoginUser()->setHeiMingDan(std::make_shared<QStringList>(QStringList{"777"}));
        m_web->setReply("ClientUser.AddToHeiMingDan", reply);
        m_web->setReply("ClientUser.GetHeiMingDan", list);
        const qsizetype added = requests("ClientUser.AddToHeiMingDan").size();
        const qsizetype loaded = requests("ClientUser.GetHeiMingDan").size();
        panel().Show(request(seat(1234, 3), room(0), seat(viewerId, 4), 3));
        tap(panel().blacklistButton);
        AlertShow* box = openBoxes().first();
        QCOMPARE(box->title() + "|" + box->message(), QStringLiteral("提示|确定要将他(她)拉入黑名单吗？"));
        // The panel moves on before the answer: the player asked about is still the one added.
        panel().Show(request(seat(5678, 5), room(0), seat(viewerId, 4), 5));
        tap(box->alertOk());
        QTRY_COMPARE_WITH_TIMEOUT(requests("ClientUser.AddToHeiMingDan").size(), added + 1, 20000);
        QVERIFY(requests("ClientUser.AddToHeiMingDan").last().contains("&method=ClientUser.AddToHeiMingDan&uk=K&kuserid=1234&t="));
        expectAlerts(message);
        if (reply == "ok")
            QTRY_COMPARE_WITH_TIMEOUT(*GlobalObject::LoginUser()->HeiMingDan(), heiMingDan, 20000);
        const qsizetype reloads = requests("ClientUser.GetHeiMingDan").size() - loaded;
        QCOMPARE(reloads, reply == "ok" ? 1 : 0);
        if (reloads)
            QVERIFY(requests("ClientUser.GetHeiMingDan").last().contains("&method=ClientUser.GetHeiMingDan&uk=K&t="));
        QCOMPARE(*GlobalObject::LoginUser()->HeiMingDan(), heiMingDan);
    }

    // The local backend answers the panel's requests as the service does, and remembers them.
    void localBackendAnswersThePanel()
    {
        DemoAccounts accounts;
        FakeWebService backend;
        DemoProfile::install(backend, accounts, DemoLobby(1, QString()));
        QVERIFY(backend.start(m_ca->certFile(), m_ca->keyFile()));
        GlobalObject::setWebHost(backend.host());
        Global::tearDown(); // the web-service client reads the new host
        GlobalObject::setUserKey(QString::fromLatin1(DemoData::userKey));
        struct Step {
            int userId;
            bool friendRequest;
            QString message;
        };
        const QList<Step> steps = {
            {10101, true, "他(她）已经是你的好友啦，无需重复加入"},
            {20001, true, "好友请求发送成功，请等待对方应答！"},
            {20001, true, "你已经提交过好友申请了，无需重复提交，请等待对方应答！"},
            {20001, false, "成功加入将对方拉入黑名单！"},
            {20001, false, "他(她）已经在里的黑名单里，无需重复加入"},
        };
        for (const Step& step : steps) {
            panel().Show(request(seat(step.userId, 3), room(0), seat(viewerId, 4), 3));
            tap(step.friendRequest ? panel().friendButton : panel().blacklistButton);
            tap(openBoxes().first()->alertOk());
            QTRY_COMPARE_WITH_TIMEOUT(alerts(), QStringList{step.message}, 20000);
            tap(openBoxes().first()->alertOk());
        }
        QTRY_COMPARE_WITH_TIMEOUT(*GlobalObject::LoginUser()->HeiMingDan(), (QStringList{"10201", "20001"}), 20000);
    }
};

QTEST_MAIN(tst_PlayerPanelSocial)
#include "tst_PlayerPanelSocial.moc"
