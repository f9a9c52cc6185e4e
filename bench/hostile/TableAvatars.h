#pragma once

#include <QByteArray>

class QWidget;

// The avatars of a table whose players a flood keeps changing.
namespace TableAvatars {

// An ordinary avatar, as the web host serves it for every player.
QByteArray ordinaryPng();
// Whether every taken seat under `room` shows its player's own picture, or the default one after
// a failure.
bool seatsSettled(const QWidget& room);

} // namespace TableAvatars
