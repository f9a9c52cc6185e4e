/*
 * Encodes an AmfValue tree as AMF3, appending to one buffer as write calls itself for members and
 * items. Strings and traits are numbered at their first occurrence, at the same points where
 * Amf3Reader adds them to its own tables, so a change to that order on one side needs the same
 * change on the other. The tables last as long as the writer: encode starts with empty ones, while
 * several write calls on one writer share them and need one reader for the result.
 */
#include "platform/Amf3Writer.h"

#include <cmath>

#include "platform/AmfValue.h"
#include "platform/ByteCursor.h"

namespace {
// The range of a signed 29-bit integer, -268435456 to 268435455. Whole numbers outside it go out
// as doubles.
constexpr qint32 MinInt29 = -(1 << 28);
constexpr qint32 MaxInt29 = (1 << 28) - 1;
} // namespace

QByteArray Amf3Writer::encode(const AmfValue& value)
{
    Amf3Writer writer;
    writer.write(value);
    return writer.bytes();
}

void Amf3Writer::writeU29(QByteArray& out, quint32 v)
{
    // Keeping 29 bits also gives negative integers their form: -1 becomes 0x1FFFFFFF and goes out
    // as FF FF FF FF.
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
        out.append(char(v));
    } else if (v < 0x4000) {
        // The high bit says that another byte follows: 200 goes out as 81 48.
        out.append(char(0x80 | (v >> 7))).append(char(v & 0x7F));
    } else if (v < 0x200000) {
        out.append(char(0x80 | (v >> 14))).append(char(0x80 | ((v >> 7) & 0x7F))).append(char(v & 0x7F));
    } else {
        // The last of four bytes carries eight bits instead of seven, hence the shifts by 22, 15
        // and 8.
        out.append(char(0x80 | (v >> 22)))
            .append(char(0x80 | ((v >> 15) & 0x7F)))
            .append(char(0x80 | ((v >> 8) & 0x7F)))
            .append(char(v & 0xFF));
    }
}

// The low bit marks content written in place, so a length of 3 goes out as 07.
void Amf3Writer::writeInlineLength(qsizetype length)
{
    writeU29(m_out, quint32(length << 1) | 1);
}

void Amf3Writer::writeString(const QString& text)
{
    // Empty strings are handled before the table because they take no index. The same byte ends a
    // list of named members.
    if (text.isEmpty()) {
        m_out.append(char(0x01));
        return;
    }
    const auto it = m_strings.constFind(text);
    if (it != m_strings.constEnd()) {
        writeU29(m_out, quint32(it.value()) << 1);
        return;
    }
    // The index is the table's size before the insertion, so the first string gets 0.
    m_strings.insert(text, int(m_strings.size()));
    const QByteArray utf8 = text.toUtf8();
    writeInlineLength(utf8.size());
    m_out.append(utf8);
}

void Amf3Writer::write(const AmfValue& value)
{
    using T = AmfValue::Type;
    switch (value.type()) {
    case T::Undefined:
        m_out.append(char(0x00));
        return;
    case T::Null:
        m_out.append(char(0x01));
        return;
    case T::Boolean:
        m_out.append(char(value.toBool() ? 0x03 : 0x02));
        return;
    case T::Integer:
    case T::Number: {
        const double n = value.toNumber();
        // The value decides, not the type: a Number of 3.0 goes out as an integer. NaN,
        // infinities, fractions and negative zero stay doubles; as an integer, negative zero would
        // lose its sign.
        const bool whole = std::isfinite(n) && n == std::trunc(n) && !(n == 0 && std::signbit(n));
        if (whole && n >= MinInt29 && n <= MaxInt29) {
            m_out.append(char(0x04));
            writeU29(m_out, quint32(qint32(n)));
        } else {
            m_out.append(char(0x05));
            ByteWriter::f64(m_out, n);
        }
        return;
    }
    case T::String:
        m_out.append(char(0x06));
        writeString(value.toString());
        return;
    case T::Date:
        m_out.append(char(0x08));
        ++m_objects;
        writeInlineLength(0);
        ByteWriter::f64(m_out, value.toNumber());
        return;
    case T::Xml: {
        m_out.append(char(0x0B));
        ++m_objects;
        const QByteArray utf8 = value.toString().toUtf8();
        writeInlineLength(utf8.size());
        m_out.append(utf8);
        return;
    }
    case T::ByteArray:
        m_out.append(char(0x0C));
        ++m_objects;
        writeInlineLength(value.bytes().size());
        m_out.append(value.bytes());
        return;
    case T::Array:
        m_out.append(char(0x09));
        ++m_objects;
        writeInlineLength(qsizetype(value.items().size()));
        for (const auto& p : value.properties()) {
            if (p.first.isEmpty())
                continue;  // the empty name ends the named part
            writeString(p.first);
            write(p.second);
        }
        writeString(QString());
        for (const AmfValue& item : value.items())
            write(item);
        return;
    case T::Object: {
        m_out.append(char(0x0A));
        ++m_objects;
        // The class name is enough as a key because all objects are written with the same traits:
        // dynamic, with no sealed names. A repeat of the first class sends 01, a repeat of the
        // second 05.
        const auto trait = m_traits.constFind(value.className());
        if (trait != m_traits.constEnd()) {
            writeU29(m_out, (quint32(trait.value()) << 2) | 0x01);
        } else {
            // This comes before the members, so a nested object of the same class already finds
            // the entry.
            m_traits.insert(value.className(), int(m_traits.size()));
            // inline traits, not externalizable, dynamic, no sealed members
            writeU29(m_out, 0x0B);
            writeString(value.className());
        }
        for (const auto& p : value.properties()) {
            if (p.first.isEmpty())
                continue;
            writeString(p.first);
            write(p.second);
        }
        writeString(QString());
        return;
    }
    }
}
