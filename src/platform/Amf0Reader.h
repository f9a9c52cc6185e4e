#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>

#include "platform/AmfReader.h"

// Reads AMF0 values, following the switch marker into AMF3.
class Amf0Reader : public AmfReader {
public:
    explicit Amf0Reader(ByteCursor& cursor) : AmfReader(cursor) {}

    // Every value in `bytes`, in order; none when any of them is malformed.
    static std::optional<AmfList> decodeAll(QByteArrayView bytes, QString* error = nullptr);

private:
    std::optional<AmfValue> readValue(int depth) override;
    std::optional<QString> readName();
    bool readProperties(AmfValue& target, int depth);
};
