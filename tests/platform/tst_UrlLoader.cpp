#include <QTcpServer>
#include <QtTest>

#include "FakeHttpServer.h"
#include "TestCa.h"
#include "platform/UrlLoader.h"

// Waits for the loader's one outcome; "complete:<body>" or "error".
static QString outcome(UrlLoader& loader, const QString& url)
{
    QString result;
    QObject::connect(&loader, &UrlLoader::complete, [&] { result = "complete:" + loader.data(); });
    QObject::connect(&loader, &UrlLoader::ioError, [&] { result += "error"; });
    loader.load(url);
    if (!QTest::qWaitFor([&] { return !result.isEmpty(); }, 20000))
        return QStringLiteral("no outcome");
    // A second outcome would be handed over before the failure of a request made after the first
    // (port 1 on loopback: nothing listens there).
    if (!FakeHttpServer::refusedMarker(QStringLiteral("127.0.0.1:1")))
        return QStringLiteral("no marker");
    return result;
}

class tst_UrlLoader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_ca.ok());
        UrlLoader::setExtraCaFile(m_ca.caFile());
    }

    void requestTarget_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("escapes stay as built") << "/a?x=%u4E2D%20x&y=p%2Bq+r" << QByteArray("/a?x=%u4E2D%20x&y=p%2Bq+r");
        QTest::newRow("space and plus of a time stamp")
            << "/a?t=Tue Dec 15 17:58:51 GMT+0800 2026" << QByteArray("/a?t=Tue%20Dec%2015%2017:58:51%20GMT+0800%202026");
        QTest::newRow("raw non-ASCII") << "/a?n=中" << QByteArray("/a?n=%E4%B8%AD");
        QTest::newRow("control byte") << "/a?n=\n" << QByteArray("/a?n=%0A");
    }
    void requestTarget()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, expected);
        QCOMPARE(UrlLoader::requestTarget(url), expected);
    }

    void httpsReplyArrivesWithTargetIntact()
    {
        FakeHttpServer server;
        server.setHandler([](const FakeRequest&) { return FakeReply{200, "好"}; });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        UrlLoader loader;
        QCOMPARE(outcome(loader, "https://" + server.hostAndPort() + "/s?v=%u4E2D"), QString("complete:好"));
        QCOMPARE(server.requestLines(), QList<QByteArray>{"GET /s?v=%u4E2D HTTP/1.1"});
    }

    void failuresReachOnlyTheFailureSignal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("refused connection") << "refused";
        QTest::newRow("certificate from another CA") << "untrusted";
        QTest::newRow("server error status") << "status";
    }
    void failuresReachOnlyTheFailureSignal()
    {
        QFETCH(QString, kind);
        TestCa stranger;
        FakeHttpServer server;
        server.setHandler([](const FakeRequest&) { return FakeReply{500, "boom"}; });
        QString url;
        if (kind == "refused") {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QString("https://127.0.0.1:%1/x").arg(probe.serverPort());
            probe.close();
        } else {
            QVERIFY(stranger.ok());
            const bool tls = kind == "untrusted";
            QVERIFY(server.start(tls ? stranger.certFile() : m_ca.certFile(), tls ? stranger.keyFile() : m_ca.keyFile()));
            url = "https://" + server.hostAndPort() + "/x";
        }
        UrlLoader loader;
        QCOMPARE(outcome(loader, url), QString("error"));
    }

    // Redirects as the phone runtime follows them: up to five hops, no loop, never from HTTPS
    // down to plain HTTP.
    void redirects_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests"); // requests the TLS server saw
        QTest::newRow("one hop on the same host") << "/chain/1" << "complete:end" << 2;
        QTest::newRow("five hops") << "/chain/5" << "complete:end" << 6;
        QTest::newRow("a sixth hop fails") << "/chain/6" << "error" << 6;
        QTest::newRow("to itself") << "/loop" << "error" << 1;
        QTest::newRow("a loop of two") << "/ping" << "error" << 2;
        QTest::newRow("down to plain http") << "/down" << "error" << 1;
    }
    void redirects()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        FakeHttpServer plain;
        plain.setHandler([](const FakeRequest&) { return FakeReply{200, "plain"}; });
        QVERIFY(plain.start());
        FakeHttpServer server;
        const QByteArray plainUrl = "http://" + plain.hostAndPort().toLatin1() + "/x";
        server.setHandler([plainUrl](const FakeRequest& r) {
            FakeReply moved{302, "moved"};
            if (r.path.startsWith("/chain/")) {
                const int left = r.path.mid(7).toInt();
                if (left == 0)
                    return FakeReply{200, "end"};
                moved.location = "/chain/" + QByteArray::number(left - 1);
            } else if (r.path == "/loop") {
                moved.location = "/loop";
            } else if (r.path == "/ping") {
                moved.location = "/pong";
            } else if (r.path == "/pong") {
                moved.location = "/ping";
            } else {
                moved.location = plainUrl;
            }
            return moved;
        });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        UrlLoader loader;
        const QString url = "https://" + server.hostAndPort() + path;
        QCOMPARE(outcome(loader, url), expected);
        QCOMPARE(server.requestLines().size(), requests);
        QVERIFY(plain.requestLines().isEmpty());
    }

    void plainHttpMayMoveUpToHttps()
    {
        FakeHttpServer secure;
        secure.setHandler([](const FakeRequest&) { return FakeReply{200, "secure"}; });
        QVERIFY(secure.start(m_ca.certFile(), m_ca.keyFile()));
        FakeHttpServer plain;
        const QByteArray target = "https://" + secure.hostAndPort().toLatin1() + "/v";
        plain.setHandler([target](const FakeRequest&) { return FakeReply{302, "", "text/plain", target}; });
        QVERIFY(plain.start());
        UrlLoader loader;
        QCOMPARE(outcome(loader, "http://" + plain.hostAndPort() + "/v"), QString("complete:secure"));
    }

    void severalInFlightEachGetsItsOwnReply()
    {
        FakeHttpServer server;
        server.setHandler([](const FakeRequest& r) { return FakeReply{200, r.query("n")}; });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        QList<UrlLoader*> loaders;
        QStringList replies;
        for (int i = 0; i < 5; ++i) {
            auto* loader = new UrlLoader(this);
            connect(loader, &UrlLoader::complete, this, [&replies, loader] { replies << loader->data(); });
            loader->load(QString("https://%1/x?n=%2").arg(server.hostAndPort()).arg(i));
            loaders << loader;
        }
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 5, 20000);
        replies.sort();
        QCOMPARE(replies, QStringList({"0", "1", "2", "3", "4"}));
        qDeleteAll(loaders);
    }

private:
    TestCa m_ca;
};

QTEST_GUILESS_MAIN(tst_UrlLoader)
#include "tst_UrlLoader.moc"
