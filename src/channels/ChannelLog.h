#pragma once

#include <QStringList>
#include <QTextEdit>

class ChatLineDocument;

// The line list of a channel page: rich lines, newest on top, shown by a document that loads
// nothing and a view that follows no link. Each line may carry a tag, so lines of one kind can
// leave the list again (the ban-list lines at a sign-out).
class ChannelLog : public QTextEdit {
    Q_OBJECT
public:
    explicit ChannelLog(QWidget* parent = nullptr);

    // Puts `html` on top of the list and scrolls to it.
    void addLine(const QString& html, const QString& tag = QString());
    // Empties the list (the clear buttons).
    void clearLines();
    void removeTagged(const QString& tag);
    int lineCount() const { return int(m_lines.size()); }
    // The rich lines, newest first.
    QStringList lines() const;
    // Resources that the shown lines asked for; none is ever loaded.
    int refusedResources() const;

private:
    struct Line {
        QString html;
        QString tag;
    };
    void render();

    ChatLineDocument* m_document;
    QList<Line> m_lines;  // newest first
};
