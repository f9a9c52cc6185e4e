/*
 * Drives the handshake by byte count: start resets the state and gives the opening bytes, then
 * feed gathers input across calls until it is done.
 */
#include "platform/RtmpHandshake.h"

#include <QRandomGenerator>

#include "platform/ByteCursor.h"

QByteArray RtmpHandshake::start()
{
    m_buffer.clear();
    m_sentC2 = false;
    QByteArray out(1, '\x03');
    ByteWriter::u32(out, 0);
    ByteWriter::u32(out, 0);
    QRandomGenerator* random = QRandomGenerator::global();
    while (out.size() < 1 + Size)
        ByteWriter::u32(out, random->generate());
    return out;
}

RtmpHandshake::Result RtmpHandshake::feed(const QByteArray& bytes, QByteArray* reply, QByteArray* rest)
{
    m_buffer += bytes;
    if (m_buffer.isEmpty())
        return Result::NeedMore;
    if (m_buffer.at(0) != '\x03')
        return Result::Failed;
    if (!m_sentC2 && m_buffer.size() >= 1 + Size) {
        *reply = m_buffer.mid(1, Size);
        m_sentC2 = true;
    }
    // Done takes 1 + 2 * 1536 = 3073 bytes; anything beyond already belongs to the chunk stream.
    if (m_buffer.size() < 1 + 2 * Size)
        return Result::NeedMore;
    *rest = m_buffer.mid(1 + 2 * Size);
    m_buffer.clear();
    return Result::Done;
}
