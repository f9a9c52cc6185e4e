/*
 * Trims outside text and refuses what is still too long before Qt converts it, which bounds the
 * cost.
 */
#include "platform/NumberText.h"

std::optional<QStringView> NumberText::trimmed(QStringView text)
{
    const QStringView number = text.trimmed();
    // Measured after trimming: "7" among 40 spaces passes, 33 digits do not.
    if (number.size() > MaxLength)
        return std::nullopt;
    return number;
}

int NumberText::toInt(QStringView text, bool* ok)
{
    const std::optional<QStringView> number = trimmed(text);
    if (!number) {
        *ok = false;
        return 0;
    }
    return number->toInt(ok);
}

qlonglong NumberText::toLongLong(QStringView text, bool* ok)
{
    const std::optional<QStringView> number = trimmed(text);
    if (!number) {
        *ok = false;
        return 0;
    }
    return number->toLongLong(ok);
}
