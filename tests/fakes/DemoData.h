#pragma once

#include <QByteArray>

// What the local backend knows: one demo account and the replies built from it.
namespace DemoData {
inline constexpr char account[] = "demo";
inline constexpr char password[] = "demo123";
inline constexpr char userKey[] = "DEMOKEY0001";
// The user document for the demo account, as sign-in and refresh return it.
QByteArray userDocument();
} // namespace DemoData
