// AMF0 (with its switch to AMF3) and AMF3 values from a peer, and every conversion a caller
// makes of them.
#include "FuzzInput.h"
#include "platform/Amf0Reader.h"
#include "platform/Amf3Reader.h"

namespace {

void use(const AmfValue& value)
{
    value.toString();
    value.toInt();
    value.toBool();
    value.toVariant();
    describe(value);
    value.property(QStringLiteral("code"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (const auto values = Amf0Reader::decodeAll(bytes))
        for (const AmfValue& value : *values)
            use(value);
    if (const auto value = Amf3Reader::decode(bytes))
        use(*value);
    return 0;
}
