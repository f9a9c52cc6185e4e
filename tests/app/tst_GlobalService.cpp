/*
 * Sends requests through Global::GetService and GetService1 to a fake web service on this machine
 * and checks the exact request line and which handler gets the outcome. Before each test the
 * current AppConfig is pointed at that service and its test CA; tests that need another host
 * replace the configuration afterwards. Replies arrive asynchronously, so the tests wait with a
 * time limit and then check that no second outcome came.
 */
#include <QTcpServer>
#include <QtTest>

#include "FakeWebService.h"
#include "TestCa.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "platform/ManualClock.h"

class tst_GlobalService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_ca.ok()); }

    void init()
    {
        // The fake service is a member that lives across all test functions, so a server already
        // listening from an earlier one is accepted when start returns false.
        QVERIFY(m_web.start(m_ca.certFile(), m_ca.keyFile()) || m_web.server().isListening());
        AppConfig config;
        config.webHost = m_web.host();
        config.apiKey = "K3y0K3y0K3y0K3y0";
        // Gives the client the CA behind the fake service's certificate. Without a matching CA a
        // request ends in the failure handler, as serverSignedByAnotherCaIsRefused shows.
        config.extraCaFile = m_ca.caFile();
        config.dataDir = m_dir.path();
        AppConfig::setCurrent(config);
    }
    void cleanup()
    {
        Global::tearDown();
        GlobalObject::tearDown();
    }

    void requestLineIsExactlyAsBuilt()
    {
        m_web.setReply("ClientUser.Login_New", "nouser");
        // The t parameter is built from the current time, so the clock is fixed before the request
        // is made. The explicit offset of 8 hours keeps the expected GMT+0800 independent of the
        // machine's time zone.
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(17, 58, 51), Qt::OffsetFromUTC, 8 * 3600));
        QStringList replies;
        Global::GetService("ClientUser.Login_New", [&](const QString& r) { replies << r; },
                           {"un=" + Global::UrlEncode("中 x") + "&pwd=" + Global::UrlEncode("p+q+r"), "v=2"});
        QTRY_COMPARE_WITH_TIMEOUT(replies, QStringList{"nouser"}, 20000);
        // The list entries are joined with & after the method, and t comes last. In the values 中
        // becomes %u4E2D, the space %20, and only the first plus of p+q+r becomes %2B. In t the
        // spaces are escaped while the colons and the plus stay.
        QCOMPARE(m_web.requestLines().last(),
                 QByteArray("GET /Service/Service.aspx?api_key=K3y0K3y0K3y0K3y0&method=ClientUser.Login_New"
                            "&un=%u4E2D%20x&pwd=p%2Bq+r&v=2&t=Tue%20Dec%2015%2017:58:51%20GMT+0800%202026 HTTP/1.1"));
    }

    // A redirect reaches the handlers like any reply: followed on the same host, and a failure
    // (the failure handler, nothing else) when it would go to plain HTTP or round in a loop.
    void redirects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("same host") << "same" << "complete:arrived";
        QTest::newRow("down to http") << "http" << "failure";
        QTest::newRow("loop") << "loop" << "failure";
    }
    void redirects()
    {
        QFETCH(QString, kind);
        QFETCH(QString, outcome);
        FakeHttpServer plain;
        plain.setHandler([](const FakeRequest&) { return FakeReply{200, "arrived"}; });
        QVERIFY(plain.start());
        m_web.setReply("Moved.Here", "arrived");
        // This method redirects to itself, so following it can never end in a reply.
        m_web.setRedirect("Moved.Loop", "/Service/Service.aspx?method=Moved.Loop");
        if (kind == "same")
            m_web.setRedirect("ClientUser.Login_New", "/Service/Service.aspx?method=Moved.Here");
        else if (kind == "http")
            m_web.setRedirect("ClientUser.Login_New", "http://" + plain.hostAndPort().toLatin1() + "/x");
        else
            m_web.setRedirect("ClientUser.Login_New", "/Service/Service.aspx?method=Moved.Loop");
        // Both handlers write to one list, so a single comparison catches a wrong handler, a wrong
        // reply and a second call alike.
        QStringList seen;
        Global::GetService1("ClientUser.Login_New", [&](const QString& r) { seen << "complete:" + r; },
                            [&](const QString&) { seen << "failure"; }, {"un=a&pwd=b"});
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 20000);
        // A second outcome, or a hop to the plain host, would have come before the markers.
        m_web.requestsBeforeMarker();
        QVERIFY(plain.requestsBeforeMarker().isEmpty());
        QCOMPARE(seen, QStringList{outcome});
        // The service is shared with the rows and tests that follow, so the redirect of the login
        // method is set back to an empty target.
        m_web.setRedirect("ClientUser.Login_New", QByteArray());
    }

    void requestWithoutHandlerIsStillSent()
    {
        // Request lines accumulate over the whole run, so the test counts from the present number
        // instead of from zero.
        const qsizetype before = m_web.requestLines().size();
        Global::GetService("Information.GetTopCount", nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(m_web.requestLines().size(), before + 1, 20000);
    }

    void refusedConnectionReachesOnlyTheFailureHandler()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        AppConfig config = AppConfig::current();
        // Listening without a port number lets the system pick a free one. The number must be read
        // before close, because a closed server reports port 0; afterwards nothing listens there
        // and the connection is refused.
        config.webHost = QString("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        AppConfig::setCurrent(config);

        int completed = 0, failed = 0;
        Global::GetService1("ClientUser.Login_New", [&](const QString&) { ++completed; },
                            [&](const QString&) { ++failed; }, {"un=a&pwd=b"});
        QTRY_COMPARE_WITH_TIMEOUT(failed, 1, 20000);
        QVERIFY(FakeHttpServer::refusedMarker(config.webHost));  // a second outcome came before it
        QCOMPARE(completed, 0);
        QCOMPARE(failed, 1);
    }

    void serverSignedByAnotherCaIsRefused()
    {
        TestCa stranger;
        QVERIFY(stranger.ok());
        FakeWebService impostor;
        // The impostor has a proper reply ready, so a client that accepted its certificate would
        // raise completed and fail the test.
        impostor.setReply("ClientUser.Login_New", "<UserInfo/>");
        QVERIFY(impostor.start(stranger.certFile(), stranger.keyFile()));
        AppConfig config = AppConfig::current();
        config.webHost = impostor.host();
        AppConfig::setCurrent(config);

        int completed = 0, failed = 0;
        Global::GetService1("ClientUser.Login_New", [&](const QString&) { ++completed; },
                            [&](const QString&) { ++failed; });
        QTRY_COMPARE_WITH_TIMEOUT(failed, 1, 20000);
        QCOMPARE(completed, 0);
    }

private:
    // Declared before the service that uses its certificate and key files, so it is destroyed
    // after it.
    TestCa m_ca;
    FakeWebService m_web;
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_GlobalService)
#include "tst_GlobalService.moc"
