#include "platform/Amf0Reader.h"

#include "platform/Amf3Reader.h"
#include "platform/ByteCursor.h"

std::optional<AmfList> Amf0Reader::decodeAll(QByteArrayView bytes, QString* error)
{
    ByteCursor cursor(bytes);
    Amf0Reader reader(cursor);
    AmfList values;
    while (!cursor.atEnd()) {
        auto value = reader.read();
        if (!value) {
            if (error)
                *error = reader.error();
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

std::optional<AmfValue> Amf0Reader::read()
{
    return readValue(0);
}

std::nullopt_t Amf0Reader::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_in.fail();
    return std::nullopt;
}

std::optional<QString> Amf0Reader::readName()
{
    const quint16 length = m_in.u16();
    const QByteArray bytes = m_in.take(length);
    if (m_in.failed())
        return fail(QStringLiteral("truncated name"));
    return QString::fromUtf8(bytes);
}

bool Amf0Reader::readProperties(AmfValue& target, int depth)
{
    for (;;) {
        const auto name = readName();
        if (!name)
            return false;
        if (name->isEmpty()) {
            if (m_in.u8() != 0x09 || m_in.failed()) {
                fail(QStringLiteral("missing object end marker"));
                return false;
            }
            return true;
        }
        auto value = readValue(depth + 1);
        if (!value)
            return false;
        target.setProperty(*name, *value);
    }
}

std::optional<AmfValue> Amf0Reader::readValue(int depth)
{
    if (depth > MaxDepth)
        return fail(QStringLiteral("values nested too deeply"));
    if (++m_weight > MaxWeight)
        return fail(QStringLiteral("value too large"));
    const quint8 marker = m_in.u8();
    if (m_in.failed())
        return fail(QStringLiteral("truncated value"));
    switch (marker) {
    case 0x00: {
        const double n = m_in.f64();
        if (m_in.failed())
            return fail(QStringLiteral("truncated number"));
        return AmfValue::number(n);
    }
    case 0x01: {
        const quint8 b = m_in.u8();
        if (m_in.failed())
            return fail(QStringLiteral("truncated Boolean"));
        return AmfValue::boolean(b != 0);
    }
    case 0x02: {
        const auto s = readName();
        if (!s)
            return std::nullopt;
        return AmfValue::string(*s);
    }
    case 0x0C:
    case 0x0F: {
        const quint32 length = m_in.u32();
        if (m_in.failed() || length > quint32(m_in.remaining()))
            return fail(QStringLiteral("text longer than the data"));
        const QString text = QString::fromUtf8(m_in.take(length));
        return marker == 0x0C ? AmfValue::string(text) : AmfValue::xml(text);
    }
    case 0x03:
    case 0x10: {
        QString className;
        if (marker == 0x10) {
            const auto name = readName();
            if (!name)
                return std::nullopt;
            className = *name;
        }
        const size_t slot = m_objects.size();
        m_objects.push_back(AmfValue::object({}, className));
        AmfValue object = AmfValue::object({}, className);
        if (!readProperties(object, depth))
            return std::nullopt;
        m_objects[slot] = object;
        return object;
    }
    case 0x05:
        return AmfValue::null();
    case 0x06:
        return AmfValue();
    case 0x07: {
        const quint16 index = m_in.u16();
        if (m_in.failed() || index >= m_objects.size())
            return fail(QStringLiteral("reference out of range"));
        m_weight += m_objects[index].weight();
        if (m_weight > MaxWeight)
            return fail(QStringLiteral("value too large"));
        return m_objects[index];
    }
    case 0x08: {
        m_in.u32();  // the count is only a hint; the end marker ends the array
        if (m_in.failed())
            return fail(QStringLiteral("truncated array"));
        const size_t slot = m_objects.size();
        m_objects.push_back(AmfValue::array());
        AmfValue array = AmfValue::array();
        if (!readProperties(array, depth))
            return std::nullopt;
        m_objects[slot] = array;
        return array;
    }
    case 0x0A: {
        const quint32 count = m_in.u32();
        if (m_in.failed() || count > quint32(m_in.remaining()))
            return fail(QStringLiteral("array longer than the data"));
        const size_t slot = m_objects.size();
        m_objects.push_back(AmfValue::array());
        AmfValue array = AmfValue::array();
        for (quint32 i = 0; i < count; ++i) {
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            array.append(*value);
        }
        m_objects[slot] = array;
        return array;
    }
    case 0x0B: {
        const double ms = m_in.f64();
        m_in.u16();  // time zone, unused
        if (m_in.failed())
            return fail(QStringLiteral("truncated date"));
        return AmfValue::date(ms);
    }
    case 0x11: {
        Amf3Reader amf3(m_in);
        auto value = amf3.read();
        if (!value)
            return fail(amf3.error());
        m_weight += value->weight();
        if (m_weight > MaxWeight)
            return fail(QStringLiteral("value too large"));
        return value;
    }
    default:
        return fail(QStringLiteral("unsupported AMF0 marker %1").arg(marker));
    }
}
