#pragma once

#include <memory>

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QAudioSource;
class QIODevice;
class QTimer;
class SpeexEncoder;

// A microphone as the voice link sees it: found by index, with a name, a gain, a muted flag
// (the system refused us the device) and the Speex settings; while a stream publishes it,
// it captures 16 kHz mono and hands out one encoded audio message body per 20 ms frame.
//
// Besides the machine's audio inputs, a test or development setting can supply a synthetic
// microphone: a tone of a given frequency or a raw 16 kHz mono 16-bit file played in a loop.
class Microphone : public QObject {
    Q_OBJECT
public:
    struct TestSource {
        QString name;
        double toneHz = 0;    // a sine of this frequency, or
        QString rawFile;      // s16le 16 kHz mono samples, looped
        bool muted = false;
    };

    // Replaces the machine's inputs with these sources (an empty list: a machine without any);
    // clearTestSources restores the machine's.
    // Also read once from QUORVEL_TEST_MICROPHONE ("tone:440" or "file:/path.raw").
    static void setTestSources(const QList<TestSource>& sources);
    static void clearTestSources();

    static bool isSupported();
    static QStringList names();
    // The same object for the same index while the inputs stay the same; null when there is
    // no microphone at that index.
    static Microphone* getMicrophone(int index = 0);

    QString name() const { return m_name; }
    bool muted() const { return m_muted; }
    int gain() const { return m_gain; }
    void setGain(int gain);
    QString codec() const { return m_codec; }
    void setCodec(const QString& codec) { m_codec = codec; }
    int encodeQuality() const { return m_quality; }
    void setEncodeQuality(int quality);
    int silenceLevel() const { return m_silenceLevel; }
    int silenceTimeout() const { return m_silenceTimeout; }
    void setSilenceLevel(int level, int timeoutMs);
    bool useEchoSuppression() const { return m_echoSuppression; }
    void setUseEchoSuppression(bool on) { m_echoSuppression = on; }

    // Capture runs while at least one user holds it.
    void acquire(const void* user);
    void release(const void* user);
    bool capturing() const { return !m_users.isEmpty(); }

    // Feeds samples as if captured (the synthetic sources and tests use this).
    void pushSamples(const qint16* samples, qsizetype count);

    ~Microphone() override;

signals:
    // One audio message body (header byte + Speex frame) and the time it covers.
    void packet(const QByteArray& body, int durationMs);

private:
    Microphone(const QString& name, QObject* parent);
    void startCapture();
    void stopCapture();
    void onSyntheticTick();
    void onDeviceData();

    QString m_name;
    bool m_muted = false;
    int m_gain = 50;
    QString m_codec = QStringLiteral("Nellymoser");
    int m_quality = 6;
    int m_silenceLevel = 10;
    int m_silenceTimeout = -1;
    bool m_echoSuppression = false;
    QSet<const void*> m_users;
    std::unique_ptr<SpeexEncoder> m_encoder;
    QVector<qint16> m_pending;

    int m_deviceIndex = -1;
    TestSource m_source;
    QVector<qint16> m_fileSamples;
    qsizetype m_filePos = 0;
    double m_phase = 0;
    QTimer* m_tick = nullptr;
    qint64 m_syntheticStart = 0;
    qint64 m_syntheticFrames = 0;
    QAudioSource* m_audio = nullptr;
    QIODevice* m_audioIo = nullptr;
};
