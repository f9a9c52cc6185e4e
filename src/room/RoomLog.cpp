#include "room/RoomLog.h"

#include "app/Global.h"

RoomLog::RoomLog(QObject* parent)
    : QObject(parent)
{
}

void RoomLog::add(const QString& text)
{
    const QString line = Global::FiltStr(text);
    m_html = line + QStringLiteral("<br/>") + m_html;
    m_lines.prepend(line);
    emit changed();
}

void RoomLog::clear()
{
    m_html.clear();
    m_lines.clear();
    emit changed();
}
