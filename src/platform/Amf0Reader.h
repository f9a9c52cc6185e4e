#pragma once

#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QString>

#include "platform/AmfValue.h"

class ByteCursor;

// Reads AMF0 values, following the switch marker into AMF3. Like the AMF3 reader it never
// trusts its input: truncation, bad references, unknown markers, deep nesting and oversized
// expansions give an error instead of a value.
class Amf0Reader {
public:
    static constexpr int MaxDepth = 64;
    static constexpr qsizetype MaxWeight = 100000;

    explicit Amf0Reader(ByteCursor& cursor) : m_in(cursor) {}

    std::optional<AmfValue> read();
    QString error() const { return m_error; }

    // Every value in `bytes`, in order; none when any of them is malformed.
    static std::optional<AmfList> decodeAll(QByteArrayView bytes, QString* error = nullptr);

private:
    std::optional<AmfValue> readValue(int depth);
    std::optional<QString> readName();
    bool readProperties(AmfValue& target, int depth);
    std::nullopt_t fail(const QString& why);

    ByteCursor& m_in;
    QString m_error;
    std::vector<AmfValue> m_objects;
    qsizetype m_weight = 0;
};
