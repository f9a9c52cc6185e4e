#pragma once

#include <memory>
#include <optional>

#include <QSize>
#include <QWidget>

class QTextDocument;

// A text in the embedded font family "myFontFamily": plain or HTML, in one colour, size,
// weight and alignment given as properties. A label that nobody has sized fits itself to its
// text once and keeps that size; later texts are cut off at it (or wrapped, when multiline).
// HTML is rendered without loading any resource or following any link, and only the tags of
// the game's own lines pass (ServerMarkup): callers escape text that came from outside. Plain
// text and HTML are both laid out as ShownText writes them, so even a megabyte from outside costs
// a layout in proportion to what is shown: an overlong text ends in "…".
class TextLabel : public QWidget {
    Q_OBJECT
public:
    static const QString FontFamily;

    explicit TextLabel(QWidget* parent = nullptr, int fontSize = 22);
    ~TextLabel() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString htmlText() const { return m_htmlText; }
    void setHtmlText(const QString& html);
    quint32 color() const { return m_color; }
    void setColor(quint32 rgb);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int pixels);
    // "normal" or "bold".
    QString fontWeight() const { return m_fontWeight; }
    void setFontWeight(const QString& weight);
    // "left", "start", "center", "right", "end" or "justify".
    QString textAlign() const { return m_textAlign; }
    void setTextAlign(const QString& align);
    bool multiline() const { return m_multiline; }
    void setMultiline(bool multiline);
    // A one-line plain text wider than the label ends in "…" instead of being cut anywhere.
    bool elide() const { return m_elide; }
    void setElide(bool elide);
    // Whether the text shows shortened.
    bool isTruncated() const;

    // What the label shows, as plain text (the HTML text without its markup when it has one).
    QString shownText() const;
    // The document the label lays its text out in, as drawn (none before a first text): what it
    // shows row by row.
    const QTextDocument* shownDocument() const;
    // The box the text is laid out in, in the label's coordinates.
    QSize textFieldSize() const;
    // The size the label would fit itself to with its current text and settings.
    QSize textFitSize() const;

    QSize sizeHint() const override;

signals:
    // The label gave itself a size from its text.
    void fitted();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateShow();
    void settle() const;

    // Everything a label's text shows with.
    struct Look {
        QString text, plainShown, htmlText, markup, fontWeight, textAlign;
        quint32 color;
        int fontSize;
        bool multiline, elide;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    void setLook(const Look& look);
    void fitAsPolished();
    QTextDocument* field() const;
    QFont currentFont() const;
    void fillField();
    double measuredWidth() const;
    void elideToField();

    QString m_text;
    QString m_htmlText;
    QString m_plainShown;  // m_text as laid out (ShownText)
    QString m_markup;  // m_htmlText as laid out: filtered (ServerMarkup), font sizes in pixels
    quint32 m_color = 0xFFFFFF;
    int m_fontSize;
    QString m_fontWeight = QStringLiteral("normal");
    QString m_textAlign = QStringLiteral("left");
    bool m_multiline = false;
    bool m_elide = false;
    bool m_truncated = false;
    bool m_autoSize = false;
    // Settings wait until the label is first polished (shown or measured), so they may be given
    // in any order and the first fit sees them all.
    bool m_attached = false;
    // A label polished on a hidden screen lays its text out only once it is shown, measured or
    // given something new: every screen is built and polished at start, most of them hidden.
    bool m_waiting = false;
    // What such a label had when it was polished: its first fit is made from that, as it would
    // have been then, and later settings apply to the fitted label.
    std::optional<Look> m_polishedLook;
    mutable std::unique_ptr<QTextDocument> m_field;
    QSize m_fieldSize;
    QSize m_fit;
};
