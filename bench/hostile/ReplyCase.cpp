/*
 * Builds XML replies in pieces, then hands them in order to the reader under test or to a plain
 * parse.
 */
#include "ReplyCase.h"

#include <QXmlStreamReader>

ReplyCase::ReplyCase(Build build, Read read)
    : m_build(std::move(build))
    , m_read(std::move(read))
{
}

qsizetype ReplyCase::build(qsizetype bytes)
{
    m_replies.clear();
    qsizetype size = 0;
    inPieces(bytes, [this, &size](qsizetype piece) {
        m_replies << m_build(piece);
        // Counted in UTF-8, not in the string's UTF-16 units: one Chinese character usually adds
        // 3.
        size += m_replies.last().toUtf8().size();
    });
    return size;
}

void ReplyCase::feed()
{
    for (const QString& reply : std::as_const(m_replies))
        m_read(reply);
}

bool ReplyCase::bare()
{
    bool read = true;
    for (const QString& reply : std::as_const(m_replies)) {
        QXmlStreamReader reader(reply);
        // An XML error also ends this loop, so hasError() decides the result.
        while (!reader.atEnd())
            reader.readNext();
        read = read && !reader.hasError();
    }
    return read;
}
