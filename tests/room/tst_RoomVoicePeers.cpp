// The room's voice with nginx's RTMP module as the voice server and ffmpeg as the other player: the
// own microphone test from the side panel to the server's last word, another player's test heard at
// the table, and a speech under way heard on entering the room.
#include <cmath>

#include <QProcess>

#include "NginxRtmpServer.h"
#include "ToneCheck.h"
#include "VoiceTable.h"
#include "platform/AudioPlayback.h"
#include "platform/NetStream.h"
#include "platform/SharedObject.h"

using namespace VoiceTable;

namespace {

// The viewer stands, and the single other player has the id 20002. Name and seat are left to the
// caller, since the tests check how the name is written and where the mark is drawn.
QJsonObject waitingWith(const QString& otherNick, int otherSeat)
{
    return snapshot(QJsonArray {named(seat(viewerId, 0), "月下独行"), named(seat(20002, otherSeat), otherNick)});
}

// Returns the data of the first frame with this command; later repeats are not seen. The text for
// a missing frame differs from empty data, so a failed comparison shows which of the two happened.
QString dataOf(const FakeRoomServer& server, const QString& command)
{
    for (const FakeRoomFrame& frame : server.received()) {
        if (frame.message.value("command").toString() == command)
            return frame.message.value("data").toString();
    }
    return QStringLiteral("<not sent>");
}

// Whether the green microphone of the speaking mark is drawn where the seat's mark sits.
bool speakingMarkDrawn(VoiceRoomTable& t, int seat)
{
    // The label's place is mapped to the room's coordinates and the room is grabbed there, not the
    // label. A mark covered by another widget therefore counts as not drawn.
    const QLabel* mark = t.seat(seat)->swfshuohua;
    const QImage shot = t.room->grab(QRect(mark->mapTo(t.room.get(), QPoint()), mark->size())).toImage();
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Each pixel that is clearly more green than red or blue adds one. More than a quarter
            // must match: for a mark of 40 by 40 pixels, over 400 of the 1600.
            green += c.green() > 120 && c.red() < 100 && c.blue() < 120;
        }
    return green > shot.width() * shot.height() / 4;
}

// A room screen at a table whose voice server is nginx.
struct NginxTable : VoiceRoomTable {
    NginxRtmpServer nginx;
    bool up = false;

    // The base class is built first, so roomNumber() is ready to name the one application nginx is
    // started with. The result is kept in `up`, because a constructor cannot return it.
    NginxTable() { up = nginx.start({"quorvelvideo/" + roomNumber()}); }
    bool enterVoice(const QJsonObject& snap)
    {
        // The order matters: without a running server the room is not entered at all, and the wait
        // for the voice link begins only after entering. The nginx port is passed on so that the
        // room does not use the table's fake voice server.
        return up && VoiceRoomTable::enterVoice(snap, nginx.port()) && voiceConnected();
    }
    QStringList source(const QString& stream) const
    {
        return ToneCheck::rtmpSource(nginx.port(), "quorvelvideo/" + roomNumber(), stream);
    }
};

} // namespace

class tst_RoomVoicePeers : public QObject {
    Q_OBJECT

private slots:
    // A skip in initTestCase() skips all tests of the class, so a machine without these programs
    // reports a skip and not a failure.
    void initTestCase()
    {
        if (!NginxRtmpServer::available() || ToneCheck::ffmpeg().isEmpty())
            QSKIP("nginx with its RTMP module and ffmpeg are needed "
                  "(scripts/install-deps installs them)");
    }

    // Follows one test through its stages: request, agreement by the room server, sound at another
    // listener, request to stop, and the server's answer. The fake room server speaks only when
    // the test tells it to, so each stage can be checked before the next begins.
    void ownTestIsHeardAndEndedByTheServer()
    {
        NginxTable t;
        Microphone::setTestSources({{"Tone 1000 Hz", 1000, QString(), false}});
        QVERIFY2(t.enterVoice(waitingWith("二号", 2)), qPrintable(t.nginx.errorLog()));

        QTest::mouseClick(t.c().btnTestVideo, Qt::LeftButton);
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("测试麦克风"));
        QVERIFY(onTop(*t.room, t.c()._roomphone_Button21));
        QTest::mouseClick(t.c()._roomphone_Button21, Qt::LeftButton);
        QCOMPARE(GlobalObject::GlobalSO()->value("mic").toString(), QStringLiteral("Tone 1000 Hz"));
        QTRY_COMPARE(dataOf(*t.server, "TESTVIDEO"), QString::number(viewerId));
        QVERIFY(t.room->publicLog()->lines().contains("正在发送语音测试请求……"));
        QVERIFY(!shown(t.c().btnTestVideo));
        QVERIFY(shown(t.c().btnEndFayan));

        // The other player listens before the test starts (a Speex decoder that joins a pure tone
        // half way never settles).
        QTemporaryDir dir;
        const QString out = dir.filePath("heard.raw");
        QProcess player;
        player.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList src = t.source("stream10001");
        // The first six entries of the source are options and must stand before -i; the rest
        // follows it. As an input option, -c:a picks the decoder. The output is two seconds of raw
        // 16-bit mono at 16000 Hz, without a header, so the file can be read directly as samples.
        player.start(ToneCheck::ffmpeg(),
            QStringList {"-hide_banner", "-loglevel", "error", "-analyzeduration", "1000000", "-c:a", "libspeex"} +
                src.mid(0, 6) + QStringList {"-i"} + src.mid(6) +
                QStringList {"-t", "2", "-f", "s16le", "-ac", "1", "-ar", "16000", "-y", out});
        QVERIFY(player.waitForStarted());
        // nginx notes the play request in its log, which is the sign that the listener is really
        // attached. A started process alone would not show that.
        QTRY_VERIFY_WITH_TIMEOUT(t.nginx.errorLog().contains("play: name='stream10001'"), 10000);

        // The id goes out as a number here and as a string in the closing TESTVIDEOEND, and the
        // room must understand both forms.
        t.server->send("TESTVIDEO", viewerId);
        QTRY_VERIFY(
            t.room->publicLog()->lines().contains("<font "
                                                  "color=\"#ffff00\">"
                                                  "语音测试启动成功了，请发言，建议不要长时间测试以免影响其他玩家！</"
                                                  "font>"));
        QTRY_VERIFY_WITH_TIMEOUT(
            t.room->publicLog()->lines().contains("<font color=\"#ffff00\">开始发布语音，请说话！</font>"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == QProcess::NotRunning, 30000);
        QVERIFY2(player.exitCode() == 0, player.readAll().constData());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Two seconds are 32000 samples. The first 3200, or 0.2 seconds, are dropped so that the
        // start of the stream does not blur the measurement, and at least one full second must
        // remain.
        const QVector<qint16> steady = ToneCheck::samples(file.readAll()).mid(3200);
        QVERIFY2(steady.size() >= 16000, qPrintable(QString::number(steady.size())));
        const double f = ToneCheck::dominantFrequency(steady, 16000);
        QVERIFY2(std::abs(f - 1000) <= 15, qPrintable(QString::number(f)));

        // "过麦" asks the server to end the test; the voice stops only on its answer.
        QVERIFY(onTop(*t.room, t.c().btnEndFayan));
        QTest::mouseClick(t.c().btnEndFayan, Qt::LeftButton);
        QTRY_COMPARE(dataOf(*t.server, "TESTVIDEOEND"), QString::number(viewerId));
        t.server->send("TESTVIDEOEND", QString::number(viewerId));
        QTRY_VERIFY(t.room->publicLog()->lines().contains("您结束了语音测试！"));
        // The publishing stream object outlives the test and is only idle afterwards, so its state
        // is checked and not its existence.
        QVERIFY(!GameAudio::PublishStream()->publishing());
        QVERIFY(onTop(*t.room, t.c().btnTestVideo));
        QVERIFY(!shown(t.c().btnEndFayan));
    }

    void otherPlayersTestIsPlayedAndMarked()
    {
        NginxTable t;
        // A name with markup stays text in the yellow lines.
        const QString nick = "<b>小桃红</b>";
        QVERIFY2(t.enterVoice(waitingWith(nick, 2)), qPrintable(t.nginx.errorLog()));
        t.room->show();
        QProcess speaker;
        speaker.setProcessChannelMode(QProcess::MergedChannels);
        // The -re option sends the tone at the speed of real time, as a live speaker would;
        // without it the 15 seconds would be pushed out as fast as possible. Standing after the
        // input, libspeex is the encoder here.
        speaker.start(ToneCheck::ffmpeg(), QStringList {"-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi",
                                               "-i", "sine=frequency=600:sample_rate=16000:duration=15", "-c:a",
                                               "libspeex", "-ar", "16000", "-ac", "1", "-f", "flv"} +
                                               t.source("stream20002"));
        QVERIFY(speaker.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(t.nginx.errorLog().contains("publish: name='stream20002'"), 10000);

        t.server->send("TESTVIDEO", 20002);
        QTRY_VERIFY(GameAudio::Playback());
        // The playback object appears only once the room starts to play, hence the wait before it.
        // Output is switched off to keep the test silent, while the decoded samples still arrive
        // through the signal.
        GameAudio::Playback()->setOutputEnabled(false);
        QVector<qint16> heard;
        connect(GameAudio::Playback(), &AudioPlayback::decoded, this, [&](const QVector<qint16>& s) { heard += s; });
        // The angle brackets of the name are escaped while the room's own font tag is not, so <b>
        // turns into &lt;b&gt; and is shown as text instead of making the line bold.
        const QString started = "<font color=\"#ffff00\">&lt;b&gt;小桃红&lt;/b&gt; "
                                "启动了语音测试！</font>";
        QTRY_VERIFY(t.room->publicLog()->lines().contains(started));
        QVERIFY(speakingMarkDrawn(t, 2));
        QVERIFY(!shown(t.c().btnTestVideo));
        QTRY_VERIFY_WITH_TIMEOUT(t.room->publicLog()->lines().contains("开始接受语音信息！"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 16000 * 2, 20000);
        const QVector<qint16> steady = heard.mid(3200);
        // The level is checked before the pitch, because a dominant frequency means nothing in
        // near silence.
        QVERIFY(ToneCheck::rms(steady) > 1000);
        const double f = ToneCheck::dominantFrequency(steady, 16000);
        QVERIFY2(std::abs(f - 600) <= 15, qPrintable(QString::number(f)));

        t.server->send("TESTVIDEOEND", 20002);
        QTRY_VERIFY(t.room->publicLog()->lines().contains("<font color=\"#ffff00\">&lt;b&gt;小桃红&lt;/b&gt; "
                                                          "结束了语音测试！</font>"));
        QVERIFY(!speakingMarkDrawn(t, 2));
        QVERIFY(GameAudio::PlayStream()->playingName().isEmpty());
        QVERIFY(onTop(*t.room, t.c().btnTestVideo));
        // The tone may still be running, since it lasts 15 seconds. The process is ended and
        // waited for, so that it is not destroyed while it runs.
        speaker.kill();
        speaker.waitForFinished(5000);
    }
    // No TESTVIDEO is sent here: the snapshot alone, with its status and speaker, must make the
    // room play the speaker's stream.
    void speechUnderWayIsHeardOnEntry()
    {
        NginxTable t;
        QProcess speaker;
        speaker.setProcessChannelMode(QProcess::MergedChannels);
        speaker.start(ToneCheck::ffmpeg(),
            QStringList {"-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                "sine=frequency=800:sample_rate=16000:duration=15", "-c:a", "libspeex", "-ar", "16000", "-ac", "1",
                "-f", "flv"}
                + t.source("stream20007"));
        QVERIFY(speaker.waitForStarted());
        // The stream has to exist on the server before the viewer enters, or this would test
        // waiting for a speaker instead of joining one half way.
        QTRY_VERIFY_WITH_TIMEOUT(t.nginx.errorLog().contains("publish: name='stream20007'"), 10000);

        // Seat 7 speaks (status 3) when the viewer, on seat 3, comes back into the room.
        const QJsonObject snap = snapshot(
            QJsonArray {named(seat(viewerId, 3), "月下独行"), named(seat(20007, 7), "七号")}, 2, 3, 7);
        QVERIFY2(t.enterVoice(snap), qPrintable(t.nginx.errorLog()));
        QTRY_VERIFY(GameAudio::Playback());
        GameAudio::Playback()->setOutputEnabled(false);
        QVector<qint16> heard;
        connect(GameAudio::Playback(), &AudioPlayback::decoded, this, [&](const QVector<qint16>& s) { heard += s; });
        QTRY_VERIFY_WITH_TIMEOUT(t.room->publicLog()->lines().contains("开始接受语音信息！"), 10000);
        // Two seconds of sound must be collected while the 15-second tone, begun before the room
        // was entered, is still being sent.
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 16000 * 2, 20000);
        const double f = ToneCheck::dominantFrequency(heard.mid(3200), 16000);
        QVERIFY2(std::abs(f - 800) <= 15, qPrintable(QString::number(f)));
        speaker.kill();
        speaker.waitForFinished(5000);
    }
};

QTEST_MAIN(tst_RoomVoicePeers)
#include "tst_RoomVoicePeers.moc"
