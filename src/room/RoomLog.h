#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One of the table's rich-text logs: lines pass the forbidden-word filter and the newest line
// stands on top. The view that shows it follows `changed`.
class RoomLog : public QObject {
    Q_OBJECT
public:
    explicit RoomLog(QObject* parent = nullptr);

    void add(const QString& text);
    void clear();
    // The log's whole content, newest line first, each line followed by "<br/>".
    const QString& html() const { return m_html; }
    // The lines as written (after the filter), newest first.
    const QStringList& lines() const { return m_lines; }

signals:
    void changed();

private:
    QString m_html;
    QStringList m_lines;
};
