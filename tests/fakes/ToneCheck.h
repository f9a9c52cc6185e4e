#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the voice tests hear: the loudest frequency of decoded speech and its level, and the ffmpeg
// that plays the other player.
namespace ToneCheck {

// The frequency between 100 and 3000 Hz with the most energy (Goertzel, 5 Hz steps).
double dominantFrequency(const QVector<qint16>& samples, int rate);
double rms(const QVector<qint16>& samples);
// s16le bytes as samples.
QVector<qint16> samples(const QByteArray& bytes);
// The ffmpeg program, or empty when it is not installed.
QString ffmpeg();
// ffmpeg's options for a live stream of an application on an RTMP server at 127.0.0.1:port.
QStringList rtmpSource(quint16 port, const QString& application, const QString& stream);

} // namespace ToneCheck
