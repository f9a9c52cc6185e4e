#pragma once

#include <optional>

#include <QStringView>

// A number that a server, a web host or another player writes as text. Qt's conversions take
// time that grows with the digits (a reply of a megabyte of them held the window for half a
// second), and no number the services write takes more than a few dozen characters: a longer
// text is no number, refused before any conversion, as every other text that is no number.
// Every reader that turns outside text into a number goes through here.
class NumberText {
public:
    // Past any number written in full: a 64-bit integer takes 20 characters, a double in its
    // shortest form 24.
    static constexpr qsizetype MaxLength = 32;

    // `text` without the white space around it, or nothing where that is longer than MaxLength.
    static std::optional<QStringView> trimmed(QStringView text);
    // QString's conversions (white space around the number ignored), with `ok` false for a text
    // longer than MaxLength.
    static int toInt(QStringView text, bool* ok);
    static qlonglong toLongLong(QStringView text, bool* ok);
};
