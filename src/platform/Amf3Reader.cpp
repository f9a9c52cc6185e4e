#include "platform/Amf3Reader.h"

#include "platform/ByteCursor.h"

std::optional<AmfValue> Amf3Reader::decode(QByteArrayView bytes, QString* error)
{
    ByteCursor cursor(bytes);
    Amf3Reader reader(cursor);
    std::optional<AmfValue> value = reader.read();
    if (value && !cursor.atEnd()) {
        value.reset();
        reader.m_error = QStringLiteral("trailing bytes after the value");
    }
    if (!value && error)
        *error = reader.error();
    return value;
}

std::optional<AmfValue> Amf3Reader::read()
{
    return readValue(0);
}

std::nullopt_t Amf3Reader::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_in.fail();
    return std::nullopt;
}

bool Amf3Reader::spend(qsizetype weight)
{
    m_weight += weight;
    return m_weight <= MaxWeight;
}

std::optional<quint32> Amf3Reader::readU29()
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const quint8 b = m_in.u8();
        if (m_in.failed())
            return fail(QStringLiteral("truncated integer"));
        if (i == 3)
            return (value << 8) | b;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value;
    }
    return value;
}

std::optional<QString> Amf3Reader::readString()
{
    const auto header = readU29();
    if (!header)
        return std::nullopt;
    if (!(*header & 1)) {
        const quint32 index = *header >> 1;
        if (index >= quint32(m_strings.size()))
            return fail(QStringLiteral("string reference out of range"));
        return m_strings.at(index);
    }
    const qsizetype length = *header >> 1;
    if (length > m_in.remaining())
        return fail(QStringLiteral("string longer than the data"));
    const QString text = QString::fromUtf8(m_in.take(length));
    if (!text.isEmpty())
        m_strings << text;
    return text;
}

std::optional<AmfValue> Amf3Reader::readReference(quint32 header)
{
    const quint32 index = header >> 1;
    if (index >= m_objects.size())
        return fail(QStringLiteral("object reference out of range"));
    if (!spend(m_objects[index].weight()))
        return fail(QStringLiteral("value too large"));
    return m_objects[index];
}

std::optional<AmfValue> Amf3Reader::readValue(int depth)
{
    if (depth > MaxDepth)
        return fail(QStringLiteral("values nested too deeply"));
    if (!spend(1))
        return fail(QStringLiteral("value too large"));
    const quint8 marker = m_in.u8();
    if (m_in.failed())
        return fail(QStringLiteral("truncated value"));
    switch (marker) {
    case 0x00:
        return AmfValue();
    case 0x01:
        return AmfValue::null();
    case 0x02:
        return AmfValue::boolean(false);
    case 0x03:
        return AmfValue::boolean(true);
    case 0x04: {
        const auto u = readU29();
        if (!u)
            return std::nullopt;
        qint32 v = qint32(*u);
        if (v & 0x10000000)
            v -= 0x20000000;
        return AmfValue::integer(v);
    }
    case 0x05: {
        const double d = m_in.f64();
        if (m_in.failed())
            return fail(QStringLiteral("truncated number"));
        return AmfValue::number(d);
    }
    case 0x06: {
        const auto s = readString();
        if (!s)
            return std::nullopt;
        return AmfValue::string(*s);
    }
    case 0x07:
    case 0x0B:
    case 0x0C: {
        const auto header = readU29();
        if (!header)
            return std::nullopt;
        if (!(*header & 1))
            return readReference(*header);
        const qsizetype length = *header >> 1;
        if (length > m_in.remaining())
            return fail(QStringLiteral("value longer than the data"));
        const QByteArray bytes = m_in.take(length);
        AmfValue v = marker == 0x0C ? AmfValue::byteArray(bytes) : AmfValue::xml(QString::fromUtf8(bytes));
        m_objects.push_back(v);
        return v;
    }
    case 0x08: {
        const auto header = readU29();
        if (!header)
            return std::nullopt;
        if (!(*header & 1))
            return readReference(*header);
        const double ms = m_in.f64();
        if (m_in.failed())
            return fail(QStringLiteral("truncated date"));
        AmfValue v = AmfValue::date(ms);
        m_objects.push_back(v);
        return v;
    }
    case 0x09:
        return readArray(depth);
    case 0x0A:
        return readObject(depth);
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
        return readVector(marker, depth);
    default:
        return fail(QStringLiteral("unsupported AMF3 marker %1").arg(marker));
    }
}

std::optional<AmfValue> Amf3Reader::readArray(int depth)
{
    const auto header = readU29();
    if (!header)
        return std::nullopt;
    if (!(*header & 1))
        return readReference(*header);
    const quint32 count = *header >> 1;
    if (count > quint32(m_in.remaining()))  // every item takes at least one byte
        return fail(QStringLiteral("array longer than the data"));
    const size_t slot = m_objects.size();
    m_objects.push_back(AmfValue::array());
    AmfValue array = AmfValue::array();
    for (;;) {
        const auto name = readString();
        if (!name)
            return std::nullopt;
        if (name->isEmpty())
            break;
        auto value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        array.setProperty(*name, *value);
    }
    for (quint32 i = 0; i < count; ++i) {
        auto value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        array.append(*value);
    }
    m_objects[slot] = array;
    return array;
}

std::optional<AmfValue> Amf3Reader::readObject(int depth)
{
    const auto header = readU29();
    if (!header)
        return std::nullopt;
    if (!(*header & 1))
        return readReference(*header);
    Traits traits;
    if (!(*header & 2)) {
        const quint32 index = *header >> 2;
        if (index >= m_traits.size())
            return fail(QStringLiteral("traits reference out of range"));
        traits = m_traits[index];
    } else {
        if (*header & 4)
            return fail(QStringLiteral("externalizable objects are not supported"));
        traits.dynamic = (*header & 8) != 0;
        const quint32 sealed = *header >> 4;
        if (sealed > quint32(m_in.remaining()))
            return fail(QStringLiteral("traits longer than the data"));
        const auto className = readString();
        if (!className)
            return std::nullopt;
        traits.className = *className;
        for (quint32 i = 0; i < sealed; ++i) {
            const auto name = readString();
            if (!name)
                return std::nullopt;
            traits.sealed << *name;
        }
        m_traits.push_back(traits);
    }
    const size_t slot = m_objects.size();
    m_objects.push_back(AmfValue::object({}, traits.className));
    AmfValue object = AmfValue::object({}, traits.className);
    for (const QString& name : std::as_const(traits.sealed)) {
        auto value = readValue(depth + 1);
        if (!value)
            return std::nullopt;
        object.setProperty(name, *value);
    }
    if (traits.dynamic) {
        for (;;) {
            const auto name = readString();
            if (!name)
                return std::nullopt;
            if (name->isEmpty())
                break;
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            object.setProperty(*name, *value);
        }
    }
    m_objects[slot] = object;
    return object;
}

std::optional<AmfValue> Amf3Reader::readVector(quint8 marker, int depth)
{
    const auto header = readU29();
    if (!header)
        return std::nullopt;
    if (!(*header & 1))
        return readReference(*header);
    const quint32 count = *header >> 1;
    m_in.u8();  // fixed-length flag
    const int itemSize = marker == 0x0F ? 8 : 4;
    if (marker != 0x10 && qint64(count) * itemSize > m_in.remaining())
        return fail(QStringLiteral("vector longer than the data"));
    if (marker == 0x10) {
        if (count > quint32(m_in.remaining()))
            return fail(QStringLiteral("vector longer than the data"));
        if (!readString())  // item type name
            return std::nullopt;
    }
    if (!spend(count))
        return fail(QStringLiteral("value too large"));
    const size_t slot = m_objects.size();
    m_objects.push_back(AmfValue::array());
    AmfValue array = AmfValue::array();
    for (quint32 i = 0; i < count; ++i) {
        switch (marker) {
        case 0x0D:
            array.append(AmfValue::integer(qint32(m_in.u32())));
            break;
        case 0x0E:
            array.append(AmfValue::number(m_in.u32()));
            break;
        case 0x0F:
            array.append(AmfValue::number(m_in.f64()));
            break;
        default: {
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            array.append(*value);
        }
        }
    }
    if (m_in.failed())
        return fail(QStringLiteral("truncated vector"));
    m_objects[slot] = array;
    return array;
}
