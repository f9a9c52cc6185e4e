#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "platform/AmfReader.h"

// Reads AMF3 values with the format's string, object and traits reference tables.
class Amf3Reader : public AmfReader {
public:
    explicit Amf3Reader(ByteCursor& cursor) : AmfReader(cursor) {}

    // One whole value that must fill `bytes` exactly.
    static std::optional<AmfValue> decode(QByteArrayView bytes, QString* error = nullptr);

private:
    struct Traits {
        QString className;
        bool dynamic = false;
        QStringList sealed;
    };

    std::optional<AmfValue> readValue(int depth) override;
    std::optional<quint32> readU29();
    std::optional<QString> readString();
    // A value that may stand as a reference to one read before; `readInline` reads it when it
    // stands here in full, from its header.
    std::optional<AmfValue> readReferable(const std::function<std::optional<AmfValue>(quint32 header)>& readInline);
    std::optional<AmfValue> readObject(quint32 header, int depth);
    std::optional<AmfValue> readArray(quint32 header, int depth);
    std::optional<AmfValue> readVector(quint8 marker, quint32 header, int depth);
    // Named members up to the empty name that ends them.
    bool readDynamicMembers(AmfValue& target, int depth);

    QStringList m_strings;
    std::vector<Traits> m_traits;
};
