#pragma once

#include <functional>

#include <QString>

// Opens pages of the web site in the system browser. Tests put a recorder in its place.
class Browser {
public:
    static void open(const QString& url);

    using Opener = std::function<void(const QString& url)>;
    // Replaces the system browser (tests); an empty opener restores it.
    static void setOpener(Opener opener);
};
