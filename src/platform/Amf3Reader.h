#pragma once

#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "platform/AmfValue.h"

class ByteCursor;

// Reads AMF3 values with the format's reference tables. Input from a peer is never trusted:
// truncation, bad references, unsupported markers, nesting deeper than MaxDepth and values that
// would expand past MaxWeight end the read with an error instead of a value.
class Amf3Reader {
public:
    static constexpr int MaxDepth = 64;
    static constexpr qsizetype MaxWeight = 100000;

    explicit Amf3Reader(ByteCursor& cursor) : m_in(cursor) {}

    std::optional<AmfValue> read();
    QString error() const { return m_error; }

    // One whole value that must fill `bytes` exactly.
    static std::optional<AmfValue> decode(QByteArrayView bytes, QString* error = nullptr);

private:
    struct Traits {
        QString className;
        bool dynamic = false;
        QStringList sealed;
    };

    std::optional<AmfValue> readValue(int depth);
    std::optional<quint32> readU29();
    std::optional<QString> readString();
    std::optional<AmfValue> readReference(quint32 header);
    std::optional<AmfValue> readObject(int depth);
    std::optional<AmfValue> readArray(int depth);
    std::optional<AmfValue> readVector(quint8 marker, int depth);
    bool spend(qsizetype weight);
    std::nullopt_t fail(const QString& why);

    ByteCursor& m_in;
    QString m_error;
    QStringList m_strings;
    std::vector<AmfValue> m_objects;
    std::vector<Traits> m_traits;
    qsizetype m_weight = 0;
};
