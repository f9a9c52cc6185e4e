/*
 * Writes hostile bytes to temporary files, starts a backend on free ports with those files as
 * floods, and compares what comes back with the files and the demo data. The tests share the
 * backend that start() makes and cleanup() frees after each of them. Web answers are fetched by
 * calling the server's handler directly, while the room test goes through a real socket.
 */
#include <unistd.h>

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoData.h"
#include "DemoMoonCards.h"
#include "DemoRoom.h"
#include "FakeRoomServer.h"
#include "HostileFloods.h"
#include "LocalBackend.h"
#include "WebCallNote.h"

// The local backend serving hostile inputs from files: each on its own route, byte for byte,
// with the demo's other answers unchanged.
class tst_HostileFloods : public QObject {
    Q_OBJECT
    QTemporaryDir m_files;
    std::unique_ptr<LocalBackend> m_backend;

    QString file(const QString& name, const QByteArray& bytes)
    {
        // The file is closed, and so flushed, when this object goes out of scope, before the
        // caller uses the name.
        QFile out(m_files.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(out.fileName()));
        return out.fileName();
    }

    void start(const QStringList& floods)
    {
        m_backend = std::make_unique<LocalBackend>();
        const LocalBackend::Ports ports = LocalBackend::Ports::anyFree();
        QVERIFY(ports.firstRoom > 0);
        QVERIFY2(m_backend->start(ports), qPrintable(m_backend->problems().join('\n')));
        // The last argument is the cue switch: false, so no flood waits for a line on standard
        // input.
        const QStringList problems = HostileFloods::install(*m_backend, floods, false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    FakeReply get(const QByteArray& target)
    {
        // Asks the server for its handler on each call, so one installed after start() is used
        // too. The path is the target up to the question mark: "/a.png?t=5" gives "/a.png".
        return m_backend->web().server().handler()(FakeRequest{"GET " + target + " HTTP/1.1", target, target.split('?').first()});
    }

    // The length of the room frame at the start of `bytes` (five digits, then that many bytes),
    // or -1 when no whole frame is there.
    static qsizetype frameLength(const QByteArray& bytes)
    {
        bool ok = false;
        // Leading zeros are fine, as the number is read in base ten: "00012" followed by 12 bytes
        // or more gives 17, the digits included. Empty or cut-off input gives -1.
        const qsizetype length = bytes.left(5).toInt(&ok);
        return ok && bytes.size() >= 5 + length ? 5 + length : -1;
    }

private slots:
    void cleanup() { m_backend.reset(); }

    void roomSendsTheFramesAfterTheEntryThenAMarker()
    {
        const QByteArray flood = FakeRoomServer::frame("GIFTRESULT", "-2|1") + FakeRoomServer::frame("GIFTRESULT", "-1|2");
        start({"room=" + file("room", flood)});
        QTcpSocket viewer;
        viewer.connectToHost(QHostAddress::LocalHost, quint16(19820 + m_backend->room(1)->roomId()));
        QVERIFY(viewer.waitForConnected(5000));
        viewer.write(FakeRoomServer::frame("INROOM", QString::fromLatin1(DemoData::userKey) + "|"));
        // Grows with each poll of the wait below, which also runs the event loop the backend in
        // this process needs to answer. Skipping past the end of what has arrived gives an empty
        // array, hence -1 and another poll.
        QByteArray got;
        // The room's answer, the flood as it was, and one more frame.
        QTRY_VERIFY_WITH_TIMEOUT((got += viewer.readAll(), frameLength(got) > 0
                                  && frameLength(got.mid(frameLength(got) + flood.size())) > 0), 10000);
        const qsizetype answer = frameLength(got);
        QCOMPARE(got.mid(answer, flood.size()), flood);
        // The last frame must reach exactly to the end, so nothing else follows the flood.
        QCOMPARE(frameLength(got.mid(answer + flood.size())), got.size() - answer - flood.size());
    }

    void webRoutesAnswerWithTheFileAndLeaveTheRestAlone()
    {
        const QByteArray rows = "<NewDataSet><friendtable/><friendtable/></NewDataSet>";
        const QByteArray page = "<html><body><p>aaaa</p></body></html>";
        // The byte 0x89 is not valid UTF-8 here, so a route that passed the file through text
        // would change it.
        const QByteArray picture = "\x89PNG not really";
        start({"friend-list=" + file("rows", rows), "help-page=" + file("page", page), "avatar=" + file("avatar", picture)});
        QCOMPARE(get("/Service/Service.aspx?method=ClientFriend.GetFriends&key=1").body, rows);
        QCOMPARE(get("/game/help/vip.html").body, page);
        QCOMPARE(get("/Game/Images/avatar/20001.png?t=5").body, picture);
        // No flood was given for this path, so the request must fall through to the demo's
        // picture.
        QCOMPARE(get("/game/images/newmoon/paoliu.png").body, DemoMoonCards::picture("paoliu"));
        QVERIFY(get("/Service/Service.aspx?method=ClientFriend.GetHeiMingDan").body.startsWith("<NewDataSet>"));
    }

    void webCallsAreNotedWhenTheyArriveAndAnsweredAsBefore()
    {
        start({});
        const QByteArray lobby = "/Service/Service.aspx?method=ClientRoom.GetRoomsByVersion2016&v=";
        // Taken before the notes are installed, to have the plain answer to compare with.
        const QByteArray demo = get(lobby).body;
        WebCallNote::install(m_backend->web());
        QTemporaryFile notes;
        QVERIFY(notes.open());
        // Empties the buffer while it still leads to the console; otherwise earlier test output
        // would land among the notes.
        std::fflush(stdout);
        const int console = dup(STDOUT_FILENO);
        dup2(notes.handle(), STDOUT_FILENO);
        const QByteArray answered = get(lobby).body;
        const QByteArray page = get("/game/images/newmoon/paoliu.png").body;
        // The notes may still sit in the buffer, and must reach the file before standard output is
        // switched back.
        std::fflush(stdout);
        dup2(console, STDOUT_FILENO);
        close(console);
        // Checked only now, because a failing QCOMPARE returns at once and would leave standard
        // output pointing at the file.
        QCOMPARE(answered, demo);
        QCOMPARE(page, DemoMoonCards::picture("paoliu"));
        // One note for the call, none for the page.
        QVERIFY(notes.seek(0));
        // One line with its newline splits into two pieces, the note and an empty rest.
        const QList<QByteArray> lines = notes.readAll().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(QRegularExpression("^flood call ClientRoom.GetRoomsByVersion2016 at \\d{13}$").match(QString::fromLatin1(lines[0])).hasMatch(),
                 lines[0].constData());
    }

    void unknownRoutesAndFilesAreNamed()
    {
        start({});
        // The first entry has a readable file and the second a known route, so each can fail for
        // one reason only.
        const QStringList problems = HostileFloods::install(*m_backend, {"nowhere=" + file("x", "x"), "room=/nonexistent"}, false);
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems[0].contains("nowhere"));
        QVERIFY(problems[1].contains("/nonexistent"));
    }
};

QTEST_MAIN(tst_HostileFloods)
#include "tst_HostileFloods.moc"
