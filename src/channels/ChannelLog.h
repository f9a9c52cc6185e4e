#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

#include "platform/ShownText.h"

class ChatLineDocument;

// The line list of a channel page: rich lines, newest on top, shown by a document that loads
// nothing and a view that follows no link. Each line may carry a tag, so lines of one kind can
// leave the list again (the ban-list lines at a sign-out).
//
// Lines come from other players, so each is laid out as ServerMarkup writes it (an overlong line
// is cut), and each is a paragraph of its own that is put on top of the others and never laid out
// again: a new line costs the same however many the page holds.
class ChannelLog : public QPlainTextEdit {
    Q_OBJECT
public:
    // Far more than anyone scrolls back through; past it the oldest line leaves, so a page left
    // open all day holds no more than this.
    static constexpr int MaxLines = 1000;
    // A laid-out character holds some 70 bytes: past this many the oldest line leaves too, so a
    // page of the longest lines holds under 20 MB. Room for more of them than a client keeps.
    static constexpr int MaxCharacters = 64 * ShownText::MaxUnits;

    explicit ChannelLog(QWidget* parent = nullptr);

    // Puts `html` on top of the list and scrolls to it.
    void addLine(const QString& html, const QString& tag = QString());
    // Empties the list (the clear buttons).
    void clearLines();
    void removeTagged(const QString& tag);
    int lineCount() const { return int(m_lines.size()); }
    // The rich lines as they are laid out, newest first.
    QStringList lines() const;
    // Resources that the shown lines asked for; none is ever loaded.
    int refusedResources() const;

private:
    struct Line {
        QString html;  // as laid out
        QString tag;
        int paragraphs = 1;
        int characters = 0;  // in the document, with the paragraph break that ends it
    };
    // Lays `line` out above the others and counts the paragraphs and characters it took.
    void putOnTop(Line line);
    void dropOldest();

    ChatLineDocument* m_document;
    QList<Line> m_lines;  // newest first
    qsizetype m_characters = 0;
};
