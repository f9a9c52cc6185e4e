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
    QString line = text;
    if (text.size() > MaxLineLength) {
        // Not between the halves of a surrogate pair.
        const qsizetype keep = MaxLineLength - (text.at(MaxLineLength - 1).isHighSurrogate() ? 1 : 0);
        line = QString();
        line.reserve(keep + 1);
        line.append(QStringView(text).first(keep)).append(ShownText::Ellipsis);
    }
    line = Global::FiltStr(line);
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
