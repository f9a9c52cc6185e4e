/*
 * Hands an address to the replacement opener when one is set, and to the desktop's own URL
 * handling otherwise.
 */
#include "platform/Browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
Browser::Opener& opener()
{
    static Browser::Opener current;
    return current;
}
} // namespace

void Browser::open(const QString& url)
{
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}

void Browser::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}
