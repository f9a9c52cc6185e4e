#include "ReplyCase.h"

#include <QXmlStreamReader>

ReplyCase::ReplyCase(Build build, Read read)
    : m_build(std::move(build))
    , m_read(std::move(read))
{
}

qsizetype ReplyCase::build(qsizetype bytes)
{
    m_reply = m_build(bytes);
    return m_reply.toUtf8().size();
}

void ReplyCase::feed()
{
    m_read(m_reply);
}

bool ReplyCase::bare()
{
    QXmlStreamReader reader(m_reply);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}
