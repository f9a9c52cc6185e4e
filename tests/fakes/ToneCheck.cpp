/*
 * Measures decoded speech by pitch and level, turns raw bytes into samples for that, and builds
 * the command-line pieces for ffmpeg.
 */
#include "ToneCheck.h"

#include <cmath>
#include <cstring>

#include <QStandardPaths>

namespace ToneCheck {

double dominantFrequency(const QVector<qint16>& samples, int rate)
{
    double best = 0;
    // Below zero, so silence or an empty list, with power 0 at each step, gives the first step,
    // 100 Hz.
    double bestPower = -1;
    for (double f = 100; f <= 3000; f += 5) {
        const double w = 2 * M_PI * f / rate;
        const double coeff = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (qint16 x : samples) {
            const double s0 = x + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // Squared magnitude at this frequency, from the filter's last two states.
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

double rms(const QVector<qint16>& samples)
{
    double sum = 0;
    for (qint16 x : samples)
        sum += double(x) * x;
    // No samples count as level 0 rather than dividing by zero.
    return samples.isEmpty() ? 0 : std::sqrt(sum / samples.size());
}

QVector<qint16> samples(const QByteArray& bytes)
{
    // Two bytes a sample, an odd last byte dropped: 5 bytes give 2 samples.
    QVector<qint16> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.constData(), size_t(out.size()) * 2);
    return out;
}

QString ffmpeg() { return QStandardPaths::findExecutable(QStringLiteral("ffmpeg")); }

QStringList rtmpSource(quint16 port, const QString& application, const QString& stream)
{
    return {QStringLiteral("-rtmp_app"), application, QStringLiteral("-rtmp_playpath"), stream,
        QStringLiteral("-rtmp_live"), QStringLiteral("live"), QStringLiteral("rtmp://127.0.0.1:%1").arg(port)};
}

} // namespace ToneCheck
