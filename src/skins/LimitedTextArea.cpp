#include "skins/LimitedTextArea.h"

#include <algorithm>

#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The first `count` characters of `text`, without half of a surrogate pair at the end.
QString leftWhole(const QString& text, qsizetype count)
{
    if (count >= text.size())
        return text;
    if (count > 0 && text[count - 1].isHighSurrogate())
        --count;
    return text.left(count);
}

} // namespace

LimitedTextArea::LimitedTextArea(int maxChars, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_maxChars(maxChars)
{
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextArea::keepWithinLimit);
}

qsizetype LimitedTextArea::length() const
{
    return document()->characterCount() - 1;  // without the end of the last paragraph
}

void LimitedTextArea::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const qsizetype selected = textCursor().selectionEnd() - textCursor().selectionStart();
    const qsizetype room = std::max<qsizetype>(0, m_maxChars - (length() - selected));
    QMimeData cut;
    cut.setText(leftWhole(source->text(), room));
    QPlainTextEdit::insertFromMimeData(&cut);
}

void LimitedTextArea::keepWithinLimit()
{
    if (length() <= m_maxChars)
        return;
    QSignalBlocker block(this);
    setPlainText(leftWhole(toPlainText(), m_maxChars));
    moveCursor(QTextCursor::End);
}
