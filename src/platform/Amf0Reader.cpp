/*
 * Turns AMF0 bytes into AmfValue trees. decodeAll runs one reader over the whole buffer, so the
 * reference table, the budgets and the first error span all the values in it. Each value starts in
 * readValue, which takes the marker and then either reads a plain value or gives readContainer a
 * callback that fills in the members, one level deeper. A failure at any depth stops the shared
 * cursor and unwinds as an empty optional or false.
 */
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

// Also reads short string values: a 16-bit byte length, then UTF-8. The budget is charged for the
// decoded text, so a two-byte "é" costs one.
std::optional<QString> Amf0Reader::readName()
{
    const quint16 length = in().u16();
    const QByteArray bytes = in().take(length);
    if (in().failed())
        return fail(QStringLiteral("truncated name"));
    const QString text = QString::fromUtf8(bytes);
    if (!spend(0, text.size()))
        return std::nullopt;
    return text;
}

bool Amf0Reader::readProperties(AmfValue& target, int depth)
{
    for (;;) {
        const auto name = readName();
        if (!name)
            return false;
        // An empty name has to be followed by the end marker, so 00 00 09 closes the members; any
        // other byte there fails the whole read.
        if (name->isEmpty()) {
            if (in().u8() != 0x09 || in().failed()) {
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
    const auto marker = readMarker(depth);
    if (!marker)
        return std::nullopt;
    const auto properties = [this, depth](AmfValue& target) { return readProperties(target, depth); };
    switch (*marker) {
    case 0x00:
        return readNumber();
    case 0x01: {
        const quint8 b = in().u8();
        if (in().failed())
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
        const quint32 length = in().u32();
        if (in().failed() || length > quint32(in().remaining()))
            return fail(QStringLiteral("text longer than the data"));
        const QString text = QString::fromUtf8(in().take(length));
        if (!spend(0, text.size()))
            return std::nullopt;
        return *marker == 0x0C ? AmfValue::string(text) : AmfValue::xml(text);
    }
    case 0x03:
    case 0x10: {
        QString className;
        if (*marker == 0x10) {
            const auto name = readName();
            if (!name)
                return std::nullopt;
            className = *name;
        }
        return readContainer(AmfValue::object({}, className), properties);
    }
    case 0x05:
        return AmfValue::null();
    case 0x06:
        return AmfValue();
    case 0x07: {
        // Indexes count only the containers this reader has begun: strings, dates, XML and
        // switched AMF3 values take no place. For an array holding one object, the array is 0 and
        // the object 1.
        const quint16 index = in().u16();
        if (in().failed())
            return fail(QStringLiteral("reference out of range"));
        return referenced(index, QStringLiteral("reference out of range"));
    }
    case 0x08:
        in().u32();  // the count is only a hint; the end marker ends the array
        if (in().failed())
            return fail(QStringLiteral("truncated array"));
        return readContainer(AmfValue::array(), properties);
    case 0x0A: {
        const quint32 count = in().u32();
        // Each item needs at least its marker byte, so a count above the bytes left cannot be met.
        if (in().failed() || count > quint32(in().remaining()))
            return fail(QStringLiteral("array longer than the data"));
        return readContainer(AmfValue::array(), [&](AmfValue& array) { return readItems(array, count, depth); });
    }
    case 0x0B: {
        const double ms = in().f64();
        in().u16();  // time zone, unused
        if (in().failed())
            return fail(QStringLiteral("truncated date"));
        return AmfValue::date(ms);
    }
    case 0x11: {
        // The AMF3 reader shares the cursor, so reading goes on right after its value, but its
        // tables and budgets start empty. Its total is charged here afterwards; otherwise each
        // switched value would have a full budget of its own.
        Amf3Reader amf3(in());
        auto value = amf3.read();
        if (!value)
            return fail(amf3.error());
        if (!spend(value->weight(), value->textSize()))
            return std::nullopt;
        return value;
    }
    default:
        return fail(QStringLiteral("unsupported AMF0 marker %1").arg(*marker));
    }
}
