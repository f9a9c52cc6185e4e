#pragma once

#include <optional>

#include <QRect>
#include <QScrollBar>

// The scroll bar of a chat log. While a burst of lines comes in, the log's height changes every
// frame but the bar's picture mostly does not (the handle already at its shortest, at the top):
// a change of range repaints the bar only when the handle moves or resizes, or an end is
// reached or left.
class ChatLogScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ChatLogScrollBar(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Picture {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Picture&) const = default;
    };
    Picture picture() const;

    // What the last paint showed, if it has painted.
    std::optional<Picture> m_shown;
};
