#include "platform/SoundEffect.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace {

struct Sounds {
    QStringList played;
    bool outputEnabled = true;
    // Parented to the application, so it may go with it first.
    QPointer<QMediaPlayer> player;
};

Sounds& sounds()
{
    static Sounds state;
    return state;
}

bool mayUseOutput()
{
    if (!sounds().outputEnabled || !QCoreApplication::instance())
        return false;
    // The offscreen platform is the one tests and headless runs use: no sound card there.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    return !QMediaDevices::defaultAudioOutput().isNull();
}

} // namespace

void SoundEffect::play(const QString& path)
{
    Sounds& state = sounds();
    state.played.append(path);
    // Only plain relative names inside the program's folder are played.
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QLatin1String("..")) || !mayUseOutput())
        return;
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(path);
    if (!QFileInfo::exists(file))
        return;
    if (!state.player) {
        state.player = new QMediaPlayer(QCoreApplication::instance());
        state.player->setAudioOutput(new QAudioOutput(state.player));
    }
    state.player->stop();
    state.player->setSource(QUrl::fromLocalFile(file));
    state.player->play();
}

QStringList SoundEffect::played() { return sounds().played; }
void SoundEffect::clearPlayed() { sounds().played.clear(); }
void SoundEffect::setOutputEnabled(bool enabled) { sounds().outputEnabled = enabled; }

void SoundEffect::tearDown()
{
    Sounds& state = sounds();
    delete state.player.data();
    state.played.clear();
}
