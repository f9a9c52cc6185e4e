#pragma once

#include <deque>
#include <memory>

#include <QAbstractScrollArea>
#include <QSet>
#include <unordered_map>

class ChatLineDocument;
class RoomLog;

// Shows a table log, newest line on top. Each line is parsed once, when it arrives, for its
// height; a new line is put in front of the others without touching them. Only the laid-out
// documents of recently shown lines are kept, so a long log costs its text and not a document
// per line. Lines show no links and load nothing (ChatLineDocument).
class ChatLogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChatLogView(QWidget* parent = nullptr);
    ~ChatLogView() override;

    // Follows `log` from now on, starting from the lines it already holds.
    void setLog(RoomLog* log);
    RoomLog* log() const { return m_log; }

    int fontSize() const { return m_fontSize; }
    void setFontSize(int pixels);
    void setLeading(int pixels);
    void setPaddingBottom(int pixels);
    void setTextColor(const QColor& color);

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The lines as the player reads them, newest first, one per line of text.
    QString plainText() const;
    // Resources the shown lines asked for; none is ever loaded.
    int refusedResources() const;
    // The height of all lines together.
    int contentHeight() const { return m_contentHeight; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Line {
        quint64 id = 0;
        QString html;
        int height = 0;
        int refused = 0;
    };
    void prepend(const QString& html);
    void clearLines();
    // The line's laid-out document, from the cache or parsed again at the current width.
    ChatLineDocument* document(Line& line);
    std::unique_ptr<ChatLineDocument> parse(const QString& html) const;
    void layoutLine(Line& line);
    void trimDocuments(const QSet<quint64>& shown);
    void relayout();
    void updateScrollRange();

    RoomLog* m_log = nullptr;
    std::deque<Line> m_lines;
    quint64 m_nextId = 0;
    // Laid-out documents of the lines shown lately, by line id; trimmed after painting, so that
    // adding a line never pays for dropping an old one.
    std::unordered_map<quint64, std::unique_ptr<ChatLineDocument>> m_documents;
    static constexpr size_t KeptDocuments = 300;
    int m_contentHeight = 0;
    int m_fontSize = 22;
    int m_leading = 0;
    int m_paddingBottom = 0;
    QColor m_color = QColor(0xEF, 0xEF, 0xEF);
};
