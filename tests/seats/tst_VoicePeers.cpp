/*
 * Sends pure tones through a real nginx RTMP server and checks the level and pitch of what comes
 * out at the far end. The sound goes out from GameAudio to ffmpeg or to a second client
 * connection, and in from ffmpeg to GameAudio. Each test gets a new server from init(), and
 * connectVoice() needs it running because it takes the port from it. In all three tests the
 * listener has joined the stream before the speaker starts.
 */
#include <cmath>

#include <QtTest>

#include "NginxRtmpServer.h"
#include "ToneCheck.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/AudioPlayback.h"
#include "platform/Microphone.h"
#include "platform/NetConnection.h"
#include "platform/NetStream.h"
#include "platform/SharedObject.h"
#include "seats/GameAudio.h"

using namespace ToneCheck;

// The voice link against programs nobody here wrote: nginx's RTMP module as the voice server
// and ffmpeg as the other player.
class tst_VoicePeers : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    NginxRtmpServer* m_nginx = nullptr;
    QStringList m_streamCodes;

    // Both handlers are in place before Connect(), so an early status event is not missed. The
    // first one turns the success code into status 2, which is the value the final wait polls for.
    void connectVoice()
    {
        GameAudio::Close();
        GameAudio::setOnConnect([](const AmfValue& info) {
            if (info.property("code").toString() == "NetConnection.Connect.Success")
                GameAudio::setConnectionStatus(2);
        });
        GameAudio::setOnStream([this](const AmfValue& info) { m_streamCodes << info.property("code").toString(); });
        GameAudio::Connect(QString("rtmp://127.0.0.1:%1/quorvelvideo/123").arg(m_nginx->port()), RemoteCallee());
        QTRY_COMPARE_WITH_TIMEOUT(GameAudio::ConnectionStatus(), 2, 10000);
    }

    // Returns a list of ffmpeg arguments. Given whole at the end of a command it names the output;
    // to use it as an input, the caller has to put "-i" in at the right place.
    QStringList ffmpegSource(const QString& stream) const
    {
        return rtmpSource(m_nginx->port(), "quorvelvideo/123", stream);
    }

private slots:
    // A skip raised here applies to the whole class, so none of the tests run without the two
    // programs.
    void initTestCase()
    {
        if (!NginxRtmpServer::available() || ffmpeg().isEmpty())
            QSKIP("nginx with its RTMP module and ffmpeg are needed (scripts/install-deps installs them)");
    }

    void init()
    {
        AppConfig config;
        config.dataDir = m_dir.path();
        AppConfig::setCurrent(config);
        GlobalObject::tearDown();
        // The id decides the name of the published stream: 42 is why the listeners below ask for
        // "stream42".
        GlobalObject::LoginUser()->setID(42);
        m_streamCodes.clear();
        m_nginx = new NginxRtmpServer(this);
        // The module matches application names exactly, room number included.
        QVERIFY2(m_nginx->start({"quorvelvideo/123"}), qPrintable(m_nginx->errorLog()));
    }

    void cleanup()
    {
        // The voice link closes while its server is still running. Clearing the test sources keeps
        // one test's tone out of the next.
        GameAudio::tearDown();
        Microphone::clearTestSources();
        delete m_nginx;
        GlobalObject::tearDown();
    }

    void publishedToneComesBackAtItsFrequency()
    {
        Microphone::setTestSources({{"Tone 1000 Hz", 1000, QString(), false}});
        connectVoice();

        // The listener is there before the speaker starts: a Speex decoder that joins a pure
        // tone half way never settles, which says nothing about the stream.
        const QString out = m_dir.filePath("heard.raw");
        // The source list is cut after its sixth element so that "-i" lands between the input
        // options and the rest, as ffmpeg applies options to the file that follows them.
        QProcess player;
        player.setProcessChannelMode(QProcess::MergedChannels);
        // The reference decoder (libspeex) rather than ffmpeg's own.
        player.start(ffmpeg(), QStringList{"-hide_banner", "-loglevel", "error", "-analyzeduration", "1000000",
                                           "-c:a", "libspeex"}
                                   + ffmpegSource("stream42").mid(0, 6) + QStringList{"-i"}
                                   + ffmpegSource("stream42").mid(6)
                                   + QStringList{"-t", "2", "-f", "s16le", "-ac", "1", "-ar", "16000", "-y", out});
        QVERIFY(player.waitForStarted());
        // The server's own log is the proof that ffmpeg has subscribed; a started process alone
        // would not show that.
        QTRY_VERIFY_WITH_TIMEOUT(m_nginx->errorLog().contains("play: name='stream42'"), 10000);

        QVERIFY(GameAudio::Publish(1, 0, 50));
        QTRY_VERIFY_WITH_TIMEOUT(m_streamCodes.contains("NetStream.Publish.Start"), 10000);
        // Our client keeps publishing while the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == QProcess::NotRunning, 30000);
        QVERIFY2(player.exitCode() == 0, player.readAll().constData());

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 16-bit mono at 16000 Hz takes 32000 bytes a second, so this asks for at least one of the
        // two seconds requested with "-t".
        QVERIFY2(bytes.size() >= 16000 * 2, qPrintable(QString::number(bytes.size())));
        // 3200 samples are 0.2 s. A sine of amplitude 12000 has an RMS of about 8485, well inside
        // the limits below.
        const QVector<qint16> steady = ToneCheck::samples(bytes).mid(3200); // past the decoder's start-up
        // The tone's level (amplitude 12000) survives the trip.
        QVERIFY2(rms(steady) > 6000 && rms(steady) < 11000, qPrintable(QString::number(rms(steady))));
        const double f = dominantFrequency(steady, 16000);
        QVERIFY2(std::abs(f - 1000) <= 15, qPrintable(QString::number(f)));
        QVERIFY(GameAudio::Publish(0));
    }

    void ourOwnPlayerHearsOurTone()
    {
        Microphone::setTestSources({{"Tone 700 Hz", 700, QString(), false}});
        connectVoice();
        QObject owner;
        auto* listener = new NetConnection(&owner);
        listener->connect(QString("rtmp://127.0.0.1:%1/quorvelvideo/123").arg(m_nginx->port()));
        QTRY_VERIFY(listener->connected());
        auto* stream = new NetStream(listener, &owner);
        auto* playback = new AudioPlayback(&owner);
        // The samples are taken from the decoded signal, so no sound needs to reach a device.
        playback->setOutputEnabled(false);
        playback->attach(stream);
        QVector<qint16> heard;
        connect(playback, &AudioPlayback::decoded, this, [&](const QVector<qint16>& s) { heard += s; });
        QStringList codes;
        connect(stream, &NetStream::netStatus, this, [&](const AmfValue& i) { codes << i.property("code").toString(); });
        stream->play("stream42");
        QTRY_VERIFY_WITH_TIMEOUT(codes.contains("NetStream.Play.Start"), 10000);
        QVERIFY(GameAudio::Publish(1, 0, 50));
        // This counts samples, not bytes: 32000 of them are two seconds, leaving at least 1.8 s
        // after the start-up is cut off.
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 16000 * 2, 20000);
        const QVector<qint16> steady = heard.mid(3200);
        QVERIFY2(rms(steady) > 6000 && rms(steady) < 11000, qPrintable(QString::number(rms(steady))));
        const double f = dominantFrequency(steady, 16000);
        QVERIFY2(std::abs(f - 700) <= 15, qPrintable(QString::number(f)));
    }

    void streamThatFfmpegPublishesIsPlayedAndDecoded()
    {
        connectVoice();
        // The second argument picks the speaker's id, so this listens to "stream7", the name
        // ffmpeg publishes under below.
        GameAudio::Play(1, 7);
        QVERIFY(GameAudio::Playback());
        GameAudio::Playback()->setOutputEnabled(false);
        QVector<qint16> heard;
        connect(GameAudio::Playback(), &AudioPlayback::decoded, this, [&](const QVector<qint16>& s) { heard += s; });
        QTRY_VERIFY_WITH_TIMEOUT(m_streamCodes.contains("NetStream.Play.Start"), 10000);

        QProcess speaker;
        speaker.setProcessChannelMode(QProcess::MergedChannels);
        // "-re" feeds the tone at its natural speed, like a live speaker. Its 8 seconds leave room
        // for the two that the test waits for.
        speaker.start(ffmpeg(), QStringList{"-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                                            "sine=frequency=600:sample_rate=16000:duration=8", "-c:a", "libspeex",
                                            "-ar", "16000", "-ac", "1", "-f", "flv"}
                                    + ffmpegSource("stream7"));
        QVERIFY(speaker.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 16000 * 2, 20000);
        // Enough has been heard by now, so ffmpeg is stopped early and its exit code is not
        // checked.
        speaker.kill();
        speaker.waitForFinished(5000);
        const QVector<qint16> steady = heard.mid(3200);
        // ffmpeg's sine source plays at an eighth of full scale, an RMS of roughly 2900, so the
        // limits used for our own tone would not fit here.
        QVERIFY(rms(steady) > 1000);
        const double f = dominantFrequency(steady, 16000);
        QVERIFY2(std::abs(f - 600) <= 15, qPrintable(QString::number(f)));
    }
};

// A core application is enough: the tests need an event loop for sockets and processes, but no
// window.
QTEST_GUILESS_MAIN(tst_VoicePeers)
#include "tst_VoicePeers.moc"
