#pragma once

#include <QString>

// A help page from the web host as the newcomer guide lays it out. The page keeps its markup (the
// guide's document loads nothing a page refers to), but its text is written as it is laid out
// (ShownText): a paragraph past what a screen shows is cut with "…", so one unbroken run of
// megabytes no longer costs the square of its length, and its lines break where they are full.
// What comes past MaxChars of the page is not read at all.
class HelpPage {
public:
    // Many times the longest real help page.
    static constexpr qsizetype MaxChars = 64 * 1024;

    static QString shown(const QString& html);
};
