#include "room/RoomLog.h"

#include <algorithm>

#include "app/Global.h"

RoomLog::RoomLog(QObject* parent)
    : QObject(parent)
{
}

void RoomLog::add(const QString& text)
{
    // Cut before the word filter, which reads the whole text once for every word it masks.
    const QString line = Global::FiltStr(ShownText::cut(text, MaxLineLength));
    m_lines.prepend(line);
    emit lineAdded(line);
    if (m_lines.size() > MaxLines) {
        m_lines.removeLast();
        emit oldestDropped();
    }
}

void RoomLog::clear()
{
    m_lines.clear();
    emit cleared();
}

qsizetype RoomLog::firstKept(qsizetype count)
{
    return std::max<qsizetype>(0, count - MaxLines);
}
