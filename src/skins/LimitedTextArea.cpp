/*
 * Holds the text to its limit at two points: mime data is cut before insertion, and textChanged
 * trims whatever else ran over.
 */
#include "skins/LimitedTextArea.h"

#include <algorithm>

#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/ShownText.h"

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
    // The insertion replaces the selection, so selected characters count as room: with a limit of
    // 100, 90 held and 20 selected, 30 fit.
    const qsizetype room = std::max<qsizetype>(0, m_maxChars - (length() - selected));
    QMimeData cut;
    cut.setText(ShownText::leftWhole(source->text(), room).toString());
    QPlainTextEdit::insertFromMimeData(&cut);
}

void LimitedTextArea::keepWithinLimit()
{
    if (length() <= m_maxChars)
        return;
    // Without the blocker, setPlainText would emit textChanged and enter this slot again.
    QSignalBlocker block(this);
    setPlainText(ShownText::leftWhole(toPlainText(), m_maxChars).toString());
    // setPlainText leaves the cursor at the start, where further typing would go.
    moveCursor(QTextCursor::End);
}
