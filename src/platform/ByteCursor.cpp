/*
 * Reads fixed-size fields from a byte view and appends such fields to a byte array. Each read asks
 * `need` for its bytes first and advances the position only when they are there.
 */
#include "platform/ByteCursor.h"

#include <cstring>

#include <QtEndian>

// Failure sticks: after one short read, later reads fail too, even where enough bytes remain. A
// negative count, as from a corrupt length, also fails.
bool ByteCursor::need(qsizetype count)
{
    if (m_failed || count < 0 || remaining() < count) {
        m_failed = true;
        return false;
    }
    return true;
}

quint8 ByteCursor::u8()
{
    if (!need(1))
        return 0;
    return quint8(m_bytes[m_pos++]);
}

quint16 ByteCursor::u16()
{
    if (!need(2))
        return 0;
    const quint16 v = qFromBigEndian<quint16>(m_bytes.data() + m_pos);
    m_pos += 2;
    return v;
}

quint32 ByteCursor::u24()
{
    if (!need(3))
        return 0;
    // Unsigned bytes keep values from 0x80 up from being sign-extended into the higher bits.
    const auto* p = reinterpret_cast<const uchar*>(m_bytes.data() + m_pos);
    m_pos += 3;
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
}

quint32 ByteCursor::u32()
{
    if (!need(4))
        return 0;
    const quint32 v = qFromBigEndian<quint32>(m_bytes.data() + m_pos);
    m_pos += 4;
    return v;
}

quint32 ByteCursor::u32le()
{
    if (!need(4))
        return 0;
    const quint32 v = qFromLittleEndian<quint32>(m_bytes.data() + m_pos);
    m_pos += 4;
    return v;
}

double ByteCursor::f64()
{
    if (!need(8))
        return 0;
    const quint64 bits = qFromBigEndian<quint64>(m_bytes.data() + m_pos);
    m_pos += 8;
    double v;
    // Copies the bit pattern; an assignment would convert the integer's numeric value.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QByteArray ByteCursor::take(qsizetype count)
{
    if (!need(count))
        return QByteArray();
    // A deep copy, so the result may outlive the viewed bytes.
    QByteArray out(m_bytes.data() + m_pos, count);
    m_pos += count;
    return out;
}

namespace ByteWriter {

void u8(QByteArray& out, quint8 v)
{
    out.append(char(v));
}

void u16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8)).append(char(v));
}

void u24(QByteArray& out, quint32 v)
{
    // The top eight bits of `v` are dropped: 0x12345678 is written as 34 56 78.
    out.append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void u32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void u32le(QByteArray& out, quint32 v)
{
    out.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
}

void f64(QByteArray& out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(char(bits >> shift));
}

} // namespace ByteWriter
