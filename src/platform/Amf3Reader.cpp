/*
 * Turns AMF3 bytes into AmfValue trees, with readValue choosing by marker and calling itself
 * through the array, object and vector readers. Most parts open with a variable-length header
 * whose low bit separates content written in place from an index into a table. Three tables grow
 * during the read: strings and traits here, and objects in the base class. Entries are numbered by
 * the order they are added, so an addition left out, doubled or moved makes later references point
 * to the wrong entry.
 */
#include "platform/Amf3Reader.h"

#include "platform/ByteCursor.h"

std::optional<AmfValue> Amf3Reader::decode(QByteArrayView bytes, QString* error)
{
    ByteCursor cursor(bytes);
    Amf3Reader reader(cursor);
    std::optional<AmfValue> value = reader.read();
    if (value && !cursor.atEnd()) {
        value.reset();
        reader.fail(QStringLiteral("trailing bytes after the value"));
    }
    if (!value && error)
        *error = reader.error();
    return value;
}

// Each byte gives seven bits and its high bit says that another follows, but a fourth byte gives
// all eight, which makes 29. The bytes 81 48 give (1 << 7) | 0x48 = 200.
std::optional<quint32> Amf3Reader::readU29()
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const quint8 b = in().u8();
        if (in().failed())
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
    // A header of 07 means three bytes of text follow; a header of 02 means entry 1 of the table.
    if (!(*header & 1)) {
        const quint32 index = *header >> 1;
        if (index >= quint32(m_strings.size()))
            return fail(QStringLiteral("string reference out of range"));
        // Shared, never copied; charged as often as it stands.
        const QString& text = m_strings.at(index);
        if (!spend(0, text.size()))
            return std::nullopt;
        return text;
    }
    const qsizetype length = *header >> 1;
    if (length > in().remaining())
        return fail(QStringLiteral("string longer than the data"));
    const QString text = QString::fromUtf8(in().take(length));
    if (!spend(0, text.size()))
        return std::nullopt;
    // Empty strings take no index, and Amf3Writer::writeString keeps the same rule. Storing them
    // here would shift the references that follow.
    if (!text.isEmpty())
        m_strings << text;
    return text;
}

// With the low bit clear, the rest of the header is the index. Otherwise readInline gets the
// header with that bit still in it, and must enter the value in the object table itself, through
// remember or readContainer.
std::optional<AmfValue> Amf3Reader::readReferable(const std::function<std::optional<AmfValue>(quint32 header)>& readInline)
{
    const auto header = readU29();
    if (!header)
        return std::nullopt;
    if (!(*header & 1))
        return referenced(*header >> 1, QStringLiteral("object reference out of range"));
    return readInline(*header);
}

std::optional<AmfValue> Amf3Reader::readValue(int depth)
{
    const auto marker = readMarker(depth);
    if (!marker)
        return std::nullopt;
    switch (*marker) {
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
        // Bit 28 is the sign: 0x1FFFFFFF less 0x20000000 is -1, while 0x0FFFFFFF stays 268435455.
        if (v & 0x10000000)
            v -= 0x20000000;
        return AmfValue::integer(v);
    }
    case 0x05:
        return readNumber();
    case 0x06: {
        const auto s = readString();
        if (!s)
            return std::nullopt;
        return AmfValue::string(*s);
    }
    case 0x07:
    case 0x0B:
    case 0x0C:
        return readReferable([&](quint32 header) -> std::optional<AmfValue> {
            const qsizetype length = header >> 1;
            if (length > in().remaining())
                return fail(QStringLiteral("value longer than the data"));
            // These bytes do not pass through readString, so they are charged to the text budget
            // here, by raw length and before they are taken.
            if (!spend(0, length))
                return std::nullopt;
            const QByteArray bytes = in().take(length);
            return remember(*marker == 0x0C ? AmfValue::byteArray(bytes) : AmfValue::xml(QString::fromUtf8(bytes)));
        });
    case 0x08:
        // A date uses only the low bit of its header; the other bits are ignored.
        return readReferable([&](quint32) -> std::optional<AmfValue> {
            const double ms = in().f64();
            if (in().failed())
                return fail(QStringLiteral("truncated date"));
            return remember(AmfValue::date(ms));
        });
    case 0x09:
        return readReferable([&](quint32 header) { return readArray(header, depth); });
    case 0x0A:
        return readReferable([&](quint32 header) { return readObject(header, depth); });
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
        return readReferable([&](quint32 header) { return readVector(*marker, header, depth); });
    default:
        return fail(QStringLiteral("unsupported AMF3 marker %1").arg(*marker));
    }
}

std::optional<AmfValue> Amf3Reader::readArray(quint32 header, int depth)
{
    const quint32 count = header >> 1;
    if (count > quint32(in().remaining()))  // every item takes at least one byte
        return fail(QStringLiteral("array longer than the data"));
    // The named members come before the items. An array without any still has the empty name
    // between its header and its first item. A header of 05 announces two items.
    return readContainer(AmfValue::array(), [&](AmfValue& array) {
        return readDynamicMembers(array, depth) && readItems(array, count, depth);
    });
}

std::optional<AmfValue> Amf3Reader::readObject(quint32 header, int depth)
{
    Traits traits;
    // Bit 1 says the traits are written here; then bit 2 means externalizable, bit 3 dynamic, and
    // the rest is the number of sealed names. So 0x0B is dynamic with no sealed names, 0x23 has
    // two sealed names and no dynamic members, and 0x05 refers to traits entry 1.
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= m_traits.size())
            return fail(QStringLiteral("traits reference out of range"));
        // This is a copy because objects nested in this one may add to m_traits, which can move
        // its elements while the members are still being read.
        traits = m_traits[index];
        // The names stand again in this object, as if written out.
        qsizetype names = traits.className.size();
        for (const QString& name : std::as_const(traits.sealed))
            names += name.size();
        if (!spend(0, names))
            return std::nullopt;
    } else {
        // An externalizable class defines its own byte layout, so there is no telling where its
        // data ends and the next value begins.
        if (header & 4)
            return fail(QStringLiteral("externalizable objects are not supported"));
        traits.dynamic = (header & 8) != 0;
        const quint32 sealed = header >> 4;
        if (sealed > quint32(in().remaining()))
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
        // The traits are stored before the members are read, so a nested object of the same class
        // can already refer to them. Amf3Writer numbers them at the same point.
        m_traits.push_back(traits);
    }
    return readContainer(AmfValue::object({}, traits.className), [&](AmfValue& object) {
        // Sealed values stand without names, in the order the traits list them. Dynamic members
        // follow with their names, and only if the traits allow them.
        for (const QString& name : std::as_const(traits.sealed)) {
            auto value = readValue(depth + 1);
            if (!value)
                return false;
            object.setProperty(name, *value);
        }
        return !traits.dynamic || readDynamicMembers(object, depth);
    });
}

bool Amf3Reader::readDynamicMembers(AmfValue& target, int depth)
{
    for (;;) {
        const auto name = readString();
        if (!name)
            return false;
        if (name->isEmpty())
            return true;
        auto value = readValue(depth + 1);
        if (!value)
            return false;
        target.setProperty(*name, *value);
    }
}

std::optional<AmfValue> Amf3Reader::readVector(quint8 marker, quint32 header, int depth)
{
    const quint32 count = header >> 1;
    in().u8();  // fixed-length flag
    // Doubles take eight bytes and the two integer kinds four, so three doubles need 24 bytes.
    // Items of the 0x10 kind vary in size and are held to one byte each at the least.
    const int itemSize = marker == 0x0F ? 8 : 4;
    if (marker != 0x10 && qint64(count) * itemSize > in().remaining())
        return fail(QStringLiteral("vector longer than the data"));
    if (marker == 0x10) {
        if (count > quint32(in().remaining()))
            return fail(QStringLiteral("vector longer than the data"));
        // The name is not kept with the vector, but it has to go through readString: a new one
        // takes an index in the string table.
        if (!readString())  // item type name
            return std::nullopt;
    }
    // Numeric items have no marker, so readMarker does not charge for them. The count is charged
    // at once, before anything is appended.
    if (!spend(count))
        return std::nullopt;
    return readContainer(AmfValue::array(), [&](AmfValue& array) {
        if (marker == 0x10) {
            if (!readItems(array, count, depth))
                return false;
        } else {
            for (quint32 i = 0; i < count; ++i) {
                if (marker == 0x0D)
                    array.append(AmfValue::integer(qint32(in().u32())));
                else if (marker == 0x0E)
                    array.append(AmfValue::number(in().u32()));
                else
                    array.append(AmfValue::number(in().f64()));
            }
        }
        // For a numeric vector with no items, this is the check that notices a missing flag byte.
        if (in().failed()) {
            fail(QStringLiteral("truncated vector"));
            return false;
        }
        return true;
    });
}
