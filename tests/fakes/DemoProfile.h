#pragma once

#include <QByteArray>

class DemoAccounts;
class DemoLobby;
class FakeWebService;

// The personal and friend centres' side of the local backend: play statistics, profile edits
// of the known accounts, avatar looks for each sex with their pictures (plain HTTP below
// "/game/"), and a friend list with friends in the lobby, in rooms of `lobby` (one of them the
// password room) and offline, two applications and one blacklisted player. Deleting,
// accepting and rejecting change the lists for the rest of the run, and so do the player
// panel's friend request and blacklist ("ClientUser.ApplyFriend", "ClientUser.AddToHeiMingDan"
// and "ClientUser.GetHeiMingDan").
namespace DemoProfile {
void install(FakeWebService& web, DemoAccounts& accounts, const DemoLobby& lobby);
// The statistics document of the demo backend.
QByteArray statistics();
// The looks on offer for one sex (1 male, 0 female), as DataSet XML.
QByteArray looks(int sex);
// A picture of a look: a PNG of 114 × 264 pixels, its colour taken from `name`.
QByteArray lookPicture(const QByteArray& name);
} // namespace DemoProfile
