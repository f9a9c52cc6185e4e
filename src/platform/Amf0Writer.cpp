/*
 * Encodes an AmfValue tree by appending to one buffer, with write calling itself for items and
 * members. Each call first chooses between plain AMF0 and the switch to AMF3; once switched, the
 * whole subtree is written by a separate Amf3Writer. Arrays and objects therefore reach the AMF0
 * cases only when m_amf3 is false. Lengths and counts go out ahead of the data they describe.
 */
#include "platform/Amf0Writer.h"

#include "platform/Amf3Writer.h"
#include "platform/AmfValue.h"
#include "platform/ByteCursor.h"

QByteArray Amf0Writer::encode(const AmfValue& value, bool amf3Values)
{
    Amf0Writer writer(amf3Values);
    writer.write(value);
    return writer.bytes();
}

void Amf0Writer::writeName(const QString& name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() > 0xFFFF) {
        // Cut where a character ends: the rest never starts with a continuation byte.
        qsizetype end = 0xFFFF;
        // The byte at 65535 is the first one dropped. If a three-byte character starts at 65534,
        // that byte is a continuation, so the cut moves back to 65534 and the character is left
        // out whole.
        while (end > 0 && (quint8(utf8.at(end)) & 0xC0) == 0x80)
            --end;
        utf8.truncate(end);
    }
    ByteWriter::u16(m_out, quint16(utf8.size()));
    m_out.append(utf8);
}

void Amf0Writer::writeProperties(const AmfValue& value)
{
    for (const auto& p : value.properties()) {
        if (p.first.isEmpty())
            continue;  // an empty name would read as the end marker
        writeName(p.first);
        write(p.second);
    }
    // The length is passed because the bytes begin with zeros: an empty name, then the end marker
    // that Amf0Reader::readProperties expects.
    m_out.append("\x00\x00\x09", 3);
}

void Amf0Writer::writeSwitched(const AmfValue& value)
{
    m_out.append(char(0x11));
    m_out.append(Amf3Writer::encode(value));
}

void Amf0Writer::write(const AmfValue& value)
{
    using T = AmfValue::Type;
    const bool simple = value.type() == T::Null || value.type() == T::Boolean || value.isNumeric()
        || value.type() == T::String;
    // A byte array switches even when m_amf3 is false, since AMF0 has no marker for it; within a
    // plain AMF0 array only that item is switched.
    if ((m_amf3 && !simple) || value.type() == T::ByteArray) {
        writeSwitched(value);
        return;
    }
    switch (value.type()) {
    case T::Undefined:
        m_out.append(char(0x06));
        return;
    case T::Null:
        m_out.append(char(0x05));
        return;
    case T::Boolean:
        m_out.append(char(0x01)).append(char(value.toBool() ? 1 : 0));
        return;
    case T::Integer:
    case T::Number:
        m_out.append(char(0x00));
        ByteWriter::f64(m_out, value.toNumber());
        return;
    case T::String: {
        const QByteArray utf8 = value.toString().toUtf8();
        // Unlike a name, a string value is not cut: past 65535 bytes it takes the long-string
        // marker and a 32-bit length.
        if (utf8.size() > 0xFFFF) {
            m_out.append(char(0x0C));
            ByteWriter::u32(m_out, quint32(utf8.size()));
        } else {
            m_out.append(char(0x02));
            ByteWriter::u16(m_out, quint16(utf8.size()));
        }
        m_out.append(utf8);
        return;
    }
    case T::Date:
        m_out.append(char(0x0B));
        ByteWriter::f64(m_out, value.toNumber());
        ByteWriter::u16(m_out, 0);  // time zone: reserved, always 0
        return;
    case T::Xml: {
        const QByteArray utf8 = value.toString().toUtf8();
        m_out.append(char(0x0F));
        ByteWriter::u32(m_out, quint32(utf8.size()));
        m_out.append(utf8);
        return;
    }
    case T::Array:
        // The strict form has no room for named members. With any present, the items become
        // members named by index: two items and a property "k" give the count 3 and the names 0, 1
        // and k.
        if (value.properties().empty()) {
            m_out.append(char(0x0A));
            ByteWriter::u32(m_out, quint32(value.items().size()));
            for (const AmfValue& item : value.items())
                write(item);
            return;
        }
        m_out.append(char(0x08));
        ByteWriter::u32(m_out, quint32(value.items().size() + value.properties().size()));
        for (size_t i = 0; i < value.items().size(); ++i) {
            writeName(QString::number(i));
            write(value.items()[i]);
        }
        writeProperties(value);
        return;
    case T::Object:
        if (value.className().isEmpty()) {
            m_out.append(char(0x03));
        } else {
            m_out.append(char(0x10));
            writeName(value.className());
        }
        writeProperties(value);
        return;
    case T::ByteArray:
        return;
    }
}
