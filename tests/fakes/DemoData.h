#pragma once

#include <QByteArray>
#include <QString>

// What the local backend knows: one demo account and the replies built from it.
namespace DemoData {
inline constexpr char account[] = "demo";
inline constexpr char password[] = "demo123";
inline constexpr char userKey[] = "DEMOKEY0001";
// The user document for the demo account, as sign-in and refresh return it: its chat,
// loudspeaker and guide channels are on `rtmpHost` (host and port).
QByteArray userDocument(const QString& rtmpHost);
} // namespace DemoData
