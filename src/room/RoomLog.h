#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One of the table's rich-text logs: lines pass the forbidden-word filter and the newest line
// stands on top. The log is a list of lines: adding one never rebuilds the history, and the
// view that shows it follows `lineAdded` and `cleared`.
class RoomLog : public QObject {
    Q_OBJECT
public:
    explicit RoomLog(QObject* parent = nullptr);

    void add(const QString& text);
    void clear();
    // The log's whole content, newest line first, each line followed by "<br/>" (built on demand).
    QString html() const;
    // The lines as written (after the filter), newest first.
    const QStringList& lines() const { return m_lines; }

signals:
    void changed();
    void lineAdded(const QString& line);
    void cleared();

private:
    QStringList m_lines;
};
