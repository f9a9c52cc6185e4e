#include "room/RoomLog.h"

#include "app/Global.h"

RoomLog::RoomLog(QObject* parent)
    : QObject(parent)
{
}

void RoomLog::add(const QString& text)
{
    const QString line = Global::FiltStr(text);
    m_lines.prepend(line);
    emit lineAdded(line);
    emit changed();
}

void RoomLog::clear()
{
    m_lines.clear();
    emit cleared();
    emit changed();
}

QString RoomLog::html() const
{
    QString all;
    for (const QString& line : m_lines)
        all += line + QStringLiteral("<br/>");
    return all;
}
