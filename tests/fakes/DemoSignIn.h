#pragma once

#include <QByteArray>
#include <QString>

class DemoAccounts;
class FakeWebService;

// Sign-in on the local backend: "ClientUser.Login_New" checks the account and password against
// the known accounts and answers the user document (key "DEMOKEY" + the user's id), the refresh
// answers it for a known key, nobody sits in an unfinished game, and three news items are up.
namespace DemoSignIn {
// The user documents send every account's chat, loudspeaker and guide channels to `rtmpHost`
// (host and port).
void install(FakeWebService& web, DemoAccounts& accounts, const QString& rtmpHost);
// The key a user of the backend signs in with.
QString userKey(int id);
// The account index in `accounts` of the user who signed in with `key` (0 for the demo
// account), or -1 for a key the backend never gave out.
int accountForKey(const DemoAccounts& accounts, const QByteArray& key);
} // namespace DemoSignIn
