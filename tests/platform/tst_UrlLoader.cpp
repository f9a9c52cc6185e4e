/*
 * Exercises the loader against servers run by the tests, checking both the outcome it signals and
 * the requests that reached the host. The first tests cover the request target, certificates,
 * failures and redirects. The later ones cover the picture lane, which runs a limited number of
 * transfers at once and queues the rest. For these a holding host leaves requests unanswered,
 * which keeps the lane full while a test adds, replaces or destroys waiting pictures. HTTPS works
 * only after initTestCase() has registered the test CA.
 */
#include <QTcpServer>
#include <QtTest>

#include "FakeHttpServer.h"
#include "HoldingHost.h"
#include "TestCa.h"
#include "platform/UrlLoader.h"

// Waits for the loader's one outcome; "complete:<body>" or "error".
static QString outcome(UrlLoader& loader, const QString& url)
{
    QString result;
    QObject::connect(&loader, &UrlLoader::complete, [&] { result = "complete:" + loader.data(); });
    // Appending makes a failure after a completion visible, as in "complete:enderror", which
    // matches no expected outcome.
    QObject::connect(&loader, &UrlLoader::ioError, [&] { result += "error"; });
    loader.load(url);
    // The wait runs the event loop, which the loader needs to make progress. A timeout gives a
    // text of its own, so it can't pass for a failure the loader reported.
    if (!QTest::qWaitFor([&] { return !result.isEmpty(); }, 20000))
        return QStringLiteral("no outcome");
    // A second outcome would be handed over before the failure of a request made after the first
    // (port 1 on loopback: nothing listens there).
    if (!FakeHttpServer::refusedMarker(QStringLiteral("127.0.0.1:1")))
        return QStringLiteral("no marker");
    return result;
}

// Loaders of the picture lane, each recording its one outcome ("complete:<body>" or "error").
struct Pictures {
    // Slot i here and entry i in outcomes belong together. Tests therefore destroy a loader by
    // resetting its slot and never erase it, which would shift the later ones.
    std::vector<std::unique_ptr<UrlLoader>> loaders;
    QStringList outcomes;

    UrlLoader& add(const QString& url)
    {
        const int index = int(loaders.size());
        loaders.push_back(std::make_unique<UrlLoader>(nullptr, UrlLoader::Lane::Picture));
        outcomes << QString();
        UrlLoader* loader = loaders.back().get();
        // The handlers keep the address of this object, so it must stay where it is while loaders
        // live. They find their entry by index because a reference into the list could go stale as
        // it grows. Appending shows a repeated outcome, such as "errorerror".
        QObject::connect(loader, &UrlLoader::complete, [this, index, loader] { outcomes[index] += "complete:" + loader->data(); });
        QObject::connect(loader, &UrlLoader::ioError, [this, index] { outcomes[index] += "error"; });
        loader->load(url);
        return *loader;
    }
    bool allEnded() const
    {
        // A destroyed loader may leave its entry empty for good, so tests that reset a slot wait
        // for something else.
        return std::none_of(outcomes.begin(), outcomes.end(), [](const QString& o) { return o.isEmpty(); });
    }
};

class tst_UrlLoader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_ca.ok());
        // Set once for all loaders and before any HTTPS test, since Qt Test runs initTestCase()
        // first.
        UrlLoader::setExtraCaFile(m_ca.caFile());
    }

    void requestTarget_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("expected");
        // "%u4E2D" is not standard percent-encoding and could be altered by a general URL parser;
        // the target must keep it, "%2B" and '+' exactly as given.
        QTest::newRow("escapes stay as built") << "/a?x=%u4E2D%20x&y=p%2Bq+r" << QByteArray("/a?x=%u4E2D%20x&y=p%2Bq+r");
        QTest::newRow("space and plus of a time stamp")
            << "/a?t=Tue Dec 15 17:58:51 GMT+0800 2026" << QByteArray("/a?t=Tue%20Dec%2015%2017:58:51%20GMT+0800%202026");
        // The character goes out as its three UTF-8 bytes, each escaped.
        QTest::newRow("raw non-ASCII") << "/a?n=中" << QByteArray("/a?n=%E4%B8%AD");
        // A raw line feed would end the request line early, so it has to be escaped.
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
        // The request line is compared as the server received it, which covers the whole path from
        // load() to the wire.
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
        // A second CA that the loader was never told about; a server certified by it must be
        // refused.
        TestCa stranger;
        FakeHttpServer server;
        server.setHandler([](const FakeRequest&) { return FakeReply{500, "boom"}; });
        QString url;
        if (kind == "refused") {
            // Listening without a port lets the system choose a free one. The number has to be
            // read before close(), after which nothing answers there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QString("https://127.0.0.1:%1/x").arg(probe.serverPort());
            probe.close();
        } else {
            QVERIFY(stranger.ok());
            const bool tls = kind == "untrusted";
            // For the status case the certificate is the accepted one, so the handshake succeeds
            // and the 500 alone causes the failure.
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
        // "/chain/5" asks for 5, 4, 3, 2, 1 and 0: five hops, six requests.
        QTest::newRow("five hops") << "/chain/5" << "complete:end" << 6;
        // The same six requests go out, for 6 down to 1, but the sixth hop, to "/chain/0", is
        // never sent.
        QTest::newRow("a sixth hop fails") << "/chain/6" << "error" << 6;
        QTest::newRow("to itself") << "/loop" << "error" << 1;
        // "/ping" and "/pong" are each asked for once; the hop back to "/ping" is recognised as a
        // repeat before it is sent.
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
        // Built after start(), because the address includes the port the server listens on.
        const QByteArray plainUrl = "http://" + plain.hostAndPort().toLatin1() + "/x";
        server.setHandler([plainUrl](const FakeRequest& r) {
            FakeReply moved{302, "moved"};
            if (r.path.startsWith("/chain/")) {
                // Skips the seven characters of "/chain/" to get the number of hops left. The
                // locations sent back are relative, so the loader must resolve them against the
                // current URL.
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
        // Holds for every row, and matters for "/down": a followed downgrade would leave a request
        // here even if the loader then reported an error.
        QVERIFY(plain.requestLines().isEmpty());
    }

    void plainHttpMayMoveUpToHttps()
    {
        FakeHttpServer secure;
        secure.setHandler([](const FakeRequest&) { return FakeReply{200, "secure"}; });
        QVERIFY(secure.start(m_ca.certFile(), m_ca.keyFile()));
        FakeHttpServer plain;
        const QByteArray target = "https://" + secure.hostAndPort().toLatin1() + "/v";
        // The opposite direction to "/down" above: a move from HTTP to HTTPS is followed, and the
        // body comes from the second server.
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
            // Each handler reads its own loader, so a reply handed to the wrong one would give a
            // duplicate and a missing number.
            connect(loader, &UrlLoader::complete, this, [&replies, loader] { replies << loader->data(); });
            loader->load(QString("https://%1/x?n=%2").arg(server.hostAndPort()).arg(i));
            loaders << loader;
        }
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 5, 20000);
        // Replies may arrive in any order, so only the set of them is compared.
        replies.sort();
        QCOMPARE(replies, QStringList({"0", "1", "2", "3", "4"}));
        // Deleting the loaders here also drops their handlers, which refer to the local list of
        // replies.
        qDeleteAll(loaders);
    }

    // Pictures one after another from one host take one connection, and so one handshake; so do
    // web-service calls.
    void sequentialLoadsShareOneConnection_data()
    {
        QTest::addColumn<UrlLoader::Lane>("lane");
        QTest::newRow("pictures") << UrlLoader::Lane::Picture;
        QTest::newRow("web-service calls") << UrlLoader::Lane::Service;
    }
    void sequentialLoadsShareOneConnection()
    {
        QFETCH(UrlLoader::Lane, lane);
        FakeHttpServer server;
        // Reuse is possible only if the host leaves the connection open after a reply.
        server.setKeepAlive(true);
        server.setHandler([](const FakeRequest& r) { return FakeReply{200, r.query("n")}; });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        UrlLoader loader(nullptr, lane);
        for (int i = 0; i < 5; ++i) {
            QString body;
            connect(&loader, &UrlLoader::complete, this, [&] { body = loader.data(); });
            loader.load(QString("https://%1/p?n=%2").arg(server.hostAndPort()).arg(i));
            // Waiting for each body before the next load keeps the loads strictly in sequence;
            // overlapping ones could rightly open further connections.
            QTRY_COMPARE_WITH_TIMEOUT(body, QString::number(i), 20000);
            // Removes this round's handler, which refers to a body that goes out of scope here.
            loader.disconnect(this);
        }
        QCOMPARE(server.requestLines().size(), 5);
        QCOMPARE(server.connectionsAccepted(), 1);
    }

    // With every picture place taken and pictures waiting, a web-service call goes out at once:
    // the web host sees it before any of the waiting pictures, which go out only as places free.
    void serviceCallIsNotQueuedBehindPictures()
    {
        HoldingHost holding;
        FakeHttpServer server;
        server.setHandler([](const FakeRequest& r) { return FakeReply{200, r.path}; });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        Pictures pictures;
        holding.takePictureLane();
        // The lane must be seen full before the pictures below are added, or some of them could
        // start at once and the test would show nothing.
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), UrlLoader::PicturesAtOnce, 20000);
        for (int i = 0; i < 3; ++i)
            pictures.add(QString("https://%1/picture%2").arg(server.hostAndPort()).arg(i));
        UrlLoader service;
        QCOMPARE(outcome(service, "https://" + server.hostAndPort() + "/service"), QString("complete:/service"));
        // The three pictures were asked for first, yet the host has seen only the service call.
        QCOMPARE(server.requestLines(), QList<QByteArray>{"GET /service HTTP/1.1"});
        // Never more than the cap at once: the waiting pictures did not reach their host either.
        QCOMPARE(holding.held(), UrlLoader::PicturesAtOnce);
        // One freed place lets the three waiting pictures through one at a time, which makes their
        // order certain. Freeing several could let them overtake each other.
        holding.releaseOne();
        QTRY_COMPARE_WITH_TIMEOUT(server.requestLines().size(), 4, 20000);
        holding.release();
        QTRY_VERIFY_WITH_TIMEOUT(pictures.allEnded(), 20000);
        QCOMPARE(server.requestLines(), QList<QByteArray>({"GET /service HTTP/1.1", "GET /picture0 HTTP/1.1",
                                                           "GET /picture1 HTTP/1.1", "GET /picture2 HTTP/1.1"}));
    }

    // A waiting picture whose loader loads another, or is destroyed, is never requested: the
    // host sees only what is still wanted, up to a marker asked for last.
    void supersededPicturesAreNeverRequested()
    {
        HoldingHost holding;
        FakeHttpServer server;
        server.setHandler([](const FakeRequest& r) { return FakeReply{200, r.path}; });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        const QString host = "https://" + server.hostAndPort();
        Pictures pictures;
        holding.takePictureLane();
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), UrlLoader::PicturesAtOnce, 20000);
        UrlLoader& seat = pictures.add(host + "/old-player");
        // The loader's first picture is still waiting, so the second load() takes its place before
        // anything is sent.
        seat.load(host + "/new-player");
        pictures.add(host + "/seat-emptied");
        // Destroys the loader but keeps its slot, so the marker's entry is still the last one.
        pictures.loaders.back().reset();
        pictures.add(host + "/marker");
        holding.releaseOne();
        // The marker was queued last and all pass through one freed place, so once it completes, a
        // superseded picture would already have shown up at the host.
        QTRY_COMPARE_WITH_TIMEOUT(pictures.outcomes.last(), QString("complete:/marker"), 20000);
        holding.release();
        QCOMPARE(server.requestLines(), QList<QByteArray>({"GET /new-player HTTP/1.1", "GET /marker HTTP/1.1"}));
        // The seat hears of its last picture only, once.
        QCOMPARE(pictures.outcomes.first(), QString("complete:/new-player"));
    }

    // A running picture that its loader no longer wants ends with its reply, unseen, on its
    // connection, which the next picture then takes: a flood of superseded pictures costs no new
    // connections. The loader hears only of the picture it asked for last.
    void supersededRunningPictureKeepsItsConnection()
    {
        HoldingHost holding;
        Pictures pictures;
        for (int i = 0; i < UrlLoader::PicturesAtOnce; ++i)
            pictures.add(holding.url(i));
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), UrlLoader::PicturesAtOnce, 20000);
        // The lane is full, so number 9 has to wait while the unwanted number 0 keeps running on
        // its connection.
        pictures.loaders.front()->load(holding.url(9));
        holding.answerHeld();
        // Once the held requests are answered, number 9 is the only one left to send, so exactly
        // one is held again.
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), 1, 20000);
        holding.answerHeld();
        QTRY_VERIFY_WITH_TIMEOUT(pictures.allEnded(), 20000);
        // The reply to number 0 arrived as well, and would have been recorded in front of this one
        // had the loader passed it on.
        QCOMPARE(pictures.outcomes.front(), QString("complete:/held?n=9"));
        // Aborting number 0 would have closed its connection and could have cost number 9 a new
        // one, raising the count by one.
        QCOMPARE(holding.accepted(), UrlLoader::PicturesAtOnce);
    }

    // A running picture that its loader no longer wants and that its host does not answer is
    // aborted soon after: its connection is closed and its place freed.
    void destroyedLoaderAbortsItsRunningTransfer()
    {
        HoldingHost holding;
        Pictures pictures;
        pictures.add(holding.url(0));
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), 1, 20000);
        // Shows that the connection really was open, so the 0 awaited below means it was closed.
        QCOMPARE(holding.open(), 1);
        pictures.loaders.back().reset();
        // The host never answers this request, so the close has to come from the loader's side.
        QTRY_COMPARE_WITH_TIMEOUT(holding.open(), 0, 20000);
    }

    // Past the cap on waiting pictures, the oldest waiting ones fail and are never requested.
    void waitingPicturesAreCapped()
    {
        HoldingHost holding;
        FakeHttpServer server;
        server.setKeepAlive(true);
        server.setHandler([](const FakeRequest& r) { return FakeReply{200, r.query("n")}; });
        QVERIFY(server.start(m_ca.certFile(), m_ca.keyFile()));
        Pictures pictures;
        holding.takePictureLane();
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), UrlLoader::PicturesAtOnce, 20000);
        constexpr int pushedOut = 3;
        // Each picture past PicturesWaiting pushes out the oldest one waiting. Three too many
        // therefore fail numbers 0, 1 and 2, and the newest stay.
        for (int i = 0; i < UrlLoader::PicturesWaiting + pushedOut; ++i)
            pictures.add(QString("https://%1/p?n=%2").arg(server.hostAndPort()).arg(i));
        // Checked while the lane is still full: the pushed-out pictures fail at once and don't
        // wait for a place.
        QTRY_COMPARE_WITH_TIMEOUT(pictures.outcomes.mid(0, pushedOut), QStringList(pushedOut, "error"), 20000);
        holding.releaseOne();
        // The last picture ends only after the others have gone through the single free place, so
        // the remaining places are released too late to disturb the order.
        QTRY_VERIFY_WITH_TIMEOUT(pictures.outcomes.last().size() > 0, 20000);
        holding.release();
        QTRY_VERIFY_WITH_TIMEOUT(pictures.allEnded(), 20000);
        QList<QByteArray> expected;
        // Starts at the first survivor, number 3. Comparing the whole list proves both the order
        // and that the pushed-out pictures were never sent.
        for (int i = pushedOut; i < UrlLoader::PicturesWaiting + pushedOut; ++i) {
            expected << "GET /p?n=" + QByteArray::number(i) + " HTTP/1.1";
            QCOMPARE(pictures.outcomes[i], "complete:" + QString::number(i));
        }
        QCOMPARE(server.requestLines(), expected);
    }

private:
    // Lives as long as the test object, because the CA registered once in initTestCase() must
    // match the certificates the servers use in later tests.
    TestCa m_ca;
};

QTEST_GUILESS_MAIN(tst_UrlLoader)
#include "tst_UrlLoader.moc"
