#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

// The fuzzer's bytes as the readers take them: raw, or as the UTF-8 text a reply would be.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString fuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
