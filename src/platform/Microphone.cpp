/*
 * Turns captured or synthetic 16-bit samples into Speex packets. A process-wide registry decides
 * whether test sources or the machine's inputs are listed, and getMicrophone() creates the objects
 * on demand. The first acquire() starts either a timer that generates frames or an audio source,
 * and the last release() stops it. Both paths end in pushSamples(), which applies the gain, cuts
 * the stream into codec frames and emits them.
 */
#include "platform/Microphone.h"

#include <algorithm>
#include <cmath>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include "platform/SpeexCodec.h"

namespace {

constexpr int FrameMs = 20;

// State shared by the static functions. The owner is the parent of each Microphone created here,
// and names is the list that microphones was built for, index by index.
struct Registry {
    QObject owner;
    bool testSourcesSet = false;
    QList<Microphone::TestSource> testSources;
    QStringList names;
    QList<QPointer<Microphone>> microphones;
    bool envRead = false;
};

Registry& registry()
{
    static Registry r;
    // The variable is read once, on first use. "tone:440" gives one source of 440 Hz named "Tone
    // 440 Hz"; a value with neither prefix leaves the machine's inputs in use.
    if (!r.envRead) {
        r.envRead = true;
        const QString spec = qEnvironmentVariable("QUORVEL_TEST_MICROPHONE");
        Microphone::TestSource source;
        if (spec.startsWith(QLatin1String("tone:"))) {
            source.toneHz = spec.mid(5).toDouble();
            source.name = QStringLiteral("Tone %1 Hz").arg(source.toneHz);
        } else if (spec.startsWith(QLatin1String("file:"))) {
            source.rawFile = spec.mid(5);
            source.name = QStringLiteral("File ") + source.rawFile;
        }
        if (!source.name.isEmpty()) {
            r.testSourcesSet = true;
            r.testSources = {source};
        }
    }
    return r;
}

QElapsedTimer& monotonic()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}

} // namespace

void Microphone::setTestSources(const QList<TestSource>& sources)
{
    // Calling registry() first makes sure the environment has been read, so it cannot later
    // replace the sources set here.
    Registry& r = registry();
    // Microphones handed out earlier are deleted, so callers must fetch theirs again with
    // getMicrophone().
    for (const QPointer<Microphone>& mic : std::as_const(r.microphones))
        delete mic.data();
    r.microphones.clear();
    r.names.clear();
    r.testSources = sources;
    r.testSourcesSet = true;
}

void Microphone::clearTestSources()
{
    setTestSources({});
    registry().testSourcesSet = false;
}

QStringList Microphone::names()
{
    Registry& r = registry();
    QStringList names;
    if (r.testSourcesSet) {
        for (const TestSource& s : std::as_const(r.testSources))
            names << s.name;
    } else {
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            names << device.description();
    }
    return names;
}

bool Microphone::isSupported()
{
    return !names().isEmpty();
}

Microphone* Microphone::getMicrophone(int index)
{
    Registry& r = registry();
    const QStringList current = names();
    // A change in the name list, order included, discards all existing objects, since their
    // indexes may now mean another input. The slots start null and are filled when first asked
    // for.
    if (current != r.names) {
        for (const QPointer<Microphone>& mic : std::as_const(r.microphones))
            delete mic.data();
        r.microphones.clear();
        r.names = current;
        for (qsizetype i = 0; i < current.size(); ++i)
            r.microphones << QPointer<Microphone>();
    }
    if (index < 0 || index >= r.names.size())
        return nullptr;
    if (!r.microphones[index]) {
        auto* mic = new Microphone(r.names[index], &r.owner);
        // A test microphone keeps m_deviceIndex at -1, which is how startCapture() knows to take
        // the synthetic path.
        if (r.testSourcesSet) {
            mic->m_source = r.testSources[index];
            mic->m_muted = mic->m_source.muted;
        } else {
            mic->m_deviceIndex = index;
        }
        r.microphones[index] = mic;
    }
    return r.microphones[index];
}

Microphone::Microphone(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{
}

Microphone::~Microphone()
{
    stopCapture();
}

void Microphone::setGain(int gain)
{
    m_gain = qBound(0, gain, 100);
}

void Microphone::setEncodeQuality(int quality)
{
    m_quality = qBound(0, quality, 10);
    // The encoder receives its quality when constructed, so it is dropped here and pushSamples()
    // builds a new one.
    m_encoder.reset();
}

void Microphone::setSilenceLevel(int level, int timeoutMs)
{
    m_silenceLevel = qBound(0, level, 100);
    m_silenceTimeout = timeoutMs;
}

void Microphone::acquire(const void* user)
{
    const bool wasIdle = m_users.isEmpty();
    // Users form a set: acquiring twice with the same pointer counts once, and a single release
    // undoes it.
    m_users.insert(user);
    if (wasIdle)
        startCapture();
}

void Microphone::release(const void* user)
{
    if (m_users.remove(user) && m_users.isEmpty())
        stopCapture();
}

void Microphone::startCapture()
{
    // Drops the partial frame left from an earlier capture, so old sound does not lead the new
    // one.
    m_pending.clear();
    if (m_deviceIndex < 0) {
        // The file is loaded on the first capture only, up to 64 MiB, about 35 minutes of sound.
        // Later captures continue from m_filePos.
        if (!m_source.rawFile.isEmpty() && m_fileSamples.isEmpty()) {
            QFile file(m_source.rawFile);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.read(64 * 1024 * 1024);
                m_fileSamples.resize(bytes.size() / 2);
                std::memcpy(m_fileSamples.data(), bytes.constData(), size_t(m_fileSamples.size()) * 2);
            }
        }
        if (!m_tick) {
            m_tick = new QTimer(this);
            m_tick->setTimerType(Qt::PreciseTimer);
            m_tick->setInterval(FrameMs);
            connect(m_tick, &QTimer::timeout, this, &Microphone::onSyntheticTick);
        }
        // Frames are counted from this moment, so the time spent stopped is not made up.
        m_syntheticStart = monotonic().elapsed();
        m_syntheticFrames = 0;
        m_tick->start();
        return;
    }
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (m_deviceIndex >= inputs.size())
        return;
    QAudioFormat format;
    format.setSampleRate(SpeexEncoder::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_audio = new QAudioSource(inputs[m_deviceIndex], format, this);
    m_audioIo = m_audio->start();
    if (m_audioIo)
        connect(m_audioIo, &QIODevice::readyRead, this, &Microphone::onDeviceData);
}

void Microphone::stopCapture()
{
    if (m_tick)
        m_tick->stop();
    if (m_audio) {
        m_audio->stop();
        // Deletion is deferred because a packet listener may release the microphone while the
        // source's device is still delivering data to onDeviceData().
        m_audio->deleteLater();
        m_audio = nullptr;
        m_audioIo = nullptr;
    }
}

void Microphone::onDeviceData()
{
    if (!m_audioIo)
        return;
    const QByteArray bytes = m_audioIo->readAll();
    pushSamples(reinterpret_cast<const qint16*>(bytes.constData()), bytes.size() / 2);
}

void Microphone::onSyntheticTick()
{
    // Frames follow the wall clock, so a late tick catches up instead of drifting.
    const qint64 due = (monotonic().elapsed() - m_syntheticStart) / FrameMs;
    // At 70 ms with one frame sent, three are due and two are made now. The cap of 10 limits the
    // burst after a long stall; the remainder stays owed to later ticks.
    qint64 frames = qMin<qint64>(due - m_syntheticFrames, 10);
    QVector<qint16> samples(SpeexEncoder::FrameSamples);
    // A packet listener may release the last user, so capturing() is checked again before each
    // frame.
    while (frames-- > 0 && capturing()) {
        ++m_syntheticFrames;
        for (qint16& s : samples) {
            if (m_source.toneHz > 0) {
                s = qint16(std::lround(12000 * std::sin(m_phase)));
                m_phase += 2 * M_PI * m_source.toneHz / SpeexEncoder::SampleRate;
                // The phase carries over between frames to keep the sine unbroken, and is wrapped
                // so that it stays small.
                if (m_phase > 2 * M_PI)
                    m_phase -= 2 * M_PI;
            } else if (!m_fileSamples.isEmpty()) {
                s = m_fileSamples[m_filePos];
                m_filePos = (m_filePos + 1) % m_fileSamples.size();
            } else {
                s = 0;
            }
        }
        pushSamples(samples.constData(), samples.size());
    }
}

void Microphone::pushSamples(const qint16* samples, qsizetype count)
{
    // Samples are dropped until setCodec("Speex") is called, as the default codec is a different
    // one.
    if (m_codec != QLatin1String("Speex"))
        return;
    if (!m_encoder)
        m_encoder = std::make_unique<SpeexEncoder>(m_quality);
    const qsizetype at = m_pending.size();
    m_pending.resize(at + count);
    qint16* out = m_pending.data() + at;
    if (m_gain == 50) {
        std::copy(samples, samples + count, out);  // unity gain
    } else {
        // Gain in 1/50 steps, in integers: 50 is unity, 100 doubles.
        for (qsizetype i = 0; i < count; ++i)
            out[i] = qint16(std::clamp(samples[i] * m_gain / 50, -32768, 32767));
    }
    qsizetype used = 0;
    // Input may come in blocks of any size. With 320-sample frames, 700 pending samples give two
    // packets and leave 60 for the next call.
    while (m_pending.size() - used >= SpeexEncoder::FrameSamples) {
        const QByteArray frame = m_encoder->encode(m_pending.constData() + used);
        used += SpeexEncoder::FrameSamples;
        emit packet(QByteArray(1, SpeexEncoder::AudioTagHeader) + frame, FrameMs);
    }
    m_pending.remove(0, used);
}
