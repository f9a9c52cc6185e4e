#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Reads big-endian fields from a byte view without ever passing its end: a read past the end
// sets `failed` and yields zeros, so a decoder checks once instead of before every field.
class ByteCursor {
public:
    explicit ByteCursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    quint8 u8();
    quint16 u16();
    quint32 u24();
    quint32 u32();
    quint32 u32le();
    double f64();
    // `count` bytes, or none (and failed) when fewer remain.
    QByteArray take(qsizetype count);
    void fail() { m_failed = true; }

private:
    bool need(qsizetype count);

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// Appends big-endian fields.
namespace ByteWriter {
void u8(QByteArray& out, quint8 v);
void u16(QByteArray& out, quint16 v);
void u24(QByteArray& out, quint32 v);
void u32(QByteArray& out, quint32 v);
void u32le(QByteArray& out, quint32 v);
void f64(QByteArray& out, double v);
} // namespace ByteWriter
