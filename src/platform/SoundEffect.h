#pragma once

#include <QObject>
#include <QStringList>

class QAudioOutput;
class QMediaPlayer;

// The phone's short game sounds: loads a file relative to the program's own folder and plays it
// once from the start. A file that is missing or cannot be decoded plays nothing and reports
// nothing. Every request is kept in `played()`, so tests can tell what a player would have heard
// without a sound card.
class SoundEffect {
public:
    static void play(const QString& path);
    // The paths asked for since the last `clearPlayed()`, oldest first.
    static QStringList played();
    static void clearPlayed();
    // Whether a sound card is asked at all (tests and the offscreen platform switch it off).
    static void setOutputEnabled(bool enabled);
    static void tearDown();
};
