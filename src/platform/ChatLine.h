#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QString>

class QTextLayout;

// One rich line of a log, read once from the markup that the log lets through (`font` with
// `color` and `size`, `b`, `strong`, `i`, `em`, `u`, `br` and character references) into its text
// and formatted spans, and laid out with one text layout, the way a text document shows that
// markup: the same whitespace collapsing, line breaks, sizes, weights and colours, and a margin of
// one pixel around. Markup that needs a whole document (paragraphs, named references other than
// the common ones) is not read: `read` gives no value and the caller renders it as a document.
class ChatLine {
public:
    static constexpr qreal Margin = 1;

    // `html` must be well-formed markup as the allow-list writes it.
    static std::optional<ChatLine> read(const QString& html);

    // The text as a document gives it for reading: line breaks as "\n", fixed spaces as spaces.
    QString plainText() const;
    // Lays the line out in `layout` (reused between lines) for a text of `base` and a width of
    // `width` pixels margins included. Returns the height with the margins, rounded up.
    int layout(QTextLayout& layout, const QFont& base, int width) const;

private:
    struct Span {
        int start = 0;
        int length = 0;
        QRgb color = 0;
        quint8 flags = 0;
        qint8 sizeAdjust = 0;
    };
    enum : quint8 { Bold = 1, Italic = 2, Underline = 4, Colored = 8, Sized = 16 };

    QString m_text;
    std::vector<Span> m_spans;
};
